// The audio editor's visual check: the demo's window is grabbed once, saved with the expected
// places for a human to look at (<build>/audioeditor_demo/<platform>.png and .json) and
// checked where the demo's layout puts the left bar, the gain slider, the waveform's lanes,
// the beat marks, the tempo and scale bands and the veil before the clip. Positions are
// logical window pixels scaled by the grab's device pixel ratio; thin marks are looked for a
// device pixel either side, as rounding at a fractional ratio may move them by one.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>

#include "AudioEditorDemo.h"
#include "support/ColourProbe.h"
#include "support/DemoGrabTest.h"

namespace {

using Beat = AudioEditorDemo::Beat;

constexpr int kColourTolerance = 4;
const QColor kLeftBarColour(0x29, 0x2C, 0x32);
const QColor kLineColour(0x34, 0x37, 0x40);
const QColor kSliderTrack(0x1A, 0x1B, 0x1F);
const QColor kVeilColour(0x1A, 0x1E, 0x27);
const QColor kWhite(Qt::white);
const QColor kCaretColour(0x90, 0x87, 0xF6); // at the dark end of its blink

using qovtest::over;

int distance(const QColor &a, const QColor &b)
{
    return qovtest::channelDistance(a, b);
}

std::string name(const QColor &c)
{
    return c.name().toStdString();
}

class AudioEditorDemoVisualTest : public qovtest::DemoGrabTest<AudioEditorDemo>
{
protected:
    static void SetUpTestSuite()
    {
        grabDemo("QOV_AUDIOEDITOR_DEMO_DIR", QStringLiteral("audioeditor_demo"),
            &AudioEditorDemo::toJson);
    }

    // Whether a device pixel within reach of the logical point's pixel (reach device pixels
    // each way, in x and y) is near the colour.
    static bool near(
        double lx, double ly, const QColor &colour, int reach = 1, int tolerance = kColourTolerance)
    {
        const int cx = devCentre(lx);
        const int cy = devCentre(ly);
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (distance(pixel(cx + dx, cy + dy), colour) <= tolerance)
                    return true;
        return false;
    }

    // The first visible beat that passes the test; null when none does.
    static const Beat *beatWhere(const std::function<bool(const Beat &)> &test)
    {
        for (const Beat &b : s_layout.beats)
            if (test(b))
                return &b;
        return nullptr;
    }

    // A quarter of the way from the beat to the next: silent, clear of the marks and of the
    // grid lines, which fall on the beats and halfway between them at this zoom.
    static double quietX(const Beat &b)
    {
        const double spacing
            = s_layout.beats.size() > 1 ? s_layout.beats[1].x - s_layout.beats[0].x : 72.0;
        return b.x + spacing / 4;
    }

