// What the audio scene paints around the waveform: its colours, the clip veil, the beat
// marks and the tempo and scale bands.

#include <QFont>
#include <QFontMetrics>

#include <algorithm>

#include "Feature/Create/Assemble/PatternEdit/Audio/Scene/AudioSceneFixture.h"
#include "support/ColourProbe.h"

namespace audio_scene_test {
namespace {

// The background expected while the pattern is disabled; it replaces the track colour entirely, so
// the tests compare it without tolerance.
const QColor kDisabled(0x64, 0x68, 0x76);
// Blended at half opacity over the track colour to get the expected look of the parts outside the
// clip.
const QColor kVeil(0x1A, 0x1E, 0x27);

// Renders the scene to an image and reads single pixels back. The expected colours are computed
// here from the track colour, so a change of shade or opacity in the scene has to be repeated in
// these tests.
class AudioScenePaintTest : public AudioSceneFixture
{
protected:
    // A row away from the centre marks and the bands.
    int quietRow() const { return height() / 4; }
    // Beat marks are looked for around this row, so tests of plain background have to sample
    // another one.
    int centreRow() const { return height() / 2; }

    // The columns within one pixel of x where a beat mark shows: the rows around the scene's
    // centre share one colour that the row 10 px above does not have. (The dotted grid lines
    // never fill those rows alike; beats are kept off them all the same.)
    QList<int> markColumns(const QImage &image, double x) const
    {
        // Position x is a fraction, so the column it falls in and both neighbours are tried: 100.7
        // looks at 99, 100 and 101. An empty list means that no mark was found.
        QList<int> found;
        const int yc = centreRow();
        for (int c = int(x) - 1; c <= int(x) + 1; ++c) {
            const QColor mark = image.pixelColor(c, yc);
            // A line that runs through the full height has the same colour 10 px higher up and is
            // rejected here, before the seven rows from yc - 3 to yc + 3 are compared.
            bool solid = mark != image.pixelColor(c, yc - 10);
            for (int y = yc - 3; solid && y <= yc + 3; ++y)
                solid = image.pixelColor(c, y) == mark;
            if (solid)
                found.append(c);
        }
        return found;
    }

    // Used to measure the expected label width. The comparison holds only while the scene draws
    // its band labels at this size and weight.
    static QFont bandFont()
    {
        QFont font;
        font.setPixelSize(13);
        font.setWeight(QFont::Bold);
        return font;
    }

