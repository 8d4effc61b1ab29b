// The rulers' visual check: the timeline demo's window is grabbed once, saved for a human
// to look at (<build>/timeline_demo/<platform>.png) and checked at the places the demo's
// layout names. Positions are logical window pixels scaled by the grab's device pixel
// ratio; edges may be one device pixel off, colours a few units per channel.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cmath>

#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerGlobalState.h"
#include "TimelineDemo.h"
#include "support/ColourProbe.h"
#include "support/DemoGrabTest.h"

namespace {

using Cell = TimelineDemo::Cell;
using CellKind = TimelineDemo::CellKind;

constexpr int kColourTolerance = 8;
constexpr int kLoopLaneLineBottom = 14;
constexpr int kRulerBottom = 39; // the ruler is 40 high
constexpr int kTempoLaneBottom = 24; // the lane is 25 high

const QColor kRulerBackground(0x1A, 0x1B, 0x1F);
const QColor kSceneBackground(0x29, 0x2C, 0x32);
const QColor kLoopOn(0x90, 0x87, 0xF6);
const QColor kTempoLabel(0x64, 0x68, 0x76);
const QColor kTempoLabelSelected(Qt::white);

bool near(const QColor &a, const QColor &b, int tolerance = kColourTolerance)
{
    return qovtest::channelDistance(a, b) <= tolerance;
}

using qovtest::over;

QString name(const QColor &c)
{
    return c.name();
}

const char *kindName(CellKind kind)
{
    return kind == CellKind::Bar ? "bar" : kind == CellKind::Beat ? "beat" : "cell";
}

class TimelineDemoVisualTest : public qovtest::DemoGrabTest<TimelineDemo>
{
protected:
    static void SetUpTestSuite()
    {
        grabDemo("QOV_TIMELINE_DEMO_DIR", QStringLiteral("timeline_demo"));
    }

    static bool anyNear(int x0, int x1, int y0, int y1, const QColor &colour)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (near(pixel(x, y), colour))
                    return true;
        return false;
    }

    // A ruler tick line: white at half opacity, well above the dark background.
    static bool lit(const QColor &c) { return qGray(c.rgb()) > 83; }

    // Whether a logical x lies under a tempo label or too near the view's edges for the
    // ruler's ticks to be checked there.
    static bool tickCheckable(double x)
    {
        const QRectF &ruler = s_layout.ruler;
        if (x < ruler.left() + 2 || x > ruler.right() - 20)
            return false;
        const auto *gState = TimelineRulerPrivate::TimelineRulerGlobalState::instance();
        const QFontMetricsF metrics(gState->labelFont());
        for (const TimelineDemo::Marker &m : s_layout.markers) {
            const double width = metrics.boundingRect(QString::number(m.bpm)).width() + 8;
            if (x >= m.x - 2 && x <= m.x + width + 2)
                return false;
        }
        return true;
    }

    static bool nearSceneMarks(double x)
    {
        return std::abs(x - s_layout.caretX) < 5 || std::abs(x - s_layout.playheadX) < 5;
    }
};

TEST_F(TimelineDemoVisualTest, GrabIsSavedAtTheWindowsSizeAndRatio)
{
    expectGrabOfTheWholeWindow();
    // What the other checks count from.
    EXPECT_EQ(s_layout.ruler.height(), kRulerBottom + 1);
    EXPECT_EQ(s_layout.tempoLane.top(), s_layout.ruler.top() + kLoopLaneLineBottom + 1);
    EXPECT_EQ(s_layout.tempoLane.height(), kTempoLaneBottom + 1);
}

