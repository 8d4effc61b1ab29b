// The tempo-detection attempt on the fake front: the export and the service job are stubs.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

#include "AttemptJobStubs.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/BeatAnalyseData.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/TempoDetectData.h"
#include "Component/Service/TempoDetect/TempoDetectResult.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskTempoDetectAttempt.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace aitasks_attempt_test {
namespace {

using Attempt = AiPluginTaskTempoDetectAttempt;
using DetectStub = qovtest::StubTask<TempoDetectResult, QString>;

// Needs no arrangement: the attempt gets a null editor state and writes straight to the pattern.
// Jobs are stubs, and their answers reach the attempt synchronously, so the tests never wait.
class TempoDetectAttemptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Attempt::setResourceExporterForTests(exports.exporter());
        Attempt::setTaskMakerForTests([this](const QString &uid, const QString &path) {
            asked.append(uid + QLatin1Char('|') + path);
            return tasks.make();
        });
        exports.answerAtOnce = QStringLiteral("/tmp/clip.mp3");
        pattern = std::make_shared<AudioPattern>(AudioPatternInfo::constructEmpty());
        pattern->setName(QStringLiteral("drums"));
        // The undo stack is a singleton. Clearing it gives each test a count of 0 and a clean
        // dirty flag to compare with.
        RIRUndoStack::instance()->clear();
    }
    void TearDown() override
    {
        if (attempt && (attempt->isRunning() || attempt->isScheduled()))
            attempt->cancel();
        attempt.reset();
        Attempt::setResourceExporterForTests({});
        Attempt::setTaskMakerForTests({});
        // No event loop runs here, so objects marked for later deletion are deleted by hand while
        // the fixture still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RIRUndoStack::instance()->clear();
    }

    void start()
    {
        // Assigning drops the fixture's hold on the previous attempt, so a test can call start
        // several times.
        attempt = std::make_shared<Attempt>(QUuid::createUuid(), nullptr);
        attempt->setPattern(pattern);
        attempt->setOffset(2.0);
        attempt->setLen(12.0);
        // Attached before run, since an export or a job may fail while run is still on the stack.
        finished = std::make_unique<QSignalSpy>(attempt.get(), &AiPluginTaskBaseAttempt::finished);
        attempt->bootstrap();
        attempt->run();
    }

    static TempoDetectResult beats(QList<double> times)
    {
        TempoDetectResult result;
        result.beats = std::move(times);
        return result;
    }

    // Earlier beats the pattern held before the detection.
    void giveOldBeats()
    {
        // Times and length differ from what the tests detect (30 s against the attempt's 12 s), so
        // a leftover old value shows up in the checks.
        BeatAnalyseData old;
        old.beatTimes = {9.0, 9.5};
        old.length = 30.0;
        pattern->setTempoDetectData(TempoDetectData(old));
    }

    qovtest::ExportStub exports;
    qovtest::StubTasks<DetectStub> tasks;
    QStringList asked;
    std::shared_ptr<AudioPattern> pattern;
    std::shared_ptr<Attempt> attempt;
    std::unique_ptr<QSignalSpy> finished;
};

TEST_F(TempoDetectAttemptTest, BeatsReplaceThePatternsDataWithTheAttemptsSpanAndNoUndoStep)
{
    giveOldBeats();
    start();
    // An export at hand: the job is made and started inside run.
    ASSERT_EQ(tasks.made.size(), 1);
    // The count is already 1 without any event processed: this job starts directly, whereas the
    // vocal conversion defers its start.
    EXPECT_EQ(tasks.last()->handled, 1);
    EXPECT_EQ(attempt->attemptStage(), Attempt::Exported);
    EXPECT_EQ(asked, QStringList {UserPlugin::instance()->getUid() + "|/tmp/clip.mp3"});
    // Shows that neither the old beats nor the start marks the project as changed, so the flag
    // checked at the end comes from storing the result.
    const bool wasDirty = RIRUndoStack::instance()->isExtraDirty();
    EXPECT_FALSE(wasDirty);

    tasks.last()->finish(beats({0.5, 1.0, 1.5, 2.0}), QString());
    ASSERT_EQ(finished->size(), 1);
    EXPECT_TRUE(finished->first().at(0).toBool());
    EXPECT_EQ(finished->first().at(1).toString(), QStringLiteral("[drums] 曲速分析完成。"));
    EXPECT_EQ(attempt->attemptStage(), Attempt::Stored);

    const BeatAnalyseData stored = pattern->tempoAnalyseData().rawData();
    EXPECT_EQ(stored.beatTimes, (QList<double> {0.5, 1.0, 1.5, 2.0}));
    // Offset and length come from the attempt's setters, since the result carries beats alone. The
    // old length of 30 must be gone.
    EXPECT_EQ(stored.offset, 2.0);
    EXPECT_EQ(stored.length, 12.0);
    EXPECT_TRUE(stored.scales.isEmpty());
    // The change cannot be undone, so the extra dirty flag is what tells that the project was
    // modified while the undo count stays 0.
    EXPECT_TRUE(RIRUndoStack::instance()->isExtraDirty());
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
}

