/*
 * Drives Animation through a getter and a setter on a fake clock, so that values at chosen times
 * can be computed by hand. animateTo() with a positive duration registers the animation with the
 * clock, and each tickAt() then writes one interpolated value until the end. The tests follow that
 * registration through jumps, retargets and stops, and count onEnd signals and writes to show when
 * it is made and dropped.
 */
#include <gtest/gtest.h>

#include <QPointF>
#include <QSignalSpy>

#include <vector>

#include "Base/Core/Animation/Animation.h"
#include "Base/Core/Animation/FakeAnimationClock.h"

namespace {

class AnimationTest : public FakeAnimationClockTest
{
protected:
    double m_value = 0;
    std::vector<double> m_written;
    // Declared after the members its lambdas write to, so it is destroyed before them.
    Animation<double> m_animation {[this] { return m_value; },
        [this](double v) {
            m_value = v;
            m_written.push_back(v);
        }};
};

TEST_F(AnimationTest, LinearByDefaultAndExactEndValue)
{
    QSignalSpy ended(&m_animation, &AbstractAnimation::onEnd);
    const double start = m_now;
    // A quarter of the way from 10 to 20 is 10 + 0.25 * 10 = 12.5.
    m_animation.animateTo(10, 20, 1.0);
    EXPECT_TRUE(m_animation.isRunning());
    tickAt(start + 0.25);
    EXPECT_DOUBLE_EQ(m_value, 12.5);
    tickAt(start + 0.5);
    EXPECT_DOUBLE_EQ(m_value, 15);
    EXPECT_EQ(ended.count(), 0);
    // Past the end: exactly the end value in the tick that drops it, then onEnd.
    tickAt(start + 1.3);
    EXPECT_EQ(m_value, 20.0);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(m_animation.isRunning());
    const size_t writes = m_written.size();
    // Once the animation has ended, a further tick must not write again: the property may since
    // have been set by someone else.
    tickAt(start + 2);
    EXPECT_EQ(m_written.size(), writes);
}

TEST_F(AnimationTest, FollowsItsPath)
{
    Animation<double> eased([this] { return m_value; }, [this](double v) { m_value = v; },
        AnimationPathSVT::EaseOut->clone());
    const double start = m_now;
    eased.animateTo(0, 100, 2.0);
    tickAt(start + 1.0);
    // EaseOut is at 0.75 after half the time, hence 75 and not 50.
    EXPECT_DOUBLE_EQ(m_value, 75);
}

TEST_F(AnimationTest, ZeroDurationSetsAtOnceAndEndsOnlyWhenRegistered)
{
    QSignalSpy ended(&m_animation, &AbstractAnimation::onEnd);
    // Nothing was running, so there is nothing to end: the value is set within the call and onEnd
    // stays silent.
    m_animation.animateTo(0, 7, 0);
    EXPECT_EQ(m_value, 7.0);
    EXPECT_EQ(ended.count(), 0);

    m_animation.animateTo(0, 10, 1.0);
    // A negative duration counts as zero. This time the jump ends a registered animation, so onEnd
    // is sent once, without waiting for a tick.
    m_animation.animateTo(0, 3, -1);
    EXPECT_EQ(m_value, 3.0);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(m_animation.isRunning());
    m_written.clear();
    tickAt(m_now + 0.5);
    EXPECT_TRUE(m_written.empty());
}

TEST_F(AnimationTest, SecondCallBeforeATickRegistersOnceAndItsTimingWins)
{
    const double start = m_now;
    m_animation.animateTo(0, 10, 1.0);
    // Moves the time without a tick, so the second call finds the animation registered but never
    // stepped.
    setTime(start + 0.5);
    m_animation.animateTo(100, 200, 2.0);
    tickAt(start + 1.5);
    // Two registrations would give two writes in this tick. Timing runs from the second call: 1.0
    // of 2.0 seconds, halfway from 100 to 200.
    EXPECT_EQ(m_written.size(), 1u);
    EXPECT_DOUBLE_EQ(m_value, 150);
}

TEST_F(AnimationTest, RetargetWhileRunningContinuesInPlace)
{
    QSignalSpy ended(&m_animation, &AbstractAnimation::onEnd);
    const double start = m_now;
    m_animation.animateTo(0, 100, 1.0);
    tickAt(start + 0.5);
    EXPECT_DOUBLE_EQ(m_value, 50);
    // Starting from the current value avoids a visible jump. The new second counts from here, so
    // the old end time at start + 1.0 passes without onEnd and shows 25, half of 50.
    m_animation.animateTo(m_value, 0, 1.0);
    tickAt(start + 1.0);
    EXPECT_DOUBLE_EQ(m_value, 25);
    EXPECT_EQ(ended.count(), 0);
    tickAt(start + 1.5);
    EXPECT_EQ(m_value, 0.0);
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(AnimationTest, PointsInterpolatePerCoordinate)
{
    QPointF point;
    Animation<QPointF> animation([&] { return point; }, [&](const QPointF &p) { point = p; });
    const double start = m_now;
    animation.animateTo(QPointF(0, 100), QPointF(40, -100), 1.0);
    tickAt(start + 0.25);
    // x goes up by a quarter of 40 to 10, while y falls by a quarter of 200 from 100 to 50.
    EXPECT_DOUBLE_EQ(point.x(), 10);
    EXPECT_DOUBLE_EQ(point.y(), 50);
    tickAt(start + 1.0);
    EXPECT_EQ(point, QPointF(40, -100));
}

TEST_F(AnimationTest, MissingSetterOrGetterThrows)
{
    Animation<double> noSetter([] { return 1.0; }, nullptr);
    EXPECT_THROW(noSetter.animateTo(0, 1, 0), std::bad_function_call);
    Animation<double> noGetter(nullptr, [](double) {});
    // The setter exists here. The exception comes from the getter, which a jump uses to read the
    // value back.
    EXPECT_THROW(noGetter.animateTo(0, 1, 0), std::bad_function_call);
    EXPECT_THROW(noSetter.tick(), std::bad_function_call);
}

TEST_F(AnimationTest, ZeroDurationReadsTheEndValueBackThroughTheGetter)
{
    // A setter that clamps: the end value is what the property took.
    double clamped = 0;
    Animation<double> animation([&] { return clamped; }, [&](double v) { clamped = qMin(v, 5.0); });
    animation.animateTo(0, 9, 0);
    EXPECT_EQ(clamped, 5.0);
    // A tick writes the end value through the setter once more, and the property must stay at 5.
    animation.tick();
    EXPECT_EQ(clamped, 5.0);
}

TEST_F(AnimationTest, RunAfterAJumpOrAnOutsideStopIsRegisteredAgain)
{
    const double start = m_now;
    m_animation.animateTo(0, 10, 1.0);
    setTime(start + 0.1);
    // The jump drops the registration made above. The next run must register anew, or the tick at
    // start + 0.6 would leave the value at 5 instead of 50.
    m_animation.animateTo(0, 5, 0);
    m_animation.animateTo(0, 100, 1.0);
    tickAt(start + 0.6);
    EXPECT_DOUBLE_EQ(m_value, 50);

    m_animation.stop();
    m_animation.animateTo(0, 100, 1.0);
    tickAt(start + 1.1);
    EXPECT_DOUBLE_EQ(m_value, 50);
}

} // namespace