// Every bar, beat and cell of the ruler in sight: a tick of 8, 4 or 2 px up from the bottom,
// at the x the state gives, and the scene's grid line in the same device column (±1).
TEST_F(TimelineDemoVisualTest, RulerTicksStandOverTheScenesGridLines)
{
    int counted[3] = {0, 0, 0};
    const double rulerTop = s_layout.ruler.top();
    const int sampleRow = dev(rulerTop + kRulerBottom - 1);
    const int gridRow = devCentre(s_layout.viewport.top() + 60);
    for (const Cell &cell : s_layout.cells) {
        if (!tickCheckable(cell.x))
            continue;
        const int height = cell.kind == CellKind::Bar ? 8 : cell.kind == CellKind::Beat ? 4 : 2;
        SCOPED_TRACE(testing::Message() << kindName(cell.kind) << " at tick " << cell.globalTick
                                        << ", x " << cell.x << ", ratio " << s_ratio);
        // The ruler draws at the whole x below the entry's x.
        const double lineX = s_layout.ruler.left() + std::floor(cell.x - s_layout.ruler.left());
        const int expected = int(std::lround(lineX * s_ratio));
        int column = expected;
        for (int x = expected - 1; x <= expected + 1; ++x)
            if (qGray(pixel(x, sampleRow).rgb()) > qGray(pixel(column, sampleRow).rgb()))
                column = x;
        ASSERT_TRUE(lit(pixel(column, sampleRow))) << "no tick near device x " << expected << ": "
                                                   << name(pixel(column, sampleRow)).toStdString();
        int top = sampleRow;
        while (top > 0 && lit(pixel(column, top - 1)))
            --top;
        EXPECT_NEAR(top, (rulerTop + kRulerBottom - height) * s_ratio, 1.0)
            << "tick top at device y " << top;

        if (nearSceneMarks(cell.x) || cell.x > s_layout.viewport.right() - 20)
            continue;
        // The grid line: darker than the background on both sides.
        const int gridExpected = int(std::lround(cell.x * s_ratio));
        int gridColumn = gridExpected;
        for (int x = gridExpected - 1; x <= gridExpected + 1; ++x)
            if (qGray(pixel(x, gridRow).rgb()) < qGray(pixel(gridColumn, gridRow).rgb()))
                gridColumn = x;
        int background = 0;
        for (int d = 3; d <= 5; ++d) {
            background = std::max(background, qGray(pixel(gridColumn - d, gridRow).rgb()));
            background = std::max(background, qGray(pixel(gridColumn + d, gridRow).rgb()));
        }
        EXPECT_LT(qGray(pixel(gridColumn, gridRow).rgb()), background - 6)
            << "no grid line near device x " << gridExpected;
        EXPECT_LE(std::abs(gridColumn - column), 1)
            << "ruler tick at device x " << column << ", grid line at " << gridColumn;
        ++counted[int(cell.kind)];
    }
    // The demo's zoom shows all three kinds; a layout change that loses one must show here.
    EXPECT_GE(counted[0], 3);
    EXPECT_GE(counted[1], 3);
    EXPECT_GE(counted[2], 3);
    // The scene and the ruler in the studio's dark colours.
    EXPECT_TRUE(anyNear(devCentre(s_layout.viewport.left() + 8),
        devCentre(s_layout.viewport.left() + 12), gridRow, gridRow, kSceneBackground));
}

