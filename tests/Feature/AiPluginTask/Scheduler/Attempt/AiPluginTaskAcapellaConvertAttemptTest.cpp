// The vocal-to-notes attempt on the fake front: the export and the service job are stubs,
// the arrangement, its scene's paste and the undo stack are real.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

#include <memory>

#include "AttemptJobStubs.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertResult.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskAcapellaConvertAttempt.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAcapellaConvertPreviewGraphicsObject.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace aitasks_attempt_test {
namespace {

using Attempt = AiPluginTaskAcapellaConvertAttempt;
using ConvertStub = qovtest::StubTask<AcapellaConvertResult, QString>;

// Two notes, 0.5 s each from the vocal's start: 480 ticks each at 120 bpm.
AcapellaConvertResult twoNotes()
{
    // Each note ends 0.5 s after its start, so the second note at 0.5 s follows the first without
    // a gap.
    const auto note = [](double start, int pitch, const char *syllable) {
        return QJsonObject {{"start_time", start}, {"end_time", start + 0.5}, {"pitch", pitch},
            {"language", "en"}, {"syllable", syllable}, {"phone", QJsonArray {"l", "a"}}};
    };
    return AcapellaConvertResult(
        QJsonObject {{"notes", QJsonArray {note(0.0, 57, "la"), note(0.5, 64, "lu")}}});
}

// Runs one attempt at a time against the fixture's track t and audio pattern a0. The exporter and
// the task maker are static hooks of the attempt class, so they are set before a test and cleared
// after it.
class AcapellaConvertAttemptTest : public arrangement_test::ArrangementFixture
{
protected:
    void SetUp() override
    {
        // Must come first: start uses the editor state, the track and the pattern that the base
        // fixture provides.
        ArrangementFixture::SetUp();
        Attempt::setResourceExporterForTests(exports.exporter());
        // Notes what the job was asked for as one string, uid|version|language|path|pitch flag,
        // then hands out a stub. The lambda captures this fixture, which is why TearDown has to
        // take it out again.
        Attempt::setTaskMakerForTests([this](const QString &uid, const QString &version,
                                          AcapellaConvert::AcapellaConvertLanguage lang,
                                          const QString &path, bool applyPitch) {
            asked.append(QStringLiteral("%1|%2|%3|%4|%5")
                             .arg(uid, version, AcapellaConvert::fromEnum(lang), path)
                             .arg(applyPitch));
            return tasks.make();
        });
        // Three settings are used: a path makes the export succeed inside run, a null string makes
        // it fail inside run, and a reset optional leaves it open until the test calls answer.
        exports.answerAtOnce = QStringLiteral("/tmp/vocal.ogg");
    }
    void TearDown() override
    {
        // A test may leave the attempt unfinished, or already destroyed and null. A live one is
        // cancelled while the scene it put its placeholder on still exists.
        if (attempt && (attempt->isRunning() || attempt->isScheduled()))
            attempt->cancel();
        attempt.reset();
        Attempt::setResourceExporterForTests({});
        Attempt::setTaskMakerForTests({});
        // Deferred deletions are carried out before the base fixture takes the scene down.
        flushDeletes();
        QOVClipboard::instance()->clearStack();
        ArrangementFixture::TearDown();
    }

    // A conversion of a0's first 3 s onto t at tick 3840, bootstrapped and running.
    void start(const std::shared_ptr<SingTrack> &target, int targetPos = 3840)
    {
        attempt = std::make_shared<Attempt>(QUuid::createUuid(), state.get());
        // Handed to the attempt, which removes it at its end. The test keeps a QPointer, so it can
        // see the deletion without owning the object.
        placeholder = new PatternAcapellaConvertPreviewGraphicsObject(state.get(), a0);
        attempt->setSource({QStringLiteral("/none.wav"), 0.5, 3.0});
        attempt->setPendingVtObj(placeholder);
        attempt->setPatternName(QStringLiteral("a0"));
        attempt->setTargetPos(targetPos);
        attempt->setTargetTrack(target);
        // At 120 bpm 1920 ticks are 2 s, twice the 960 ticks the two notes cover. The clip's
        // length thus comes from this setting and not from the notes.
        attempt->setTargetClipDur(1920);
        attempt->setBackendVersion(QStringLiteral("v1"));
        attempt->setTargetLang(AcapellaConvert::EN);
        attempt->setShouldApplyPitch(true);
        // The spy must be in place before run, because a failing export ends the attempt before
        // run returns.
        finished = std::make_unique<QSignalSpy>(attempt.get(), &AiPluginTaskBaseAttempt::finished);
        attempt->bootstrap();
        attempt->run();
    }

