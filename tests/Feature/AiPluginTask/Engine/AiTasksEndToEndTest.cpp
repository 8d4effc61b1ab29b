// Whole AI jobs on the real engine and the stand-in's own AI tools: a sung melody becomes a
// sing pattern through the arrangement's conversion attempt, and a click track's beats
// become an audio pattern's tempo data through the audio editor.
#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/BeatAnalyseData.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/TempoDetectData.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertService.h"
#include "Component/Service/TempoDetect/TempoDetectStandinFixture.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskAcapellaConvertScheduler.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskTempoDetectScheduler.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskAcapellaConvertAttempt.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/AudioModel/AiPluginResourceExportSource.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "support/ProjectStash.h"
#include "support/QtWaiters.h"
#include "support/WavWriter.h"

namespace {

// Runs two AI jobs through the live singletons and checks what they leave in the project. Each
// test writes a WAV file, puts it on an audio track, starts a job and waits for the project to
// change, since the result arrives asynchronously. The conversion job goes through a filled-in
// attempt and its scheduler, the tempo job through the audio editor's state. Project, undo stack,
// schedulers and convert service are shared by the whole process, so SetUp and TearDown put them
// into a known state around each test.
constexpr int kRate = 44100;
// 120 beats a minute are 2 beats a second, at 480 ticks a beat: 960. It holds only while the
// project's tempo is the 120 that SetUp passes to takeOut.
constexpr double kTicksPerSecond = 960.0; // at 120 bpm
constexpr int kJobWaitMs = 120000;

// The live project emptied for the test at 120 bpm; what it held comes back afterwards.
class AiTasksEndToEndTest : public TempoDetectStandinFixture
{
protected:
    void SetUp() override
    {
        TempoDetectStandinFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before the project is touched.
        if (HasFatalFailure())
            return;
        m_project.takeOut(120.0, 100 * 1920);
        RIRUndoStack::instance()->clear();
        AcapellaConvertService::instance()->setAvailable(false);
        AcapellaConvertService::instance()->setPushWaitLimitMs(60000);
        // A paused queue accepts attempts but starts none, so a pause left on these shared
        // schedulers would let the jobs wait until the timeout.
        AiPluginTaskAcapellaConvertScheduler::instance()->resume();
        AiPluginTaskTempoDetectScheduler::instance()->resume();
    }

    void TearDown() override
    {
        // Jobs are cancelled first, while the tracks, views and states they may still work on
        // exist.
        AiPluginTaskAcapellaConvertScheduler::instance()->cancelAllAttempts();
        AiPluginTaskTempoDetectScheduler::instance()->cancelAllAttempts();
        AcapellaConvertService::instance()->setAvailable(false);
        AcapellaConvertService::instance()->setPushWaitLimitMs(
            AcapellaConvertService::kDefaultPushWaitLimitMs);
        audioState.reset();
        // The view was built on the raw pointer of the state, so it goes before the state.
        view.reset();
        state.reset();
        // The undo steps concern the test's own tracks, so they are dropped before the former
        // project content returns.
        RIRUndoStack::instance()->clear();
        m_project.putBack();
        TempoDetectStandinFixture::TearDown();
    }

    // An audio track holding one pattern of the whole file at tick 0.
    std::shared_ptr<AudioPattern> addAudio(const QString &path, double seconds)
    {
        auto track = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>("#B17EF3"));
        track->setName("a");
        // Rounded to the nearest tick: 3 s gives 2880 ticks and 12 s gives 11520.
        const int ticks = int(std::lround(seconds * kTicksPerSecond));
        auto info = std::make_shared<AudioPatternInfo>(path, 0, ticks, 0.0f);
        info->name = QFileInfo(path).completeBaseName();
        // The clip is as long as the pattern, so the whole file is in use.
        info->clipDur = ticks;
        auto pattern = std::make_shared<AudioPattern>(info);
        track->appendPattern(pattern);
        Project::instance()->addTrack(track);
        return pattern;
    }

    // The track starts with no patterns, so a pattern found on it later came from the job.
    std::shared_ptr<SingTrack> addSingTrack()
    {
        auto track = std::make_shared<SingTrack>(
            std::make_shared<SingTrackInfo>("#B17EF3", SingerMixInfo()));
        track->setName("t");
        Project::instance()->addTrack(track);
        return track;
    }

    QString homeFile(const QString &name) const { return QDir(m_home.home()).filePath(name); }

    // Held by the fixture rather than by the test bodies, so that they live through a job and
    // TearDown can destroy them in its own order, even when an ASSERT leaves the body early.
    std::unique_ptr<TrackViewState> state;
    std::unique_ptr<TrackView> view;
    std::unique_ptr<AudioPatternEditState> audioState;

private:
    ProjectStash m_project;
};

