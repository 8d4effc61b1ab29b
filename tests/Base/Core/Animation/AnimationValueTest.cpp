/*
 * Checks AnimationValue, which holds its own number and reports it to a callback, and
 * AnimationProperty, which turns such a number into a colour, a double or an int. The driver is
 * moved by ticks or by a zero-duration jump, and a property computes its value from start,
 * destination and driver whenever it is asked. Time comes from the fake clock, so halfway points
 * are exact.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QSignalSpy>

#include <vector>

#include "Base/Core/Animation/AnimationPathSVT.h"
#include "Base/Core/Animation/AnimationProperty.h"
#include "Base/Core/Animation/AnimationValue.h"
#include "Base/Core/Animation/FakeAnimationClock.h"

namespace {

using AnimationValueTest = FakeAnimationClockTest;

TEST_F(AnimationValueTest, AnimatesAlongItsPathAndCallsBack)
{
    std::vector<double> values;
    // Deletes the animation as its parent. It is declared after the vector, so the callback's
    // target outlives the animation.
    QObject owner;
    auto *value = new AnimationValue(
        &owner, AnimationPathSVT::EaseOut->clone(), [&](double v) { values.push_back(v); });
    QSignalSpy ended(value, &AbstractAnimation::onEnd);
    const double start = m_now;
    value->animateTo(0, 1, 0.2);
    tickAt(start + 0.1);
    EXPECT_DOUBLE_EQ(value->value(), 0.75);
    tickAt(start + 0.25);
    EXPECT_EQ(value->value(), 1.0);
    // One call per tick and none from animateTo() itself. The late tick at 0.25 reports exactly
    // 1.0, not a value past the end.
    EXPECT_EQ(values, (std::vector<double> {0.75, 1.0}));
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(AnimationValueTest, ZeroDurationStopsAndJumps)
{
    std::vector<double> values;
    // With a null path the value moves linearly: half of the way from 4 to 8 is 6 below.
    AnimationValue value(nullptr, nullptr, [&](double v) { values.push_back(v); });
    QSignalSpy ended(&value, &AbstractAnimation::onEnd);
    value.animateTo(0, 4, 0);
    EXPECT_EQ(value.value(), 4.0);
    EXPECT_EQ(ended.count(), 0);

    value.animateTo(4, 8, 1.0);
    tickAt(m_now + 0.5);
    EXPECT_DOUBLE_EQ(value.value(), 6);
    // Jumping out of a running animation sends onEnd at once and reports the value 1 through the
    // callback.
    value.animateTo(6, 1, 0);
    EXPECT_EQ(value.value(), 1.0);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(values, (std::vector<double> {4, 6, 1}));
    // The stopped animation is no longer ticked, so the list stays at three values.
    tickAt(m_now + 0.1);
    EXPECT_EQ(values.size(), 3u);

    // Without a callback nothing is called, and the value still moves.
    AnimationValue silent;
    silent.animateTo(0, 2, 0);
    EXPECT_EQ(silent.value(), 2.0);
}

TEST_F(AnimationValueTest, JumpRightAfterTheEndIsNotOverwrittenByTheNextTick)
{
    AnimationValue value;
    const double start = m_now;
    value.animateTo(0, 1, 1.0);
    setTime(start + 1.004); // ended, but the tick that drops it has not come yet
    value.animateTo(1, 0, 0);
    tickAt(start + 1.008);
    EXPECT_EQ(value.value(), 0.0);

    // Run, jump and run again without a tick between them: the last call must still be registered
    // and reach 5 halfway to 10.
    value.animateTo(0, 1, 1.0);
    value.animateTo(1, 0, 0);
    value.animateTo(0, 10, 1.0);
    tickAt(m_now + 0.5);
    EXPECT_DOUBLE_EQ(value.value(), 5);
}

TEST_F(AnimationValueTest, ColourPropertyFollowsItsDriverAndRetargetsFromTheScreen)
{
    AnimationValue driver;
    AnimationProperty<QColor> colour(&driver);
    colour.setStartValue(QColor(0, 0, 0));
    colour.setDestinationValue(QColor(255, 255, 255));
    const double start = m_now;
    driver.animateTo(0, 1, 1.0);
    tickAt(start + 0.5);
    // Truncated toward zero: 127.5 gives 127.
    EXPECT_EQ(colour.value(), QColor(127, 127, 127));

    // Retarget in the middle: starts from the colour on screen.
    colour.setStartValue(colour.value());
    // Must come after value() has been read for the new start. With the destination changed first,
    // the driver at 0.5 would give (127, 0, 0), and the colour would jump.
    colour.setDestinationValue(QColor(255, 0, 0));
    driver.animateTo(0, 1, 1.0);
    // No time has passed since the restart, so the driver is back at 0 and the colour is still the
    // new start.
    tickAt(start + 0.5);
    EXPECT_EQ(colour.value(), QColor(127, 127, 127));
    tickAt(start + 1.0);
    // Halfway again: red is 127 + 128 / 2 = 191, and the others 127 / 2 = 63.5, cut to 63.
    EXPECT_EQ(colour.value(), QColor(191, 63, 63));
    tickAt(start + 2.0);
    EXPECT_EQ(colour.value(), QColor(255, 0, 0));
}

TEST_F(AnimationValueTest, PropertyWithOwnInterpolationOrNoDriver)
{
    AnimationValue driver;
    // A jump is enough to put the driver at 0.5; no tick is needed.
    driver.animateTo(0, 0.5, 0);
    AnimationProperty<double> number(&driver);
    number.setStartValue(10);
    number.setDestinationValue(20);
    EXPECT_DOUBLE_EQ(number.value(), 15);

    // The own function replaces the interpolation and gets the driver's value as t. At 0.5 it
    // still returns the start.
    AnimationProperty<int> stepped(&driver, [](int a, int b, double t) { return t < 1 ? a : b; });
    stepped.setStartValue(1);
    stepped.setDestinationValue(2);
    EXPECT_EQ(stepped.value(), 1);

    // With no driver to tell the progress, the property shows its destination.
    AnimationProperty<double> driverless;
    driverless.setDestinationValue(3);
    EXPECT_EQ(driverless.value(), 3.0);
}

} // namespace
