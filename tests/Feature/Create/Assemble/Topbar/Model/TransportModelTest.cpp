// The transport model: play and record requests with their checks and count-in, tempo and
// beats edits, the time display and what stops a take; on the fake engine front.
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QSignalSpy>

#include "Component/AudioModel/AudioDeviceWrapper.h"
#include "Component/NotificationCenter/NotificationCenter.h"
#include "Component/Project/Singer/SingerCompositionInfo.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "Component/Project/Syllable.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRTempoBpbControl.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRTempoBpmControl.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternRecordPreviewGraphicsObject.h"
#include "Feature/Create/UndoStack/TrackCommands.h"
#include "TransportModelFixture.h"
#include "support/BridgeSendRecorder.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/SettingsExpectations.h"
#include "support/ToastPage.h"

namespace transport_test {
namespace {

using LanguageNS::Language;

// The toasts are compared as whole strings and in order, so a change of wording in the model has
// to be made here too.
const QString kLimitToast
    = QStringLiteral("工程文件中的歌手轨道数量超过限制，请减少到限制范围内再操作。");
const QString kLanguageToast
    = QStringLiteral("工程文件中有音符使用了歌手不支持的语言，请修改后再操作。");
const QString kPhonemeToast = QStringLiteral("存在不合法的音素。");
const QString kNoDeviceToast = QStringLiteral("请先设置音频输入设备");
const QString kNoTrackToast = QStringLiteral("未找到开启录音的轨道");
const QString kRecordFailedToast = QStringLiteral("录音失败，请检查输入设备与通道设置！");
const QString kStoppedOnlyToast = QStringLiteral("请在暂停播放后修改曲速！");

// Adds what the transport tests arrange beyond the fixture: scripted input devices, extra tracks
// and notes that fail the play checks. Its TearDown empties the singer seeds and the device
// script, which are shared by the whole process, before the fixture takes the model down.
class TransportModelTest : public TransportModelFixture
{
protected:
    void TearDown() override
    {
        SingerSeed::clear();
        FakeEngine::configure([](FakeEngine::Script &script) {
            script.inputDeviceNames.clear();
            script.currentInputDeviceName.clear();
            script.inputChannelNames.clear();
            script.currentInputChannelsIndex = -1;
        });
        // Changing the script alone tells nobody; this signal announces that the devices may have
        // changed, just as after setting them up.
        Q_EMIT AudioDeviceWrapper::instance()->deviceMayChanged();
        TransportModelFixture::TearDown();
    }

    static void useInputDevice()
    {
        // One device with two channels, the first selected: enough to get a record request past
        // the device check.
        FakeEngine::configure([](FakeEngine::Script &script) {
            script.inputDeviceNames = {"Mic"};
            script.currentInputDeviceName = "Mic";
            script.inputChannelNames = {"In 1", "In 2"};
            script.currentInputChannelsIndex = 0;
        });
        Q_EMIT AudioDeviceWrapper::instance()->deviceMayChanged();
        // Confirms that the scripted device is visible through the engine, so that a later refusal
        // cannot be blamed on the setup.
        ASSERT_FALSE(RIRAudioEngine::instance()->currentInputAudioDeviceName().isEmpty());
    }

    // Sing tracks with nothing on them, up to count sing tracks in all.
    void singTracksUpTo(int count)
    {
        // Counts the sing tracks already present. The project starts with two, so a target of 21
        // adds 19, and a project already at the target gets none.
        Project *project = Project::instance();
        while (project->getSingTrackCount() < count)
            project->addTrack(singTrack("x"));
    }

    // A sing track whose singer's seed forbids English, with one English note.
    void addTrackSingingAForbiddenLanguage()
    {
        // The seed is tied to the track by the id: 41 here and again in the singer's composition.
        // The note below is marked English, the language this seed forbids.
        SingerSeed::regist(QJsonObject {{"id", 41}, {"forbidden_lan", "ENG"}});
        SingerMixInfo singer;
        singer.composition = {SingerCompositionInfo(41, 0.5, 0.5, false)};
        auto track
            = std::make_shared<SingTrack>(std::make_shared<SingTrackInfo>("#B17EF3", singer));
        const QList<std::shared_ptr<SingNoteInfo>> notes {
            std::make_shared<SingNoteInfo>(0, 480, 60, QStringLiteral("la"), Syllable(),
                Language::ENG, QList<int>(), QList<int>(), nullptr, 0)};
        track->appendPattern(std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(
            "e", 0, 1920, 0, 1920, true, notes, ParametersInfo())));
        Project::instance()->addTrack(track);
    }

