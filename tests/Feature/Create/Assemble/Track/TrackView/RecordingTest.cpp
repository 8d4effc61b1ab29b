// Arming, takes and the input settings of a track, on the fake engine front. The fake keeps
// no handlers of the process-wide front across tests, so a test reports the engine's end of
// a take itself (recordStopped), as the engine would after stopRecording.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "Component/AudioModel/RIRAudioEngine.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternRecordPreviewGraphicsObject.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "Feature/Create/UndoStack/TrackCommands.h"
#include "support/FakeEngine.h"
#include "support/ToastPage.h"

namespace arrangement_test {
namespace {

// Drives arming, takes and input settings through the arrangement state while a scripted engine
// stands behind the front. A take goes through startRecording, a growing preview item,
// stopRecording and then recordStopped, which the test emits itself; the pattern is checked only
// after that signal and the deferred deletions. Rows are s, a, t and b from 0 to 3, of which a and
// b can record. Project path, clipboard and playing flag are process-wide, so they are set up and
// put back around each test.
class RecordingTest : public ArrangementFixture
{
protected:
    void SetUp() override
    {
        ArrangementFixture::SetUp();
        ASSERT_TRUE(m_projectDir.isValid());
        m_savedFilePath = RIRProjectIO::instance()->projectPath();
        RIRProjectIO::instance()->setProjectPathForTesting(m_projectDir.filePath("p.qovp"));
        // Row 3: a second audio track.
        b = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>("#B17EF3"));
        b->setName("b");
        // Added to the project directly and not through a command, so the undo stack is still
        // empty when a test starts and a count of 1 means the take alone.
        Project::instance()->addTrack(b);
        FakeEngine::setContextExists(true);
        // Playing already: the take needs no transport start.
        RIRAudioEngine::instance()->setPlayingForTests(true);
        QOVClipboard::instance()->clearStack();
    }

    void TearDown() override
    {
        RIRAudioEngine *engine = RIRAudioEngine::instance();
        if (engine->isRecording()) {
            engine->stopRecording();
            // The fake does not report the end by itself. Without this signal a take left over
            // from a failed test would still be open in the state when the fixture is torn down.
            emit engine->recordStopped();
        }
        engine->setPlayingForTests(false);
        flushDeletes();
        QOVClipboard::instance()->clear();
        QOVClipboard::instance()->clearStack();
        RIRProjectIO::instance()->setProjectPathForTesting(m_savedFilePath);
        ArrangementFixture::TearDown();
    }

    QString recordFolder() const { return m_projectDir.filePath("Samples/Record"); }

    // A take at the tick that records the length in ticks, then ends.
    void take(int pos, int length)
    {
        // Needs an armed track. If the assertion below fails, it leaves only this helper and not
        // the calling test.
        state->startRecording(pos);
        ASSERT_NE(state->recordPreviewItem(), nullptr);
        // What the item grows to while the engine reports progress.
        state->recordPreviewItem()->setRecordingPreviewGeometry(pos, length);
        // The geometry has to be set before the stop, because the length of the preview becomes
        // the length of the pattern.
        state->stopRecording();
        emit RIRAudioEngine::instance()->recordStopped();
        flushDeletes();
    }

    // Counts the items in the scene itself, so it also finds a preview that the state no longer
    // points to.
    int previewItemCount() const
    {
        int count = 0;
        for (PatternBaseGraphicsObject *item : scene->patternItems())
            count += qobject_cast<PatternRecordPreviewGraphicsObject *>(item) ? 1 : 0;
        return count;
    }

