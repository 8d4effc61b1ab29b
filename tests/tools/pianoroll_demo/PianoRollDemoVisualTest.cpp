// The piano roll's visual check: the demo's window is grabbed once, saved with the expected
// rectangles for a human to look at (<build>/pianoroll_demo/<platform>.png and .json) and
// checked at the places the demo's layout names. Positions are logical window pixels scaled
// by the grab's device pixel ratio; colours may be a few units per channel off.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cmath>

#include "PianoRollDemo.h"
#include "support/ColourProbe.h"
#include "support/DemoGrabTest.h"

namespace {

constexpr int kColourTolerance = 4;
const QColor kClipMask(0x1A, 0x1E, 0x27);

using qovtest::over;

int distance(const QColor &a, const QColor &b)
{
    return qovtest::channelDistance(a, b);
}

std::string name(const QColor &c)
{
    return c.name().toStdString();
}

class PianoRollDemoVisualTest : public qovtest::DemoGrabTest<PianoRollDemo>
{
protected:
    static void SetUpTestSuite()
    {
        grabDemo(
            "QOV_PIANOROLL_DEMO_DIR", QStringLiteral("pianoroll_demo"), &PianoRollDemo::toJson);
    }

    static const PianoRollDemo::Note &noteOf(const QString &lyric)
    {
        for (const PianoRollDemo::Note &n : s_layout.notes)
            if (n.lyric == lyric)
                return n;
        static PianoRollDemo::Note none;
        ADD_FAILURE() << "no note " << lyric.toStdString();
        return none;
    }