    // s0's Chinese note given English phonemes, registered as the editor would.
    void giveANoteBadPhonemes()
    {
        // Only the syllable changes; the note keeps its language, and it is this mismatch that
        // makes the phonemes wrong. Needs at least one note in s0.
        const std::shared_ptr<SingNote> note = s0->getNoteAt(0);
        note->setSyllable(Syllable::fromString(Language::ENG, QStringLiteral("aa")));
        RIRNoteLRCEditManager::instance()->registerMaybeIllegalSyllableNote(note);
    }

    static QList<double> tempoBpms()
    {
        // In project order, so a test can compare the whole tempo list at once.
        QList<double> bpms;
        for (const auto &info : Project::instance()->tempoInfo())
            bpms.append(info->bpm);
        return bpms;
    }

    static double lastSeek()
    {
        // Gives -1 when no seek was recorded, a value that no expected position equals.
        const auto call = FakeEngine::lastCall("seek");
        return call ? call->args.value(0).toDouble() : -1.0;
    }
};

// ---- play ------------------------------------------------------------------------------

TEST_F(TransportModelTest, PlayIsRefusedWithAToastForEachFailingCheck)
{
    // Bits, so that a case can combine faults: Limit | Phoneme is 5 and all three are 7. Inside
    // this test the enumerator Language hides the language type of the same name.
    enum Fault { Limit = 1, Language = 2, Phoneme = 4 };
    const struct
    {
        const char *name;
        int faults;
        // In the order in which the checks run: limit, language, phoneme.
        QStringList toasts;
    } cases[] = {
        {"all pass", 0, {}},
        {"21 sing tracks", Limit, {kLimitToast}},
        {"forbidden language", Language, {kLanguageToast}},
        {"bad phoneme", Phoneme, {kPhonemeToast}},
        {"limit and phoneme", Limit | Phoneme, {kLimitToast, kPhonemeToast}},
        {"all three", Limit | Language | Phoneme, {kLimitToast, kLanguageToast, kPhonemeToast}},
    };
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    Project *project = Project::instance();
    // Added tracks go to the end, so this count is also the index of the first one to remove after
    // a case.
    const int tracksBefore = project->trackCount();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new page for each case, so its texts start empty.
        ToastPage toasts;
        ASSERT_TRUE(toasts.isActive());
        // Added before the filling up, so that it counts towards the total. The other cases are
        // filled to exactly 20 sing tracks, which shows that the limit itself is still allowed.
        if (c.faults & Language)
            addTrackSingingAForbiddenLanguage();
        // One sing track more than the limit, counting the forbidden-language one.
        singTracksUpTo(c.faults & Limit ? 21 : 20);
        if (c.faults & Phoneme)
            giveANoteBadPhonemes();

        Q_EMIT bar->requestPlay(true);
        // Every failing check gives its own toast; the first failure does not hide the others.
        EXPECT_EQ(toasts.texts(), c.toasts);
        EXPECT_EQ(engine->isPlaying(), c.faults == 0);

        // Puts the case back piece by piece: playback, the registered notes, the syllable and the
        // extra tracks. A leftover would add a toast to the next case.
        engine->setPlayingForTests(false);
        RIRNoteLRCEditManager::instance()->clearMaybleIllegalSyllableCheckNotes();
        s0->getNoteAt(0)->setSyllable(Syllable());
        // Always deletes at the same index, since the following tracks move down into it.
        while (project->trackCount() > tracksBefore)
            project->deleteTrack(tracksBefore);
    }
}

// With true the request starts at the caret, with false it carries on where playback stopped.
// While the engine plays, the request stops it.
TEST_F(TransportModelTest, PlayFromTheCaretOrFromWherePlaybackStopped)
{
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    TimelineGlobalState::instance()->setCaretTick(1920);
    Q_EMIT bar->requestPlay(true);
    ASSERT_TRUE(engine->isPlaying());
    // At 120 bpm there are 120 * 8 = 960 ticks in a second, so caret tick 1920 is 2.0 s.
    EXPECT_DOUBLE_EQ(lastSeek(), 2.0);

    Q_EMIT bar->requestPlay(true);
    EXPECT_FALSE(engine->isPlaying());
    // Drops the first start's seek, so the count below belongs to the resume alone.
    FakeEngine::clearCalls();
    Q_EMIT bar->requestPlay(false);
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_EQ(FakeEngine::count("seek"), 0);
}

