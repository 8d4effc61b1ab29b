#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class SingerWebPageFetcher;

// The invitation at the top of the custom-singer section to have a singer trained from the
// user's recordings; its link opens the training home page signed in. GUI thread only.
class CustomSingerHintWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CustomSingerHintWidget(QWidget *parent = nullptr);

    QSize sizeHint() const override;

    QLabel *label() const { return m_label; }
    QPushButton *button() const { return m_button; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onButtonClicked();

    QLabel *m_label = nullptr;
    QPushButton *m_button = nullptr;
    // Made on the first click.
    SingerWebPageFetcher *m_fetcher = nullptr;
};
