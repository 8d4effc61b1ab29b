// Export tasks on the fake engine: the calls they make, the mixer overrides around each
// file, and how every kind of end reports and puts the mixer back.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>
#include <memory>
#include <sstream>

#include "Component/AudioModel/MasterExportAudioTask.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/AudioModel/TrackExportAudioTask.h"
#include "Component/AudioModel/TrackExportRequest.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/AudioTrack.h"
#include "QOVAudioSDK/ContextBridge.h"
#include "support/FakeEngine.h"
#include "support/QtWaiters.h"

namespace {

// Engine volumes are linear amplitude while tracks and the master hold decibels: 10^(-12/20) gives
// 0.2512 and, for the next constant, 10^(-6/20) gives 0.5012.
constexpr float kMinus12Db = 0.25118864f;
constexpr float kMinus6Db = 0.50118723f;

// What a task reported through finished, and on which thread.
struct Outcome
{
    // Lists rather than a single value, so a task that reports twice shows up as two entries. Both
    // lists grow together, so the same index in each belongs to the same report.
    QList<ExportAudioResult> results;
    QList<QThread *> threads;
};

// The lambda keeps a reference to the outcome, so the outcome has to stay alive for as long as the
// task can still report. Tests that declare it inside a loop therefore end or delete the task
// before the turn is over.
void watch(ExportAudioTask *task, QObject *context, Outcome &outcome)
{
    task->connectFinished(context, [&outcome](ExportAudioResult result) {
        outcome.results.append(result);
        outcome.threads.append(QThread::currentThread());
    });
}

// Runs what the engine's reports queued to the GUI thread, and deferred deletions.
void settle()
{
    // The order matters: a queued report may end the task and schedule its deletion, which the
    // second call then carries out. processEvents() alone does not run deferred deletions posted
    // outside a running event loop, so the QPointer checks after settle() depend on that second
    // call.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Finds the first call of that name in the recorded order, or gives -1 if there was none. Tests
// compare two positions to prove that one step came before another.
int indexOfCall(const QString &name)
{
    return int(FakeEngine::callNames().indexOf(name));
}

// The model singleton with a context on the fake engine; tracks a test adds go into the
// live project with their nodes and leave again in TearDown.
class ExportAudioTaskTest : public ::testing::Test
{
protected:
    // A plain stereo 48 kHz, 16-bit mix of the first second into the test folder.
    QPointer<MasterExportAudioTask> promiseMix(const QString &fileName)
    {
        return m_model->promiseExportMaster(m_dir.filePath(fileName), 2, 48000, 16, 0, 1);
    }

    // The project and the model are singletons shared by the tests, so the state a test changes is
    // saved here and put back in TearDown. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_model = RIRAudioGraphModel::instance();
        m_model->createAudioContext();
        // Creating the context can leave the project backend reloading for a while. Tests add
        // nodes and count calls, so they must not begin until that has ended.
        ASSERT_TRUE(qovtest::waitUntil([this] { return !m_model->projectBackendReloading(); }));
        m_savedMasterGain = Project::instance()->master().gain();
        // Comes last, so the calls made while the context was set up are not counted and a test
        // can expect exact numbers such as one exportAudio.
        FakeEngine::clearCalls();
    }

    // Undoes the setup in reverse. Queued reports and deletions run first, while the tracks and
    // the context are still there. Then each track leaves the model and the project, and the
    // context is released last.
    void TearDown() override
    {
        settle();
        for (const auto &track : m_added) {
            m_model->removeTrack(track);
            Project::instance()->deleteTrack(track);
        }
        Project::instance()->master().setGain(m_savedMasterGain);
        m_model->releaseAudioContext();
    }

    // The gain is in decibels. The track joins the project first and then gets its node through
    // the model. It is noted in m_added before the expectation, so TearDown removes it even when
    // adding the node fails. EXPECT is used because ASSERT cannot return from a function that has
    // a result.
    std::shared_ptr<AudioTrack> addTrack(float gainDb = 0.0f, float pan = 0.0f)
    {
        auto track = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>());
        track->setGain(gainDb);
        track->setPan(pan);
        Project::instance()->addTrack(track);
        m_added.append(track);
        EXPECT_TRUE(m_model->addTrack(track));
        return track;
    }