// With 21 sing tracks a start would be refused with a toast. The same request while playing is a
// stop, which must go through without any check.
TEST_F(TransportModelTest, StopWinsOverTheChecksAndEndsTheTake)
{
    ToastPage toasts;
    ASSERT_TRUE(toasts.isActive());
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    ASSERT_TRUE(engine->setPlayingForTests(true));
    singTracksUpTo(21);
    // Puts the fake engine straight into a take, without the device and track that a real record
    // request needs.
    FakeEngine::setRecording(true);
    bar->setRecordingBtnChecked(true);

    Q_EMIT bar->requestPlay(true);
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_FALSE(engine->isRecording());
    // Exactly one stop reaches the engine, even though the request ends both playback and the
    // take.
    EXPECT_EQ(FakeEngine::count("stopRecording"), 1);
    EXPECT_TRUE(toasts.texts().isEmpty());
    // The engine reports the end of the take.
    Q_EMIT engine->recordStopped();
    EXPECT_FALSE(recordChecked());
}

// In plugin mode with the host playing, the engine does not allow control. The request must then
// have no effect on either side: no start or stop in the engine and nothing sent over the bridge.
TEST_F(TransportModelTest, PlayIsIgnoredWhileControlIsNotAllowed)
{
    FakeEngine::setPluginMode(true);
    QOVBridgeService::instance()->relayPlayStateUpdate(QOVBridgeService::HostPlaying);
    ASSERT_FALSE(RIRAudioEngine::instance()->isControlAllowed());
    // Created after the host state was relayed, so it counts only what the play request sends.
    BridgeSendRecorder sent(*QOVBridgeService::instance());
    FakeEngine::clearCalls();
    Q_EMIT bar->requestPlay(true);
    EXPECT_EQ(FakeEngine::count("startBeat"), 0);
    EXPECT_EQ(FakeEngine::count("stopBeat"), 0);
    EXPECT_EQ(sent.count(), 0);
    // The bridge service outlives the test, so the host state is set back here; the fixture's
    // TearDown leaves plugin mode.
    QOVBridgeService::instance()->relayPlayStateUpdate(QOVBridgeService::Stopped);
}

// ---- record ----------------------------------------------------------------------------

TEST_F(TransportModelTest, RecordWithoutAnInputDeviceOpensTheAudioSettings)
{
    ToastPage toasts;
    ASSERT_TRUE(toasts.isActive());
    // A track with an input is armed, so the missing device is the only reason left to refuse.
    armA();
    qovtest::openSettingsElsewhereHidden();

    pressRecord();
    EXPECT_FALSE(recordChecked());
    EXPECT_EQ(toasts.texts(), QStringList {kNoDeviceToast});
    // A fatal failure inside a helper returns only from that helper; this wrapper makes it end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(qovtest::expectAudioSettingsAskingForAnInput());
    EXPECT_EQ(FakeEngine::count("startRecording"), 0);
}

// The device is in place, so the refusal comes from the tracks alone. All three arrangements end
// in the same toast and an unchecked button.
TEST_F(TransportModelTest, RecordWithoutAnArmedInputIsRefused)
{
    useInputDevice();
    const struct
    {
        const char *name;
        std::function<void()> arrange;
    } cases[] = {
        {"nothing armed", [] {}},
        {"armed without an input channel", [this] { armA(0); }},
        {"no tracks at all",
            [] {
                while (Project::instance()->trackCount() > 0)
                    Project::instance()->deleteTrack(0);
            }},
    };
    // The cases build on one another: nothing is armed at first, then track a is armed on channel
    // 0, and last the tracks are deleted. Moving the deletion forward would change what the others
    // test.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ToastPage toasts;
        ASSERT_TRUE(toasts.isActive());
        c.arrange();
        pressRecord();
        EXPECT_FALSE(recordChecked());
        EXPECT_EQ(toasts.texts(), QStringList {kNoTrackToast});
        EXPECT_EQ(FakeEngine::count("startRecording"), 0);
        EXPECT_FALSE(countInLook());
    }
}

