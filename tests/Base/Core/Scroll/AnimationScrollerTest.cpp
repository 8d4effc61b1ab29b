#include <gtest/gtest.h>

#include <QApplication>
#include <QPointingDevice>
#include <QScrollBar>
#include <QWheelEvent>

#include <memory>
#include <vector>

#include "Base/Core/Animation/FakeAnimationClock.h"
#include "Base/Core/Scroll/AnimationListWidget.h"
#include "Base/Core/Scroll/AnimationScrollArea.h"
#include "Base/Core/Scroll/AnimationScroller.h"

namespace {

struct Received
{
    QPoint angleDelta;
    QPoint pixelDelta;
    Qt::ScrollPhase phase;
    QPointF position;
    Qt::KeyboardModifiers modifiers;
    const QPointingDevice *device;
};

Received record(const QWheelEvent *event)
{
    return {event->angleDelta(), event->pixelDelta(), event->phase(), event->position(),
        event->modifiers(), event->pointingDevice()};
}

// Records what reaches the plain wheel handling.
class RecordingArea : public AnimationScrollArea
{
public:
    void baseWheelEvent(QWheelEvent *event) override
    {
        m_received.push_back(record(event));
        AnimationScrollArea::baseWheelEvent(event);
    }
    std::vector<Received> m_received;
};

class RecordingList : public AnimationListWidget
{
public:
    void baseWheelEvent(QWheelEvent *event) override
    {
        m_received.push_back(record(event));
        AnimationListWidget::baseWheelEvent(event);
    }
    std::vector<Received> m_received;
};

QPoint sum(const std::vector<Received> &received)
{
    QPoint total;
    for (const Received &r : received)
        total += r.angleDelta;
    return total;
}

const QPointingDevice *touchPad()
{
    // Never deleted: the application keeps a list of devices until it ends.
    static const QPointingDevice *device = new QPointingDevice("test touch pad", 4242,
        QInputDevice::DeviceType::TouchPad, QPointingDevice::PointerType::Finger,
        QInputDevice::Capability::Position | QInputDevice::Capability::Scroll, 2, 0);
    return device;
}

class AnimationScrollerTest : public FakeAnimationClockTest
{
protected:
    void SetUp() override
    {
        FakeAnimationClockTest::SetUp();
        ASSERT_EQ(
            QPointingDevice::primaryPointingDevice()->type(), QInputDevice::DeviceType::Mouse);
    }

    // One wheel notch from the mouse, delivered the way Qt delivers it.
    static void notch(QAbstractScrollArea *area, int angle, QPoint pixelDelta = {},
        const QPointingDevice *device = QPointingDevice::primaryPointingDevice(),
        Qt::ScrollPhase phase = Qt::NoScrollPhase)
    {
        const QPointF position(12, 34);
        QWheelEvent event(position, area->viewport()->mapToGlobal(position), pixelDelta,
            QPoint(0, angle), Qt::NoButton, Qt::ShiftModifier, phase, false,
            Qt::MouseEventNotSynthesized, device);
        QApplication::sendEvent(area->viewport(), &event);
    }

    // Ticks every 8 ms from now until `seconds` later.
    void runFor(double seconds)
    {
        const double end = m_now + seconds;
        while (m_now < end)
            tickAt(m_now + 0.008);
    }
};

TEST_F(AnimationScrollerTest, OneNotchAddsUpToItsAngleInSmallSteps)
{
    RecordingArea area;
    notch(&area, -120, QPoint(0, -7));
    EXPECT_TRUE(area.m_received.empty()); // nothing before the first tick
    runFor(0.3);
    ASSERT_GE(area.m_received.size(), 15u);
    EXPECT_EQ(sum(area.m_received), QPoint(0, -120));
    for (const Received &r : area.m_received) {
        EXPECT_LE(r.angleDelta.y(), 0);
        EXPECT_EQ(r.pixelDelta, QPoint(0, -7));
        EXPECT_EQ(r.position, QPointF(12, 34));
        EXPECT_EQ(r.modifiers, Qt::ShiftModifier);
        EXPECT_EQ(r.device, QPointingDevice::primaryPointingDevice());
    }
    // Eased out: the first steps are the largest.
    EXPECT_LT(area.m_received.front().angleDelta.y(), area.m_received.back().angleDelta.y() - 1);
}

TEST_F(AnimationScrollerTest, SecondNotchDuringTheMotionMovesTheTarget)
{
    RecordingArea area;
    notch(&area, 120);
    runFor(0.05);
    const QPoint partial = sum(area.m_received);
    EXPECT_GT(partial.y(), 0);
    EXPECT_LT(partial.y(), 120);
    notch(&area, 120);
    runFor(0.3);
    EXPECT_EQ(sum(area.m_received), QPoint(0, 240));
}

TEST_F(AnimationScrollerTest, NotchAfterTheMotionStartsFromZero)
{
    RecordingArea area;
    notch(&area, 120);
    runFor(0.3);
    area.m_received.clear();
    notch(&area, -120);
    runFor(0.3);
    EXPECT_EQ(sum(area.m_received), QPoint(0, -120));
}

TEST_F(AnimationScrollerTest, ListWidgetScrollsAThirdAndRoundsEachStep)
{
    RecordingList list;
    ASSERT_EQ(list.sensitivity(), 1.0f);
    notch(&list, 120);
    runFor(0.3);
    const int total = sum(list.m_received).y();
    EXPECT_GE(total, 30);
    EXPECT_LE(total, 50);

    // The same rounding by hand, for the exact figure.
    RecordingArea area;
    area.setSensitivity(1.0f / 3);
    notch(&area, 120);
    runFor(0.3);
    EXPECT_EQ(sum(area.m_received).y(), total);
}

TEST_F(AnimationScrollerTest, TouchPadEventsGoStraightToThePlainHandling)
{
    RecordingArea area;
    notch(&area, 0, QPoint(0, 15), touchPad(), Qt::ScrollUpdate);
    ASSERT_EQ(area.m_received.size(), 1u);
    EXPECT_EQ(area.m_received[0].pixelDelta, QPoint(0, 15));
    EXPECT_EQ(area.m_received[0].phase, Qt::ScrollUpdate);
    EXPECT_EQ(area.m_received[0].device, touchPad());
    runFor(0.3);
    EXPECT_EQ(area.m_received.size(), 1u);
}

TEST_F(AnimationScrollerTest, ZeroAnimationTimeAppliesEachNotchAtOnce)
{
    RecordingArea area;
    area.setAnimationTime(0);
    notch(&area, 120);
    ASSERT_EQ(area.m_received.size(), 1u);
    EXPECT_EQ(area.m_received[0].angleDelta, QPoint(0, 120));
    notch(&area, -240);
    ASSERT_EQ(area.m_received.size(), 2u);
    EXPECT_EQ(area.m_received[1].angleDelta, QPoint(0, -240));
    runFor(0.3);
    EXPECT_EQ(area.m_received.size(), 2u);
}

TEST_F(AnimationScrollerTest, SyntheticEventsScrollTheArea)
{
    AnimationScrollArea area;
    auto *content = new QWidget;
    content->resize(100, 5000);
    area.setWidget(content);
    area.resize(120, 200);
    notch(&area, -120);
    runFor(0.3);
    EXPECT_GT(area.verticalScrollBar()->value(), 0);
}

} // namespace