    // Lets the zero-delay start of the job run.
    ConvertStub *startedTask()
    {
        // Waits until the newest stub has been handled at least once; finishing it earlier would
        // skip the deferred start that the attempt relies on.
        EXPECT_TRUE(qovtest::waitUntil([this] { return tasks.last() && tasks.last()->handled; }));
        return tasks.last();
    }

    // The attempt's end, as (success, message).
    std::pair<bool, QString> end()
    {
        EXPECT_TRUE(qovtest::waitForSignals(*finished));
        // After a timeout the spy is empty and first() would be invalid, so a failure with no text
        // is returned for the caller's checks to reject.
        if (finished->isEmpty())
            return {false, QString()};
        return {finished->first().at(0).toBool(), finished->first().at(1).toString()};
    }

    qovtest::ExportStub exports;
    qovtest::StubTasks<ConvertStub> tasks;
    QStringList asked;
    std::shared_ptr<Attempt> attempt;
    QPointer<PatternAcapellaConvertPreviewGraphicsObject> placeholder;
    // Replaced by each start, so its count covers the latest attempt alone.
    std::unique_ptr<QSignalSpy> finished;
};

TEST_F(AcapellaConvertAttemptTest, AResultBecomesOnePastedSingPatternAndOneUndoStep)
{
    // The user's clipboard holds a note clip that must survive the borrowed paste.
    NoteClip userClip;
    userClip.range = RangeF(10, 20);
    QOVClipboard::instance()->setNotes(userClip);
    // Taken as a base because the later check is about the difference, whatever the fixture itself
    // has put on the stack.
    const int undoCount = RIRUndoStack::instance()->count();

    start(t);
    EXPECT_EQ(placeholder->scene(), scene);
    EXPECT_FALSE(placeholder->isWaitingAcapellaConvertConfirm());
    // The export answered inside run; the job starts only on the next pass.
    ASSERT_EQ(tasks.made.size(), 1);
    // Made but not handled: this gap is what lets a cancel still withdraw the job.
    EXPECT_EQ(tasks.last()->handled, 0);
    EXPECT_EQ(asked,
        QStringList {
            QStringLiteral("%1|v1|en|/tmp/vocal.ogg|1").arg(UserPlugin::instance()->getUid())});
    EXPECT_EQ(exports.sources.first().rangeBegin, 0.5);

    startedTask()->finish(twoNotes(), QString());
    EXPECT_EQ(end(), std::make_pair(true, QStringLiteral("[a0] 转换完成。")));

    ASSERT_EQ(t->patternCount(), 1);
    const auto pasted = std::dynamic_pointer_cast<SingPattern>(t->getPatternAt(0));
    ASSERT_TRUE(pasted);
    // The visible start is the content's position plus the clip's offset into it, so the sum is
    // compared with the target tick, not pos alone.
    EXPECT_EQ(pasted->pos() + pasted->clipPos(), 3840);
    EXPECT_EQ(pasted->clipDur(), 1920);
    QList<int> pitches, starts;
    const std::shared_ptr<SingPatternInfo> pastedInfo = pasted->singInfo();
    for (const auto &note : pastedInfo->notes) {
        pitches.append(note->pitch);
        starts.append(note->pos);
    }
    // Note positions are relative to the pattern: 0.0 s gives 0 and 0.5 s gives 480, without the
    // target's 3840.
    EXPECT_EQ(pitches, (QList<int> {57, 64}));
    EXPECT_EQ(starts, (QList<int> {0, 480}));
    // The placeholder is removed through a deferred deletion, so the QPointer turns null only
    // after this flush.
    flushDeletes();
    EXPECT_TRUE(placeholder.isNull());
    ASSERT_EQ(QOVClipboard::instance()->type(), QOVClipboard::Note);
    EXPECT_EQ(QOVClipboard::instance()->getNotes().range, RangeF(10, 20));
    // No saved state may remain, or a later restore would bring back a clipboard from this paste.
    EXPECT_FALSE(QOVClipboard::instance()->haveStateSaved());

    EXPECT_EQ(RIRUndoStack::instance()->count(), undoCount + 1);
    // One undo takes the whole result away, so the placeholder has left no step of its own.
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(t->patternCount(), 0);
}

TEST_F(AcapellaConvertAttemptTest, EachFailureEndsWithItsTextAndPastesNothing)
{
    // Names the point at which the chain from export to paste is broken.
    enum class Fault {
        ExportFails,
        ServiceError,
        TrackDeleted,
        NoTrack,
        PasteRefused,
        BadDocument
    };
    struct Case
    {
        const char *name;
        Fault fault;
        // Compared as a prefix, because the text after the colon in the bad document case is not
        // fixed here.
        const char *text;
    };
    const Case cases[] = {
        {"export", Fault::ExportFails, "抽参用资源准备失败"},
        {"service", Fault::ServiceError, "[a0] 转换失败：boom，请重试。"},
        {"track deleted", Fault::TrackDeleted, "[a0] 转换成功，但是目标轨道已被删除，请重试。"},
        {"no track", Fault::NoTrack, "[a0] 转换成功，但是目标轨道已被删除，请重试。"},
        // Past 900 s of content the scene undoes its own paste.
        {"paste refused", Fault::PasteRefused, "[a0] 转换成功，但是此时无法建立新片段。"},
        {"bad document", Fault::BadDocument, "[a0] 转换失败："},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exports.answerAtOnce = c.fault == Fault::ExportFails ? QString() : QStringLiteral("/v.ogg");
        // At 960 ticks per second, tick 1800000 lies at 1875 s, well past the 900 s limit. The
        // usual 3840 lies at 4 s.
        start(c.fault == Fault::NoTrack ? nullptr : t,
            c.fault == Fault::PasteRefused ? 1800000 : 3840);
        if (c.fault == Fault::ExportFails) {
            // Before run returned, and without a job.
            EXPECT_EQ(finished->size(), 1);
            EXPECT_TRUE(tasks.made.isEmpty());
        } else {
            // The track goes while the job is still out, so the attempt has to look again when the
            // result arrives. The fixture's own pointer keeps t alive for the checks below.
            if (c.fault == Fault::TrackDeleted)
                Project::instance()->deleteTrack(Project::instance()->getTrackIndex(t));
            AcapellaConvertResult result = twoNotes();
            // Text stands where numbers belong, and the end time is close to the largest double,
            // so the conversion must reject the document rather than compute with it.
            if (c.fault == Fault::BadDocument)
                result = AcapellaConvertResult(QJsonObject {{"notes",
                    QJsonArray {QJsonObject {
                        {"start_time", "x"}, {"end_time", 1e308}, {"pitch", "high"}}}}});
            // A non-empty second argument marks a service error; the result beside it is then
            // blank.
            startedTask()->finish(c.fault == Fault::ServiceError ? AcapellaConvertResult() : result,
                c.fault == Fault::ServiceError ? QStringLiteral("boom") : QString());
        }
        const auto [success, text] = end();
        EXPECT_FALSE(success);
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.text))) << text.toStdString();
        EXPECT_EQ(t->patternCount(), 0);
        flushDeletes();
        EXPECT_TRUE(placeholder.isNull());
        // The cases that follow use t again, so it has to be back in the project.
        if (c.fault == Fault::TrackDeleted)
            Project::instance()->addTrack(t);
        attempt.reset();
        // Without this, startedTask in the next round could return the stub of this round, which
        // already counts as handled.
        tasks.made.clear();
    }
}