// Follows a whole take: the count-in is scheduled and shown, runs out in real time, and only then
// do recording and playback start at the caret.
TEST_F(TransportModelTest, CountInOfTwoBarsInThreeFourThenTheTakeAtTheCaret)
{
    useInputDevice();
    armA();
    Project::instance()->setBeatsPerBar(3);
    SettingsPlugin::instance()->audio()->setPreBeatsLength(2);
    // A bar of 3/4 is 3 * 480 = 1440 ticks and two bars are 2880, so a caret at 5760 leaves room
    // for the full count-in before it.
    TimelineGlobalState::instance()->setCaretTick(5760);
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    // Attached before the press, so that the end of the count-in cannot be missed.
    QSignalSpy stopped(engine, &RIRAudioEngine::preBeatsStopped);

    pressRecord();
    ASSERT_TRUE(engine->isPreBeatPlaying());
    EXPECT_TRUE(countInLook());
    EXPECT_TRUE(recordChecked());
    // Ticks 2880 to 5760: six beats, half a second apart, counted in 3/4.
    std::vector<std::pair<double, int>> beats;
    // Reduced to pairs of time and index in the bar, which can be compared as a whole. Times count
    // from the start of the count-in, not from the start of the project.
    for (const qov::MetronomeBeat &beat : FakeEngine::sharedMetronomeBeats())
        beats.emplace_back(beat.time, beat.indexInBar);
    const std::vector<std::pair<double, int>> expected {
        {0.0, 0}, {0.5, 1}, {1.0, 2}, {1.5, 0}, {2.0, 1}, {2.5, 2}};
    EXPECT_EQ(beats, expected);
    // The take must not start while the beats are still being counted.
    EXPECT_EQ(FakeEngine::count("startRecording"), 0);

    // Six beats of half a second take about 3 s of real time; the limit of 10 s leaves slack for a
    // slow machine.
    ASSERT_TRUE(qovtest::waitForSignals(stopped, 1, 10000));
    // True means that the count-in ran to its end. A cancelled one reports false, as the next test
    // shows.
    EXPECT_TRUE(stopped.at(0).at(0).toBool());
    EXPECT_FALSE(countInLook());
    EXPECT_EQ(FakeEngine::count("startRecording"), 1);
    ASSERT_NE(state->recordPreviewItem(), nullptr);
    // The preview begins at the caret, not at the tick 2880 where the count-in began.
    EXPECT_EQ(state->recordPreviewItem()->viewPos(false), 5760);
    EXPECT_TRUE(engine->isPlaying());
}

// The second press unchecks the button and so asks for the end of recording, which during a
// count-in means cancelling it. Neither a take nor playback may follow.
TEST_F(TransportModelTest, CountInCancelledByRecordStartsNothing)
{
    useInputDevice();
    armA();
    SettingsPlugin::instance()->audio()->setPreBeatsLength(1);
    TimelineGlobalState::instance()->setCaretTick(3840);
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    QSignalSpy stopped(engine, &RIRAudioEngine::preBeatsStopped);

    pressRecord();
    ASSERT_TRUE(engine->isPreBeatPlaying());
    pressRecord();
    // No waiting here: the cancellation is reported before the press returns. Fatal, because the
    // next line reads the first entry.
    ASSERT_EQ(stopped.count(), 1);
    EXPECT_FALSE(stopped.at(0).at(0).toBool());
    EXPECT_FALSE(engine->isPreBeatPlaying());
    EXPECT_FALSE(countInLook());
    EXPECT_FALSE(recordChecked());
    EXPECT_EQ(FakeEngine::count("startRecording"), 0);
    EXPECT_EQ(state->recordPreviewItem(), nullptr);
    EXPECT_FALSE(engine->isPlaying());
}

// A play request during the count-in takes over: playback starts, the count-in ends, and the
// waiting take is dropped instead of starting late.
TEST_F(TransportModelTest, CountInCutShortByPlaybackLeavesRecordUnchecked)
{
    useInputDevice();
    armA();
    SettingsPlugin::instance()->audio()->setPreBeatsLength(1);
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    pressRecord();
    ASSERT_TRUE(engine->isPreBeatPlaying());

    Q_EMIT bar->requestPlay(true);
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_FALSE(engine->isPreBeatPlaying());
    EXPECT_FALSE(countInLook());
    EXPECT_FALSE(recordChecked());
    EXPECT_EQ(FakeEngine::count("startRecording"), 0);
}

// A count-in that never starts also never reports its end, so the model cannot wait for the
// signal. It has to drop the look and uncheck the button as soon as the engine refuses.
TEST_F(TransportModelTest, CountInTheEngineRefusesEndsItsLookWithAToast)
{
    ToastPage toasts;
    ASSERT_TRUE(toasts.isActive());
    useInputDevice();
    armA();
    SettingsPlugin::instance()->audio()->setPreBeatsLength(2);
    // Without an audio context the engine plays no count-in and never reports.
    FakeEngine::setContextExists(false);

    pressRecord();
    EXPECT_FALSE(RIRAudioEngine::instance()->isPreBeatPlaying());
    EXPECT_FALSE(countInLook());
    EXPECT_FALSE(recordChecked());
    EXPECT_EQ(toasts.texts(), QStringList {kRecordFailedToast});
    EXPECT_EQ(FakeEngine::count("startRecording"), 0);
}