    QTemporaryDir m_projectDir;
    QString m_savedFilePath;
    std::shared_ptr<AudioTrack> b;
};

TEST_F(RecordingTest, ArmingOneTrackDisarmsEveryOther)
{
    QList<std::shared_ptr<BaseTrack>> heard;
    // The tracks are collected in order, because the test checks which track is told first and not
    // just how many signals come. The state as context object ends the connection with it.
    QObject::connect(state.get(), &TrackViewState::trackRecordChanged, state.get(),
        [&heard](std::shared_ptr<BaseTrack> track) { heard.append(track); });
    using Heard = QList<std::shared_ptr<BaseTrack>>;

    state->setTrackRecordingState(a, true);
    EXPECT_EQ(heard, Heard {a});
    EXPECT_EQ(state->recordTargetTrack(), a);
    EXPECT_EQ(state->recordTargetTrackIdx(), 1);

    heard.clear();
    state->setTrackRecordingState(b, true);
    // The track that loses its arming is told before the one that gains it.
    EXPECT_EQ(heard, (Heard {a, b}));
    EXPECT_FALSE(a->record());
    EXPECT_EQ(state->recordTargetTrackIdx(), 3);

    // A value the track has, and a track that cannot record, change nothing.
    heard.clear();
    state->setTrackRecordingState(b, true);
    state->setTrackRecordingState(a, false);
    // s is a sing track, so the request to arm it is dropped without a signal.
    state->setTrackRecordingState(s, true);
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_FALSE(s->record());

    state->setTrackRecordingState(b, false);
    EXPECT_EQ(heard, Heard {b});
    EXPECT_EQ(state->recordTargetTrack(), nullptr);
    // With nothing armed the index is -1, which cannot be mistaken for row 0.
    EXPECT_EQ(state->recordTargetTrackIdx(), -1);
}

TEST_F(RecordingTest, LosingTheInputDeviceDisarms)
{
    state->setTrackRecordingState(a, true);
    QSignalSpy heard(state.get(), &TrackViewState::trackRecordChanged);
    // Changing to another named device keeps the arming; only the empty name further down, meaning
    // no input device, takes it away.
    emit RIRAudioEngine::instance()->currentInputAudioDeviceChanged(QStringLiteral("USB mic"));
    EXPECT_TRUE(a->record());
    EXPECT_EQ(heard.count(), 0);
    emit RIRAudioEngine::instance()->currentInputAudioDeviceChanged(QString());
    EXPECT_FALSE(a->record());
    EXPECT_EQ(heard.count(), 1);
}

TEST_F(RecordingTest, ChannelAndListenChangeTheTrackAndTellOnce)
{
    QSignalSpy channel(state.get(), &TrackViewState::trackChannelChanged);
    QSignalSpy listen(state.get(), &TrackViewState::trackListenChanged);
    state->setTrackChannel(a, 2);
    // Setting the same value again must not send a second signal, hence the counts of 1 below.
    state->setTrackChannel(a, 2);
    state->setTrackListen(a, true);
    state->setTrackListen(a, true);
    EXPECT_EQ(a->channel(), 2);
    EXPECT_TRUE(a->listen());
    EXPECT_EQ(channel.count(), 1);
    EXPECT_EQ(listen.count(), 1);
    // Not undoable.
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
}

TEST_F(RecordingTest, TakeBecomesAPatternOnTheArmedTrackAndTheClipboardStays)
{
    // The user's own copy of a track.
    QOVClipboard *clipboard = QOVClipboard::instance();
    // Making the pattern must leave this clip alone: its type and content are compared after the
    // take, and no saved clipboard state may remain on the stack.
    clipboard->setTrack({s->info()});
    const TrackClip userClip = clipboard->getTrack();
    // The list belongs to the process-wide project IO and may hold names from earlier tests, so
    // only the growth by one is checked.
    const int registeredBefore
        = RIRProjectIO::instance()->sessionSamples().values(QStringLiteral("Record")).size();

    state->setTrackRecordingState(a, true);
    state->startRecording(3840);
    PatternRecordPreviewGraphicsObject *preview = state->recordPreviewItem();
    ASSERT_NE(preview, nullptr);
    const QString path = state->recordFilePath();
    const QString baseName = QFileInfo(path).completeBaseName();
    EXPECT_EQ(QString::fromStdString(FakeEngine::recordingPath()), path);
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(recordFolder()).absolutePath());
    EXPECT_TRUE(QFileInfo(recordFolder()).isDir());
    EXPECT_TRUE(baseName.startsWith(QStringLiteral("录音_")));
    EXPECT_TRUE(baseName.endsWith(QStringLiteral("_a")));
    EXPECT_EQ(preview->previewName(), baseName);
    EXPECT_EQ(preview->recordingPreviewTargetTrack(), a);
    EXPECT_EQ(previewItemCount(), 1);
    const QStringList registered
        = RIRProjectIO::instance()->sessionSamples().values(QStringLiteral("Record"));
    ASSERT_EQ(registered.size(), registeredBefore + 1);
    // Newest first.
    EXPECT_EQ(registered.first(), baseName + ".wav");

