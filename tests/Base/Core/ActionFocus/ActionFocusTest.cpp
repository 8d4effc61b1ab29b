/*
 * Pins down when a focus holder emits focusChanged, the order of the signal's arguments, the names
 * and numbers of its enum, and that instance() keeps returning one object. The tests of grabbing
 * use a local ActionFocus with a spy, so the shared instance cannot influence them.
 */
#include <QMetaEnum>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "Base/Core/ActionFocus/ActionFocus.h"

namespace {

using F = ActionFocus::Focusable;

// Turns one recorded emission into a (new, old) pair. The index must exist, which is why the tests
// assert the count before calling this.
QPair<F, F> changeAt(const QSignalSpy &spy, int index)
{
    return {spy.at(index).at(0).value<F>(), spy.at(index).at(1).value<F>()};
}

TEST(ActionFocusTest, StartsAtNoneAndRegrabbingTheCurrentFocusEmitsNothing)
{
    ActionFocus focus;
    QSignalSpy spy(&focus, &ActionFocus::focusChanged);
    EXPECT_EQ(focus.currentFocus(), ActionFocus::None);

    // None is already the initial focus, so this first grab counts as a regrab.
    focus.grabFocus(ActionFocus::None);
    EXPECT_EQ(spy.count(), 0);

    focus.grabFocus(ActionFocus::Note);
    focus.grabFocus(ActionFocus::Note);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(changeAt(spy, 0), qMakePair(ActionFocus::Note, ActionFocus::None));
    EXPECT_EQ(focus.currentFocus(), ActionFocus::Note);
}

TEST(ActionFocusTest, SignalCarriesNewThenOldFocus)
{
    ActionFocus focus;
    QSignalSpy spy(&focus, &ActionFocus::focusChanged);
    focus.grabFocus(ActionFocus::Note);
    focus.grabFocus(ActionFocus::Audio);
    focus.grabFocus(ActionFocus::None);

    // Emission 0, None to Note, is covered by the test above; only the two later changes are
    // compared here.
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(changeAt(spy, 1), qMakePair(ActionFocus::Audio, ActionFocus::Note));
    EXPECT_EQ(changeAt(spy, 2), qMakePair(ActionFocus::None, ActionFocus::Audio));
    EXPECT_EQ(focus.currentFocus(), ActionFocus::None);
}

TEST(ActionFocusTest, FocusableIsKnownToTheMetaObjectSystemWithItsValues)
{
    const QMetaEnum e = QMetaEnum::fromType<ActionFocus::Focusable>();
    ASSERT_TRUE(e.isValid());
    EXPECT_STREQ(e.name(), "Focusable");
    const char *names[] = {"None", "Track", "Pattern", "Note", "Breath", "Vibrato", "PenPitch",
        "Anchor", "TempoLabel", "Params", "Audio"};
    // Together with the loop this fixes the numbers 0 to 10 to the names in this order: a member
    // added at the end fails the count, and one moved fails the comparison.
    ASSERT_EQ(e.keyCount(), 11);
    for (int value = 0; value < 11; ++value)
        EXPECT_STREQ(e.valueToKey(value), names[value]) << value;
}

TEST(ActionFocusTest, InstanceIsOneSharedObject)
{
    ActionFocus *focus = ActionFocus::instance();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(ActionFocus::instance(), focus);
}

} // namespace
