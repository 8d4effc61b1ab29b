#pragma once

#include <QWidget>

// Frame-rate meter of the animation clock: the rate (capped at 120) as text over a bar
// whose width and colour follow it. Repaints on every clock tick.
class FPSWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FPSWidget(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
