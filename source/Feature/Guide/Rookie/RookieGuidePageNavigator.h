/*
 * Declares the card's bottom row, which turns button clicks into requests for its owner and
 * redraws itself through sync() when the manager's step changes.
 */
#pragma once

#include <QWidget>

class QPushButton;
class RookieGuideDataModel;
class RookieGuideManager;
class RookieGuidePageIndicator;

// "上一步", the step dots and "下一步" / "完成引导" along the card's bottom. GUI thread only.
class RookieGuidePageNavigator : public QWidget
{
    Q_OBJECT

public:
    explicit RookieGuidePageNavigator(QWidget *parent = nullptr);
    ~RookieGuidePageNavigator() override;

    RookieGuideManager *manager() const;
    RookieGuideDataModel *model() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Both place a child by its current size; call them after the child or the row has been
    // resized.
    void layoutIndicator();
    void layoutNextButton();

    QPushButton *prevButton() const { return m_prevButton; }
    QPushButton *nextButton() const { return m_nextButton; }
    RookieGuidePageIndicator *indicator() const { return m_indicator; }

Q_SIGNALS:
    void prevAsked();
    void nextAsked();
    // Sent by the same button as nextAsked(), in its place, on the last step or when no manager or
    // model exists.
    void finishAsked();

public Q_SLOTS:
    void sync();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onNextClicked();

    // Children of this widget, which deletes them; set once in the constructor.
    QPushButton *m_prevButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    RookieGuidePageIndicator *m_indicator = nullptr;
};