    // A disabled pattern with its node muted, as the mirror leaves it.
    std::shared_ptr<AudioPattern> addDisabledPattern(const std::shared_ptr<AudioTrack> &track)
    {
        // The path only serves as a name here: no test writes clip.wav.
        auto pattern = std::make_shared<AudioPattern>(
            std::make_shared<AudioPatternInfo>(m_dir.filePath("clip.wav"), 0, 960, 0.0f));
        track->appendPattern(pattern);
        const qint64 tNode = node(track);
        // The node is created directly on the engine bridge, so the model has to be told its ID by
        // hand. Without that entry patternMuted() could not find the node through
        // getPatternNodeID().
        const qint64 pNode = qov::ContextBridge::addPattern(tNode);
        m_model->insertPatternNodeID(tNode, pattern, pNode);
        // Changing the flag affects the project's pattern only. The update call after it carries
        // the state over to the node, which is what the tests read back.
        pattern->setEnabled(false);
        m_model->updatePatternEnabledState(pattern);
        return pattern;
    }

    qint64 node(const std::shared_ptr<BaseTrack> &track) const
    {
        return m_model->getTrackNodeID(track);
    }
    bool patternMuted(const std::shared_ptr<AudioTrack> &track,
        const std::shared_ptr<AudioPattern> &pattern) const
    {
        return qov::ContextBridge::getPatternMute(node(track), m_model->getPatternNodeID(pattern));
    }

    // A stem from 0 s lasting 2 s, stereo, 48 kHz, 16 bit. The mute, pattern, gain and master
    // options keep their defaults, and a test that needs others sets them on the returned copy.
    TrackExportRequest request(const std::shared_ptr<BaseTrack> &track, const QString &name)
    {
        return TrackExportRequest(track, 0.0, 2.0, 2, 48000, 16, m_dir.filePath(name));
    }

    // GoogleTest builds a new fixture for each test, so every test gets an empty folder of its
    // own, which is deleted along with the fixture.
    QTemporaryDir m_dir;
    RIRAudioGraphModel *m_model = nullptr;
    // Shares ownership, so the tracks stay alive until TearDown has taken them out of the model
    // and the project, even when the test's own pointers are gone.
    QList<std::shared_ptr<BaseTrack>> m_added;
    float m_savedMasterGain = 0.0f;
    // Context object for the connections. It lives on the GUI thread and dies with the fixture,
    // which breaks any connection still left.
    QObject m_receiver;
};

