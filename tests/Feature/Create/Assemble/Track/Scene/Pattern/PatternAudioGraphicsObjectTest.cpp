// The audio pattern item: the audio's seconds against the tempo map, its look over a sing
// track, the waveform image, the load-failed look and relinking, on the fake engine front
// (durations from its file table, waveforms from a sample array).
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QGraphicsSceneMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <vector>

#include "Base/UIKit/LineEdit/FloatLineEdit.h"
#include "Component/AudioModel/Waveform.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAudioGraphicsObject.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"
#include "support/ColourProbe.h"
#include "support/FakeEngine.h"
#include "support/QtWaiters.h"
#include "support/ToastPage.h"

namespace arrangement_test {
namespace {

// Samples from arrays, one per channel.
class ArrayWaveform : public Waveform
{
public:
    // Runs initPeak in this body rather than leaving it to a base constructor: both members are
    // set by then, and virtual calls resolve to the overrides below.
    ArrayWaveform(std::vector<std::vector<float>> channels, int rate)
        : m_channels(std::move(channels))
        , m_rate(rate)
    {
        initPeak(64);
    }
    int channelCount() const override { return int(m_channels.size()); }
    int sampleRate() const override { return m_rate; }
    int samplesPerChannel() const override
    {
        // Takes the first channel's length for all of them, so the arrays passed in must be
        // equally long. No channels at all counts as zero samples.
        return m_channels.empty() ? 0 : int(m_channels.front().size());
    }
    // Does no range check: start + count must stay within samplesPerChannel(), and dst needs one
    // writable buffer of count floats for each channel.
    bool readSafely(float *const *dst, int start, int count) const override
    {
        for (size_t c = 0; c < m_channels.size(); ++c)
            std::copy_n(m_channels[c].begin() + start, count, dst[c]);
        return true;
    }

private:
    std::vector<std::vector<float>> m_channels;
    int m_rate;
};

// An audio item whose loaded audio is a given sample array.
class ArrayAudioItem : public PatternAudioGraphicsObject
{
public:
    using PatternAudioGraphicsObject::PatternAudioGraphicsObject;
    // Replaces the base class's lookup, so the item needs no audio file behind its path. A test
    // can swap or reset wave between two drawings to change the source.
    std::shared_ptr<Waveform> getWaveform() const override { return wave; }
    std::shared_ptr<Waveform> wave;
};

// +-amplitude, alternating every sample: each column's span is [-amplitude, amplitude].
std::vector<float> square(int samples, float amplitude)
{
    std::vector<float> values(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i)
        values[size_t(i)] = (i % 2 == 0) ? amplitude : -amplitude;
    return values;
}

// The first and last row of the column with any alpha, or (-1, -1).
std::pair<int, int> paintedRows(const QImage &image, int x)
{
    // -1 means no painted row found yet. Rows 20 to 59 painted give (20, 59); a single line at row
    // 39 gives (39, 39). Gaps between the two ends go unnoticed.
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        if (qAlpha(image.pixel(x, y)) > 0) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    return {first, last};
}

class PatternAudioGraphicsObjectTest : public ArrangementFixture
{
protected:
    // The base set-up must come first, because a0 is used right after it. By default a0 plays
    // two.wav, 2 s long, which is 1920 ticks at 120 bpm.
    void SetUp() override
    {
        ArrangementFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        a0->setPath(audioFile("two.wav", 2.0));
        audioFile("three.wav", 3.0);
        audioFile("half.wav", 0.5);
        // Asks for the length again now that the path and the engine's table are filled in; the
        // item was built before either was.
        audio()->updateAudioDur();
    }

    // An (empty) file in the test's folder whose duration the fake engine's header probe
    // answers.
    QString audioFile(const QString &name, double seconds)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The table is keyed by the full path, so callers must use the same m_dir.filePath(name)
        // to reach the entry. The file itself is created too, as a name without a file counts as
        // unreadable.
        FakeEngine::configure(
            [&](FakeEngine::Script &s) { s.fileDurations[path.toStdString()] = seconds; });
        return path;
    }

    // The waveform switch lives in a singleton that outlasts the test. Turning it on here also
    // covers a test that stops early on a failed assertion while the switch is off.
    void TearDown() override
    {
        TestManager::instance()->configs()->setDrawWaveform(true);
        ArrangementFixture::TearDown();
    }

    // Deletes the folder and the files in it when the fixture object is destroyed, which is after
    // TearDown.
    QTemporaryDir m_dir;

    // The four tick values in a fixed order, for the undo check where the content length may
    // differ from the one before the command and a whole-record comparison would fail.
    static std::vector<int> geometryOf(const std::shared_ptr<BasePattern> &p)
    {
        return {p->pos(), p->dur(), p->clipPos(), p->clipDur()};
    }

    // Looks the item up on each call and gives null if it is of another class. The relink test
    // relies on this: the pattern is removed and added again, so an item pointer kept from before
    // should not be used after.
    PatternAudioGraphicsObject *audio() const
    {
        return dynamic_cast<PatternAudioGraphicsObject *>(item(a0));
    }

