/*
 * Checks that a bar passes on what its axis and the wheel report. Axis changes reach the bar's own
 * signals when the axis sends them, and a wheel event leaves through onScroll without reaching the
 * parent widget.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWheelEvent>

#include "Base/UIKit/Scroll/ScrollAxis.h"
#include "Base/UIKit/Scroll/ScrollBar.h"

namespace {

// Counts the wheel events that reach it.
class WheelSink : public QWidget
{
public:
    // Accepts without calling the base class, so counting is all that happens here.
    void wheelEvent(QWheelEvent *event) override
    {
        ++m_wheels;
        event->accept();
    }
    int m_wheels = 0;
};

} // namespace

TEST(ScrollBarTest, RelaysTheAxisSignals)
{
    // Declared before the bar, so the axis is destroyed after the bar that points to it.
    ScrollAxis axis;
    axis._setSize(100);
    ScrollBar bar(&axis);
    EXPECT_EQ(bar.axis(), &axis);
    QSignalSpy moved(&bar, &ScrollBar::onMove);
    QSignalSpy scaled(&bar, &ScrollBar::onScale);
    axis._move(10);
    axis._scale(2);
    axis.sendSignals();
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(scaled.count(), 1);
}

TEST(ScrollBarTest, WheelEventsAreRelayedAndKeptFromTheParent)
{
    ScrollAxis axis;
    WheelSink parent;
    auto *bar = new ScrollBar(&axis, &parent);
    bar->resize(100, 20);
    QSignalSpy scrolled(bar, &ScrollBar::onScroll);

    QWheelEvent wheel(QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(bar, &wheel);
    ASSERT_EQ(scrolled.count(), 1);
    // The signal carries the event itself, not a copy. The pointer is still good here only because
    // wheel lives on this test's stack.
    EXPECT_EQ(scrolled.at(0).at(0).value<QWheelEvent *>(), &wheel);
    EXPECT_EQ(parent.m_wheels, 0);
}