TEST_F(TempoDetectAttemptTest, FailuresKeepTheOldBeats)
{
    struct Case
    {
        const char *name;
        bool exportFails;
        const char *text;
    };
    const Case cases[] = {
        {"export", true, "节拍分析用资源准备失败"},
        {"service", false, "[drums] 曲速分析失败：no beats，请重试。"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        giveOldBeats();
        exports.answerAtOnce = c.exportFails ? QString() : QStringLiteral("/tmp/clip.mp3");
        start();
        // Exported means that the export has answered, whether with a file or with a failure; the
        // stage alone does not tell success.
        EXPECT_EQ(attempt->attemptStage(), Attempt::Exported);
        if (c.exportFails)
            EXPECT_TRUE(tasks.made.isEmpty());
        else
            tasks.last()->finish(TempoDetectResult(), QStringLiteral("no beats"));
        ASSERT_EQ(finished->size(), 1);
        EXPECT_FALSE(finished->first().at(0).toBool());
        EXPECT_EQ(finished->first().at(1).toString(), QString::fromUtf8(c.text));
        // A failure must leave the earlier detection usable and the project unmodified.
        EXPECT_EQ(pattern->tempoAnalyseData().rawData().beatTimes, (QList<double> {9.0, 9.5}));
        EXPECT_FALSE(RIRUndoStack::instance()->isExtraDirty());
        tasks.made.clear();
    }
}

TEST_F(TempoDetectAttemptTest, AJobFailingInsideHandleEndsTheRunningAttempt)
{
    // Takes the place of the fixture's maker for this test; TearDown clears the hook either way.
    Attempt::setTaskMakerForTests([this](const QString &, const QString &) {
        DetectStub *task = tasks.make();
        // The stub answers from within its own handling, before run has returned. The attempt must
        // therefore be listening before it starts the job, or it would miss the answer and stay
        // running.
        task->onHandle
            = [](DetectStub *self) { self->finish({}, QStringLiteral("网络初始化失败！")); };
        return task;
    });
    start();
    ASSERT_EQ(finished->size(), 1);
    EXPECT_EQ(finished->first().at(1).toString(),
        QStringLiteral("[drums] 曲速分析失败：网络初始化失败！，请重试。"));
    // The early answer must find an attempt that already counts as running, and its finished state
    // must still stand after run returns.
    EXPECT_TRUE(attempt->isFinished());
}

TEST_F(TempoDetectAttemptTest, LateAnswersOfACancelledOrDestroyedAttemptAreIgnored)
{
    giveOldBeats();
    // Cancelled while the server works.
    start();
    const QPointer<DetectStub> task = tasks.last();
    attempt->cancel();
    EXPECT_TRUE(attempt->isCancelled());
    // The started job outlives the cancel and answers with a valid beat, so the old beats survive
    // because the attempt ignores it, not because the result is bad.
    task->finish(beats({1.0}), QString());
    EXPECT_TRUE(finished->isEmpty());
    EXPECT_EQ(pattern->tempoAnalyseData().rawData().beatTimes, (QList<double> {9.0, 9.5}));

    // Cancelled, and destroyed, while the export runs: no job is made.
    exports.answerAtOnce.reset();
    // Removes the stub of the first round, so that the emptiness check at the end judges the two
    // export rounds alone.
    tasks.made.clear();
    start();
    EXPECT_EQ(attempt->attemptStage(), Attempt::Exporting);
    attempt->cancel();
    EXPECT_TRUE(exports.answer(QStringLiteral("/tmp/late.mp3")));
    // The second export round: this time the attempt is destroyed without a cancel while its
    // export is open.
    start();
    qovtest::destroyWithoutEnd(attempt);
    EXPECT_TRUE(exports.answer(QStringLiteral("/tmp/late.mp3")));
    EXPECT_TRUE(tasks.made.isEmpty());
    // The spy belongs to the last start, so this speaks for the destroyed attempt.
    EXPECT_TRUE(finished->isEmpty());
}

} // namespace
} // namespace aitasks_attempt_test