    // 120 bpm up to bar 5 (tick 7680, 8 s), 60 bpm from there.
    static void slowDownAtBarFive()
    {
        // Gives 960 ticks per second before tick 7680 and 480 after it. Tick 9600, for example,
        // lies at 8 s + 1920 / 480 = 12 s. The map stays in force for the rest of the test.
        Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false),
            std::make_shared<TempoInfo>(7680, 60.0, false)});
    }

    // An item of a new audio pattern at tick 0 on track a, whose audio is the array.
    ArrayAudioItem *arrayItem(std::vector<std::vector<float>> channels, int rate, int clipDur)
    {
        auto info = std::make_shared<AudioPatternInfo>("/array.wav", 0, clipDur, 0.0f);
        // The visible clip length is a field of its own beside the constructor's values; here the
        // clip shows the whole content from its start.
        info->clipDur = clipDur;
        auto pattern = std::make_shared<AudioPattern>(info);
        auto *it
            = new ArrayAudioItem(scene->scaleCalcX(), scene->scaleCalcY(), state.get(), a, pattern);
        // The source is set before the item joins the scene, so that a paint or layout started by
        // adding it already finds the samples. Tests that build items in a loop take them out of
        // the scene and then delete them.
        it->wave = std::make_shared<ArrayWaveform>(std::move(channels), rate);
        scene->addPatternItem(it);
        it->updatePosition();
        return it;
    }

    // The image row (of render) of the waveform's centre line of a mono item at ratio 1.
    static int centreLineRow(PatternBaseGraphicsObject *it)
    {
        // The 2 is the margin that render leaves around the item. A body 80 pixels high has its
        // centre line at int(40 - 0.5) = 39, so the row is the body's top + 2 + 39.
        const QRectF body = it->clientAreaRect();
        return int(body.top()) + 2 + int(int(body.height()) / 2.0 - 0.5);
    }

    void doubleClick(PatternBaseGraphicsObject *it, const QPointF &itemPos)
    {
        // Hands the event straight to the item, past the view's hit test and the press and release
        // that normally surround a double click. Item and scene positions are both set from the
        // same point so that they agree.
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseDoubleClick);
        event.setPos(itemPos);
        event.setScenePos(it->mapToScene(itemPos));
        event.setButton(Qt::LeftButton);
        event.setButtons(Qt::LeftButton);
        scene->sendEvent(it, &event);
    }
};

TEST_F(PatternAudioGraphicsObjectTest, AMoveKeepsTheClipInSecondsAndWritesNothingUntilTheCommit)
{
    slowDownAtBarFive();
    const struct
    {
        const char *name;
        // The stored geometry before the move, in ticks. The clip starts on the timeline at pos +
        // clipPos.
        int pos, dur, clipPos, clipDur;
        // The requested pattern origin. The clip's visible start, origin plus old clip position,
        // is what stays put while the offset is converted: 9120 + 480 = 9600, the 0.5 s offset
        // becomes 240 ticks, and the previewed origin moves to 9600 - 240 = 9360.
        int newOrigin;
        // Preview origin, clip position, clip duration and content limit; the content's
        // length after the commit, which only grows.
        int previewPos, previewClipPos, previewClipDur, max, committedDur;
    } cases[] = {
        // 2 s of audio are 1920 ticks at 120 bpm and 960 at 60 bpm.
        {"whole clip into 60 bpm", 960, 1920, 0, 1920, 9600, 9600, 0, 960, 960, 1920},
        // 0.5 s into the audio, 1 s long: 240 and 480 ticks at 60 bpm.
        {"inner clip into 60 bpm", 960, 1920, 480, 960, 9120, 9360, 240, 480, 960, 1920},
        // From 7 s: one second at each tempo.
        {"across the tempo change", 960, 1920, 0, 1920, 6720, 6720, 0, 1440, 1440, 1920},
        {"within 120 bpm", 960, 1920, 480, 960, 2400, 2400, 480, 960, 1920, 1920},
        {"from 60 into 120 bpm", 9600, 960, 0, 960, 960, 960, 0, 1920, 1920, 1920},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        a0->setPos(c.pos);
        a0->setDur(c.dur);
        a0->setClipPos(c.clipPos);
        a0->setClipDur(c.clipDur);
        PatternAudioGraphicsObject *it = audio();
        it->updatePosition();
        // Taken after the case's values are written and before the preview starts, so the later
        // comparisons show only what the preview, the commit and the undo change.
        const QByteArray before = record();

        it->beginPreview();
        it->setPreviewPos(c.newOrigin);
        EXPECT_EQ(it->previewPos(), c.previewPos);
        EXPECT_EQ(it->previewClipPos(), c.previewClipPos);
        EXPECT_EQ(it->previewClipDur(), c.previewClipDur);
        EXPECT_EQ(it->maxDuration(), c.max);
        EXPECT_EQ(record(), before) << "a preview changes no model value";
        scene->discardPreviews();
        EXPECT_EQ(record(), before);

        // The same move again from a fresh preview, since the discard ended the first one. This
        // time it is committed.
        it->beginPreview();
        it->setPreviewPos(c.newOrigin);
        ASSERT_TRUE(scene->commitPreviews());
        EXPECT_EQ(a0->pos(), c.previewPos);
        EXPECT_EQ(a0->clipPos(), c.previewClipPos);
        EXPECT_EQ(a0->clipDur(), c.previewClipDur);
        // The content length is the larger of the old one and the new limit: 960 against 1920
        // stays 1920, while the move from 60 to 120 bpm raises 960 to 1920.
        EXPECT_EQ(a0->dur(), c.committedDur);
        // The expected seconds are measured at the old place. For the last case, ticks 9600 to
        // 10560 are 12 s to 14 s, so 2 s. The tolerance leaves room for rounding to whole ticks.
        EXPECT_NEAR(a0->clipDurSec(),
            Project::instance()->pos2Time(c.pos + c.clipPos + c.clipDur)
                - Project::instance()->pos2Time(c.pos + c.clipPos),
            0.01)
            << "the clip keeps its seconds";
        RIRUndoStack::instance()->undo();
        // Only the move from 60 into 120 bpm grows the content, so only it takes the other branch,
        // where 1920 remains as the length after the undo.
        if (c.committedDur == c.dur) {
            EXPECT_EQ(record(), before);
        } else {
            // The geometry command keeps a grown content on undo; the clip comes back.
            EXPECT_EQ(
                geometryOf(a0), (std::vector<int> {c.pos, c.committedDur, c.clipPos, c.clipDur}));
        }
    }
}

