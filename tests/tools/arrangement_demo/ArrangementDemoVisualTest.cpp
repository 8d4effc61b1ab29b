// The arrangement's visual check: the demo's window is grabbed once, saved with the expected
// rectangles for a human to look at (<build>/arrangement_demo/<platform>.png and .json) and
// checked at the places the demo's layout names. Positions are logical window pixels scaled
// by the grab's device pixel ratio; colours may be a few units per channel off. Regions are
// judged by their most common colour, so that grid lines, text and notes do not get in the
// way of a fill.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>

#include "ArrangementDemo.h"
#include "support/ColourProbe.h"
#include "support/DemoGrabTest.h"

namespace {

using Item = ArrangementDemo::Item;

constexpr int kColourTolerance = 4;
const QColor kInk(0x1A, 0x1E, 0x27); // notes, waveforms and names
const QColor kDisabled(0x64, 0x68, 0x76);

using qovtest::over;

int distance(const QColor &a, const QColor &b)
{
    return qovtest::channelDistance(a, b);
}

std::string name(const QColor &c)
{
    return c.name().toStdString();
}

class ArrangementDemoVisualTest : public qovtest::DemoGrabTest<ArrangementDemo>
{
protected:
    static void SetUpTestSuite()
    {
        grabDemo("QOV_ARRANGEMENT_DEMO_DIR", QStringLiteral("arrangement_demo"),
            &ArrangementDemo::toJson);
    }

    // Every device pixel whose centre lies inside the logical rectangle.
    static void forEachPixel(const QRectF &r, const std::function<void(int, int, QColor)> &fn)
    {
        const int x0 = int(std::ceil(r.left() * s_ratio - 0.5));
        const int x1 = int(std::ceil(r.right() * s_ratio - 0.5));
        const int y0 = int(std::ceil(r.top() * s_ratio - 0.5));
        const int y1 = int(std::ceil(r.bottom() * s_ratio - 0.5));
        for (int y = std::max(0, y0); y < std::min(y1, s_image.height()); ++y)
            for (int x = std::max(0, x0); x < std::min(x1, s_image.width()); ++x)
                fn(x, y, s_image.pixelColor(x, y));
    }

    // The most common colour of the rectangle; transparent for an empty one.
    static QColor mostCommon(const QRectF &r)
    {
        QHash<QRgb, int> counts;
        forEachPixel(r, [&](int, int, QColor c) { ++counts[c.rgb()]; });
        QRgb best = 0;
        int bestCount = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > bestCount) {
                best = it.key();
                bestCount = it.value();
            }
        }
        return bestCount ? QColor(best) : QColor(Qt::transparent);
    }

    // The share of the rectangle's device columns holding a pixel that passes the test.
    static double columnsWhere(const QRectF &r, const std::function<bool(const QColor &)> &test)
    {
        QHash<int, bool> columns;
        forEachPixel(r, [&](int x, int, QColor c) { columns[x] = columns.value(x) || test(c); });
        if (columns.isEmpty())
            return 0.0;
        const auto hits = std::count(columns.cbegin(), columns.cend(), true);
        return double(hits) / double(columns.size());
    }

    // The share of the rectangle's device columns holding a pixel near the colour.
    static double columnsWith(const QRectF &r, const QColor &colour, int tolerance)
    {
        return columnsWhere(r, [&](const QColor &c) { return distance(c, colour) <= tolerance; });
    }

    static const Item &itemOf(const QString &patternName)
    {
        for (const Item &it : s_layout.items)
            if (it.name == patternName)
                return it;
        static Item none;
        ADD_FAILURE() << "no item " << patternName.toStdString();
        return none;
    }

    // The larger part of the item's body outside the selection (all of it without one),
    // inset from the rounded corners, the outline and the selection's edge.
    static QRectF unselectedBody(const Item &it)
    {
        const QRectF r = it.body.adjusted(3, 2, -3, -3);
        if (it.selection.isEmpty())
            return r;
        QRectF before = r;
        before.setRight(std::min(r.right(), it.selection.left() - 3));
        QRectF after = r;
        after.setLeft(std::max(r.left(), it.selection.right() + 3));
        return before.width() >= after.width() ? before : after;
    }

    // The window x of a global tick: "Verse" starts at tick 0, and the tempo is constant.
    static double tickX(double tick)
    {
        return itemOf(QStringLiteral("Verse")).header.left() + tick * s_layout.tickWidth;
    }

    // A strip of a track row between two ticks, clear of the row's edges.
    static QRectF rowStrip(int track, int fromTick, int toTick)
    {
        const QRectF row = s_layout.rows.value(track);
        return QRectF(tickX(fromTick), row.top() + 10, (toTick - fromTick) * s_layout.tickWidth,
            row.height() - 20);
    }
};