    // Stands in for the engine's progress: 1440 ticks from 3840 give the span [3840,5280) expected
    // below.
    preview->setRecordingPreviewGeometry(3840, 1440);
    state->stopRecording();
    EXPECT_EQ(FakeEngine::count("stopRecording"), 1);
    emit RIRAudioEngine::instance()->recordStopped();
    flushDeletes();

    EXPECT_EQ(spans(a), "a0[960,2880) " + baseName.toStdString() + "[3840,5280)");
    std::shared_ptr<AudioPattern> made;
    // The loop keeps the last pattern it visits, which is the take, since a0 comes before it.
    a->foreachPattern([&made](std::shared_ptr<AudioPattern> p) { made = p; });
    ASSERT_TRUE(made);
    EXPECT_EQ(made->path(), path);
    EXPECT_EQ(made->gain(), 0.0f);
    EXPECT_TRUE(made->isEnabled());
    EXPECT_EQ(previewItemCount(), 0);
    EXPECT_EQ(state->recordPreviewItem(), nullptr);
    ASSERT_EQ(clipboard->type(), QOVClipboard::Track);
    EXPECT_EQ(clipboard->getTrack(), userClip);
    EXPECT_FALSE(clipboard->haveStateSaved());

    // One undo step takes the take back out.
    EXPECT_EQ(RIRUndoStack::instance()->count(), 1);
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(spans(a), "a0[960,2880)");
}

TEST_F(RecordingTest, TakesNeverOverwriteAFile)
{
    state->setTrackRecordingState(a, true);
    // The counter's next two numbers are taken by files already on disk.
    const int next = Project::instance()->getNewRecordPatternIndex() + 1;
    // No take has run yet in this temporary project, so the folder is made here for the files that
    // block the names.
    QDir().mkpath(recordFolder());
    for (int n : {next, next + 1}) {
        QFile file(QStringLiteral("%1/录音_%2_a.wav").arg(recordFolder()).arg(n));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    take(0, 960);
    // If next is 6, files 6 and 7 exist, so the take has to move on to 8. The files are read again
    // below to show that neither was written to.
    EXPECT_EQ(QFileInfo(state->recordFilePath()).fileName(),
        QStringLiteral("录音_%1_a.wav").arg(next + 2));
    for (int n : {next, next + 1}) {
        QFile file(QStringLiteral("%1/录音_%2_a.wav").arg(recordFolder()).arg(n));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "keep");
    }
    // Two takes in a row get two numbers.
    const QString first = state->recordFilePath();
    // Starts at 5760, well clear of the first take's [0,960), so the two patterns do not meet.
    take(5760, 960);
    EXPECT_NE(state->recordFilePath(), first);
    EXPECT_TRUE(state->recordFilePath().endsWith(QStringLiteral("_a.wav")));
}

TEST_F(RecordingTest, TrackNamesAreMadeSafeInTheFileName)
{
    // Each ending begins with the underscore that separates the counter from the name. In "../x"
    // the two dots become one underscore and the slash another, which gives "___x". An empty name
    // drops the separator as well, and a name of 100 characters is cut to 64.
    const struct
    {
        QString trackName;
        QString ending; // of the file name after the counter
    } cases[] = {
        {"../x", "___x.wav"},
        {"a/b", "_a_b.wav"},
        {"a\\b", "_a_b.wav"},
        {"..", "__.wav"},
        {"tab\there", "_tab_here.wav"},
        {"", ".wav"},
        {QString(100, QChar(u'长')), "_" + QString(64, QChar(u'长')) + ".wav"},
    };
    state->setTrackRecordingState(a, true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.trackName.toStdString());
        // The track is already armed when it is renamed, so the name has to be read when the take
        // starts.
        a->setName(c.trackName);
        take(0, 480);
        const QFileInfo file(state->recordFilePath());
        EXPECT_EQ(file.absolutePath(), QDir(recordFolder()).absolutePath());
        // The second field between underscores is the counter: "录音_7_a_b" gives "7". Underscores
        // in the track name come later and do not disturb it.
        const QString counter = file.completeBaseName().section(QLatin1Char('_'), 1, 1);
        bool isNumber = false;
        counter.toInt(&isNumber);
        EXPECT_TRUE(isNumber) << file.fileName().toStdString();
        EXPECT_EQ(file.fileName(), QStringLiteral("录音_") + counter + c.ending);
        // Takes the pattern out again, so the next case records at tick 0 on an unchanged track.
        RIRUndoStack::instance()->undo();
    }
}