TEST_F(PatternAudioGraphicsObjectTest, AnUnreadLengthLimitsTheContentToThePatternsOwn)
{
    // The engine's table still holds 2 s for this path; with the file gone the length must
    // nevertheless come out as unread.
    QFile::remove(a0->path());
    // Differs from the 1920 ticks that 2 s would give, so a limit of 2400 can only come from the
    // pattern and not from a length read earlier.
    a0->setDur(2400);
    audio()->updateAudioDur();
    EXPECT_LE(audio()->audioDur(), 0.0);
    EXPECT_EQ(audio()->maxDuration(), 2400);
    // An item with neither track nor pattern must still answer these queries: a zero limit, and
    // neither loaded nor failed.
    PatternAudioGraphicsObject lonely(
        scene->scaleCalcX(), scene->scaleCalcY(), state.get(), nullptr, nullptr);
    EXPECT_EQ(lonely.maxDuration(), 0);
    EXPECT_FALSE(lonely.loaded());
    EXPECT_FALSE(lonely.loadFailed());
}

TEST_F(PatternAudioGraphicsObjectTest, OverASingTrackTheItemTurnsGreyAndHalfTransparent)
{
    PatternAudioGraphicsObject *it = audio();
    const QColor trackColor = it->baseColor();
    // The same grey is expected from both baseColor and subColor, so header and body lose the
    // track's hue together.
    const QColor grey(0x64, 0x68, 0x76);
    const struct
    {
        const char *name;
        // The track row the preview hovers over. Row 1 is the item's own audio track, rows 0 and 2
        // are sing tracks, and row 3 has no track.
        int row;
        bool ghost;
        bool tends;
    } cases[] = {
        {"own audio track", 1, false, false},
        {"sing track with patterns", 0, false, true},
        {"empty sing track", 2, false, true},
        {"below the last track", 3, false, false},
        {"a drag ghost over a sing track", 0, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        it->beginPreview();
        it->setPreviewTrackIndex(c.row);
        it->setIsDragActionPreviewSrc(c.ghost);
        EXPECT_EQ(it->tendToAcapellaConvert(), c.tends);
        EXPECT_EQ(it->baseColor(), c.tends ? grey : trackColor);
        EXPECT_EQ(it->subColor(), c.tends ? grey : a->subColor());
        EXPECT_DOUBLE_EQ(it->painterBaseOpacity(), c.tends ? 0.5 : 1.0);
        // Row 3 has no track to fetch, so compatibility is asked only for real rows. A sing track
        // is accepted exactly when the item tends to convert, which makes the ghost on row 0
        // incompatible although the same row accepts the item itself.
        if (c.row < Project::instance()->trackCount())
            EXPECT_EQ(
                state->isTrackCompatibleWithPatternUI(
                    std::dynamic_pointer_cast<PatternTrack>(Project::instance()->getTrackAt(c.row)),
                    it),
                c.tends || c.row == 1);
        // The ghost flag is set back by hand and not left to the discard, because the next case
        // uses the same item.
        it->setIsDragActionPreviewSrc(false);
        scene->discardPreviews();
    }
}

TEST_F(PatternAudioGraphicsObjectTest, OverASingTrackTheBodyShowsTheHintAndNoWaveform)
{
    // 2000 samples at 1000 Hz last 2 s, which at 120 bpm fills the 1920 tick clip. The column near
    // the right edge therefore lies inside the audio.
    auto *it = arrayItem({square(2000, 0.5f)}, 1000, 1920);
    const QColor wave(0x1A, 0x1E, 0x27);
    // The waveform's centre line, right of where any hint text could reach.
    const int x = render(it).width() - 12;
    const int y = centreLineRow(it);
    EXPECT_LE(qovtest::channelDistance(render(it).pixelColor(x, y), wave), 2);

    // Only the preview moves to the sing track in row 0; the pattern stays on track a. The
    // distance above 20 at the same pixel then shows that the centre line is no longer drawn.
    it->beginPreview();
    it->setPreviewTrackIndex(0);
    it->updatePosition();
    const QImage hinted = render(it);
    EXPECT_GT(qovtest::channelDistance(hinted.pixelColor(x, y), wave), 20);
    int white = 0;
    // Shifts the body from item coordinates to those of the rendered image, which has a 2 pixel
    // margin.
    const QRectF body = it->clientAreaRect().translated(2, 2);
    for (int row = int(body.top()); row < int(body.bottom()); ++row) {
        for (int column = 16; column < std::min(220, hinted.width()); ++column) {
            const QColor pixel = hinted.pixelColor(column, row);
            // A high threshold on all three channels counts the solid parts of the glyphs and
            // leaves out the grey body and the blended edges.
            if (pixel.red() > 200 && pixel.green() > 200 && pixel.blue() > 200)
                ++white;
        }
    }
    EXPECT_GT(white, 20) << "the hint text";
    scene->discardPreviews();
}

TEST_F(PatternAudioGraphicsObjectTest, TheWaveImageHasABandPerChannelAndFollowsTheGain)
{
    // 1 s of audio at 1000 Hz under a 2 s clip: the right half holds no audio.
    const int silenceColumn = 3;
    const struct
    {
        const char *name;
        std::vector<std::vector<float>> channels;
        // The gain scales the amplitude: 20 * log10(2) dB doubles 0.5 to 1.0, and the span grows
        // from a quarter either side of the centre to the full height.
        float gainDb;
        // Expected painted rows of a column inside the audio, per band, as fractions of
        // the image height.
        std::vector<std::pair<double, double>> spans;
    } cases[] = {
        {"mono", {square(1000, 0.5f)}, 0.0f, {{0.25, 0.75}}},
        {"mono at +6 dB", {square(1000, 0.5f)}, float(20.0 * std::log10(2.0)), {{0.0, 1.0}}},
        {"stereo, the second silent", {square(1000, 0.5f), std::vector<float>(1000, 0.0f)}, 0.0f,
            {{0.125, 0.375}, {0.75, 0.75}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *it = arrayItem(c.channels, 1000, 1920);
        it->pattern()->setGain(c.gainDb);
        const int width = int(widthOf(1920));
        const QImage image = it->getWaveImage(QRect(0, 0, width, 80), 1.0, Qt::black);
        ASSERT_EQ(image.size(), QSize(width, 80));
        const int bands = int(c.spans.size());
        for (int band = 0; band < bands; ++band) {
            const double bandTop = 80.0 * band / bands;
            const double bandHeight = 80.0 / bands;
            // With 80 rows the line is at row 39 for mono, and at rows 19 and 59 for the two
            // stereo bands.
            const int lineRow = int(bandTop + bandHeight / 2 - 0.5);
            // Inside the audio: the column spans the peaks (one row of antialiasing).
            int first = -1;
            int last = -1;
            for (int y = int(bandTop); y < int(bandTop + bandHeight); ++y) {
                // The audio covers the left half of the image, so a quarter of the width is the
                // middle of it.
                if (qAlpha(image.pixel(width / 4, y)) > 0) {
                    first = first < 0 ? y : first;
                    last = y;
                }
            }
            EXPECT_NEAR(first, 80.0 * c.spans[size_t(band)].first, 1.5) << "band " << band;
            // A span that ends at 1.0 would give row 80, but the last row of the image is 79.
            EXPECT_NEAR(last, std::min(79.0, 80.0 * c.spans[size_t(band)].second), 1.5)
                << "band " << band;
            // Past the audio's end only the centre line of one pixel remains.
            const int x = width - silenceColumn;
            // Tests both directions at once: the line's row must be painted and the other rows of
            // the band must be empty.
            for (int y = int(bandTop); y < int(bandTop + bandHeight); ++y)
                EXPECT_EQ(qAlpha(image.pixel(x, y)) > 0, y == lineRow)
                    << "band " << band << " y " << y;
        }
        // The item leaves the scene before it is deleted, so the scene holds no dangling pointer
        // and the next case starts with the place free.
        scene->removePatternItem(it);
        delete it;
    }
}

TEST_F(PatternAudioGraphicsObjectTest, ADisabledWaveformIsGreyAndWhiteWhereSelected)
{
    auto *it = arrayItem({square(2000, 0.5f)}, 1000, 1920);
    const int y = centreLineRow(it);
    // Tick 480 falls in the half that is selected later and tick 1440 in the other, so one picture
    // shows both colours. The 2 is the render margin.
    const int inside = int(widthOf(480)) + 2;
    const int outside = int(widthOf(1440)) + 2;
    // Renders anew on each call, so a change of the enabled state or of the selection shows in the
    // next reading.
    const auto colourAt = [&](int x) { return render(it).pixelColor(x, y); };
    EXPECT_LE(qovtest::channelDistance(colourAt(inside), QColor(0x1A, 0x1E, 0x27)), 2);

    it->pattern()->setEnabled(false);
    EXPECT_LE(qovtest::channelDistance(colourAt(inside), QColor(0x64, 0x68, 0x76)), 2);
    // The first half selected: its part of the waveform turns white.
    state->setHorizontalSelectionRange(0, 960);
    // The selection needs both a tick range and a track range; row 1 is the item's track.
    state->setVerticalSelection({1, 1});
    EXPECT_LE(qovtest::channelDistance(colourAt(inside), Qt::white), 2);
    EXPECT_LE(qovtest::channelDistance(colourAt(outside), QColor(0x64, 0x68, 0x76)), 2);
}

TEST_F(PatternAudioGraphicsObjectTest, APreviewedTempoMapReshapesTheWaveformUntilDiscarded)
{
    // One second of audio under a clip of two seconds at 120 bpm.
    auto *it = arrayItem({square(1000, 0.5f)}, 1000, 1920);
    const int width = int(widthOf(1920));
    // Chosen between the two ends of the audio: one second fills half the clip at 120 bpm and a
    // quarter at 60 bpm, so three eighths is inside first and outside later.
    const int column = width * 3 / 8;
    const auto spans = [&] {
        const QImage image = it->getWaveImage(QRect(0, 0, width, 80), 1.0, Qt::black);
        return paintedRows(image, column);
    };
    EXPECT_EQ(spans().first, 20) << "inside the audio";

    // Set on this item alone, which then answers with a tempo manager of its own while the
    // project's map stays unchanged.
    it->setPreviewTempos({std::make_shared<TempoInfo>(0, 60.0, false)});
    EXPECT_NE(it->tempoManager(), static_cast<TempoManager *>(Project::instance()));
    // At 60 bpm the second of audio covers only the first quarter of the clip.
    EXPECT_EQ(spans(), std::make_pair(39, 39)) << "only the centre line";

    // The item is put into preview so that the scene's discard reaches it and drops the previewed
    // tempo map too.
    it->beginPreview();
    scene->discardPreviews();
    EXPECT_EQ(it->tempoManager(), static_cast<TempoManager *>(Project::instance()));
    EXPECT_EQ(spans().first, 20);
}

TEST_F(PatternAudioGraphicsObjectTest, TheDeveloperSwitchAndAMissingSourceLeaveTheImageEmpty)
{
    auto *it = arrayItem({square(1000, 0.5f)}, 1000, 1920);
    const QRect rect(0, 0, 100, 60);
    // Stops at the first pixel with some alpha, so it tells only whether anything was drawn.
    const auto painted = [](const QImage &image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    return true;
        return false;
    };
    EXPECT_TRUE(painted(it->getWaveImage(rect, 1.0, Qt::black)));
    TestManager::instance()->configs()->setDrawWaveform(false);
    EXPECT_FALSE(painted(it->getWaveImage(rect, 1.0, Qt::black)));
    TestManager::instance()->configs()->setDrawWaveform(true);
    // The switch is on again here, so the empty image comes from the absent source and not from
    // the setting.
    it->wave.reset();
    EXPECT_FALSE(painted(it->getWaveImage(rect, 1.0, Qt::black)));
    // Not loaded: the audio model is not asked for a waveform at all.
    EXPECT_EQ(audio()->getWaveform(), nullptr);
}

TEST_F(PatternAudioGraphicsObjectTest, ScrolledColumnsAndANewSourceDrawAsAFreshImage)
{
    // A swelling tone: every column has its own span.
    std::vector<float> swell(2000);
    // The amplitude climbs from 0 towards 1, so a column drawn from the wrong samples, or reused
    // at the wrong place, differs from the full image.
    for (size_t i = 0; i < swell.size(); ++i)
        swell[i] = float(std::sin(double(i) * 0.3) * double(i) / double(swell.size()));
    auto *fresh = arrayItem({swell}, 1000, 1920);
    // Two items with equal content: one draws a single full image as the reference, the other
    // draws several rectangles in turn, so that whatever it keeps from one must fit the next.
    auto *scrolled = arrayItem({swell}, 1000, 1920);
    const int width = int(widthOf(1920));
    const int part = width * 2 / 3;
    const QImage full = fresh->getWaveImage(QRect(0, 0, width, 80), 1.0, Qt::black);
    // A column's shape joins its neighbours': the part's own first and last columns differ.
    const auto sameAsFull = [&](const QImage &image, int from) {
        // Leaves out the first and last column of the part, and maps column x of the part to
        // column from + x of the full image.
        for (int x = 1; x + 1 < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixel(x, y) != full.pixel(from + x, y))
                    return false;
        return true;
    };
    const struct
    {
        const char *name;
        // Left edge of each part. With a width of 240 the part is 160 wide and starts at 80, 0, 40
        // and 80, so each rectangle overlaps the one before and also needs columns that it did not
        // have.
        int from;
    } steps[] = {{"the right part", width - part}, {"scrolled left", 0},
        {"scrolled right", width / 6}, {"scrolled right again", width - part}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_TRUE(sameAsFull(
            scrolled->getWaveImage(QRect(step.from, 0, part, 80), 1.0, Qt::black), step.from));
    }
    // Back to the whole width, so columns to the right of or beyond earlier parts must join
    // without a seam.
    EXPECT_TRUE(sameAsFull(scrolled->getWaveImage(QRect(0, 0, width, 80), 1.0, Qt::black), 0));

    // Another source of the same length draws its own samples.
    scrolled->wave = std::make_shared<ArrayWaveform>(
        std::vector<std::vector<float>> {square(2000, 0.5f)}, 1000);
    // This name hides the helper function square for the rest of the test, so the new source has
    // to be built before it.
    const QImage square = scrolled->getWaveImage(QRect(0, 0, width, 80), 1.0, Qt::black);
    EXPECT_EQ(paintedRows(square, width / 4), std::make_pair(20, 59));
    EXPECT_NE(paintedRows(full, width / 4), paintedRows(square, width / 4));
}

TEST_F(PatternAudioGraphicsObjectTest, AMovedItemDrawsTheWaveANewItemThereDraws)
{
    // A drag keeps a moved item's wave where the tempo is one; where it changes, the place
    // decides the wave. Either way each step shows what a new item standing there shows.
    std::vector<float> swell(4000);
    // 4000 samples at 1000 Hz are 4 s, the 3840 ticks of content that make() gives at 120 bpm;
    // even the clipped start leaves audio under the whole clip.
    for (size_t i = 0; i < swell.size(); ++i)
        swell[i] = float(std::sin(double(i) * 0.3) * double(i) / double(swell.size()));
    const struct
    {
        const char *name;
        bool twoTempos;
        // 333 is no multiple of the beat, which puts the clip's offset between round tick
        // positions.
        int clipPos;
    } cases[] = {{"one tempo", false, 0}, {"one tempo, clipped start", false, 333},
        {"across a tempo change", true, 0}, {"across a tempo change, clipped", true, 333}};
    // Start ticks of the clip. Under two tempos the first three end before tick 7680, 6000 and
    // 7000 reach across it (6000 + 1920 = 7920), and 9600 lies wholly in the slower part.
    const int places[] = {480, 1000, 2880, 6000, 7000, 9600};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The change is not taken back between cases, so the cases with one tempo must stay ahead
        // of these in the table.
        if (c.twoTempos)
            slowDownAtBarFive();
        const auto make = [&](int pos, int clipPos, int clipDur) {
            auto info = std::make_shared<AudioPatternInfo>("/array.wav", pos, 3840, 0.0f);
            info->clipPos = clipPos;
            info->clipDur = clipDur;
            auto *it = new ArrayAudioItem(scene->scaleCalcX(), scene->scaleCalcY(), state.get(),
                a, std::make_shared<AudioPattern>(info));
            it->wave
                = std::make_shared<ArrayWaveform>(std::vector<std::vector<float>> {swell}, 1000);
            scene->addPatternItem(it);
            it->updatePosition();
            return it;
        };
        const int width = int(widthOf(1920));
        const QRect pixels(0, 0, width, 80);
        ArrayAudioItem *moved = make(0, c.clipPos, 1920);
        moved->setSelected(true);
        // The reference at the original place, where the whole clip is still at 120 bpm in each
        // case.
        const QImage before = moved->getWaveImage(pixels, 1.0, Qt::black);
        moved->beginPreview();
        for (const int place : places) {
            SCOPED_TRACE(place);
            // setPreviewPos takes the pattern's origin, so the clip's offset is subtracted to put
            // its visible start on the place: 480 - 333 = 147.
            moved->setPreviewPos(place - c.clipPos);
            moved->updatePosition();
            // A move keeps the clip in seconds: the new item has the moved one's ticks.
            ArrayAudioItem *fresh
                = make(moved->viewBegin(true), moved->viewClipPos(true), moved->viewDur(true));
            const QImage wave = moved->getWaveImage(pixels, 1.0, Qt::black);
            EXPECT_EQ(wave, fresh->getWaveImage(pixels, 1.0, Qt::black));
            // At 60 bpm the same audio spreads over twice the columns.
            if (!c.twoTempos)
                EXPECT_EQ(wave, before);
            else if (place >= 7680)
                EXPECT_NE(wave, before);
            scene->removePatternItem(fresh);
            delete fresh;
        }
        // The preview is ended while the item is still in the scene, before it is removed and
        // deleted.
        moved->discardPreview();
        scene->removePatternItem(moved);
        delete moved;
    }
}

TEST_F(PatternAudioGraphicsObjectTest, AScrolledItemComputesOnlyItsVisibleColumns)
{
    // Makes the scene far wider than the window, so that the scroll bar has the range to reach the
    // wanted place.
    Project::instance()->setDuration(1000 * 1920);
    view->show();
    // Without an exposed window the view has no settled size, and the visible rectangle that
    // limits the columns would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    scene->syncSceneRect();
    // Two seconds of audio under a long clip: wider than the view.
    auto *it = arrayItem({square(96000, 0.5f)}, 48000, 20 * 1920);
    it->pattern()->setPos(1920);
    it->updatePosition();
    // Half a bar into the item is 960 ticks, 1 s into the 2 s of audio, so both sides of the
    // view's left edge should carry a waveform if all columns were computed.
    const double half = it->pos().x() + widthOf(960);
    // Adds the distance from the present left edge to the wanted one to the current scroll value,
    // which brings that scene position to the edge.
    view->horizontalScrollBar()->setValue(
        int(half - view->mapToScene(QPoint(0, 0)).x()) + view->horizontalScrollBar()->value());
    const double visibleLeft = it->mapFromScene(scene->visionRect().topLeft()).x();
    // The item must begin left of the view; otherwise there would be no hidden column to look at.
    ASSERT_GT(visibleLeft, 10.0);
    // render draws the whole item, hidden part included, so columns that were skipped show up as
    // missing.
    const QImage image = render(it);
    const int y = centreLineRow(it);
    const QColor wave(0x1A, 0x1E, 0x27);
    // The centre line, part of every computed column, starts where the view does.
    EXPECT_GT(qovtest::channelDistance(image.pixelColor(int(visibleLeft) - 3 + 2, y), wave), 20);
    EXPECT_LE(qovtest::channelDistance(image.pixelColor(int(visibleLeft) + 3 + 2, y), wave), 2);
}

TEST_F(PatternAudioGraphicsObjectTest, AFailedLoadShowsTheTextOnADarkBodyAndBlackWhenSelected)
{
    PatternAudioGraphicsObject *it = audio();
    EXPECT_FALSE(it->loadFailed());
    // Loaded without success is what counts as failed. Not loaded at all, as before this line and
    // again near the end of the test, is no failure.
    a0->setLoadStatus(true, false);
    EXPECT_TRUE(it->loaded());
    EXPECT_TRUE(it->loadFailed());
    EXPECT_FALSE(it->loadSuccess());
    // The rectangle starts at the origin, so the text's position comes back relative to the body,
    // and only the render margin is added when counting.
    const QRectF text = it->getTextRectFrom(
        QRectF(0, 0, it->clientAreaRect().width(), it->clientAreaRect().height()));
    const QRectF body = it->clientAreaRect().translated(2, 2);
    const auto count = [&](const QImage &image, auto predicate) {
        int n = 0;
        for (int y = int(body.top()); y < int(body.bottom()); ++y)
            for (int x = int(text.left()) + 2; x < int(text.right()) + 2; ++x)
                n += predicate(image.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    const auto white
        = [](const QColor &c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; };
    // The alpha check matters: a fully transparent pixel also has zero red, green and blue and
    // would count as black.
    const auto nearBlack
        = [](const QColor &c) { return c.alpha() == 255 && c.red() + c.green() + c.blue() < 60; };

    const QImage plain = render(it);
    // The body is the timeline colour mixed toward black.
    int dark = 0;
    int all = 0;
    // Stays 2 pixels inside the body so that its border does not enter the share of dark pixels.
    for (int y = int(body.top()) + 2; y < int(body.bottom()) - 2; ++y) {
        for (int x = int(body.left()) + 2; x < int(body.right()) - 2; ++x) {
            dark += nearBlack(plain.pixelColor(x, y)) ? 1 : 0;
            ++all;
        }
    }
    EXPECT_GT(dark, all / 2);
    EXPECT_GT(count(plain, white), 20) << "white failure text";

    // Selected, the body turns white and the text black: more black than a selected body
    // without the text.
    state->setHorizontalSelectionRange(0, 100 * 1920);
    state->setVerticalSelection({1, 1});
    // If the item were not selected, the two counts below would compare other colours and say
    // nothing about the text.
    ASSERT_TRUE(it->isPartiallySelected(false));
    const int withText = count(render(it), nearBlack);
    // Only the load status changes and the selection stays, so the difference in black pixels
    // comes from the failure text.
    a0->setLoadStatus(false, false);
    const int withoutText = count(render(it), nearBlack);
    EXPECT_GT(withText, withoutText + 20) << "black failure text on the white selection";
}

TEST_F(PatternAudioGraphicsObjectTest, ADoubleClickOnAFailedBodyOpensTheRelinkDialog)
{
    PatternAudioGraphicsObject *it = audio();
    const QPointF bodyPoint = it->clientAreaRect().center();
    const QPointF headerPoint = it->headerRect().center();
    doubleClick(it, bodyPoint);
    EXPECT_EQ(it->relinkDialog(), nullptr) << "a loaded pattern needs no new file";

    a0->setLoadStatus(true, false);
    doubleClick(it, headerPoint);
    EXPECT_EQ(it->relinkDialog(), nullptr) << "the header is not the body";
    // A double click on the header can open the rename editor; it is disposed of so that it does
    // not take part in the next click.
    if (FloatLineEdit *editor = it->renameEditor())
        editor->deleteLater();

    doubleClick(it, bodyPoint);
    // A QPointer turns null when the dialog is destroyed, which the last check of the test waits
    // for.
    QPointer<QFileDialog> dialog = it->relinkDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("导入音频"));
    EXPECT_EQ(dialog->nameFilters(),
        (QStringList {QStringLiteral("音频文件 (*.mp3 *.wav *.flac *.ape *.m4a *.ogg *.aac)"),
            QStringLiteral("所有文件 (*)")}));
    EXPECT_EQ(dialog->parentWidget(), view.get());

    // Emitting the signal stands for the user's choice, so the file list need not be driven. The
    // path must change from the signal alone, before the dialog closes.
    emit dialog->fileSelected(m_dir.filePath("three.wav"));
    EXPECT_EQ(a0->path(), m_dir.filePath("three.wav"));
    dialog->close();
    // The dialog is not deleted within close() but later from the event loop, so the test has to
    // keep events running until the pointer is null.
    EXPECT_TRUE(qovtest::waitUntil([&dialog] { return dialog.isNull(); }));
}

TEST_F(
    PatternAudioGraphicsObjectTest, ARelinkTakesAReadableLongEnoughFileAndMarksTheProjectModified)
{
    // Must exist before the first relink, so that there is a page to receive the messages.
    ToastPage toasts;
    ASSERT_TRUE(toasts.isActive());

    RIRUndoStack *stack = RIRUndoStack::instance();
    const struct
    {
        const char *name;
        QString path;
        // Decides between the last two cases: 0.5 s is 480 ticks, which ends before an offset of
        // 960, while 3 s is 2880 ticks and reaches past it.
        int clipPos;
        bool taken;
        QString toast;
    } cases[] = {
        {"nothing chosen", QString(), 0, false, QString()},
        {"unreadable", m_dir.filePath("missing.wav"), 0, false,
            QStringLiteral("无法加载 %1").arg(m_dir.filePath("missing.wav"))},
        {"shorter than the clip's offset", m_dir.filePath("half.wav"), 960, false,
            QStringLiteral("新的音频时长不足以替换指定音频 Pattern。")},
        {"long enough", m_dir.filePath("three.wav"), 960, true, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from a failed two.wav whose clip ends at tick 1920 of the
        // content, whatever the previous case did.
        a0->setPath(m_dir.filePath("two.wav"));
        a0->setClipPos(c.clipPos);
        a0->setClipDur(1920 - c.clipPos);
        a0->setLoadStatus(true, false);
        // The clean mark is set just before the call, so isClean() afterwards tells whether this
        // relink marked the project as modified.
        stack->setClean();
        // Messages pile up over the cases, so the old count is also the index of the first new
        // one.
        const int toastsBefore = int(toasts.texts().size());
        QStringList order;
        // Makes a slot that ignores its track and pattern and notes its name. It holds order by
        // reference, so each connection must be cut before the loop body ends and order goes away.
        const auto log = [&order](const char *what) {
            return [&order, what](std::shared_ptr<PatternTrack>, std::shared_ptr<BasePattern>) {
                order.append(QString::fromLatin1(what));
            };
        };
        const auto removed
            = QObject::connect(state.get(), &TrackViewState::patternRemoved, log("removed"));
        const auto added
            = QObject::connect(state.get(), &TrackViewState::patternAdded, log("added"));
        const auto named
            = QObject::connect(state.get(), &TrackViewState::patternNameChanged, log("named"));

        audio()->relinkAudio(c.path);

        QObject::disconnect(removed);
        QObject::disconnect(added);
        QObject::disconnect(named);
        // Read together with isClean() below: a relink marks the project as modified without
        // pushing a command, so the user cannot undo it.
        EXPECT_EQ(stack->count(), 0) << "no undo step";
        if (c.taken) {
            EXPECT_EQ(a0->path(), c.path);
            EXPECT_FALSE(a0->loaded()) << "the engine loads the new file";
            EXPECT_EQ(a0->dur(), 2880) << "3 s at 120 bpm";
            EXPECT_DOUBLE_EQ(audio()->audioDur(), 3.0);
            // Listeners see the pattern leave and return around the change of file, and hear of
            // the new name only once it is back.
            EXPECT_EQ(order, (QStringList {"removed", "added", "named"}));
            EXPECT_FALSE(stack->isClean());
        } else {
            EXPECT_EQ(a0->path(), m_dir.filePath("two.wav"));
            EXPECT_TRUE(a0->loadFailed());
            EXPECT_TRUE(order.isEmpty());
            EXPECT_TRUE(stack->isClean());
        }
        if (c.toast.isEmpty())
            EXPECT_EQ(toasts.texts().size(), toastsBefore);
        else
            EXPECT_EQ(toasts.texts().value(toastsBefore), c.toast);
    }
}

} // namespace
} // namespace arrangement_test