TEST_F(ArrangementDemoVisualTest, GrabIsSavedAtTheWindowsSizeAndRatio)
{
    expectGrabOfTheWholeWindow();
    ASSERT_EQ(s_layout.items.size(), 4);
    ASSERT_EQ(s_layout.rows.size(), 5) << "four tracks and the empty row";
    for (const Item &it : s_layout.items) {
        EXPECT_TRUE(s_layout.viewport.contains(it.header.united(it.body)))
            << it.name.toStdString() << " in sight";
    }
    EXPECT_TRUE(s_demo->audioProblem().isEmpty()) << s_demo->audioProblem().toStdString();
}

// Enabled patterns fill their header band with the track's colour; the disabled one leaves
// it unfilled.
TEST_F(ArrangementDemoVisualTest, HeadersAreInTheTrackColour)
{
    for (const Item &it : s_layout.items) {
        SCOPED_TRACE(it.name.toStdString());
        // Right of the name, clear of the outline and the rounded corner.
        const QRectF probe(it.header.right() - 14, it.header.top() + 3, 8, it.header.height() - 6);
        const QColor seen = mostCommon(probe);
        if (it.enabled) {
            EXPECT_LE(distance(seen, it.trackColour), kColourTolerance)
                << name(seen) << " vs " << name(it.trackColour);
        } else {
            EXPECT_GT(distance(seen, it.trackColour), 60) << name(seen);
        }
    }
}

// Bodies of enabled patterns are 80 % of the way from the timeline's background to the track
// colour; a disabled body stays the background of its row.
TEST_F(ArrangementDemoVisualTest, BodiesMixTheTrackColour)
{
    for (const Item &it : s_layout.items) {
        SCOPED_TRACE(it.name.toStdString());
        const QColor seen = mostCommon(unselectedBody(it));
        if (it.enabled) {
            EXPECT_LE(distance(seen, it.bodyColour), kColourTolerance)
                << name(seen) << " vs " << name(it.bodyColour);
        } else {
            EXPECT_LE(distance(seen, s_layout.background), kColourTolerance)
                << name(seen) << " vs " << name(s_layout.background);
        }
    }
}

// Inside the selection an enabled body turns white; between the patterns the selection
// rectangle is grey; the selected tracks' rows are tinted outside it, the others are not.
TEST_F(ArrangementDemoVisualTest, SelectionAndTrackBandsShow)
{
    for (const QString &selected :
        {QStringLiteral("Verse"), QStringLiteral("Chorus"), QStringLiteral("Strum")}) {
        const Item &it = itemOf(selected);
        SCOPED_TRACE(selected.toStdString());
        ASSERT_FALSE(it.selection.isEmpty());
        const QColor seen = mostCommon(it.selection.adjusted(2, 2, -2, -2));
        EXPECT_GE(qGray(seen.rgb()), 245) << name(seen);
    }
    EXPECT_TRUE(itemOf(QStringLiteral("Muted take")).selection.isEmpty());

    // Track 0 between "Verse" (ends 7680) and "Chorus" (starts 9600).
    const QColor gap = mostCommon(rowStrip(0, 7800, 9500));
    EXPECT_LE(distance(gap, s_layout.selectionColour), kColourTolerance) << name(gap);

    // Right of everything: tracks 0 and 1 are selected, 2 and 3 not.
    const QColor tinted = over(s_layout.selectionColour, 0.2, s_layout.background);
    for (int track = 0; track < 4; ++track) {
        SCOPED_TRACE(track);
        const QColor seen = mostCommon(rowStrip(track, 15600, 17000));
        const bool selected = s_layout.selectedTracks.contains(track);
        EXPECT_LE(distance(seen, selected ? tinted : s_layout.background), kColourTolerance)
            << name(seen) << " vs " << name(selected ? tinted : s_layout.background);
    }
    EXPECT_GT(distance(tinted, s_layout.background), 8) << "the tint must be visible";
}

