#pragma once

#include <QWidget>

class CommonButton;
class MainStudioWidget;
class QLabel;

// A black balloon whose arrow points up at the studio's account control and follows it as the
// studio resizes. Its one button emits accepted() and then closes (and deletes) the tip.
// GUI thread only.
class VideoGuideBalloonTip : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kArrowHeight = 24;
    static constexpr int kArrowHalfWidth = 16;
    static constexpr int kRadius = 8;
    static constexpr int kWidth = 400;

    explicit VideoGuideBalloonTip(MainStudioWidget *parent);
    ~VideoGuideBalloonTip() override;

    MainStudioWidget *parentWidget() const;
    QSize sizeHint() const override;
    // Puts the arrow's tip on the bottom centre of the account control.
    void updatePosition();

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *descriptionLabel() const { return m_descriptionLabel; }
    CommonButton *okButton() const { return m_okButton; }

    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    void accepted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_titleLabel = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    CommonButton *m_okButton = nullptr;
};