TEST_F(ExportAudioTaskTest, TheMasterRendersTheMixAsSoloAndMuteSay)
{
    const auto soloed = addTrack();
    const auto other = addTrack();
    soloed->setSolo(true);
    const QString path = m_dir.filePath("mix.wav");

    // The numbers all differ from one another, so two arguments swapped on the way to the engine
    // would fail one of the checks below.
    QPointer<MasterExportAudioTask> task
        = m_model->promiseExportMaster(path, 2, 44100, 24, 1.5, 3.0);
    // A QPointer becomes null when its object is destroyed. This is how the tests see that a task
    // with autoDelete() has removed itself.
    ASSERT_TRUE(task);
    EXPECT_TRUE(task->autoDelete());
    Outcome outcome;
    watch(task, &m_receiver, outcome);
    QSignalSpy progress(task.data(), &ExportAudioTask::progressUpdated);
    // The fake engine ends an export only when the test fires a report, so everything checked from
    // here to fireExportFinished() is the state during a running export.
    task->handle();

    // Neither track is muted by itself. The solo on the first is what silences the second, and the
    // master export has to pass that on to the engine.
    EXPECT_FALSE(qov::ContextBridge::getTrackMute(node(soloed)));
    EXPECT_TRUE(qov::ContextBridge::getTrackMute(node(other)));
    const auto call = FakeEngine::lastCall("exportAudio");
    ASSERT_TRUE(call.has_value());
    ASSERT_EQ(call->args.size(), 6);
    EXPECT_EQ(call->args[0].toString(), path);
    EXPECT_EQ(call->args[1].toInt(), 2);
    EXPECT_DOUBLE_EQ(call->args[2].toDouble(), 44100.0);
    EXPECT_EQ(call->args[3].toInt(), 24);
    EXPECT_DOUBLE_EQ(call->args[4].toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(call->args[5].toDouble(), 3.0);
    // Mutes and handlers are in place before the engine starts.
    EXPECT_LT(indexOfCall("setTrackMute"), indexOfCall("exportAudio"));
    EXPECT_LT(indexOfCall("registerExportFinishedHandler"), indexOfCall("exportAudio"));
    EXPECT_LT(indexOfCall("registerExportFailedHandler"), indexOfCall("exportAudio"));

    EXPECT_TRUE(FakeEngine::fireExportProgress(0.25));
    // Progress has arrived without settle(), so the master task passes it on within the engine's
    // call, whereas the end of the export goes through the event queue.
    ASSERT_EQ(progress.size(), 1);
    EXPECT_DOUBLE_EQ(progress.at(0).at(0).toDouble(), 0.25);

    EXPECT_TRUE(FakeEngine::fireExportFinished());
    settle();
    ASSERT_EQ(outcome.results, QList<ExportAudioResult> {ExportAudioResult::Success});
    EXPECT_EQ(outcome.threads.first(), QCoreApplication::instance()->thread());
    EXPECT_FALSE(task);
    // The engine holds no handler of the task any more.
    EXPECT_FALSE(FakeEngine::fireExportProgress(0.5));
    EXPECT_FALSE(FakeEngine::fireExportFinished());
}

TEST_F(ExportAudioTaskTest, ARefusedStartReportsFailedAtOnceAndRestoresTheMixer)
{
    const auto track = addTrack(-12.0f, -1.0f);
    const struct
    {
        const char *name;
        bool stems;
        double start;
        double duration;
        // The rows with nullopt script no refusal, so there the failure has to come from the
        // negative start or the zero duration itself.
        std::optional<bool> engineAnswer;
    } cases[] = {
        {"master, engine refuses", false, 0.0, 2.0, false},
        {"master, start -1 s", false, -1.0, 2.0, std::nullopt},
        {"master, zero duration", false, 0.0, 0.0, std::nullopt},
        {"stems, engine refuses", true, 0.0, 2.0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for every case, so the refusal scripted for the first row does not carry over
        // into the second.
        FakeEngine::configure([&](FakeEngine::Script &s) { s.exportAudioResult = c.engineAnswer; });
        QPointer<ExportAudioTask> task;
        if (c.stems) {
            // Ignoring gain and pan gives the stem something to override. The track sits at -12 dB
            // and pan -1, so the checks after the failure can tell restored values from the
            // neutral 1.0 and 0.
            TrackExportRequest stem = request(track, "stem.wav");
            stem.setIgnoreTrackGainAndPan(true);
            task = m_model->promiseExportTracks({stem}).data();
        } else {
            task = m_model
                       ->promiseExportMaster(
                           m_dir.filePath("mix.wav"), 2, 48000, 16, c.start, c.duration)
                       .data();
        }
        Outcome outcome;
        watch(task, &m_receiver, outcome);
        task->handle();
        // Checked before settle(): a refused start is reported from within handle(), not through
        // the event queue.
        EXPECT_EQ(outcome.results, QList<ExportAudioResult> {ExportAudioResult::Failed});
        EXPECT_NEAR(qov::ContextBridge::getTrackVolume(node(track)), kMinus12Db, 1e-4);
        EXPECT_FLOAT_EQ(qov::ContextBridge::getPanorama(node(track)), -1.0f);
        // False means that no finished handler is registered, so the refused task has left nothing
        // behind in the engine.
        EXPECT_FALSE(FakeEngine::fireExportFinished());
        settle();
        EXPECT_FALSE(task);
        // Still one entry after the queue has run: the failure was not reported a second time.
        EXPECT_EQ(outcome.results.size(), 1);
    }
}

TEST_F(ExportAudioTaskTest, TheEnginesFailureEndsTheTaskWithFailed)
{
    const auto a = addTrack();
    const auto b = addTrack();
    for (const bool stems : {false, true}) {
        SCOPED_TRACE(stems ? "stems" : "master");
        // Both passes expect exactly one exportAudio, so the calls of the master pass must not
        // count in the stems pass.
        FakeEngine::clearCalls();
        QPointer<ExportAudioTask> task;
        if (stems)
            task = m_model->promiseExportTracks({request(a, "a.wav"), request(b, "b.wav")}).data();
        else
            task = promiseMix("mix.wav").data();
        Outcome outcome;
        watch(task, &m_receiver, outcome);
        task->handle();
        EXPECT_TRUE(FakeEngine::fireExportFailed("Could not write output file"));
        EXPECT_TRUE(outcome.results.isEmpty()); // queued to the GUI thread
        settle();
        EXPECT_EQ(outcome.results, QList<ExportAudioResult> {ExportAudioResult::Failed});
        // value(0) gives a null pointer for an empty list, so a missing report fails this check
        // instead of stopping the program.
        EXPECT_EQ(outcome.threads.value(0), QCoreApplication::instance()->thread());
        EXPECT_EQ(FakeEngine::count("exportAudio"), 1); // the second stem never starts
        EXPECT_FALSE(qov::ContextBridge::getTrackMute(node(a)));
        EXPECT_FALSE(qov::ContextBridge::getTrackMute(node(b)));
    }
}

TEST_F(ExportAudioTaskTest, StemsRenderOneAfterAnotherWithOnlyTheirTrack)
{
    const QList<std::shared_ptr<AudioTrack>> tracks {addTrack(), addTrack(), addTrack()};
    QList<TrackExportRequest> requests;
    for (int i = 0; i < tracks.size(); ++i)
        requests.append(request(tracks[i], QStringLiteral("stem%1.wav").arg(i)));
    QPointer<TrackExportAudioTask> task = m_model->promiseExportTracks(requests);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->trackCount(), 3);
    EXPECT_EQ(task->filePathAt(2), requests[2].path());
    Outcome outcome;
    watch(task, &m_receiver, outcome);
    QList<double> progress;
    QObject::connect(task, &ExportAudioTask::progressUpdated, &m_receiver,
        [&progress](double value) { progress.append(value); });
    EXPECT_FALSE(task->isRunning());
    task->handle();

    // Each turn covers one stem: check the running export, report its progress and end, then let
    // settle() start the next one. On turn 1, for example, two exports have been started, and only
    // track 1 is unmuted.
    for (int i = 0; i < tracks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(task->isRunning());
        // An ASSERT, because the next line dereferences the optional that lastCall() returns,
        // which is filled only if the call was made.
        ASSERT_EQ(FakeEngine::count("exportAudio"), i + 1);
        EXPECT_EQ(FakeEngine::lastCall("exportAudio")->args[0].toString(), requests[i].path());
        for (int j = 0; j < tracks.size(); ++j)
            EXPECT_EQ(qov::ContextBridge::getTrackMute(node(tracks[j])), i != j) << j;
        FakeEngine::fireExportProgress(0.5);
        FakeEngine::fireExportProgress(1.0);
        FakeEngine::fireExportFinished();
        // The end of a file is handled through the event queue. Without this the next stem would
        // not have started, and the next turn would count one export too few.
        settle();
    }
    EXPECT_EQ(outcome.results, QList<ExportAudioResult> {ExportAudioResult::Success});
    EXPECT_EQ(FakeEngine::count("exportAudio"), 3);
    // Total progress is (finished files + progress of the current file) / 3. The reports 0.5 and
    // 1.0 of the second stem thus give 1.5/3 = 3/6 and 2/3 = 4/6. Six values in all also means
    // that the end of a file adds no extra progress report.
    const QList<double> expected {1.0 / 6, 2.0 / 6, 3.0 / 6, 4.0 / 6, 5.0 / 6, 1.0};
    ASSERT_EQ(progress.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(progress[i], expected[i], 1e-12) << i;
    for (const auto &track : tracks)
        EXPECT_FALSE(qov::ContextBridge::getTrackMute(node(track)));
}

TEST_F(ExportAudioTaskTest, ATrackMutedInEffectRendersSilentWhenAskedTo)
{
    const auto soloed = addTrack();
    const auto other = addTrack();
    soloed->setSolo(true);
    for (const bool respect : {true, false}) {
        SCOPED_TRACE(respect);
        TrackExportRequest stem = request(other, "other.wav");
        stem.setRespectActualMuteState(respect);
        QPointer<TrackExportAudioTask> task = m_model->promiseExportTracks({stem});
        task->handle();
        // Muted in both passes, although it is the soloed track, because it is not the track of
        // this stem.
        EXPECT_TRUE(qov::ContextBridge::getTrackMute(node(soloed)));
        // The flag is itself the expected mute. With true the stem keeps the silence the solo
        // imposes on its track. With false the track is unmuted for the export.
        EXPECT_EQ(qov::ContextBridge::getTrackMute(node(other)), respect);
        FakeEngine::fireExportFinished();
        settle();
        EXPECT_FALSE(task);
        // The solo holds again afterwards.
        EXPECT_FALSE(qov::ContextBridge::getTrackMute(node(soloed)));
        EXPECT_TRUE(qov::ContextBridge::getTrackMute(node(other)));
    }
}

// Whether a stem renders silent follows the mute states when the task started, never the
// mutes the task set for an earlier stem: a track that joined the project meanwhile sounds.
TEST_F(ExportAudioTaskTest, TheMutedSnapshotIsTakenOnceAtStart)
{
    const auto a = addTrack();
    const auto b = addTrack();
    const auto late = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>());
    // The third request names a track that is not yet in the project, so it has no mute state in
    // the engine when the task starts.
    QPointer<TrackExportAudioTask> task = m_model->promiseExportTracks(
        {request(a, "a.wav"), request(b, "b.wav"), request(late, "late.wav")});
    Outcome outcome;
    watch(task, &m_receiver, outcome);
    task->handle();
    // Added while the first stem runs, so the second stem mutes this track like any other that is
    // not its own. Reading the mutes again before the third stem would wrongly take it for a
    // silent one.
    Project::instance()->addTrack(late);
    m_added.append(late);
    ASSERT_TRUE(m_model->addTrack(late));

    // Each finished report followed by settle() moves the task on by one stem, so after two of
    // them the late track is the one being rendered.
    FakeEngine::fireExportFinished();
    settle();
    FakeEngine::fireExportFinished();
    settle();
    ASSERT_EQ(FakeEngine::count("exportAudio"), 3);
    EXPECT_FALSE(qov::ContextBridge::getTrackMute(node(late)));
    EXPECT_TRUE(qov::ContextBridge::getTrackMute(node(a)));
    EXPECT_TRUE(qov::ContextBridge::getTrackMute(node(b)));
    FakeEngine::fireExportFinished();
    settle();
    EXPECT_EQ(outcome.results, QList<ExportAudioResult> {ExportAudioResult::Success});
}

// The handlers are cleared before finished goes out, so a receiver may start the next export
// at once and keep its own handlers.
TEST_F(ExportAudioTaskTest, AReceiverOfFinishedMayStartTheNextExport)
{
    QPointer<MasterExportAudioTask> first = promiseMix("first.wav");
    QPointer<MasterExportAudioTask> second = promiseMix("second.wav");
    Outcome secondOutcome;
    watch(second, &m_receiver, secondOutcome);
    // Starts the second export from inside the first one's finished report, the earliest moment at
    // which a receiver can do so.
    first->connectFinished(&m_receiver, [second](ExportAudioResult) { second->handle(); });
    first->handle();
    FakeEngine::fireExportFinished();
    settle();
    ASSERT_EQ(FakeEngine::count("exportAudio"), 2);
    // A refused start would have left Failed here at once. An empty list together with the second
    // exportAudio call means the export is running.
    EXPECT_TRUE(secondOutcome.results.isEmpty());

    // True shows that the second task's handler is still registered, so the first task's ending
    // did not clear it.
    EXPECT_TRUE(FakeEngine::fireExportFinished());
    settle();
    EXPECT_EQ(secondOutcome.results, QList<ExportAudioResult> {ExportAudioResult::Success});
}

// Every end puts back what the running stem overrode: pattern states, gain and pan, master.
TEST_F(ExportAudioTaskTest, EveryEndPutsTheMixerBack)
{
    // Every value is set away from neutral: gain -12 dB, pan -1, a disabled pattern and, below, a
    // master at -6 dB. Each override therefore differs from the state that has to come back.
    const auto track = addTrack(-12.0f, -1.0f);
    const auto pattern = addDisabledPattern(track);
    const auto next = addTrack();
    Project::instance()->master().setGain(-6.0f);
    // setGain() changes the project only. This call brings the value to the engine, where the
    // checks read it.
    m_model->applyMasterGain();

    enum class End { Success, Failure, Cancel };
    const struct
    {
        const char *name;
        End end;
        ExportAudioResult result;
    } cases[] = {
        {"success", End::Success, ExportAudioResult::Success},
        {"failure", End::Failure, ExportAudioResult::Failed},
        {"cancel", End::Cancel, ExportAudioResult::Canceled},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TrackExportRequest stem = request(track, "track.wav");
        stem.setIgnoreAudioPatternDisabledState(true);
        stem.setIgnoreTrackGainAndPan(true);
        stem.setIgnoreMasterGain(true);
        // The second request keeps its default options, so after a success the task has to drop
        // the first stem's overrides between the files and not just at the end.
        QPointer<TrackExportAudioTask> task
            = m_model->promiseExportTracks({stem, request(next, "next.wav")});
        Outcome outcome;
        watch(task, &m_receiver, outcome);
        task->handle();

        // While the stem runs, 0 dB shows as a linear volume of 1.0, the pan is centred and the
        // disabled pattern is audible.
        EXPECT_FLOAT_EQ(qov::ContextBridge::getTrackVolume(node(track)), 1.0f);
        EXPECT_FLOAT_EQ(qov::ContextBridge::getPanorama(node(track)), 0.0f);
        EXPECT_FLOAT_EQ(qov::ContextBridge::getMasterVolume(), 1.0f);
        EXPECT_FALSE(patternMuted(track, pattern));

        // Success takes two finished reports because there are two stems. A failure or a cancel
        // ends the whole task during the first.
        if (c.end == End::Success) {
            FakeEngine::fireExportFinished();
            settle();
            // The second stem plays the first track as the project says, and not at all.
            EXPECT_NEAR(qov::ContextBridge::getTrackVolume(node(track)), kMinus12Db, 1e-4);
            EXPECT_TRUE(patternMuted(track, pattern));
            EXPECT_TRUE(qov::ContextBridge::getTrackMute(node(track)));
            EXPECT_NEAR(qov::ContextBridge::getMasterVolume(), kMinus6Db, 1e-4);
            FakeEngine::fireExportFinished();
        } else if (c.end == End::Failure) {
            FakeEngine::fireExportFailed("Could not write output file");
        } else {
            task->cancel();
        }
        settle();
        EXPECT_EQ(outcome.results, QList<ExportAudioResult> {c.result});
        EXPECT_NEAR(qov::ContextBridge::getTrackVolume(node(track)), kMinus12Db, 1e-4);
        EXPECT_FLOAT_EQ(qov::ContextBridge::getPanorama(node(track)), -1.0f);
        EXPECT_NEAR(qov::ContextBridge::getMasterVolume(), kMinus6Db, 1e-4);
        EXPECT_TRUE(patternMuted(track, pattern));
        EXPECT_FALSE(qov::ContextBridge::getTrackMute(node(track)));
        EXPECT_FALSE(qov::ContextBridge::getTrackMute(node(next)));
    }
}

TEST_F(ExportAudioTaskTest, CancellingTheSecondOfThreeStemsKeepsTheFirst)
{
    const QList<std::shared_ptr<AudioTrack>> tracks {addTrack(), addTrack(), addTrack()};
    QList<TrackExportRequest> requests;
    for (int i = 0; i < tracks.size(); ++i)
        requests.append(request(tracks[i], QStringLiteral("stem%1.wav").arg(i)));
    QPointer<TrackExportAudioTask> task = m_model->promiseExportTracks(requests);
    Outcome outcome;
    watch(task, &m_receiver, outcome);
    // Creates the output file by hand so that there is something for the cancel to keep or remove.
    const auto write = [](const QString &path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
    };

    task->handle();
    write(requests[0].path()); // as the engine would
    FakeEngine::fireExportFinished();
    settle();
    write(requests[1].path());
    FakeEngine::fireExportProgress(0.4);
    task->cancel();

    // The result is already there before settle(), so cancel() reports within the call and does
    // not wait for an answer from the engine.
    EXPECT_EQ(outcome.results, QList<ExportAudioResult> {ExportAudioResult::Canceled});
    EXPECT_EQ(FakeEngine::count("cancelExport"), 1);
    // The first stem was complete and stays on disk. Only the file that was being written is
    // removed.
    EXPECT_TRUE(QFile::exists(requests[0].path()));
    EXPECT_FALSE(QFile::exists(requests[1].path()));
    EXPECT_EQ(FakeEngine::count("exportAudio"), 2);
    settle();
    EXPECT_FALSE(task);
    EXPECT_EQ(outcome.results.size(), 1);
    // Counted again after the queue has run: no leftover report has started the third stem.
    EXPECT_EQ(FakeEngine::count("exportAudio"), 2);
}

TEST_F(ExportAudioTaskTest, CancelWhileIdleDoesNothing)
{
    const auto track = addTrack();
    // This file was there before any export. A cancel that deleted the output path without
    // checking for a running export would destroy it.
    const QString path = m_dir.filePath("existing.wav");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    for (const bool stems : {false, true}) {
        SCOPED_TRACE(stems ? "stems" : "master");
        QPointer<ExportAudioTask> task;
        if (stems)
            task = m_model
                       ->promiseExportTracks({TrackExportRequest(track, 0, 1, 2, 48000, 16, path)})
                       .data();
        else
            task = m_model->promiseExportMaster(path, 2, 48000, 16, 0, 1).data();
        Outcome outcome;
        watch(task, &m_receiver, outcome);
        task->cancel();
        settle();
        EXPECT_TRUE(outcome.results.isEmpty());
        EXPECT_EQ(FakeEngine::count("cancelExport"), 0);
        EXPECT_TRUE(QFile::exists(path));
        // A task that never ran does not delete itself, so the test has to do it. The ASSERT makes
        // sure the object is still there.
        ASSERT_TRUE(task);
        delete task.data();
    }
}

// Reports already queued when the user cancels neither start the next stem nor bring
// progress after finished.
TEST_F(ExportAudioTaskTest, AReportQueuedBeforeACancelIsDropped)
{
    const auto a = addTrack();
    const auto b = addTrack();
    QPointer<TrackExportAudioTask> task
        = m_model->promiseExportTracks({request(a, "a.wav"), request(b, "b.wav")});
    Outcome outcome;
    watch(task, &m_receiver, outcome);
    int progressAfterFinished = 0;
    QObject::connect(task, &ExportAudioTask::progressUpdated, &m_receiver,
        [&outcome, &progressAfterFinished](double) {
            // A result in the list means that finished has gone out, so progress counted here came
            // too late.
            if (!outcome.results.isEmpty())
                ++progressAfterFinished;
        });
    task->handle();
    // Both reports return true, so they reached the task's handlers before the cancel. They are
    // delivered in settle(), when the task has already ended.
    EXPECT_TRUE(FakeEngine::fireExportProgress(1.0));
    EXPECT_TRUE(FakeEngine::fireExportFinished());
    task->cancel();
    settle();
    EXPECT_EQ(outcome.results, QList<ExportAudioResult> {ExportAudioResult::Canceled});
    EXPECT_EQ(FakeEngine::count("exportAudio"), 1);
    EXPECT_EQ(progressAfterFinished, 0);
}

// Releasing the context ends the engine's export without a report: the task must still end,
// once, without its file, and leave the engine free for the next export.
TEST_F(ExportAudioTaskTest, ReleasingTheContextCancelsARunningTask)
{
    // Not added to the project, so TearDown has no node of this track to remove although the
    // context is replaced during the test.
    const auto track = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>());
    const QString path = m_dir.filePath("partial.wav");
    for (const bool stems : {false, true}) {
        SCOPED_TRACE(stems ? "stems" : "master");
        QPointer<ExportAudioTask> task;
        if (stems)
            task = m_model
                       ->promiseExportTracks({TrackExportRequest(track, 0, 1, 2, 48000, 16, path)})
                       .data();
        else
            task = m_model->promiseExportMaster(path, 2, 48000, 16, 0, 1).data();
        Outcome outcome;
        watch(task, &m_receiver, outcome);
        task->handle();
        {
            QFile file(path); // as the engine would
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        m_model->releaseAudioContext();
        // Checked before settle(): the cancelled result is delivered while releaseAudioContext()
        // runs, and the partial file is gone by then as well.
        EXPECT_EQ(outcome.results, QList<ExportAudioResult> {ExportAudioResult::Canceled});
        EXPECT_FALSE(QFile::exists(path));
        settle();
        EXPECT_FALSE(task);

        // A new context is needed for the follow-up export and for the second pass of the loop.
        m_model->createAudioContext();
        ASSERT_TRUE(qovtest::waitUntil([this] { return !m_model->projectBackendReloading(); }));
        QPointer<MasterExportAudioTask> next = promiseMix("next.wav");
        Outcome nextOutcome;
        watch(next, &m_receiver, nextOutcome);
        next->handle();
        EXPECT_TRUE(nextOutcome.results.isEmpty()); // running, not refused
        EXPECT_TRUE(FakeEngine::fireExportFinished());
        settle();
        EXPECT_EQ(nextOutcome.results, QList<ExportAudioResult> {ExportAudioResult::Success});
    }
}

// The engine runs one export and holds one set of handlers: a second task must not take
// them from the running one.
TEST_F(ExportAudioTaskTest, ASecondTaskWhileOneExportsIsRefused)
{
    QPointer<MasterExportAudioTask> first = promiseMix("first.wav");
    QPointer<MasterExportAudioTask> second = promiseMix("second.wav");
    Outcome firstOutcome;
    Outcome secondOutcome;
    watch(first, &m_receiver, firstOutcome);
    watch(second, &m_receiver, secondOutcome);
    first->handle();
    // Cleared once the first export is running, so the empty list below proves that the refused
    // task made no engine call at all, not even to register a handler.
    FakeEngine::clearCalls();
    second->handle();
    EXPECT_EQ(secondOutcome.results, QList<ExportAudioResult> {ExportAudioResult::Failed});
    EXPECT_TRUE(FakeEngine::calls().empty());

    // The first task still ends with Success, which it could not do if the second had replaced its
    // handlers.
    FakeEngine::fireExportFinished();
    settle();
    EXPECT_EQ(firstOutcome.results, QList<ExportAudioResult> {ExportAudioResult::Success});
}

// A task deleted while its export runs is never reached by the engine's later reports.
TEST_F(ExportAudioTaskTest, LateReportsNeverReachADeletedTask)
{
    const auto track = addTrack();
    for (const bool stems : {false, true}) {
        SCOPED_TRACE(stems ? "stems" : "master");
        // Created with new instead of through the model, so the test owns the task and can delete
        // it in the middle of an export.
        ExportAudioTask *task = nullptr;
        if (stems)
            task = new TrackExportAudioTask({request(track, "a.wav"), request(track, "b.wav")});
        else
            task = new MasterExportAudioTask(m_dir.filePath("mix.wav"), 2, 48000, 16, 0, 1);
        task->handle();
        delete task;
        // True means that the engine still holds the handlers and calls them after the deletion.
        // They must do nothing without their task, and a finished report must not start the second
        // stem.
        EXPECT_TRUE(FakeEngine::fireExportProgress(0.5));
        EXPECT_TRUE(FakeEngine::fireExportFinished());
        EXPECT_TRUE(FakeEngine::fireExportFailed("late"));
        settle();
        EXPECT_EQ(FakeEngine::count("exportAudio"), 1); // no next stem
        FakeEngine::clearCalls();
    }
}

TEST(TrackExportRequestTest, ValidityAndDefaults)
{
    const auto track = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>());
    // A valid request that each case copies and changes in one place, so a wrong answer points to
    // that one value.
    const TrackExportRequest plain(track, 0.0, 1.0, 2, 48000, 16, QStringLiteral("a.wav"));
    EXPECT_TRUE(plain.respectActualMuteState());
    EXPECT_FALSE(plain.ignoreAudioPatternDisabledState());
    EXPECT_FALSE(plain.ignoreTrackGainAndPan());
    EXPECT_FALSE(plain.ignoreMasterGain());

    const struct
    {
        const char *name;
        std::function<void(TrackExportRequest &)> change;
        // A length of 1e-13 s counts as no duration even though it is above zero. NaN needs care
        // because every ordered comparison with it is false. A channel count of 0 does not make a
        // request invalid.
        bool valid;
    } cases[] = {
        {"as given", [](TrackExportRequest &) {}, true},
        {"no track", [](TrackExportRequest &r) { r.setTrack(nullptr); }, false},
        {"duration 1e-13 s", [](TrackExportRequest &r) { r.setDuration(1e-13); }, false},
        {"negative duration", [](TrackExportRequest &r) { r.setDuration(-1.0); }, false},
        {"NaN duration", [](TrackExportRequest &r) { r.setDuration(std::nan("")); }, false},
        {"negative start", [](TrackExportRequest &r) { r.setStartPosition(-0.5); }, false},
        {"sample rate 0", [](TrackExportRequest &r) { r.setSampleRate(0); }, false},
        {"sample format 0", [](TrackExportRequest &r) { r.setSampleFormat(0); }, false},
        {"empty path", [](TrackExportRequest &r) { r.setPath(QString()); }, false},
        {"no channels count for nothing", [](TrackExportRequest &r) { r.setChannelCount(0); },
            true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TrackExportRequest changed = plain;
        c.change(changed);
        EXPECT_EQ(changed.isValid(), c.valid);
    }
}

TEST(TrackExportAudioTaskProgressTest, TotalProgressSharesTheRangeByFile)
{
    const auto track = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>());
    const TrackExportRequest stem(track, 0.0, 1.0, 2, 48000, 16, QStringLiteral("a.wav"));
    // The task is never started. The total follows from the file index and the progress within
    // that file, so neither an engine context nor distinct tracks are needed.
    TrackExportAudioTask task({stem, stem, stem});
    // Half of the second of three files: (1 + 0.5) / 3 = 0.5. The last check below is (2 + 1) / 3
    // = 1.
    EXPECT_DOUBLE_EQ(task.calculateTotalProgress(1, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(task.calculateTotalProgress(0, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(task.calculateTotalProgress(2, 1.0), 1.0);
}

TEST(ExportAudioResultTest, IsAComparableStreamableMetaType)
{
    const QVariant value = QVariant::fromValue(ExportAudioResult::Canceled);
    EXPECT_EQ(value.value<ExportAudioResult>(), ExportAudioResult::Canceled);
    EXPECT_NE(ExportAudioResult::Success, ExportAudioResult::Failed);
    // Pins the numeric value, so reordering the enumerators would be noticed here.
    EXPECT_EQ(int(ExportAudioResult::Failed), 1);
    std::ostringstream text;
    text << ExportAudioResult::Failed;
    EXPECT_EQ(text.str(), "ExportAudioResult::Failed");
    QString debugText;
    // The temporary QDebug is destroyed at the end of this statement, which completes the text.
    // trimmed() then removes the space that QDebug puts after a value.
    QDebug(&debugText) << ExportAudioResult::Success;
    EXPECT_EQ(debugText.trimmed(), QStringLiteral("ExportAudioResult::Success"));
}

} // namespace
