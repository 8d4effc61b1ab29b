/*
 * Drives a ColorToggle with synthetic pointer events and a fake clock and compares the colours it
 * reports with those its style gives for the current checked and hover state. The fixture shares
 * one style and one toggle: a test edits the style, then hands it over with setStyle, directly or
 * through instant(). Tests of the glide move time by hand with setTime and tickAt, while the
 * others set the change time to zero and read the final colour at once. The last test grabs the
 * painted widget and looks at single pixels.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>

#include "Base/Core/Animation/FakeAnimationClock.h"
#include "Base/UIKit/Button/ToggleGroup.h"
#include "Base/UIKit/ColorButton/ColorFaceTestSupport.h"
#include "Base/UIKit/ColorToggle/ColorToggle.h"
#include "Base/Utils/Math/MathUtils.h"

namespace {

using colorface::colorAt;
using colorface::easeOut;
using colorface::SolidImage;

// The checked background, with kBorder as the unchecked one. They differ, so the colour alone
// tells which state the toggle shows.
const QColor kAccent("#9087F6");
const QColor kBorder("#343740");

class ColorToggleTest : public FakeAnimationClockTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs before the toggle gets its style. The 40 x 30 size matters to the
        // pixel positions in the image test.
        FakeAnimationClockTest::SetUp();
        m_toggle.resize(40, 30);
        m_style.setBackCheckedNormalColor(kAccent);
        m_style.setBackUncheckedNormalColor(kBorder);
        m_toggle.setStyle(m_style);
    }

    void enter() { colorface::enter(&m_toggle); }
    void leave() { colorface::leave(&m_toggle); }
    void press() { colorface::press(&m_toggle); }

    // Also hands over any colours set on m_style beforehand, so tests call it after their last
    // style edit.
    void instant()
    {
        m_style.setColorChangeTime(0);
        m_toggle.setStyle(m_style);
    }

    ColorToggleStyle m_style;
    ColorToggle m_toggle;
};

// The new toggle is unchecked, so it reports the unchecked defaults, among them the fully
// transparent image colour.
TEST(ColorToggleStyleTest, Defaults)
{
    const ColorToggleStyle style;
    EXPECT_EQ(style.backColor().checked().normal(), QColor(Qt::white));
    EXPECT_EQ(style.backColor().unchecked().normal(), QColor(Qt::white));
    EXPECT_EQ(style.textColor().checked().normal(), QColor(Qt::black));
    EXPECT_EQ(style.imageColor().checked().normal(), QColor(Qt::white));
    EXPECT_EQ(style.imageColor().unchecked().normal(), QColor(0, 0, 0, 0));
    EXPECT_EQ(style.textStyle().alignment, 132);
    EXPECT_DOUBLE_EQ(style.colorChangeTime(), 0.15);
    EXPECT_DOUBLE_EQ(style.roundRadius(), 4.0);

    const ColorToggle toggle;
    EXPECT_FALSE(toggle.isChecked());
    EXPECT_EQ(toggle.backColor(), QColor(Qt::white));
    EXPECT_EQ(toggle.textColor(), QColor(Qt::black));
    EXPECT_EQ(toggle.imageColor(), QColor(0, 0, 0, 0));
}

// An unset hover colour reads as the normal colour of the same state, and isHoverSet() tells the
// two cases apart. Setting it for one state leaves the other alone.
TEST(ColorToggleStyleTest, HoverFallsBackToNormalUnchanged)
{
    ToggleStateColorGroup group(Qt::red, Qt::blue);
    EXPECT_EQ(group.checked().hover(), QColor(Qt::red));
    EXPECT_EQ(group.unchecked().hover(), QColor(Qt::blue));
    group.setUncheckedHover(Qt::green);
    EXPECT_TRUE(group.unchecked().isHoverSet());
    EXPECT_FALSE(group.checked().isHoverSet());
    EXPECT_EQ(group.unchecked().hover(), QColor(Qt::green));

    ColorToggleStyle style;
    style.setImageCheckedHoverColor(Qt::yellow);
    style.setTextUncheckedNormalColor(Qt::gray);
    EXPECT_EQ(style.imageColor().checked().hover(), QColor(Qt::yellow));
    EXPECT_EQ(style.textColor().unchecked().normal(), QColor(Qt::gray));
}

// The press flips the state and signals at once, but the colour moves only with the ticks. At
// 10.075 half of the 0.15 s has passed, and easeOut(0.5) = 1 - 0.25 = 0.75, so red goes from 52
// towards 144 and stands at 121.
TEST_F(ColorToggleTest, PressChecksAndGlidesToTheCheckedColourEasedOut)
{
    QSignalSpy changed(&m_toggle, &Toggle::checkedChange);
    EXPECT_EQ(m_toggle.backColor(), kBorder);
    setTime(10.0);
    press();
    EXPECT_TRUE(m_toggle.isChecked());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m_toggle.backColor(), kBorder);
    tickAt(10.075);
    EXPECT_EQ(m_toggle.backColor(), MathUtils::LineLerp(kBorder, kAccent, float(easeOut(0.5))));
    tickAt(10.15);
    EXPECT_EQ(m_toggle.backColor(), kAccent);

    // No hover colour set: hovering changes nothing.
    enter();
    tickAt(10.4);
    EXPECT_EQ(m_toggle.backColor(), kAccent);
}

// Changing the state under the pointer must pick the hover colour of the new state, or its normal
// colour if it has none.
TEST_F(ColorToggleTest, HoverColourOnlyForTheStateThatSetsIt)
{
    m_style.setBackCheckedHoverColor(Qt::red);
    instant();

    enter();
    EXPECT_EQ(m_toggle.backColor(), kBorder);
    m_toggle.setChecked(true);
    EXPECT_EQ(m_toggle.backColor(), QColor(Qt::red));
    leave();
    EXPECT_EQ(m_toggle.backColor(), kAccent);

    m_style.setBackUncheckedHoverColor(Qt::green);
    instant();
    m_toggle.setChecked(false);
    enter();
    EXPECT_EQ(m_toggle.backColor(), QColor(Qt::green));
}

// No release is sent, so the button is still down when the pointer leaves. The colour must follow
// the pointer all the same.
TEST_F(ColorToggleTest, EnterAndLeaveAreNotHeldBackWhilePressed)
{
    m_style.setBackCheckedHoverColor(Qt::red);
    instant();
    enter();
    press();
    EXPECT_EQ(m_toggle.backColor(), QColor(Qt::red));
    leave();
    EXPECT_EQ(m_toggle.backColor(), kAccent);
}

// A new target must start from the colour on show, not from either end, or the background would
// jump.
TEST_F(ColorToggleTest, PressThenLeaveContinuesFromTheColourReached)
{
    m_style.setBackUncheckedHoverColor(Qt::black);
    m_style.setBackCheckedHoverColor(Qt::white);
    m_toggle.setStyle(m_style);
    setTime(20.0);
    enter();
    tickAt(20.2);
    EXPECT_EQ(m_toggle.backColor(), QColor(Qt::black));

    press();
    // A third of the time has passed: easeOut(1/3) = 1 - 4/9 = 5/9 of the way from black to white.
    tickAt(20.25);
    const QColor reached = m_toggle.backColor();
    EXPECT_EQ(reached,
        MathUtils::LineLerp(QColor(Qt::black), QColor(Qt::white), float(easeOut(0.05 / 0.15))));
    leave();
    EXPECT_EQ(m_toggle.backColor(), reached);
    // The leave at 20.25 began a full 0.15 s of its own, which ends here.
    tickAt(20.4);
    EXPECT_EQ(m_toggle.backColor(), kAccent);
}

// syncUI moves the colours alone: the flag stays checked and no signal goes out, so the two may
// disagree until syncChecked is called too.
TEST_F(ColorToggleTest, SyncUiMovesColoursButKeepsTheState)
{
    instant();
    m_toggle.setChecked(true);
    EXPECT_EQ(m_toggle.backColor(), kAccent);
    QSignalSpy changed(&m_toggle, &Toggle::checkedChange);

    m_toggle.syncUI(false);
    EXPECT_TRUE(m_toggle.isChecked());
    EXPECT_EQ(m_toggle.backColor(), kBorder);
    EXPECT_EQ(changed.count(), 0);

    // The silent reset a caller does so that flag and colours agree.
    m_toggle.syncChecked(false);
    m_toggle.syncUI(false);
    EXPECT_FALSE(m_toggle.isChecked());
    EXPECT_EQ(m_toggle.backColor(), kBorder);
    EXPECT_EQ(changed.count(), 0);
}

// Checking the second toggle makes the group uncheck the first, whose colours must follow although
// nobody touched it directly.
TEST_F(ColorToggleTest, GroupChangesMoveTheColoursOfBothToggles)
{
    instant();
    ColorToggle other;
    other.setStyle(m_style);
    ToggleGroup group;
    m_toggle.setToggleGroup(&group);
    other.setToggleGroup(&group);

    m_toggle.setChecked(true);
    other.setChecked(true);
    EXPECT_FALSE(m_toggle.isChecked());
    EXPECT_EQ(m_toggle.backColor(), kBorder);
    EXPECT_EQ(other.backColor(), kAccent);
    // The group is a local that dies before both toggles, so they let go of it first.
    m_toggle.setToggleGroup(nullptr);
    other.setToggleGroup(nullptr);
}

// Checking while the text is empty leaves the text colour as it was, and setText does not catch
// up. The next change of state, now with text, brings the blue.
TEST_F(ColorToggleTest, TextColourIsCorrectedOnlyWhileThereIsText)
{
    m_style.setTextCheckedNormalColor(Qt::blue);
    instant();
    m_toggle.setChecked(true);
    m_toggle.setText("A");
    EXPECT_EQ(m_toggle.textColor(), QColor(Qt::black));
    m_toggle.setChecked(false);
    m_toggle.setChecked(true);
    EXPECT_EQ(m_toggle.textColor(), QColor(Qt::blue));
}

// Presses without releases in between. Each time the colour is compared with the state just
// reached, with no tick needed.
TEST_F(ColorToggleTest, ZeroTimeSwitchesAtOnce)
{
    instant();
    for (int i = 0; i < 3; ++i) {
        press();
        EXPECT_EQ(m_toggle.backColor(), m_toggle.isChecked() ? kAccent : kBorder);
    }
}

// Adds nothing to the fixture but gives the image test a suite name of its own, which a test
// filter can select.
class ColorToggleDprTest : public ColorToggleTest
{
};

// With the default image colours an icon stays invisible until a style gives it a colour.
TEST_F(ColorToggleDprTest, DefaultStyleHidesTheImage)
{
    instant();
    m_toggle.setImage(new SolidImage({16, 16}));
    EXPECT_EQ(colorAt(m_toggle.grab().toImage(), 20, 15), kBorder);

    m_style.setImageUncheckedNormalColor(Qt::red);
    instant();
    // Goes to checked and back so that the unchecked image colour is applied anew from the changed
    // style.
    m_toggle.setChecked(true);
    m_toggle.setChecked(false);
    const QImage shot = m_toggle.grab().toImage();
    // A 16 x 16 icon centred in 40 x 30 starts at ((40 - 16) / 2, (30 - 16) / 2) = (12, 7) and
    // ends at (27, 22). The pixels just outside, at x = 11 and x = 28, still show the background.
    EXPECT_EQ(colorAt(shot, 12, 7), QColor(Qt::red));
    EXPECT_EQ(colorAt(shot, 27, 22), QColor(Qt::red));
    EXPECT_EQ(colorAt(shot, 11, 7), kBorder);
    EXPECT_EQ(colorAt(shot, 28, 22), kBorder);
}

} // namespace
