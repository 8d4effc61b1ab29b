#pragma once

#include <QWidget>

// Frame-rate meter of the animation clock: the rate (capped at 120) as text over a bar
// whose width and colour follow it. Repaints on every clock tick; while shown it keeps the
// clock ticking (the clock sleeps when nothing animates), so that there is a rate to show.
class PermanentAnimationValue;

class FPSWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FPSWidget(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    PermanentAnimationValue *m_keepTicking = nullptr;
};
