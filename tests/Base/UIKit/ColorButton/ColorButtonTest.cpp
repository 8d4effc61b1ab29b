/*
 * Drives a ColorButton with synthetic events and a fake clock and checks the colours it shows. An
 * event or a new style picks the target colours; later ticks move the shown colour from its
 * starting point to the target along an ease-out curve over the style's change time. Tests set the
 * time, send an event, tick, and compare with the same interpolation computed by hand. With a
 * change time of 0 the target shows at once, which the tests of pure state logic use. The last
 * tests cover image ownership, clicking and image placement.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>

#include "Base/Core/Animation/FakeAnimationClock.h"
#include "Base/UIKit/ColorButton/ColorButton.h"
#include "Base/UIKit/ColorButton/ColorFaceTestSupport.h"
#include "Base/Utils/Math/MathUtils.h"

namespace {

using colorface::colorAt;
using colorface::easeOut;
using colorface::SolidImage;

// Transitions work on 8-bit channels; QColor's own == also compares the 16-bit ones.
#define EXPECT_COLOR(actual, expected) EXPECT_EQ(QColor(actual).rgba(), QColor(expected).rgba())

class ColorButtonTest : public FakeAnimationClockTest
{
protected:
    void SetUp() override
    {
        // This override hides the base SetUp, which gtest would then not run, so it is called by
        // hand.
        FakeAnimationClockTest::SetUp();
        m_button.resize(40, 30);
    }

    void enter() { colorface::enter(&m_button); }
    void leave() { colorface::leave(&m_button); }
    void press() { colorface::press(&m_button); }
    void release() { colorface::release(&m_button); }

    // Replaces the whole style, so hover and pressed go back to being derived from the given
    // normal colour.
    void setBack(const QColor &normal, double time = 0.15)
    {
        ColorButtonStyle style;
        style.setBackNormalColor(normal);
        style.setColorChangeTime(time);
        m_button.setStyle(style);
    }

    ColorButton m_button;
};

TEST_F(ColorButtonTest, StartsWithTheDefaultNormalColours)
{
    EXPECT_COLOR(m_button.backColor(), QColor(Qt::white));
    EXPECT_COLOR(m_button.textColor(), QColor(Qt::black));
    EXPECT_COLOR(m_button.imageColor(), QColor(Qt::white));
}

TEST_F(ColorButtonTest, HoverGlidesToTheLightenedBackEasedOut)
{
    const QColor normal("#343740");
    const QColor hover = normal.lighter(120);
    setBack(normal);
    EXPECT_COLOR(m_button.backColor(), normal);

    setTime(10.0);
    // The transition starts at 10.0 with progress 0, so the colour has not moved yet.
    enter();
    EXPECT_COLOR(m_button.backColor(), normal);
    // 0.075 of 0.15 seconds is half the duration. The curve is applied to that 0.5 before the
    // colours are mixed, so the result is not the plain midpoint.
    tickAt(10.075);
    EXPECT_COLOR(m_button.backColor(), MathUtils::LineLerp(normal, hover, float(easeOut(0.5))));
    tickAt(10.15);
    EXPECT_COLOR(m_button.backColor(), hover);
    // Long after the end the progress must stay at 1; running past it would overshoot the hover
    // colour.
    tickAt(11.0);
    EXPECT_COLOR(m_button.backColor(), hover);
}

TEST_F(ColorButtonTest, PressedColoursStayWhileHeldAndReleaseFollowsTheHoverState)
{
    const QColor normal("#646876");
    setBack(normal, 0);

    enter();
    EXPECT_COLOR(m_button.backColor(), normal.lighter(120));
    press();
    EXPECT_COLOR(m_button.backColor(), normal.darker(125));
    // Leaving and entering while held updates the hover state but not the colour. The release then
    // uses the latest hover state: lightened here, and plain normal in the second round, where the
    // pointer has left.
    leave();
    EXPECT_COLOR(m_button.backColor(), normal.darker(125));
    enter();
    EXPECT_COLOR(m_button.backColor(), normal.darker(125));
    release();
    EXPECT_COLOR(m_button.backColor(), normal.lighter(120));

    press();
    leave();
    release();
    EXPECT_COLOR(m_button.backColor(), normal);
}

TEST_F(ColorButtonTest, ZeroTimeSwitchesAtOnceWithoutTicks)
{
    ColorButtonStyle style;
    style.setBackNormalColor(Qt::black);
    style.setBackHoverColor(Qt::red);
    style.setColorChangeTime(0);
    m_button.setStyle(style);
    // No tick is sent in this loop, so the colours must change inside the event itself. Repeating
    // it shows that nothing lingers from the previous round.
    for (int i = 0; i < 3; ++i) {
        enter();
        EXPECT_COLOR(m_button.backColor(), QColor(Qt::red));
        leave();
        EXPECT_COLOR(m_button.backColor(), QColor(Qt::black));
    }
}

TEST_F(ColorButtonTest, AnInterruptedTransitionContinuesFromWhereItStood)
{
    ColorButtonStyle style;
    style.setBackNormalColor(Qt::black);
    style.setBackHoverColor(Qt::white);
    m_button.setStyle(style);

    setTime(20.0);
    enter();
    // One third of the duration has passed here, 0.05 of 0.15 seconds, despite the name halfWay
    // below.
    tickAt(20.05);
    const QColor halfWay = m_button.backColor();
    EXPECT_EQ(halfWay,
        MathUtils::LineLerp(QColor(Qt::black), QColor(Qt::white), float(easeOut(0.05 / 0.15))));
    leave();
    EXPECT_COLOR(m_button.backColor(), halfWay);
    // Leaving began a new transition at 20.05 with the full 0.15 seconds. So 20.125 is its
    // midpoint and 20.2 its end, and the starting colour is the one that was on screen.
    tickAt(20.125);
    EXPECT_EQ(
        m_button.backColor(), MathUtils::LineLerp(halfWay, QColor(Qt::black), float(easeOut(0.5))));
    tickAt(20.2);
    EXPECT_COLOR(m_button.backColor(), QColor(Qt::black));
}

// Two events between clock ticks: the second starts from what the first left on screen.
TEST_F(ColorButtonTest, EventsBetweenTicksStartFromTheColourShown)
{
    ColorButtonStyle style;
    style.setBackNormalColor(Qt::black);
    style.setBackHoverColor(Qt::white);
    m_button.setStyle(style);
    setTime(30.0);
    enter();
    // No tick has passed since enter, so black is still shown and the way back runs from black to
    // black. Starting from the white target instead would show a flash at the next tick.
    leave();
    EXPECT_COLOR(m_button.backColor(), QColor(Qt::black));
    tickAt(30.05);
    EXPECT_COLOR(m_button.backColor(), QColor(Qt::black));
}

TEST_F(ColorButtonTest, TextColourIsCorrectedOnlyWhileThereIsText)
{
    ColorButtonStyle style;
    style.setTextNormalColor(Qt::black);
    style.setTextHoverColor(Qt::blue);
    style.setColorChangeTime(0);
    m_button.setStyle(style);

    // Without text the hover event leaves the text colour alone. Setting the text does not catch
    // up either; the colour changes with the next enter.
    enter();
    EXPECT_COLOR(m_button.textColor(), QColor(Qt::black));
    m_button.setText("OK");
    EXPECT_COLOR(m_button.textColor(), QColor(Qt::black));
    leave();
    enter();
    EXPECT_COLOR(m_button.textColor(), QColor(Qt::blue));

    // setStyle retargets the text colour even without text.
    m_button.setText(QString());
    // The pointer is still over the button, so the new style goes straight to its hover colour,
    // green.
    style.setTextHoverColor(Qt::green);
    m_button.setStyle(style);
    m_button.setText("OK");
    EXPECT_COLOR(m_button.textColor(), QColor(Qt::green));
}

TEST_F(ColorButtonTest, SetStyleRetargetsWithoutRestartingTheTransition)
{
    // Lightening black gives black, so the back looks still during this hover although its
    // transition is running.
    setBack(Qt::black);
    setTime(40.0);
    enter();
    tickAt(40.075);
    ColorButtonStyle style;
    style.setBackNormalColor(Qt::black);
    style.setBackHoverColor(Qt::red);
    // The transition keeps its start at 40.0. At 40.075 it is half done towards red, and it ends
    // at 40.15; a restart would show plain black here.
    m_button.setStyle(style);
    // Same start, same progress, new destination.
    EXPECT_EQ(m_button.backColor(),
        MathUtils::LineLerp(QColor(Qt::black), QColor(Qt::red), float(easeOut(0.5))));
    tickAt(40.15);
    EXPECT_COLOR(m_button.backColor(), QColor(Qt::red));
}

TEST_F(ColorButtonTest, OwnsItsImage)
{
    // SolidImage keeps this count of living instances through the pointer, so a leaked image would
    // leave it above the expected number.
    int alive = 0;
    {
        ColorButton button;
        button.setImage(new SolidImage({4, 4}, &alive));
        button.setImage(new SolidImage({4, 4}, &alive));
        EXPECT_EQ(alive, 1);
        // Setting the image the button already holds must not delete it first, or the button would
        // be left with a dangling pointer.
        button.setImage(button.image());
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST_F(ColorButtonTest, ClickedIsTheButtonsSignal)
{
    QSignalSpy clicked(&m_button, &Button::clicked);
    press();
    release();
    EXPECT_EQ(clicked.count(), 1);
}

// Adds nothing to the fixture; the separate suite name lets a test filter select these tests by
// themselves.
class ColorButtonDprTest : public ColorButtonTest
{
};

// The image is tinted with the image colour and placed by the image style.
TEST_F(ColorButtonDprTest, ImagePlacementAndTint)
{
    ColorButtonStyle style;
    style.setBackNormalColor(Qt::black);
    style.setImageNormalColor(Qt::red);
    style.setColorChangeTime(0);
    m_button.setStyle(style);
    m_button.setImage(new SolidImage({16, 16}));

    struct Case
    {
        int alignment;
        QPoint offset;
        QPoint topLeft;
    };
    // The button is 40 by 30 and the image 16 by 16. Centring gives (40 - 16) / 2 = 12 and (30 -
    // 16) / 2 = 7; right and bottom give 24 and 14. The offset is added to the aligned position,
    // so left and top with (2, 3) start at (2, 3).
    const Case cases[] = {
        {Qt::AlignCenter, {0, 0}, {12, 7}},
        {Qt::AlignLeft | Qt::AlignTop, {2, 3}, {2, 3}},
        {Qt::AlignRight | Qt::AlignBottom, {0, 0}, {24, 14}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.alignment);
        style.setImageStyle(ImageStyle {c.alignment, c.offset});
        m_button.setStyle(style);
        const QImage shot = m_button.grab().toImage();
        const QPoint tl = c.topLeft;
        EXPECT_EQ(colorAt(shot, tl.x(), tl.y()), QColor(Qt::red));
        // Adding 15 reaches the last pixel of a 16-pixel image; adding 16 below is the first one
        // past it.
        EXPECT_EQ(colorAt(shot, tl.x() + 15, tl.y() + 15), QColor(Qt::red));
        // Just outside each edge that lies inside the button.
        const QPoint outside[] = {{tl.x() - 1, tl.y() + 8}, {tl.x() + 16, tl.y() + 8},
            {tl.x() + 8, tl.y() - 1}, {tl.x() + 8, tl.y() + 16}};
        for (const QPoint &p : outside) {
            // An image touching the button's edge has no pixel beyond it. In the right and bottom
            // case x would be 24 + 16 = 40, while the last column is 39.
            if (QRect(0, 0, 40, 30).contains(p)) {
                EXPECT_EQ(colorAt(shot, p.x(), p.y()), QColor(Qt::black)) << p.x() << "," << p.y();
            }
        }
    }
}

} // namespace
