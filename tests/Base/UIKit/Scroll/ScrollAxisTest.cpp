/*
 * Checks the arithmetic of an axis that maps content positions to view pixels about an anchor:
 * pixel = centerPixel + (pos - centerPos) * scale. The calls with a leading underscore change the
 * geometry at once, clamp it to the content and leave a note of the change. sendSignals() then
 * emits onMove and onScale for what was noted and clears it, while reset() drops the notes without
 * a signal and keeps the position. A test that counts signals therefore sets up, resets, acts and
 * sends, in that order.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <limits>

#include "Base/UIKit/Scroll/ScrollAxis.h"

namespace {

// Content of 100 units in a 200-pixel view at 4 pixels a unit: 400 content pixels, 200 hidden.
void setUpLongContent(ScrollAxis &axis)
{
    // The closing reset() drops what these calls have noted, so that a later sendSignals() reports
    // only the test's own change.
    axis._setSize(100);
    axis._setViewPixel(200);
    axis._scale(4);
    axis.reset();
}

} // namespace

TEST(ScrollAxisTest, ANewAxisClampsAMoveToItsContent)
{
    ScrollAxis axis;
    QSignalSpy moved(&axis, &ScrollAxis::onMove);
    QSignalSpy scaled(&axis, &ScrollAxis::onScale);

    // Moving forward slides the content back, so centerPixel goes negative. It stops at -1 instead
    // of -5, as a new axis has just one pixel to scroll.
    axis._move(5);
    EXPECT_DOUBLE_EQ(axis.centerPixel(), -1);
    EXPECT_EQ(moved.count(), 0);
    axis.sendSignals();
    EXPECT_EQ(moved.count(), 1);
    axis.sendSignals();
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(scaled.count(), 0);
}

TEST(ScrollAxisTest, MappingBetweenPositionsAndPixels)
{
    ScrollAxis axis;
    setUpLongContent(axis);
    axis._setCenter(50); // anchor at position 50, shown at pixel 200
    // Nothing is scrolled, so position 50 lies at 50 * 4 = 200. Position 60 is 10 units further,
    // at 200 + 40 = 240, and the view of 200 pixels ends at position 50.
    EXPECT_DOUBLE_EQ(axis.centerPixel(), 200);
    EXPECT_DOUBLE_EQ(axis.pos2pixel(60), 240);
    EXPECT_DOUBLE_EQ(axis.pixel2pos(240), 60);
    EXPECT_DOUBLE_EQ(axis.viewMinPos(), 0);
    EXPECT_DOUBLE_EQ(axis.viewMaxPos(), 50);
    EXPECT_DOUBLE_EQ(axis.scalePixel(), 400);
    EXPECT_DOUBLE_EQ(axis.hidePixel(), 200);
    EXPECT_DOUBLE_EQ(axis.minHidePixel(), 0);
    EXPECT_DOUBLE_EQ(axis.maxHidePixel(), 200);
}

TEST(ScrollAxisTest, MovesStayInsideTheContent)
{
    // hiddenBefore is the expected count of content pixels before the view, from 0 to 200. The
    // captureless lambdas convert to plain function pointers, so each row can carry its own
    // action.
    const struct
    {
        const char *name;
        void (*act)(ScrollAxis &);
        double hiddenBefore;
        bool moved;
    } cases[] = {
        {"move forward", [](ScrollAxis &a) { a._move(50); }, 50, true},
        {"move past the end", [](ScrollAxis &a) { a._move(1000); }, 200, true},
        {"move back past the start", [](ScrollAxis &a) { a._move(-10); }, 0, false},
        {"move by nothing", [](ScrollAxis &a) { a._move(0); }, 0, false},
        {"anchor to a pixel", [](ScrollAxis &a) { a._moveCenterTo(-30); }, 30, true},
        {"hide before the start", [](ScrollAxis &a) { a._moveMinTo(120); }, 120, true},
        {"hide after the end", [](ScrollAxis &a) { a._moveMaxTo(150); }, 50, true},
        {"hide more after than there is", [](ScrollAxis &a) { a._moveMaxTo(500); }, 0, false},
    };
    for (const auto &c : cases) {
        ScrollAxis axis;
        setUpLongContent(axis);
        QSignalSpy moved(&axis, &ScrollAxis::onMove);
        c.act(axis);
        axis.sendSignals();
        EXPECT_DOUBLE_EQ(axis.minHidePixel(), c.hiddenBefore) << c.name;
        // What is hidden on both sides and the view make up the whole content, as in 50 + 200 +
        // 150 = 400 for the first row.
        EXPECT_DOUBLE_EQ(
            axis.minHidePixel() + axis.viewPixel() + axis.maxHidePixel(), axis.scalePixel())
            << c.name;
        // A move clamped back to where it began counts as no move: asking for 500 hidden after
        // would leave -300 before, which becomes the 0 it already was.
        EXPECT_EQ(moved.count(), c.moved ? 1 : 0) << c.name;
    }
}

TEST(ScrollAxisTest, ContentShorterThanTheViewNeverScrolls)
{
    ScrollAxis axis;
    axis._setSize(10);
    axis._setViewPixel(100);
    // The moves follow each other on one axis, so an offset left by one would show in the next.
    for (double dx : {30.0, -30.0, 5.0}) {
        axis._move(dx);
        EXPECT_DOUBLE_EQ(axis.minHidePixel(), 0);
    }
    axis._moveMinTo(50);
    EXPECT_DOUBLE_EQ(axis.minHidePixel(), 0);
}

TEST(ScrollAxisTest, ScalingFlagsOnlyARealChangeAndReportsTheMoveFirst)
{
    ScrollAxis axis;
    setUpLongContent(axis);
    axis._move(200); // scrolled to the end
    // Drops the note of the move to the end but keeps the place, which the later zoom needs in
    // order to shift the view.
    axis.reset();
    QList<QString> order;
    QObject::connect(&axis, &ScrollAxis::onMove, [&] { order.append("move"); });
    QObject::connect(&axis, &ScrollAxis::onScale, [&] { order.append("scale"); });

    axis._scale(4);
    axis.sendSignals();
    EXPECT_TRUE(order.isEmpty());

    // Zooming out about the anchor at position 0 leaves too little content after the view.
    axis._scale(2);
    axis.sendSignals();
    // At scale 2 the content is 200 pixels long and, with the anchor still at pixel -200, would
    // end where the view begins. Clamping brings it back to 0, so a move is reported as well as
    // the scale.
    EXPECT_EQ(order, (QList<QString> {"move", "scale"}));
    EXPECT_DOUBLE_EQ(axis.scaleFactor(), 2);
    EXPECT_DOUBLE_EQ(axis.minHidePixel(), 0);
    EXPECT_DOUBLE_EQ(axis.maxHidePixel(), 0);
}

TEST(ScrollAxisTest, ScalingKeepsTheAnchorWhereTheContentAllows)
{
    ScrollAxis axis;
    setUpLongContent(axis);
    axis._move(100);
    axis._setCenter(50); // the middle of the content, now at pixel 100
    axis._scale(8);
    // At scale 8 the 800 pixels start at 100 - 50 * 8 = -300, with 300 hidden on either side of
    // the view, so no clamping disturbs the anchor.
    EXPECT_DOUBLE_EQ(axis.pos2pixel(50), 100);
}

TEST(ScrollAxisTest, RefusesNonsenseScaleFactors)
{
    ScrollAxis axis;
    setUpLongContent(axis);
    // NaN compares false with everything, so a check for factor <= 0 alone would let it through,
    // and infinity too.
    for (double factor : {0.0, -2.0, std::numeric_limits<double>::infinity(),
             std::numeric_limits<double>::quiet_NaN()}) {
        axis._scale(factor);
        EXPECT_DOUBLE_EQ(axis.scaleFactor(), 4);
    }
}

TEST(ScrollAxisTest, WideningTheViewSlidesContentOnlyPastTheEnd)
{
    ScrollAxis axis;
    setUpLongContent(axis);
    axis._move(100); // 100 hidden before, 100 after

    axis._setViewPixel(250); // still 50 hidden after
    EXPECT_DOUBLE_EQ(axis.minHidePixel(), 100);
    EXPECT_DOUBLE_EQ(axis.viewPixel(), 250);

    // 400 - 100 - 350 = -50, so the content slides by 50 and the hidden part before the view
    // shrinks from 100 to 50.
    axis._setViewPixel(350); // would show 50 pixels past the end
    EXPECT_DOUBLE_EQ(axis.minHidePixel(), 50);
    EXPECT_DOUBLE_EQ(axis.maxHidePixel(), 0);

    axis._setViewPixel(1000); // wider than the content: starts at 0
    EXPECT_DOUBLE_EQ(axis.minHidePixel(), 0);
}

TEST(ScrollAxisTest, ReanchoringDoesNotMoveTheView)
{
    ScrollAxis axis;
    setUpLongContent(axis);
    axis._move(60);
    axis.reset();
    const double first = axis.viewMinPos();
    QSignalSpy moved(&axis, &ScrollAxis::onMove);
    // The anchor's pixel is worked out anew, 70 * 4 - 60 = 220, so the first visible position
    // stays 15.
    axis._setCenter(70);
    axis.sendSignals();
    EXPECT_DOUBLE_EQ(axis.centerPos(), 70);
    EXPECT_DOUBLE_EQ(axis.viewMinPos(), first);
    EXPECT_EQ(moved.count(), 0);
}