// Every track row has a black line at its bottom edge, the last one included; the rows
// between the lines are not black.
TEST_F(ArrangementDemoVisualTest, TrackSeparatorsAreBlack)
{
    ASSERT_EQ(s_layout.separatorYs.size(), 4);
    const double left = tickX(15600);
    const double right = tickX(17000);
    for (double y : s_layout.separatorYs) {
        SCOPED_TRACE(y);
        int darkest = 255;
        for (int row = dev(y) - 1; row <= dev(y) + 1; ++row)
            darkest = std::min(darkest,
                qGray(mostCommon(QRectF(left, (row + 0.5) / s_ratio - 0.01, right - left, 0.02))
                          .rgb()));
        EXPECT_LT(darkest, 30);
        const QColor between
            = mostCommon(QRectF(left, y - s_layout.trackHeight / 2, right - left, 2));
        EXPECT_GT(qGray(between.rgb()), 30) << name(between);
    }
}

// Pattern names are written in the header: dark on an enabled header, grey on a disabled one
// (the text is antialiased, so its darkest pixels are judged against the header).
TEST_F(ArrangementDemoVisualTest, NamesAreWrittenInTheHeaders)
{
    for (const Item &it : s_layout.items) {
        SCOPED_TRACE(it.name.toStdString());
        const QRectF text(it.nameRect.left(), it.nameRect.top(), 30, it.nameRect.height());
        const int headerGrey = qGray(it.trackColour.rgb());
        const double share = it.enabled
            ? columnsWhere(text, [&](const QColor &c) { return qGray(c.rgb()) < headerGrey - 80; })
            : columnsWith(text, kDisabled, 30);
        EXPECT_GT(share, 0.3) << "too few name pixels";
    }
}

// The sing patterns show a thumbnail of their notes: dark blocks in enabled bodies, grey ones
// in the disabled body, next to none in the empty track's row.
TEST_F(ArrangementDemoVisualTest, SingBodiesShowTheirNotes)
{
    for (const QString &sing : {QStringLiteral("Verse"), QStringLiteral("Muted take")}) {
        const Item &it = itemOf(sing);
        SCOPED_TRACE(sing.toStdString());
        const QColor ink = it.enabled ? kInk : kDisabled;
        // Notes with rests: most columns hold a note, not all.
        const double share = columnsWith(unselectedBody(it), ink, kColourTolerance);
        EXPECT_GT(share, 0.5);
        EXPECT_LT(share, 0.98);
    }
    // Grid lines antialiased at a fractional scale come near the ink in a few columns.
    EXPECT_LT(columnsWith(rowStrip(3, 0, 15000), kInk, kColourTolerance), 0.1);
}

// The audio pattern shows its waveform: a dark line through every column of its unselected
// body, taller where the strums ring.
TEST_F(ArrangementDemoVisualTest, AudioBodyShowsAWaveLine)
{
    ASSERT_TRUE(s_layout.audioLoaded) << s_demo->audioProblem().toStdString();
    const Item &it = itemOf(QStringLiteral("Strum"));
    const QRectF body = unselectedBody(it);
    EXPECT_GT(columnsWith(body, kInk, 40), 0.9);
    // A strum's attack (1 s into the audio, the pattern starts at 1920) reaches far from
    // the middle line; its tail a second later stays near it.
    const auto extent = [&](double seconds) {
        const double x = it.body.left() + seconds * 960 * s_layout.tickWidth;
        int top = s_image.height();
        int bottom = -1;
        forEachPixel(
            QRectF(x, it.body.top(), 1.0 / s_ratio, it.body.height()), [&](int, int y, QColor c) {
                if (distance(c, kInk) <= 40) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            });
        return bottom - top;
    };
    EXPECT_GT(extent(1.02), 2 * extent(1.9))
        << "attack " << extent(1.02) << " tail " << extent(1.9);
}

} // namespace