TEST_F(AcapellaConvertAttemptTest, AResultDuringAPauseWaitsForResumeAndIsPlacedOnce)
{
    start(t);
    ConvertStub *task = startedTask();
    attempt->pause();
    ASSERT_TRUE(attempt->isPaused());
    LogCapture log;
    task->finish(twoNotes(), QString());
    // The result is taken up on a later pass of the event loop, so the log line is the sign that
    // it arrived and was held back.
    EXPECT_TRUE(qovtest::waitUntil([&] {
        return log.contains(QStringLiteral("attempt is paused. processResult is no-op."));
    }));
    // A pause does not change the status: the attempt is running and paused at once, and its
    // placeholder stays.
    EXPECT_TRUE(attempt->isRunning());
    EXPECT_EQ(t->patternCount(), 0);
    EXPECT_FALSE(placeholder.isNull());

    // Resume places the held result directly; no events are processed before the checks.
    attempt->resume();
    EXPECT_EQ(finished->size(), 1);
    EXPECT_EQ(t->patternCount(), 1);
    // A later call (the timer after a resume that already placed it) does nothing.
    attempt->processResult();
    EXPECT_TRUE(log.contains(QStringLiteral("taskResult has been processed")));
    EXPECT_EQ(t->patternCount(), 1);
}