// The caret at 0 and the playback position are kept apart, to tell which one the take uses. A
// count-in of two bars is set, to show that it is skipped while the engine plays.
TEST_F(TransportModelTest, RecordWhilePlayingStartsAtThePlaybackPositionWithoutCountIn)
{
    useInputDevice();
    armA();
    SettingsPlugin::instance()->audio()->setPreBeatsLength(2);
    TimelineGlobalState::instance()->setCaretTick(0);
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    // 2.5 s at 960 ticks a second is tick 2400, the start expected of the preview.
    publish(2.5);
    ASSERT_TRUE(engine->setPlayingForTests(true));

    pressRecord();
    EXPECT_FALSE(engine->isPreBeatPlaying());
    EXPECT_TRUE(recordChecked());
    EXPECT_EQ(FakeEngine::count("startRecording"), 1);
    ASSERT_NE(state->recordPreviewItem(), nullptr);
    EXPECT_EQ(state->recordPreviewItem()->viewPos(false), 2400);

    // The engine's end of the take unchecks the button.
    pressRecord();
    Q_EMIT engine->recordStopped();
    EXPECT_FALSE(recordChecked());
    EXPECT_FALSE(engine->isRecording());
}

// A take depends on its own track and on that track having an input. Deleting another track or
// moving to another channel must leave it running; anything that takes away the armed track or its
// input ends it once.
TEST_F(TransportModelTest, TheTakeStopsWhenItsTrackGoesOrLosesItsInput)
{
    useInputDevice();
    const struct
    {
        const char *name;
        std::function<void()> change;
        bool stops;
    } cases[] = {
        {"armed track removed",
            [this] { RIRUndoStack::instance()->push(new TrackDeleteCommand(state.get(), a)); },
            true},
        {"another track removed",
            [this] { RIRUndoStack::instance()->push(new TrackDeleteCommand(state.get(), t)); },
            false},
        {"disarmed", [this] { state->setTrackRecordingState(a, false); }, true},
        {"input set to none",
            [] {
                // 0 is the value for no input; the case below posts 2, a real channel, and the
                // take goes on.
                NotificationCenter::instance()->post(
                    QStringLiteral("TrackConfigInputChannelChangedNotification"), 0);
            },
            true},
        {"input set to another channel",
            [] {
                NotificationCenter::instance()->post(
                    QStringLiteral("TrackConfigInputChannelChangedNotification"), 2);
            },
            false},
    };
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Armed again for each case, since the previous change may have disarmed the track or
        // removed its input.
        armA();
        FakeEngine::setRecording(true);
        bar->setRecordingBtnChecked(true);
        // Leaves only the calls made by the change itself to be counted.
        FakeEngine::clearCalls();

        c.change();
        EXPECT_EQ(engine->isRecording(), !c.stops);
        EXPECT_EQ(recordChecked(), !c.stops);
        EXPECT_EQ(FakeEngine::count("stopRecording"), c.stops ? 1 : 0);

        // Ends the take in the cases that let it run on, so each one starts from the same state.
        FakeEngine::setRecording(false);
        // Brings a deleted track back for the cases after it; the cleared stack then keeps
        // commands from leaking between cases.
        RIRUndoStack::instance()->undo();
        RIRUndoStack::instance()->clear();
    }
}

// ---- tempo and beats -------------------------------------------------------------------

TEST_F(TransportModelTest, TempoDragIsOneUndoStepThatKeepsThePlayheadsTick)
{
    // The edit applies at the caret, here the only tempo point. The playhead stands elsewhere, so
    // its handling can be told apart.
    TimelineGlobalState::instance()->setCaretTick(0);
    // The playhead at tick 1920: 2 s at 120 bpm.
    publish(2.0);
    RIRUndoStack *stack = RIRUndoStack::instance();

    // A drag sends changes while it moves and one commit at the end. All three land in a single
    // step, whose undo returns to the 120 from before the drag.
    Q_EMIT bar->bpmChanged(120.0, 125.0);
    Q_EMIT bar->bpmChanged(125.0, 128.0);
    Q_EMIT bar->bpmCommited(128.0, 130.0);
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(tempoBpms(), QList<double> {130.0});
    // Keeping tick 1920 means a new time: 130 bpm is 130 * 8 = 1040 ticks a second, so 1920 / 1040
    // = 1.846 s. Staying at 2.0 s would have moved the playhead in the music.
    const double seconds = 1920.0 / (130.0 * 8.0);
    EXPECT_NEAR(lastSeek(), seconds, 1e-9);
    EXPECT_EQ(timeShown(), QStringLiteral("0:00:01 :846"));
    EXPECT_DOUBLE_EQ(child<RIRTempoBpmControl>("tempoBpmCtrl")->value(), 130.0);

    stack->undo();
    EXPECT_EQ(tempoBpms(), QList<double> {120.0});
    EXPECT_EQ(stack->index(), 0);

    // The next gesture is a step of its own.
    stack->redo();
    // The earlier gesture ended with its commit, so this edit must not merge into it, although it
    // changes the same point.
    Q_EMIT bar->bpmCommited(130.0, 140.0);
    EXPECT_EQ(stack->count(), 2);
}