TEST_F(RecordingTest, TakeOnADeletedTrackMakesNoPattern)
{
    ToastPage toasts;
    ASSERT_TRUE(toasts.isActive());
    state->setTrackRecordingState(b, true);
    state->startRecording(0);
    ASSERT_NE(state->recordPreviewItem(), nullptr);
    state->recordPreviewItem()->setRecordingPreviewGeometry(0, 960);
    RIRUndoStack::instance()->push(new TrackDeleteCommand(state.get(), b));
    // The snapshot is taken after the deletion, so the comparison shows only what ending the take
    // does. The one undo step expected below is the deletion itself.
    const QByteArray before = record();
    state->stopRecording();
    emit RIRAudioEngine::instance()->recordStopped();
    flushDeletes();
    EXPECT_EQ(record(), before);
    EXPECT_EQ(previewItemCount(), 0);
    EXPECT_EQ(RIRUndoStack::instance()->count(), 1);
    EXPECT_EQ(toasts.texts(), QStringList {QStringLiteral("录音被中断，因为录音轨道已被删除。")});
}

// The engine empties its take buffer when the take ends; a progress report that comes after
// that must not shrink the take, which would then be dropped as empty.
TEST_F(RecordingTest, ALateProgressReportKeepsTheTakesLength)
{
    state->setTrackRecordingState(a, true);
    state->startRecording(3840);
    PatternRecordPreviewGraphicsObject *preview = state->recordPreviewItem();
    ASSERT_NE(preview, nullptr);
    // As many samples as the sample rate make one second of input, whatever rate the engine
    // reports.
    const int rate = int(RIRAudioEngine::instance()->recordSampleRate());
    ASSERT_GT(rate, 0);
    // One second of input at 120 bpm: 960 ticks.
    FakeEngine::configure(
        [rate](FakeEngine::Script &script) { script.recordData.assign(std::size_t(rate), 0.1f); });
    emit RIRAudioEngine::instance()->recordProgressUpdated(1.0);
    ASSERT_EQ(preview->viewDur(false), 960);
    // Emptying the buffer and then reporting progress again plays the late report: a length worked
    // out from the buffer alone would now be 0.
    FakeEngine::configure([](FakeEngine::Script &script) { script.recordData.clear(); });
    emit RIRAudioEngine::instance()->recordProgressUpdated(1.0);
    EXPECT_EQ(preview->viewDur(false), 960);

    state->stopRecording();
    emit RIRAudioEngine::instance()->recordStopped();
    flushDeletes();
    const std::string name = QFileInfo(state->recordFilePath()).completeBaseName().toStdString();
    // The 960 ticks reached before the buffer was emptied survive: 3840 + 960 = 4800.
    EXPECT_EQ(spans(a), "a0[960,2880) " + name + "[3840,4800)");
}

TEST_F(RecordingTest, RefusedStartIsToldAndLeavesNoItem)
{
    ToastPage toasts;
    ASSERT_TRUE(toasts.isActive());
    FakeEngine::configure([](FakeEngine::Script &script) { script.startRecordingResult = false; });
    state->setTrackRecordingState(a, true);
    state->startRecording(0);
    EXPECT_EQ(state->recordPreviewItem(), nullptr);
    EXPECT_EQ(previewItemCount(), 0);
    // The path is formed before the engine is asked to start, and a refusal does not clear it. An
    // empty path therefore tells a start that was never tried from one that was refused.
    EXPECT_FALSE(state->recordFilePath().isEmpty());
    EXPECT_FALSE(state->isRecording());
    EXPECT_EQ(toasts.texts(), QStringList {QStringLiteral("录音失败，请检查输入设备与通道设置！")});
}

TEST_F(RecordingTest, StartWithoutAnArmedTrackDoesNothing)
{
    // Forgets the calls logged during set-up, so the counts below cover this test alone.
    FakeEngine::clearCalls();
    state->startRecording(0);
    EXPECT_EQ(FakeEngine::count("startRecording"), 0);
    EXPECT_EQ(state->recordPreviewItem(), nullptr);
    EXPECT_TRUE(state->recordFilePath().isEmpty());
    // A stop without a take asks nothing of the engine either.
    state->stopRecording();
    EXPECT_EQ(FakeEngine::count("stopRecording"), 0);
}

} // namespace
} // namespace arrangement_test
