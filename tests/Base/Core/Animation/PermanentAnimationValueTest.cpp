/*
 * Covers an animation with no end: between start() and stop() its value follows the clock through
 * a mapping from seconds to a value. Each start, and each new mapping while running, counts
 * seconds from zero again and adds the mapped result to the value already reached. valueChanged is
 * sent only when the value really differs.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Base/Core/Animation/FakeAnimationClock.h"
#include "Base/Core/Animation/PermanentAnimationValue.h"

namespace {

using PermanentAnimationValueTest = FakeAnimationClockTest;

TEST_F(PermanentAnimationValueTest, RunsWithTheClockAndContinuesAfterAStop)
{
    PermanentAnimationValue value;
    QSignalSpy changed(&value, &PermanentAnimationValue::valueChanged);
    const double start = m_now;
    value.setMapping([](double seconds) { return seconds * 25; });
    value.start();
    EXPECT_TRUE(value.isRunning());
    tickAt(start + 0.5);
    EXPECT_DOUBLE_EQ(value.value(), 12.5);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(changed.last().at(0).toDouble(), 12.5);

    QSignalSpy ended(&value, &AbstractAnimation::onEnd);
    value.stop();
    EXPECT_FALSE(value.isRunning());
    // This animation never finishes by itself; stop() is what sends onEnd.
    EXPECT_EQ(ended.count(), 1);
    // Time that passes while stopped must not count.
    tickAt(start + 3);
    EXPECT_DOUBLE_EQ(value.value(), 12.5);

    // Started again, it continues from 12.5.
    value.start();
    tickAt(start + 3.2);
    // 0.2 seconds at 25 a second add 5 to the 12.5 kept from before. The clock's sums are not
    // exact in binary, hence the tolerance.
    EXPECT_NEAR(value.value(), 12.5 + 5, 1e-9);
}

TEST_F(PermanentAnimationValueTest, NoChangeNoSignalAndNoMappingMeansSeconds)
{
    PermanentAnimationValue value;
    QSignalSpy changed(&value, &PermanentAnimationValue::valueChanged);
    const double start = m_now;
    value.start();
    // A second start while running must do no harm.
    value.start();
    // No time has passed, so the value is still 0 and no signal is due.
    tickAt(start);
    EXPECT_EQ(changed.count(), 0);
    tickAt(start + 2);
    // Without a mapping the value is the elapsed seconds.
    EXPECT_DOUBLE_EQ(value.value(), 2);
    tickAt(start + 2);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(PermanentAnimationValueTest, NewMappingKeepsTheValueContinuous)
{
    PermanentAnimationValue value;
    const double start = m_now;
    value.setMapping([](double seconds) { return seconds * 10; });
    value.start();
    tickAt(start + 1);
    EXPECT_DOUBLE_EQ(value.value(), 10);
    value.setMapping([](double seconds) { return seconds * 100; });
    EXPECT_TRUE(value.isRunning());
    tickAt(start + 1.5);
    // 10 from the first second plus 0.5 * 100. Applying the new mapping to the whole 1.5 seconds
    // would give 150, a visible jump.
    EXPECT_DOUBLE_EQ(value.value(), 60);

    // Not running: only the mapping changes.
    value.stop();
    value.setMapping([](double seconds) { return seconds; });
    EXPECT_FALSE(value.isRunning());
}

TEST_F(PermanentAnimationValueTest, SetValueSignalsOnlyChanges)
{
    PermanentAnimationValue value;
    QSignalSpy changed(&value, &PermanentAnimationValue::valueChanged);
    // The value is 0 from the beginning, so this is no change.
    value.setValue(0);
    EXPECT_EQ(changed.count(), 0);
    value.setValue(4);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(value.value(), 4.0);
    value.start();
    tickAt(m_now + 1);
    // Running starts from the value that was set: 4 plus one second.
    EXPECT_DOUBLE_EQ(value.value(), 5);
}

} // namespace