    // The centre of a row (by its bottom edge's window y) at window x.
    static double rowCentreY(int pitch)
    {
        const PianoRollDemo::Note &la = noteOf(QStringLiteral("la"));
        return la.rect.center().y() - (pitch - la.pitch) * s_layout.rowHeight;
    }
};

TEST_F(PianoRollDemoVisualTest, GrabIsSavedAtTheWindowsSizeAndRatio)
{
    expectGrabOfTheWholeWindow();
    ASSERT_EQ(s_layout.notes.size(), 3);
    for (const PianoRollDemo::Note &n : s_layout.notes)
        EXPECT_TRUE(s_layout.viewport.contains(n.rect)) << n.lyric.toStdString() << " in sight";
}

// Unselected note bodies are the track's colour inside and the background just outside.
TEST_F(PianoRollDemoVisualTest, BodiesAreInTheTrackColour)
{
    for (const QString &lyric : {QStringLiteral("-"), QStringLiteral("li")}) {
        const PianoRollDemo::Note &n = noteOf(lyric);
        SCOPED_TRACE(lyric.toStdString());
        // Right of the lyric, above the pitch curve, left of the playhead.
        const double x = n.rect.left() + n.rect.width() * 0.4;
        const double y = n.rect.top() + 3;
        EXPECT_LE(distance(at(x, y), s_layout.trackColour), kColourTolerance)
            << name(at(x, y)) << " vs " << name(s_layout.trackColour);
        EXPECT_GT(distance(at(x, n.rect.top() - 3), s_layout.trackColour), 40)
            << name(at(x, n.rect.top() - 3));
    }
}

// The selected note has a white frame at its edge and the track colour within.
TEST_F(PianoRollDemoVisualTest, SelectedNoteHasAWhiteFrame)
{
    const PianoRollDemo::Note &la = noteOf(QStringLiteral("la"));
    ASSERT_TRUE(la.selected);
    const int y = devCentre(la.rect.center().y() + 4);
    // The frame's first whole device pixel (the inner body's outline is antialiased).
    const int frameX = int(std::ceil(la.rect.left() * s_ratio - 1e-6));
    EXPECT_GE(std::max(qGray(pixel(frameX, y).rgb()), qGray(pixel(frameX + 1, y).rgb())), 245)
        << name(pixel(frameX, y));
    const int frameRight = int(std::ceil(la.rect.right() * s_ratio)) - 1;
    EXPECT_GE(qGray(pixel(frameRight - 0, y).rgb()), 200) << name(pixel(frameRight, y));
    const QColor inner = at(la.rect.left() + la.rect.width() * 0.6, la.rect.top() + 4);
    EXPECT_LE(distance(inner, s_layout.trackColour), kColourTolerance) << name(inner);
    // Top and bottom edges are framed too, and the frame is 2 px: the track colour starts
    // at 3 px.
    const double mx = la.rect.left() + la.rect.width() * 0.6;
    for (const double edgeY : {la.rect.top() + 0.5, la.rect.bottom() - 1.5})
        EXPECT_GE(qGray(at(mx, edgeY).rgb()), 200) << "y " << edgeY << " " << name(at(mx, edgeY));
    EXPECT_LE(distance(at(mx, la.rect.top() + 3), s_layout.trackColour), kColourTolerance)
        << name(at(mx, la.rect.top() + 3));
}

// The lyric is written inside the blocks that are wide enough, in near-black over the
// track colour.
TEST_F(PianoRollDemoVisualTest, LyricsAreWrittenInTheBlocks)
{
    for (const QString &lyric : {QStringLiteral("la"), QStringLiteral("li")}) {
        const PianoRollDemo::Note &n = noteOf(lyric);
        int darkest = 255;
        for (int y = dev(n.rect.top() + 3); y < dev(n.rect.bottom() - 3); ++y)
            for (int x = dev(n.rect.left() + 3); x < dev(n.rect.left() + 16); ++x)
                darkest = std::min(darkest, qGray(pixel(x, y).rgb()));
        EXPECT_LT(darkest, 80) << lyric.toStdString() << " has no dark text pixels";
    }
}

// Black-key rows are darker than their white neighbours, away from notes and bars.
TEST_F(PianoRollDemoVisualTest, BlackKeyRowsAreShaded)
{
    ASSERT_FALSE(s_layout.blackKeyRows.isEmpty());
    const PianoRollDemo::Note &li = noteOf(QStringLiteral("li"));
    const double x = li.rect.right() + 3 * 16 + 8; // mid-cell, right of every note
    for (const auto &[black, white] : {std::pair {61, 62}, {63, 62}, {66, 65}, {68, 69},
             {73, 74}, {75, 76}, {78, 79}, {80, 81}}) {
        const QColor b = at(x, rowCentreY(black));
        const QColor w = at(x, rowCentreY(white));
        EXPECT_LT(qGray(b.rgb()) + 3, qGray(w.rgb()))
            << "row " << black << " " << name(b) << " vs row " << white << " " << name(w);
    }
}

// Before the clip start the rows are darkened by #1A1E27 at 0.5; above pitch 90 by black
// at 0.3.
TEST_F(PianoRollDemoVisualTest, MasksDarkenOutsideTheClipAndAbove90)
{
    const QRectF before = s_layout.clipMaskBefore;
    ASSERT_GT(before.width(), 10);
    const PianoRollDemo::Note &li = noteOf(QStringLiteral("li"));
    const double cellWidth = 16; // 120 ticks at factor 4
    // Mid-cell in both places, in a white-key row without notes.
    const double inside = li.rect.right() + 3 * cellWidth + cellWidth / 2;
    const double outside = before.left() + cellWidth / 2;
    const double y = rowCentreY(72);
    const QColor plain = at(inside, y);
    const QColor masked = at(outside, y);
    EXPECT_LE(distance(masked, over(kClipMask, 0.5, plain)), kColourTolerance)
        << name(masked) << " vs " << name(over(kClipMask, 0.5, plain));

    ASSERT_GT(s_layout.maxPitchMask.height(), 2 * s_layout.rowHeight);
    const QColor below90 = at(inside, rowCentreY(88));
    const QColor above90 = at(inside, rowCentreY(91));
    EXPECT_LE(distance(above90, over(Qt::black, 0.3, below90)), kColourTolerance)
        << name(above90) << " vs " << name(over(Qt::black, 0.3, below90));
    EXPECT_NEAR(s_layout.maxPitchMask.bottom(), rowCentreY(90) - s_layout.rowHeight / 2, 1.0);
}

// The other track's notes are faint bars in its colour at their rows.
TEST_F(PianoRollDemoVisualTest, OtherTrackShowsFaintBars)
{
    ASSERT_EQ(s_layout.otherBars.size(), 2);
    for (const PianoRollDemo::Bar &bar : s_layout.otherBars) {
        SCOPED_TRACE(bar.pitch);
        const double x = bar.rect.left() + bar.rect.width() * 0.3;
        const QColor under = at(x, bar.rect.center().y() - 5);
        const QColor drawn = at(x, bar.rect.center().y());
        EXPECT_LE(distance(drawn, over(s_layout.otherTrackColour, 0.3, under)), kColourTolerance + 2)
            << name(drawn) << " vs " << name(over(s_layout.otherTrackColour, 0.3, under));
        EXPECT_NEAR(bar.rect.center().y(), rowCentreY(bar.pitch), 0.01);
    }
}

// The playhead is white over the background and black where it crosses "li".
TEST_F(PianoRollDemoVisualTest, PlayheadIsBlackOverTheNoteOnly)
{
    const PianoRollDemo::Note &li = noteOf(QStringLiteral("li"));
    ASSERT_GT(s_layout.playheadX, li.rect.left() + 4);
    ASSERT_LT(s_layout.playheadX, li.rect.right() - 4);
    const int x0 = dev(s_layout.playheadX) - 1;
    const int x1 = dev(s_layout.playheadX) + 1;
    const auto darkest = [&](double y) {
        int best = 255;
        for (int x = x0; x <= x1; ++x)
            best = std::min(best, qGray(pixel(x, devCentre(y)).rgb()));
        return best;
    };
    const auto lightest = [&](double y) {
        int best = 0;
        for (int x = x0; x <= x1; ++x)
            best = std::max(best, qGray(pixel(x, devCentre(y)).rgb()));
        return best;
    };
    const int noteGrey = qGray(s_layout.trackColour.rgb());
    EXPECT_LT(darkest(li.rect.top() + 3), noteGrey - 30);
    EXPECT_LT(darkest(li.rect.bottom() - 3), noteGrey - 30);
    // A 1 px line on a whole x lights two device columns by half.
    for (const double y : {li.rect.top() - 2, li.rect.bottom() + 2}) {
        const int background = qGray(at(s_layout.playheadX - 6, y).rgb());
        EXPECT_GT(lightest(y), background + 60) << "white off the note at y " << y;
    }
}

} // namespace