TEST_F(AcapellaConvertAttemptTest, AResumeBeforeTheResultWarnsAndTheResultIsPlacedLater)
{
    start(t);
    ConvertStub *task = startedTask();
    attempt->pause();
    LogCapture log;
    attempt->resume();
    // The early resume has nothing to place, and this must not end the attempt, or the result
    // below would be lost.
    EXPECT_TRUE(log.contains(QStringLiteral("invalid taskResult")));
    task->finish(twoNotes(), QString());
    EXPECT_TRUE(end().first);
    EXPECT_EQ(t->patternCount(), 1);
}

TEST_F(AcapellaConvertAttemptTest, AJobNotStartedYetGoesWithACancelledOrDestroyedAttempt)
{
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "cancelled");
        start(t);
        // No event has been processed since run, so the job exists while its start is still
        // pending.
        ASSERT_EQ(tasks.made.size(), 1);
        const QPointer<ConvertStub> task = tasks.last();
        if (destroy)
            qovtest::destroyWithoutEnd(attempt);
        else
            attempt->cancel();
        // The job is deleted on the spot, not through a deferred deletion, since no events have
        // run yet.
        EXPECT_TRUE(task.isNull());
        // Gives the pending zero-delay start its chance to fire, which must do no harm now that
        // the job is gone.
        QCoreApplication::processEvents();
        flushDeletes();
        // Only a cancel takes the placeholder; a destroyed attempt touches no arrangement.
        EXPECT_EQ(placeholder.isNull(), !destroy);
        // After a plain destruction the placeholder is still in the scene, so the test removes and
        // deletes it before the next round overwrites the pointer.
        if (placeholder) {
            scene->removePatternItem(placeholder);
            delete placeholder.data();
        }
        attempt.reset();
        tasks.made.clear();
    }
}

TEST_F(AcapellaConvertAttemptTest, CancellingWhileTheServerWorksDropsThePlaceholderAndTheLateResult)
{
    start(t);
    const QPointer<ConvertStub> task = startedTask();
    attempt->cancel();
    flushDeletes();
    EXPECT_TRUE(placeholder.isNull());
    // Unlike a job that was not started yet, one already handed to the server outlives the cancel,
    // so its late answer really is delivered.
    ASSERT_FALSE(task.isNull());
    task->finish(twoNotes(), QString());
    // Two passes, so that a step queued while the first one runs gets its turn too.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(t->patternCount(), 0);
    // A cancel does not emit finished, and the late result must not bring it about either.
    EXPECT_TRUE(finished->isEmpty());
    EXPECT_TRUE(attempt->isCancelled());
}

TEST_F(AcapellaConvertAttemptTest, AnExportAnsweringAfterTheAttemptIsGoneChangesNothing)
{
    // Leaves the export open, so run returns with the attempt still waiting for a path.
    exports.answerAtOnce.reset();
    start(t);
    attempt->cancel();
    EXPECT_TRUE(exports.answer(QStringLiteral("/late.ogg")));
    attempt.reset();
    exports.answerAtOnce.reset();
    start(t);
    // The second round drops the attempt without a cancel, so the callback has to notice by itself
    // that its attempt no longer exists.
    qovtest::destroyWithoutEnd(attempt);
    EXPECT_TRUE(exports.answer(QStringLiteral("/late.ogg")));
    // Covers both rounds: neither late path led to a job.
    EXPECT_TRUE(tasks.made.isEmpty());
}

} // namespace
} // namespace aitasks_attempt_test