    // A beat in the clip, outside the selection and clear of the bands' labels.
    static const Beat *plainBeat()
    {
        return beatWhere([](const Beat &b) {
            return !b.selected && b.x > s_layout.clipBeginX + 20
                && b.x + 40 < s_layout.selection.left();
        });
    }
};

TEST_F(AudioEditorDemoVisualTest, GrabsTheEditorWithItsAudioLoaded)
{
    expectGrabOfTheWholeWindow();
    EXPECT_TRUE(s_demo->audioProblem().isEmpty()) << s_demo->audioProblem().toStdString();
    EXPECT_TRUE(s_layout.audioLoaded);
    EXPECT_TRUE(s_layout.editorShown) << "a notice stands in place of the waveform";
    EXPECT_TRUE(s_layout.actionWidgetVisible);
    EXPECT_FALSE(s_layout.leftBar.isEmpty());
    EXPECT_NEAR(s_layout.leftBar.width(), 180, 1);
    EXPECT_GE(s_layout.viewport.left(), s_layout.leftBar.right() - 1);
    // The framing the checks below rely on: the veil, some beats before the selection and
    // the selection itself in sight.
    EXPECT_GT(s_layout.veil.width(), 100);
    ASSERT_NE(plainBeat(), nullptr);
    ASSERT_NE(beatWhere([](const Beat &b) { return b.selected; }), nullptr);
    EXPECT_EQ(s_layout.tempoText, QStringLiteral("120.0 BPM"));
}

TEST_F(AudioEditorDemoVisualTest, LeftBarIsFilledAndEdgedOnItsRight)
{
    const QRectF bar = s_layout.leftBar;
    ASSERT_FALSE(bar.isEmpty());
    // Below the action widget's frame, near the bottom.
    const QColor fill = at(bar.left() + 6, bar.bottom() - 8);
    EXPECT_LE(distance(fill, kLeftBarColour), kColourTolerance) << name(fill);
    EXPECT_TRUE(near(bar.right() - 1, bar.bottom() - 8, kLineColour))
        << "no edge line at x " << bar.right() - 1;
}

TEST_F(AudioEditorDemoVisualTest, GainSliderShowsThePatternsGainInTheTrackColour)
{
    const QRectF slider = s_layout.slider;
    ASSERT_FALSE(slider.isEmpty());
    EXPECT_NEAR(slider.width(), 152, 1);
    ASSERT_LT(s_layout.sliderGainX + 4, s_layout.sliderZeroX) << "-6 dB lies left of 0 dB";
    const double y = slider.center().y();
    // The bar from the gain to 0 dB, the dark track left of it, the white 0 dB line.
    const QColor bar = at((s_layout.sliderGainX + s_layout.sliderZeroX) / 2, y);
    EXPECT_LE(distance(bar, s_layout.sliderFill), kColourTolerance)
        << name(bar) << " instead of " << name(s_layout.sliderFill);
    const QColor track = at((slider.left() + s_layout.sliderGainX) / 2, y);
    EXPECT_LE(distance(track, kSliderTrack), kColourTolerance) << name(track);
    const QColor rightOfZero = at((s_layout.sliderZeroX + slider.right()) / 2, y);
    EXPECT_LE(distance(rightOfZero, kSliderTrack), kColourTolerance) << name(rightOfZero);
    // Antialiased at a fractional ratio: spread over two device pixels, still far lighter
    // than the bar and the track.
    bool line = false;
    for (int dx = -2; dx <= 2; ++dx)
        line = line || pixel(devCentre(s_layout.sliderZeroX) + dx, devCentre(y)).lightness() > 150;
    EXPECT_TRUE(line) << "no 0 dB line";
}

TEST_F(AudioEditorDemoVisualTest, WaveIsDrawnInBothLanesAtTheClicks)
{
    const Beat *beat = plainBeat();
    ASSERT_NE(beat, nullptr);
    ASSERT_EQ(s_layout.laneCentreYs.size(), 2);
    // The burst lasts 40 ms (about 6 px): a column inside it, between the lane's centre and
    // the burst's peak at -6 dB (0.45 of the half lane).
    const double x = beat->x + 3;
    for (double centre : s_layout.laneCentreYs) {
        for (double share : {-0.25, 0.25}) {
            const double y = centre + share * s_layout.laneHeight / 2;
            const QColor c = at(x, y);
            EXPECT_LE(distance(c, s_layout.waveColour), kColourTolerance)
                << "lane at " << centre << ", y " << y << ": " << name(c);
        }
        // Beyond the burst's peak the background shows.
        const QColor outside = at(x, centre - 0.7 * s_layout.laneHeight / 2);
        EXPECT_LE(distance(outside, s_layout.trackColour), kColourTolerance) << name(outside);
    }
}

TEST_F(AudioEditorDemoVisualTest, SilentStretchesShowOnlyTheLaneCentreLines)
{
    const Beat *beat = plainBeat();
    ASSERT_NE(beat, nullptr);
    const double x = quietX(*beat);
    for (double centre : s_layout.laneCentreYs) {
        EXPECT_TRUE(near(x, centre, s_layout.waveColour)) << "no centre line at y " << centre;
        for (double dy : {-6.0, 6.0}) {
            const QColor c = at(x, centre + dy);
            EXPECT_LE(distance(c, s_layout.trackColour), kColourTolerance)
                << "y " << centre + dy << ": " << name(c);
        }
    }
}

TEST_F(AudioEditorDemoVisualTest, BeatMarksStandOnTheClicks)
{
    const double y = s_layout.sceneCentreY;
    int plain = 0;
    int selected = 0;
    for (const Beat &b : s_layout.beats) {
        if (b.x < s_layout.clipBeginX + 2 || b.x > s_layout.viewport.right() - 2)
            continue; // under the veil, or at the edge
        if (b.selected) {
            // On the white selection, in the track colour.
            EXPECT_TRUE(near(b.x, y + 2, s_layout.trackColour, 1, 12)) << "beat at " << b.x;
            ++selected;
        } else if (b.x < s_layout.selection.left() - 2 || b.x > s_layout.selection.right() + 2) {
            EXPECT_TRUE(near(b.x, y + 2, kWhite, 1, 40)) << "beat at " << b.x;
            // Between the beats there is no mark.
            const QColor between = at(quietX(b), y + 2);
            EXPECT_LE(distance(between, s_layout.trackColour), kColourTolerance) << name(between);
            ++plain;
        }
    }
    EXPECT_GE(plain, 2);
    EXPECT_GE(selected, 1);
}

TEST_F(AudioEditorDemoVisualTest, CaretStandsAtTheSelectionsStart)
{
    EXPECT_NEAR(s_layout.caretX, s_layout.selection.left(), 0.5);
    // Between the lanes' centre lines and the beat marks, on the white selection.
    const double y = (s_layout.laneCentreYs[0] + s_layout.sceneCentreY) / 2;
    EXPECT_TRUE(near(s_layout.caretX + 0.5, y, kCaretColour, 1, 12)) << "no caret";
    const QColor inside = at(s_layout.caretX + 6, y);
    EXPECT_LE(distance(inside, kWhite), kColourTolerance) << name(inside);
}

TEST_F(AudioEditorDemoVisualTest, TempoAndScaleBandsShadeTheBackground)
{
    const Beat *beat = plainBeat();
    ASSERT_NE(beat, nullptr);
    const double x = quietX(*beat); // clear of the marks, right of the veil
    ASSERT_FALSE(s_layout.tempoBand.isEmpty());
    ASSERT_GT(x, s_layout.tempoBand.left());
    // Its upper part: the scroll bar floats over the viewport's bottom.
    const QColor tempo = at(x, s_layout.tempoBand.top() + 6);
    const QColor tempoFill = over(Qt::black, 77 / 255.0, s_layout.trackColour);
    EXPECT_LE(distance(tempo, tempoFill), kColourTolerance)
        << name(tempo) << " instead of " << name(tempoFill);
    // The label "120.0 BPM" starts 8 px into the band, under the veil: lighter pixels than
    // the veiled band.
    const QRectF label(s_layout.tempoBand.left() + 8, s_layout.tempoBand.top() + 8, 70,
        s_layout.tempoBand.height() - 16);
    const QColor veiledBand = over(kVeilColour, 0.5, tempoFill);
    bool text = false;
    for (double lx = label.left(); lx < label.right() && !text; lx += 0.5)
        for (double ly = label.top(); ly < label.bottom() && !text; ly += 0.5)
            text = at(lx, ly).lightness() > veiledBand.lightness() + 40;
    EXPECT_TRUE(text) << "no BPM text in the band";

    ASSERT_FALSE(s_layout.scaleBand.isEmpty());
    // Past the label, inside the scale range and left of the selection.
    const double sx = x + 2 * (s_layout.beats[1].x - s_layout.beats[0].x);
    ASSERT_TRUE(sx > s_layout.scaleBand.left() + 2 && sx < s_layout.scaleBand.right() - 2
        && sx < s_layout.selection.left() - 2);
    const QColor scale = at(sx, s_layout.scaleBand.center().y() + 6);
    const QColor scaleFill = over(kWhite, 77 / 255.0, s_layout.trackColour);
    EXPECT_LE(distance(scale, scaleFill), kColourTolerance)
        << name(scale) << " instead of " << name(scaleFill);
    // Between the bands the background is plain.
    const QColor between = at(x, s_layout.scene.top() + 40);
    EXPECT_LE(distance(between, s_layout.trackColour), kColourTolerance) << name(between);
}

TEST_F(AudioEditorDemoVisualTest, VeilDarkensThePatternBeforeItsClip)
{
    ASSERT_FALSE(s_layout.veil.isEmpty());
    ASSERT_EQ(s_layout.laneCentreYs.size(), 2);
    // In the second lane's upper half, clear of the centre lines, marks and bands; silent in
    // the middle between two clicks.
    const double y = (s_layout.sceneCentreY + s_layout.laneCentreYs[1]) / 2;
    ASSERT_FALSE(s_layout.beats.isEmpty());
    const double x = quietX(s_layout.beats.first());
    ASSERT_LT(x, s_layout.veil.right() - 4);
    const QColor veiled = at(x, y);
    const QColor expected = over(kVeilColour, 0.5, s_layout.trackColour);
    EXPECT_LE(distance(veiled, expected), kColourTolerance)
        << name(veiled) << " instead of " << name(expected);
    const QColor clip = at(s_layout.clipBeginX + 9, y);
    EXPECT_LE(distance(clip, s_layout.trackColour), kColourTolerance) << name(clip);
}

} // namespace