// The caret decides which point is edited. Strictly inside a ramp a new point is inserted; on a
// point that point changes; past the last point, at 3840, the last one at 1920 changes and nothing
// is added.
TEST_F(TransportModelTest, TempoEditInsideARampAddsARampingPointAtTheCaret)
{
    const struct
    {
        const char *name;
        int caret;
        QList<std::pair<int, double>> after;
    } cases[] = {
        {"inside the ramp", 960, {{0, 120.0}, {960, 150.0}, {1920, 180.0}}},
        {"on the ramp's point", 0, {{0, 150.0}, {1920, 180.0}}},
        {"after the last point", 3840, {{0, 120.0}, {1920, 150.0}}},
    };
    Project *project = Project::instance();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        project->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, true),
            std::make_shared<TempoInfo>(1920, 180.0, false)});
        const QList<std::shared_ptr<TempoInfo>> before = project->tempoInfo();
        TimelineGlobalState::instance()->setCaretTick(c.caret);

        // The old value is read from the project at the caret, which inside the ramp lies between
        // two points.
        Q_EMIT bar->bpmCommited(project->bpmAtPos(c.caret), 150.0);
        QList<std::pair<int, double>> points;
        for (const auto &info : project->tempoInfo())
            points.append({info->pos, info->bpm});
        EXPECT_EQ(points, c.after);
        if (c.caret == 960) {
            // The inserted point must ramp as well. Otherwise the second half would hold its tempo
            // until 1920 and then jump to 180.
            EXPECT_TRUE(project->isLerp(1));
        }

        RIRUndoStack::instance()->undo();
        // Fatal, because the loop below uses the old size to index the restored list.
        ASSERT_EQ(project->tempoCount(), before.size());
        for (int i = 0; i < before.size(); ++i) {
            EXPECT_EQ(project->getTempoPos(i), before.at(i)->pos);
            EXPECT_EQ(project->getBpm(i), before.at(i)->bpm);
            EXPECT_EQ(project->isLerp(i), before.at(i)->isLerp);
        }
        RIRUndoStack::instance()->clear();
    }
}

// Tempo and beats can be edited only while playback is stopped. A refused gesture speaks once
// however many changes it sends, and its commit ends it, so the next gesture gives a toast again.
TEST_F(TransportModelTest, TempoAndBeatsEditsWhilePlayingToastOncePerGesture)
{
    const struct
    {
        const char *name;
        std::function<void(RIRTopbarContainer *)> change;
        std::function<void(RIRTopbarContainer *)> commit;
    } cases[] = {
        {"tempo", [](RIRTopbarContainer *b) { Q_EMIT b->bpmChanged(120.0, 125.0); },
            [](RIRTopbarContainer *b) { Q_EMIT b->bpmCommited(125.0, 130.0); }},
        {"beats", [](RIRTopbarContainer *b) { Q_EMIT b->beatChanged(4, 3); },
            [](RIRTopbarContainer *b) { Q_EMIT b->beatCommited(3, 2); }},
    };
    ASSERT_TRUE(RIRAudioEngine::instance()->setPlayingForTests(true));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ToastPage toasts;
        ASSERT_TRUE(toasts.isActive());
        // Two changes and a commit form one gesture and must give one toast in all.
        c.change(bar);
        c.change(bar);
        c.commit(bar);
        EXPECT_EQ(toasts.texts(), QStringList {kStoppedOnlyToast});
        // The next gesture speaks again.
        c.change(bar);
        EXPECT_EQ(toasts.texts(), (QStringList {kStoppedOnlyToast, kStoppedOnlyToast}));
        c.commit(bar);

        // Nothing may remain of the refused edits, on the undo stack or in the project.
        EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
        EXPECT_EQ(tempoBpms(), QList<double> {120.0});
        EXPECT_EQ(Project::instance()->beatsPerBar(), 4);
        // The fields show the project again.
        EXPECT_DOUBLE_EQ(child<RIRTempoBpmControl>("tempoBpmCtrl")->value(), 120.0);
        EXPECT_EQ(child<RIRTempoBpbControl>("tempoBpbCtrl")->value(), 4);
    }
}