// The vocal lies at tick 0 and the target at tick 1920, so the expected note starts also prove
// that the target position was used.
TEST_F(AiTasksEndToEndTest, ASungMelodyBecomesOneUndoStepOfItsNotesWithItsOwnPitch)
{
    const std::vector<int> melody {57, 60, 64, 67};
    // 0.75 s is 720 ticks. Four notes last 3 s, which must agree with the length given to addAudio
    // below.
    const double noteSeconds = 0.75;
    const QString path = homeFile("melody.wav");
    ASSERT_TRUE(writeWav(path, {melodySamples(melody, noteSeconds, kRate)}, kRate));
    const std::shared_ptr<AudioPattern> vocal = addAudio(path, 3.0);
    const std::shared_ptr<SingTrack> target = addSingTrack();
    state = std::make_unique<TrackViewState>();
    view = std::make_unique<TrackView>(state.get());
    QOVClipboard::instance()->clear();
    // Type and undo count are taken before the job, to show that the paste leaves the clipboard's
    // type alone and adds exactly one step.
    const auto clipboardBefore = QOVClipboard::instance()->type();
    const int undoBefore = RIRUndoStack::instance()->count();

    AiPluginTaskAcapellaConvertScheduler *scheduler = AiPluginTaskAcapellaConvertScheduler::instance();
    const auto attempt = scheduler->createBlankAttempt();
    attempt->setSource(AiPluginResourceExportSource::fromPattern(vocal));
    attempt->setPatternName(vocal->rawName());
    attempt->setTargetPos(1920);
    attempt->setTargetTrack(target);
    attempt->setTargetClipDur(vocal->dur());
    attempt->setBackendVersion(QStringLiteral("1.0"));
    attempt->setTargetLang(AcapellaConvert::EN);
    attempt->setShouldApplyPitch(true);
    // Scheduling comes after all the setters because an idle queue may start the attempt at once.
    scheduler->scheduleAttempt(attempt);

    ASSERT_TRUE(qovtest::waitUntil([&] { return target->patternCount() == 1; }, kJobWaitMs));
    EXPECT_EQ(RIRUndoStack::instance()->count(), undoBefore + 1);
    EXPECT_EQ(QOVClipboard::instance()->type(), clipboardBefore);

    const auto pattern = std::dynamic_pointer_cast<SingPattern>(target->getPatternAt(0));
    ASSERT_TRUE(pattern);
    const auto &notes = pattern->notes();
    // Fatal on a mismatch, because the loop below indexes four notes.
    ASSERT_EQ(notes.size(), 4);
    Project *project = Project::instance();
    QList<float> centres;
    for (int k = 0; k < 4; ++k) {
        const auto &note = notes[k]->info();
        SCOPED_TRACE(testing::Message() << "note " << k);
        EXPECT_EQ(note->pitch, melody[k]);
        // A note's position is relative to its pattern, so the pattern's own position is added to
        // get the project tick.
        const int start = pattern->pos() + note->pos;
        // The expected starts are 1920, 2640, 3360 and 4080. The tolerance is 960 / 32 = 30 ticks,
        // about 31 ms.
        EXPECT_NEAR(start, 1920 + k * noteSeconds * kTicksPerSecond, kTicksPerSecond / 32.0);
        EXPECT_EQ(note->lyric, QStringLiteral("la"));
        // Pitch is sampled in the middle of each note, away from the changes at its borders.
        centres.append(float(project->pos2Time(start + note->dur / 2.0)));
    }
    // Both calls get the same times, so entry k of the result belongs to note k.
    const QList<float> user = pattern->getUserPitch(centres, pattern->getOriginPitch(centres));
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(user[k], melody[k], 0.1) << "note " << k;

    // One undo must take the whole pattern away again, notes and pitch together.
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(target->patternCount(), 0);
}

// The detected tempo marks the project as modified but leaves nothing to undo. Two tempos are
// tried, so a fixed answer cannot pass.
TEST_F(AiTasksEndToEndTest, AClickTracksBeatsBecomeThePatternsTempoWithoutAnUndoStep)
{
    for (double bpm : {96.0, 132.0}) {
        SCOPED_TRACE(testing::Message() << bpm << " bpm");
        const double seconds = 12.0;
        const QString path = writeClickTrack(QStringLiteral("click%1.wav").arg(bpm), bpm, seconds);
        const std::shared_ptr<AudioPattern> clicks = addAudio(path, seconds);
        // Created in the first pass and reused in the second, so one editor state serves two
        // patterns in turn.
        if (!audioState)
            audioState = std::make_unique<AudioPatternEditState>();
        // Marked clean in each pass, otherwise the modified mark of the first would satisfy the
        // check in the second.
        RIRUndoStack::instance()->setClean();
        const int undoBefore = RIRUndoStack::instance()->count();

        audioState->askTempoDetect(clicks);
        // The pattern is new in each pass and has no tempo data yet, so any data found is this
        // job's result.
        ASSERT_TRUE(qovtest::waitUntil(
            [&] { return !clicks->tempoAnalyseData().isEmpty(); }, kJobWaitMs));

        const BeatAnalyseData beats = clicks->tempoAnalyseData().rawData();
        const double period = 60.0 / bpm;
        // At 96 bpm a beat lasts 0.625 s and 12 s hold 19.2 of them, so at least 17 are required;
        // at 132 bpm at least 24. The two spare ones allow for beats missed.
        ASSERT_GE(beats.beatTimes.size(), int(seconds / period) - 2);
        for (double beat : beats.beatTimes) {
            const double at = beat + beats.offset;
            // Snaps the beat to the nearest point of a grid that starts at 0.25 s. At 96 bpm a
            // beat at 0.88 s is 1.008 periods after the start, rounds to 1 and is compared with
            // 0.875 s.
            const double nearest = 0.25 + std::round((at - 0.25) / period) * period;
            EXPECT_NEAR(at, nearest, 0.020);
        }
        // One bpm of tolerance also rules out an answer of half or double the tempo.
        EXPECT_NEAR(clicks->tempoAnalyseData().calculatedSingleTempo(), bpm, 1.0);
        EXPECT_FALSE(RIRUndoStack::instance()->isClean()); // the project is modified
        EXPECT_EQ(RIRUndoStack::instance()->count(), undoBefore);
    }
}

} // namespace