    // Beat times count from the offset, not from the pattern start: a time of 0.75 with offset 0.5
    // lies at 1.25 s, which is tick 1200 at 960 ticks per second.
    static BeatAnalyseData beats(const QList<double> &times, double offset = 0.0)
    {
        BeatAnalyseData raw;
        raw.beatTimes = times;
        raw.offset = offset;
        return raw;
    }
};

TEST_F(AudioScenePaintTest, BackgroundIsTrackColourOrGreyWhenDisabledAndTheWaveFollows)
{
    struct Case
    {
        bool enabled;
        QColor background;
    };
    for (const Case &c : {Case {true, kTrackColor}, Case {false, kDisabled}}) {
        SCOPED_TRACE(c.enabled);
        pattern->setEnabled(c.enabled);
        // The pattern is changed directly, so the test itself sends the state's signal before it
        // reads the colours.
        emit state->targetPatternEnabledChanged();
        EXPECT_EQ(scene->backgroundColor(), c.background);
        // About an eighth of each channel survives the tint; the wave stays opaque.
        const QColor wave = scene->waveColor();
        EXPECT_EQ(wave.alpha(), 255);
        // The factor is 34/255. The disabled red of 100 gives 13.3, cut to 13 by the integer
        // division, hence the tolerance of one.
        EXPECT_NEAR(wave.red(), c.background.red() * 34 / 255, 1);
        EXPECT_NEAR(wave.blue(), c.background.blue() * 34 / 255, 1);
        // Tick 60 lies between grid lines of every kind.
        const QImage image = paint();
        EXPECT_EQ(pixel(image, xOf(60), quietRow()), c.background);
    }
}

TEST_F(AudioScenePaintTest, ClipVeilCoversWhatLiesOutsideTheClipOnly)
{
    struct Case
    {
        int clipPos;
        int clipDur;
        bool firstBarVeiled;
    };
    // With the clip starting at 1920, tick 60 lies before it and tick 1980 inside. The second case
    // spreads the clip over the whole pattern, so the veil of the first case also has to disappear
    // again.
    for (const Case &c : {Case {1920, kPatternDur - 1920, true}, Case {0, kPatternDur, false}}) {
        SCOPED_TRACE(c.clipPos);
        pattern->setClipPos(c.clipPos);
        pattern->setClipDur(c.clipDur);
        const QImage image = paint();
        const QColor inFirstBar = pixel(image, xOf(60), quietRow());
        const QColor inClip = pixel(image, xOf(1920 + 60), quietRow());
        EXPECT_EQ(inClip, kTrackColor);
        // Blending rounds each channel, so the veiled colour may differ by 2; unveiled pixels must
        // match exactly.
        if (c.firstBarVeiled)
            EXPECT_LE(
                qovtest::channelDistance(inFirstBar, qovtest::over(kVeil, 0.5, kTrackColor)), 2);
        else
            EXPECT_EQ(inFirstBar, kTrackColor);
    }
}

TEST_F(AudioScenePaintTest, BeatMarksCloserThanTenPixelsAreThinned)
{
    // Seconds of 6 px at this zoom.
    const double sixPx = 6.0 * kTicksPerPixel / 960.0;
    const double t0 = 1.25; // off the grid lines
    // The gap is measured from the last mark drawn, not from the previous beat. The second beat is
    // 6 px from the first and is dropped; the third is 12 px from the first and stays, although it
    // is only 6 px from the dropped one.
    setAnalysis(beats({t0, t0 + sixPx, t0 + 2 * sixPx}));
    state->setSingleBPMMode(true);
    const QImage image = paint();
    // The check for an empty list is needed because all_of is true for no columns at all, which
    // would let a missing mark pass as white.
    const auto white = [&](double x) {
        const QList<int> columns = markColumns(image, x);
        return !columns.isEmpty() && std::all_of(columns.begin(), columns.end(), [&](int c) {
            return image.pixelColor(c, centreRow()) == QColor(Qt::white);
        });
    };
    EXPECT_TRUE(white(xOfTime(t0)));
    EXPECT_TRUE(markColumns(image, xOfTime(t0 + sixPx)).isEmpty());
    EXPECT_TRUE(white(xOfTime(t0 + 2 * sixPx)));
}

TEST_F(AudioScenePaintTest, BeatMarksHideWhenSwitchedOff)
{
    setAnalysis(beats({1.25, 2.5}));
    // The analysis keeps its beats; the switch alone has to remove the mark at 1.25 s.
    state->setShowAnalysedBeats(false);
    EXPECT_TRUE(markColumns(paint(), xOfTime(1.25)).isEmpty());
}

TEST_F(AudioScenePaintTest, BeatAtSelectionBeginTakesTrackColourAndAtItsEndStaysWhite)
{
    // Beats on ticks 1200 and 2400 of the scene, off the grid lines; the selection is
    // [1200, 2400).
    setAnalysis(beats({0.75, 2.0}, 0.5));
    // The offset of 0.5 s puts the beats at 1.25 s and 2.5 s, exactly on the two borders. The
    // range is half open, so the beat on its begin counts as selected and the one on its end does
    // not.
    state->setHorizontalSelectionRange(1200, 2400, 0);
    const QImage image = paint();

    const QList<int> atBegin = markColumns(image, xOf(1200));
    // Without a mark the loop below would check nothing and the test would pass.
    ASSERT_FALSE(atBegin.isEmpty());
    for (int c : atBegin)
        EXPECT_EQ(image.pixelColor(c, centreRow()), kTrackColor) << c;
    const QList<int> atEnd = markColumns(image, xOf(2400));
    ASSERT_FALSE(atEnd.isEmpty());
    for (int c : atEnd)
        EXPECT_EQ(image.pixelColor(c, centreRow()), QColor(Qt::white)) << c;
}

TEST_F(AudioScenePaintTest, TempoBandIsOneSegmentInSingleModeAndAlternatesOtherwise)
{
    // Eight beats at 240 bpm, then eight at 120 bpm: all within the viewport.
    QList<double> times;
    // Beats from 0.25 s to 2.0 s, a quarter second apart.
    for (int i = 0; i < 8; ++i)
        times.append(0.25 + 0.25 * i);
    // Index 7 stays the beat at 2.0 s while the list grows, so these run from 2.5 s to 6.0 s.
    for (int i = 1; i <= 8; ++i)
        times.append(times.at(7) + 0.5 * i);
    setAnalysis(beats(times));
    const TempoDetectData data = pattern->tempoAnalyseData();
    // The tempo band lies along the bottom edge; this row crosses it.
    const int bandRow = height() - 4;
    // Both shades are laid over the track colour at 77/255, about 30 percent opacity.
    const QColor dark = qovtest::over(Qt::black, 77 / 255.0, kTrackColor);
    const QColor light = qovtest::over(Qt::white, 77 / 255.0, kTrackColor);

    state->setSingleBPMMode(true);
    QImage image = paint();
    // The band runs from the first beat to the last, dark all the way.
    EXPECT_EQ(pixel(image, xOfTime(times.first()) - 3, bandRow), kTrackColor);
    ASSERT_LT(xOfTime(times.last()), width());
    // Index 2 is 0.75 s in the fast part and index 12 is 4.5 s in the slow part. Finding both dark
    // shows that the change of tempo does not split the band in this mode.
    for (double t : {times.at(2), times.at(12)})
        EXPECT_LE(qovtest::channelDistance(pixel(image, xOfTime(t) + 2, bandRow), dark), 2) << t;

    state->setSingleBPMMode(false);
    const QList<TempoInfoS> &tempos = data.calculatedMultiTempos();
    // With fewer than two segments the light shade would never be tested.
    ASSERT_GE(tempos.size(), 2);
    image = paint();
    for (qsizetype i = 0; i < tempos.size(); ++i) {
        // A segment reaches to the start of the next one, and the last segment to the last beat.
        // Positions and beat times can be mixed here because this analysis has offset 0.
        const double end = i + 1 < tempos.size() ? tempos.at(i + 1).pos : times.last();
        const double middle = xOfTime((tempos.at(i).pos + end) / 2);
        // Avoid the label at the segment's left.
        const QColor expected = i % 2 == 0 ? dark : light;
        EXPECT_LE(qovtest::channelDistance(pixel(image, middle, bandRow), expected), 2) << i;
    }
}

TEST_F(AudioScenePaintTest, TempoBandLabelIsTheBpmWithOneDecimal)
{
    QList<double> times;
    for (int i = 0; i < 20; ++i)
        times.append(0.25 + 0.25 * i);
    setAnalysis(beats(times));
    state->setSingleBPMMode(true);
    const double bpm = pattern->tempoAnalyseData().calculatedSingleTempo();
    // Format 'f' with one digit keeps the zero: a bpm of 240 reads "240.0 BPM".
    const QString label = QStringLiteral("%1 BPM").arg(bpm, 0, 'f', 1);
    const QImage image = paint();
    ASSERT_LT(xOfTime(times.last()), width());

    // The white text's columns, from the band's left edge.
    const double bandLeft = xOfTime(times.first());
    int firstWhite = -1;
    int lastWhite = -1;
    // One column is left out at each end of the band, and the rows are limited to the bottom 30 or
    // so, which keeps the beat marks around the centre out of the search.
    for (int x = int(bandLeft) + 1; x < int(xOfTime(times.last())) - 1; ++x) {
        for (int y = height() - 31; y < height() - 1; ++y) {
            // The distance of 40 lets slightly blended edges of the letters count as white.
            if (qovtest::channelDistance(image.pixelColor(x, y), Qt::white) < 40) {
                // Columns are visited from left to right, so the first hit is kept while the last
                // one moves on.
                firstWhite = firstWhite < 0 ? x : firstWhite;
                lastWhite = x;
            }
        }
    }
    ASSERT_GE(firstWhite, 0);
    const QFontMetrics metrics(bandFont());
    EXPECT_NEAR(firstWhite - bandLeft, 8.0, 3.0);
    // Both end columns belong to the text, hence the + 1: columns 50 to 99 are 50 px wide.
    EXPECT_NEAR(lastWhite - firstWhite + 1, metrics.boundingRect(label).width(), 3.0)
        << label.toStdString();
}

TEST_F(AudioScenePaintTest, ScaleBandAlternatesLightAndDarkAtTheTop)
{
    BeatAnalyseData raw = beats({0.5, 1.0, 1.5}, 0.25);
    // With the offset of 0.25 s the ranges cover 0.25 to 2.25 s and 2.25 to 4.25 s of the scene.
    // The first is light, the reverse of the tempo band's order.
    raw.scales = {BeatAnalyseData::ScaleRange(0.0, 2.0, QStringLiteral("C")),
        BeatAnalyseData::ScaleRange(2.0, 4.0, QStringLiteral("Am"))};
    setAnalysis(raw);
    const QImage image = paint();
    const int row = 4;
    const QColor light = qovtest::over(Qt::white, 77 / 255.0, kTrackColor);
    const QColor dark = qovtest::over(Qt::black, 77 / 255.0, kTrackColor);
    // Right halves, clear of the labels; offset shifts both ranges.
    EXPECT_LE(qovtest::channelDistance(pixel(image, xOfTime(0.25 + 1.6), row), light), 2);
    EXPECT_LE(qovtest::channelDistance(pixel(image, xOfTime(0.25 + 3.6), row), dark), 2);
    // 4.55 s is past the end of the last range, where the band has to stop.
    EXPECT_EQ(pixel(image, xOfTime(0.25 + 4.3), row), kTrackColor);
}

TEST_F(AudioScenePaintTest, NoBandsWithoutBeatTimes)
{
    BeatAnalyseData raw;
    raw.scales = {BeatAnalyseData::ScaleRange(0.0, 2.0, QStringLiteral("C"))};
    setAnalysis(raw);
    const QImage image = paint();
    // 1.5 s is inside the only scale range, so plain track colour here means that the band was
    // left out, not that the sample missed it.
    EXPECT_EQ(pixel(image, xOfTime(1.5), 4), kTrackColor);
}

TEST_F(AudioScenePaintTest, NothingOfThePatternIsPaintedWithTwoSelected)
{
    auto info = std::make_shared<AudioPatternInfo>("/none.wav", 20000, 1920, 0.0f);
    info->clipDur = 1920;
    auto other = std::make_shared<AudioPattern>(info);
    track->appendPattern(other);
    // Clip and beats are set so that a veil over tick 60 and a mark at 1.25 s would show if this
    // pattern were still treated as the target.
    pattern->setClipPos(1920);
    pattern->setClipDur(kPatternDur - 1920);
    setAnalysis(beats({0.5, 1.25, 1.5}));
    state->setSelectedPatterns(
        {AudioTrackPatternPair(track, pattern), AudioTrackPatternPair(track, other)});
    scene->rebuild();
    // With two patterns there is none to fit to: the scene starts at project tick 0 and reports -1
    // as its real duration.
    EXPECT_EQ(scene->tickBegin(), 0.0);
    EXPECT_EQ(scene->realTickDur(), -1.0);
    // Brings the start of the scene into view, so that tick 60 can be sampled.
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
    const QImage image = paint();
    // Still the (top-most) track's colour, without veil or marks.
    EXPECT_EQ(pixel(image, xOf(60), quietRow()), kTrackColor);
    // The scene now counts project ticks, so the beat at tick 1200 of the pattern would appear at
    // kPatternPos + 1200.
    EXPECT_TRUE(markColumns(image, xOf(kPatternPos + 1200)).isEmpty());
}

TEST_F(AudioScenePaintTest, RebuildFitsTheSceneToThePattern)
{
    EXPECT_EQ(scene->tickBegin(), double(kPatternPos));
    EXPECT_EQ(scene->tickDur(), double(kPatternDur));
    // One scene unit is one pixel, so the width is the duration divided by the ticks per pixel,
    // while the height follows the view.
    EXPECT_DOUBLE_EQ(scene->sceneRect().width(), double(kPatternDur) / kTicksPerPixel);
    EXPECT_EQ(scene->sceneRect().height(), height());
}

TEST(AudioSceneWithoutView, HeightIsSixHundred)
{
    AudioPatternEditState state;
    RIRTimelineScaleXAxisCalculator calc(
        nullptr, 1.0, 1.0, [] { return 0; }, [] { return 1.0; }, [] { return 1.0; });
    // The scene takes plain pointers to the calculator and the state, so it is declared last and
    // destroyed first. With no view to ask, its height falls back to a fixed value.
    AudioPatternEditGraphicsScene scene(&calc, &state);
    EXPECT_EQ(scene.sceneRectHeightProvider(), 600.0);
}

} // namespace
} // namespace audio_scene_test