// Three signals, 4 to 5, 5 to 6 and 6 to 7, become one step. Undoing it must return to 4, the
// value before the gesture, and not to 6, where the last signal began.
TEST_F(TransportModelTest, BeatsDragIsOneUndoStep)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    Q_EMIT bar->beatChanged(4, 5);
    Q_EMIT bar->beatChanged(5, 6);
    Q_EMIT bar->beatCommited(6, 7);
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(Project::instance()->beatsPerBar(), 7);
    EXPECT_EQ(child<RIRTempoBpbControl>("tempoBpbCtrl")->value(), 7);
    stack->undo();
    EXPECT_EQ(Project::instance()->beatsPerBar(), 4);
}

// The undo in the middle takes away the drag's own preview. If the commit then undid that preview
// once more, it would hit the beats edit below it on the stack, and the project would be back at 4
// beats.
TEST_F(TransportModelTest, AnUndoByTheUserMidDragIsNotUndoneAgain)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    // An earlier edit of the user's that must survive the drag.
    Q_EMIT bar->beatCommited(4, 3);
    ASSERT_EQ(stack->count(), 1);
    Q_EMIT bar->bpmChanged(120.0, 125.0);
    stack->undo();
    Q_EMIT bar->bpmCommited(125.0, 130.0);
    EXPECT_EQ(Project::instance()->beatsPerBar(), 3);
    EXPECT_EQ(tempoBpms(), QList<double> {130.0});
}

// ---- the time display ------------------------------------------------------------------

TEST_F(TransportModelTest, PositionStepsOfHalfAMillisecondOrLessAreIgnored)
{
    // The milliseconds are cut off, not rounded: 1.0006 s shows as :000.
    publish(1.0006);
    EXPECT_EQ(timeShown(), QStringLiteral("0:00:01 :000"));
    publish(1.0010); // 0.4 ms on
    EXPECT_EQ(timeShown(), QStringLiteral("0:00:01 :000"));
    // The step is measured from 1.0006, the last position shown. Measured from the ignored 1.0010
    // it would be only 0.2 ms, and a slow series of small steps would never move the display.
    publish(1.0012); // 0.6 ms after the last one shown
    EXPECT_EQ(timeShown(), QStringLiteral("0:00:01 :001"));
    // 3725.5 s is one hour, two minutes and 5.5 s.
    publish(3725.5);
    EXPECT_EQ(timeShown(), QStringLiteral("1:02:05 :500"));
}

// The second point, at tick 1920, is reached after 2.0 s at 120 bpm. So 1.0 s lies before it and
// 2.5 s after it, and without ramps the field shows the plain value of each.
TEST_F(TransportModelTest, TempoShownIsTheOneAtThePlaybackPosition)
{
    Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false),
        std::make_shared<TempoInfo>(1920, 90.0, false)});
    publish(1.0);
    EXPECT_DOUBLE_EQ(child<RIRTempoBpmControl>("tempoBpmCtrl")->value(), 120.0);
    publish(2.5);
    EXPECT_DOUBLE_EQ(child<RIRTempoBpmControl>("tempoBpmCtrl")->value(), 90.0);
}

// While the bridge is active, the engine's positions are ignored and the display keeps its last
// time. Leaving plugin mode is enough to make it follow again.
TEST_F(TransportModelTest, WithTheBridgeActiveTheTimeDoesNotFollowTheEngine)
{
    publish(2.0);
    FakeEngine::setPluginMode(true);
    ASSERT_TRUE(QOVBridgeService::instance()->isBridgeActive());
    publish(5.0);
    EXPECT_EQ(timeShown(), QStringLiteral("0:00:02 :000"));
    FakeEngine::setPluginMode(false);
    publish(5.0);
    EXPECT_EQ(timeShown(), QStringLiteral("0:00:05 :000"));
}

TEST_F(TransportModelTest, WhenALaterModelGoesTheEarlierOneFollowsTheEngineAgain)
{
    {
        // Declared before the model, so that at the end of the block the model is destroyed first
        // and its container after it.
        QWidget other;
        new QHBoxLayout(&other);
        RIRTopbarModel later(&other);
        // Positions go to the newest model only, so the fixture's bar stays at zero until that one
        // is gone.
        publish(4.0);
        EXPECT_EQ(timeShown(), QStringLiteral("0:00:00 :000"));
    }
    publish(5.0);
    EXPECT_EQ(timeShown(), QStringLiteral("0:00:05 :000"));
}

TEST_F(TransportModelTest, ReloadShowsTheFirstTempoAndTheBeatsPerBar)
{
    Project *project = Project::instance();
    project->setTempoInfo({std::make_shared<TempoInfo>(0, 96.0, false),
        std::make_shared<TempoInfo>(1920, 150.0, false)});
    project->setBeatsPerBar(6);
    // At 10 s the playhead is well past the second point, which 96 bpm reaches after 1920 / 768 =
    // 2.5 s. Showing 96 afterwards proves that the reload takes the first tempo and not the one at
    // the playhead.
    publish(10.0);
    EXPECT_TRUE(model->reloadModule());
    EXPECT_DOUBLE_EQ(child<RIRTempoBpmControl>("tempoBpmCtrl")->value(), 96.0);
    EXPECT_EQ(child<RIRTempoBpbControl>("tempoBpbCtrl")->value(), 6);
    // The time is left as it was.
    EXPECT_EQ(timeShown(), QStringLiteral("0:00:10 :000"));
}

