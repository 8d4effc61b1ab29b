#pragma once

#include <QPointer>
// Complete, so that callers can connect to onScroll without including it.
#include <QWheelEvent>
#include <QWidget>

class ScrollAxis;

// A bare widget bound to a ScrollAxis: it relays the axis's signals and the wheel events it
// receives, and paints nothing of its own. GUI thread only.
class ScrollBar : public QWidget
{
    Q_OBJECT

public:
    // The axis is not owned.
    ScrollBar(ScrollAxis *axis, QWidget *parent = nullptr);

    ScrollAxis *axis() const;

signals:
    void onMove();
    void onScale();
    void onScroll(QWheelEvent *event);

protected:
    // Relayed through onScroll and not passed on to the parent.
    void wheelEvent(QWheelEvent *event) override;

private:
    QPointer<ScrollAxis> m_axis;
};