// The loop bar: a 6 px band from start x to end x with 8 px hooks down at both ends.
TEST_F(TimelineDemoVisualTest, LoopBarSpansTheLoopWithHooks)
{
    const double left = s_layout.ruler.left();
    const double top = s_layout.loopLane.top();
    const int s = int(s_layout.loopStartX - left);
    const int e = int(s_layout.loopEndX - left);
    ASSERT_GE(e - s, 40) << "the demo's loop should be wide enough for full hooks";
    const double xs = left + s;
    const double xe = left + e;

    // Band rows 0..5, lane background below it between the hooks.
    for (double x : {xs + 10, (xs + xe) / 2, xe - 10}) {
        EXPECT_TRUE(near(at(x, top + 1), kLoopOn)) << "band at x " << x;
        EXPECT_TRUE(near(at(x, top + 4), kLoopOn)) << "band at x " << x;
        EXPECT_FALSE(near(at(x, top + 8), kLoopOn)) << "below the 6 px band at x " << x;
    }
    // Hooks: 8 px down from the band at the ends, 8 px wide where they meet it.
    for (double y : {top + 7, top + 10, top + 12}) {
        EXPECT_TRUE(near(at(xs, y), kLoopOn)) << "start hook at y " << y;
        EXPECT_TRUE(near(at(xe - 1, y), kLoopOn)) << "end hook at y " << y;
    }
    EXPECT_TRUE(near(at(xs + 5, top + 6), kLoopOn));
    EXPECT_TRUE(near(at(xe - 6, top + 6), kLoopOn));
    EXPECT_FALSE(near(at(xs + 10, top + 7), kLoopOn)) << "start hook wider than 8 px";
    EXPECT_FALSE(near(at(xe - 11, top + 7), kLoopOn)) << "end hook wider than 8 px";
    EXPECT_FALSE(near(at(xs, top + kLoopLaneLineBottom), kLoopOn)) << "start hook longer than 8 px";

    // The ends, found along a row through both hooks.
    const int row = devCentre(top + 11);
    int first = -1;
    int last = -1;
    for (int x = dev(xs - 6); x <= dev(xe + 6); ++x) {
        if (near(pixel(x, row), kLoopOn)) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    EXPECT_NEAR(first, xs * s_ratio, 1.0) << "bar starts at device x " << first;
    // The end hook's edge is the end x; its last whole pixel is just before it.
    EXPECT_NEAR(last + 1, xe * s_ratio, 1.0) << "bar ends at device x " << last;
}

// Tempo labels hang from their markers: the tail's tip at the marker's x, 7 px above the
// lane's bottom; the selected one white, the others #646876.
TEST_F(TimelineDemoVisualTest, TempoLabelTailsPointAtTheMarkers)
{
    ASSERT_EQ(s_layout.markers.size(), 3);
    int selected = 0;
    for (const TimelineDemo::Marker &m : s_layout.markers) {
        selected += m.selected ? 1 : 0;
        SCOPED_TRACE(testing::Message()
            << "marker at tick " << m.tick << ", x " << m.x << (m.selected ? " (selected)" : "")
            << ", ratio " << s_ratio);
        const QColor colour = m.selected ? kTempoLabelSelected : kTempoLabel;
        const double tipX = std::round(m.x);
        const double tipY = s_layout.tempoLane.top() + kTempoLaneBottom - 7;
        const int x = int(std::lround(tipX * s_ratio));
        EXPECT_TRUE(anyNear(x - 1, x + 1, dev(tipY - 2) - 1, dev(tipY - 2) + 1, colour))
            << "no tail in " << name(colour).toStdString() << " above device (" << x << ", "
            << dev(tipY) << ")";
        EXPECT_FALSE(anyNear(x - 1, x + 1, devCentre(tipY + 2), devCentre(tipY + 3), colour))
            << "the tail reaches below its tip";
    }
    EXPECT_EQ(selected, 1);
}

// The selection band: #646876 at alpha 0x33 over the ruler from start x to end x, with a
// white line along the bottom.
TEST_F(TimelineDemoVisualTest, SelectionBandCoversTheSelectedRange)
{
    const double xs = s_layout.selectionStartX;
    const double xe = s_layout.selectionEndX;
    ASSERT_GT(xe - xs, 40);
    const double y = s_layout.ruler.top() + 20;
    const QColor band = over(QColor(0x64, 0x68, 0x76), 0x33 / 255.0, kRulerBackground);

    // Between the grid's columns (every 16 px at the demo's zoom), clear of the tick lines.
    EXPECT_TRUE(near(at(xs + 8, y), band)) << name(at(xs + 8, y)).toStdString();
    EXPECT_TRUE(near(at(xe - 8, y), band)) << name(at(xe - 8, y)).toStdString();
    EXPECT_TRUE(near(at(xs - 8, y), kRulerBackground)) << name(at(xs - 8, y)).toStdString();
    EXPECT_TRUE(near(at(xe + 8, y), kRulerBackground)) << name(at(xe + 8, y)).toStdString();

    const int row = devCentre(y);
    int first = -1;
    int last = -1;
    for (int x = dev(xs - 6); x <= dev(xe + 6); ++x) {
        if (near(pixel(x, row), band)) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    const double bandLeft = s_layout.ruler.left() + std::floor(xs - s_layout.ruler.left());
    EXPECT_NEAR(first, bandLeft * s_ratio, 1.0) << "band starts at device x " << first;
    EXPECT_NEAR(last + 1, xe * s_ratio, 1.0) << "band ends at device x " << last;

    // The bottom line, antialiased over the bottom rows; beat labels hang right of their
    // beats (every 32 px), so 28 px past the first beat is clear of text.
    const auto brightestAtBottom = [&](double x) {
        int best = 0;
        for (int yy = dev(s_layout.ruler.top() + kRulerBottom) - 1;
             yy <= dev(s_layout.ruler.top() + kRulerBottom + 1) - 1; ++yy)
            best = std::max(best, qGray(pixel(devCentre(x), yy).rgb()));
        return best;
    };
    EXPECT_GT(brightestAtBottom(xs + 28), 120);
    EXPECT_LT(brightestAtBottom(xs - 4), 83);
}

} // namespace