// ---- loop, metronome, auto paging ------------------------------------------------------

TEST_F(TransportModelTest, LoopSwitchMarksTheProjectUnsavedWithoutAnUndoStep)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    // The final check means something only if the stack was clean to begin with.
    ASSERT_TRUE(stack->isClean());
    QSignalSpy loop(TimelineGlobalState::instance(), &TimelineGlobalState::loopChanged);
    Q_EMIT bar->loopPlay(true);
    EXPECT_TRUE(Project::instance()->loop());
    EXPECT_EQ(loop.count(), 1);
    EXPECT_EQ(stack->count(), 0);
    EXPECT_FALSE(stack->isClean());
}

TEST_F(TransportModelTest, MetronomeSwitchAndBeatsReachTheBar)
{
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    Q_EMIT bar->playNodeMusic(true);
    EXPECT_TRUE(engine->isMetronomeOn());
    Q_EMIT bar->playNodeMusic(false);
    EXPECT_FALSE(engine->isMetronomeOn());

    QSignalSpy clock(model.get(), &RIRTopbarModel::clock);
    // Playback and count-in report their beats through two different engine signals, and both must
    // come out of the model's one clock signal. For the count-in it is the first argument, 1, that
    // is passed on.
    Q_EMIT engine->metronomeCurrBeatIndexUpdated(2);
    Q_EMIT engine->preBeatsMetronomeCurrBeatIndexUpdated(1, 6);
    ASSERT_EQ(clock.count(), 2);
    EXPECT_EQ(clock.at(0).at(0).toInt(), 2);
    EXPECT_EQ(clock.at(1).at(0).toInt(), 1);
}

// The editors may pause paging for a while and resume it, but only as long as the user has it on.
// A pause leaves its mark in isTempoAutoPageCanceled(), which the resume clears.
TEST_F(TransportModelTest, AutoPagingLivesInThePageButton)
{
    auto *flip = child<RIRFlipPageControl>("flipPageCtrl");
    QSignalSpy changed(model.get(), &RIRTopbarModel::autoPageChanged);
    ASSERT_TRUE(model->isAutoPage());

    model->tempCancelAutoPage();
    EXPECT_FALSE(flip->isChecked());
    EXPECT_TRUE(model->isTempoAutoPageCanceled());
    model->tempOpenAutoPage();
    EXPECT_TRUE(flip->isChecked());
    EXPECT_FALSE(model->isTempoAutoPageCanceled());

    // The user's off is not undone by the editors.
    model->setAutoPage(false);
    // With paging off by the user's choice, this pair must change nothing; otherwise an editor's
    // resume would switch it back on.
    model->tempCancelAutoPage();
    model->tempOpenAutoPage();
    EXPECT_FALSE(model->isAutoPage());
    EXPECT_FALSE(flip->isChecked());
    model->setAutoPage(true);
    EXPECT_TRUE(flip->isChecked());
    EXPECT_TRUE(flip->isOn());
    // Four signals fit the four real changes: the pause, the resume, the user's off and the user's
    // on. The pair in between adds none.
    EXPECT_EQ(changed.count(), 4);
}

// ---- without a container ---------------------------------------------------------------

TEST(TransportModelAloneTest, WithoutALayoutTheModelHasNoBarAndIgnoresRequests)
{
    QWidget bare;
    // Has to exist before the model, since the messages come from the model's constructor.
    LogCapture log;
    RIRTopbarModel model(&bare);
    EXPECT_TRUE(log.contains(QStringLiteral("wid or layout is nullptr.")));
    EXPECT_TRUE(log.contains(QStringLiteral("create failed.")));
    EXPECT_EQ(model.controlWid(), nullptr);
    EXPECT_EQ(model.userControl(), nullptr);
    // The failed creation leaves no half-built widgets behind in the container.
    EXPECT_TRUE(bare.findChildren<QWidget *>().isEmpty());
    // Reloading still reports success, and the calls after it, the two static callbacks included,
    // pass if they simply return.
    EXPECT_TRUE(model.reloadModule());
    model.handleResetRecordState();
    RIRTopbarModel::playProcessCallBack(3.0);
    RIRTopbarModel::clockCallBack(1);
}

} // namespace
} // namespace transport_test
