/*
 * Drives the prepare pipeline of a created project and watches it through the model's flags, its
 * task queue and the recorded events AfterCreateStart and AfterCreateEnd. The fixture switches the
 * recording on and marks both guides as confirmed, so that a run can reach its end without a user.
 * A test calls prepare(), checks the state found on return, then turns the event loop until the
 * end event is counted. The project IO and the guide managers are shared by the whole process, so
 * the auto-save state is reset after a test.
 */
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QMetaProperty>
#include <QPointer>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSStagedAnalytics.h"
#include "Feature/Create/Prepare/RIRPrepareModel.h"
#include "Feature/Create/Prepare/Tasks/RIRPrepareRecoverTask.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Guide/Rookie/RookieGuideManager.h"
#include "Feature/Guide/Video/VideoGuideManager.h"
#include "support/AlertClicker.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

// Class names instead of pointers, so that a failed comparison prints which window was open.
QStringList visibleTopLevelWidgets()
{
    QStringList names;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            names << QString::fromLatin1(widget->metaObject()->className());
    }
    return names;
}

class RIRPrepareModelTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_analytics = std::make_unique<SVSStagedAnalytics>();
        // The counts below mean nothing unless recording is on. A fatal failure in SetUp() makes
        // gtest skip the test body.
        ASSERT_TRUE(m_analytics->isOn());
        // A user who has seen the guides: the pipeline then opens no window of its own.
        RookieGuideManager::instance()->setHasBeenConfirmed(true);
        VideoGuideManager::instance()->setHasBeenConfirmed(true);
    }

    void TearDown() override
    {
        // The record and the checked flag sit in a process-wide object. A record left behind could
        // make the recover task of the next test ask its question.
        if (RIRProjectIO *projectIO = RIRProjectIO::instance()) {
            projectIO->clearAutoSaveRecord();
            projectIO->setHasAutosaveRecoverChecked(false);
        }
        m_analytics.reset();
    }

    int count(const char *event) const
    {
        return static_cast<int>(m_analytics->events(QString::fromLatin1(event)).size());
    }

    // Gives up with false after 15 seconds. Callers assert the result, because some go on to call
    // first() on the event list, which must not be empty.
    bool waitForEnd()
    {
        return qovtest::waitUntil([this] { return count("AfterCreateEnd") > 0; }, 15000);
    }

    std::unique_ptr<SVSStagedAnalytics> m_analytics;
};

TEST_F(RIRPrepareModelTest, TheFirstPrepareQueuesTheFiveTasksInOrderAndLaterOnesDoNothing)
{
    RIRPrepareModel model;
    EXPECT_FALSE(model.hasPrepared());
    // Attached before prepare(), so that a signal sent inside the call would be counted too.
    QSignalSpy prepared(&model, &RIRPrepareModel::hasPreparedChanged);

    model.prepare();

    // The pipeline's own transitions announce nothing.
    EXPECT_EQ(prepared.count(), 0);
    EXPECT_TRUE(model.hasPrepared());
    EXPECT_FALSE(model.hasFinished());
    EXPECT_EQ(count("AfterCreateStart"), 1);
    QStringList classes;
    QStringList titles;
    // Read before the event loop turns again, while all five tasks are still queued.
    for (RIRPrepareBaseTask *task : model.taskQueue()) {
        classes << QString::fromLatin1(task->metaObject()->className());
        titles << task->title();
    }
    EXPECT_EQ(classes,
        (QStringList {"RIRPrepareRecoverTask", "RIRPrepareCrashUploadTask", "RIRPrepareNoticeTask",
            "RIRPrepareVideoGuideTask", "RIRPrepareRookieGuideTask"}));
    EXPECT_EQ(titles,
        (QStringList {"Unsaved Project File Recover", "崩溃文件上传", "公告栏检查",
            "Starting video guide if needed", "Starting rookie guide if needed"}));

    // A later project load of the run, also one after a new sign-in (the same object serves
    // the whole run): no event, no second queue.
    const QList<RIRPrepareBaseTask *> before = model.taskQueue();
    model.prepare();
    // Compares the pointers, so a rebuilt queue with the same five classes would fail as well.
    EXPECT_EQ(model.taskQueue(), before);
    EXPECT_EQ(count("AfterCreateStart"), 1);

    ASSERT_TRUE(waitForEnd());
    EXPECT_TRUE(model.hasFinished());
    EXPECT_TRUE(model.taskQueue().isEmpty());
    EXPECT_EQ(visibleTopLevelWidgets(), QStringList {}) << "the pipeline shows no dialog";
    // The queue is empty by now, as it was before the first call, so an empty queue must not be
    // taken for "not yet prepared". Both event counts stay at 1.
    model.prepare();
    EXPECT_TRUE(model.hasFinished()) << "not entered again";
    EXPECT_EQ(count("AfterCreateStart"), 1);
    EXPECT_EQ(count("AfterCreateEnd"), 1);
}

TEST_F(RIRPrepareModelTest, TestModeBuildsNoQueueAndEndsFromTheEventLoop)
{
    RIRPrepareModel model;
    // Has to come before prepare(), which chooses between the real queue and the test ending.
    model.setShouldUseTest(true);

    model.prepare();

    EXPECT_TRUE(model.taskQueue().isEmpty());
    EXPECT_FALSE(model.hasFinished()) << "the end comes from the event loop";
    EXPECT_EQ(count("AfterCreateEnd"), 0);
    ASSERT_TRUE(waitForEnd());
    EXPECT_TRUE(model.hasFinished());
    const QJsonObject end = m_analytics->events(QStringLiteral("AfterCreateEnd")).first();
    ASSERT_TRUE(end.value(QStringLiteral("time_cost")).isDouble());
    EXPECT_GE(end.value(QStringLiteral("time_cost")).toDouble(), 0.0);
    // filter() keeps the recorded order, so this proves one start followed by one end and no other
    // AfterCreate event.
    EXPECT_EQ(m_analytics->names().filter(QStringLiteral("AfterCreate")),
        (QStringList {"AfterCreateStart", "AfterCreateEnd"}));
}

// The question of the first task keeps the pipeline waiting; that wait is part of the cost.
TEST_F(RIRPrepareModelTest, TimeCostRunsFromPrepareToTheEndOfTheLastTask)
{
    // The file is not created: a record alone is enough to raise the question, and cancelling
    // loads nothing.
    const QString copy = QDir(m_home.home()).filePath(QStringLiteral("gone_autosave.qovp"));
    RIRProjectIO::instance()->setAutoSaveRecord(copy);
    RIRPrepareModel model;
    model.prepare();
    QElapsedTimer sincePrepare;
    // Started after prepare() has returned, so this clock runs behind the pipeline's own. If
    // prepare() took 50 ms, the reported cost is at least 450 ms when this timer shows 400, and
    // the lower bound below still holds.
    sincePrepare.start();
    // A guarded pointer, because the task may be deleted once the pipeline has moved on.
    QPointer<RIRPrepareBaseTask> recover = model.taskQueue().first();

    // Waits for the question, then holds it open for a while before cancelling.
    ASSERT_TRUE(qovtest::waitUntil([] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == RIRPrepareRecoverTask::kDialogName && widget->isVisible())
                return true;
        }
        return false;
    }));
    constexpr qint64 kHeldMs = 400;
    // The result is dropped here because the next line asserts the elapsed time itself.
    qovtest::waitUntil([&] { return sincePrepare.elapsed() >= kHeldMs; }, 10000);
    ASSERT_GE(sincePrepare.elapsed(), kHeldMs);
    EXPECT_EQ(count("AfterCreateEnd"), 0) << "waits for the answer";
    AlertClicker cancel(RIRPrepareRecoverTask::kDialogName, 0);
    ASSERT_TRUE(cancel.waitClicked());

    ASSERT_TRUE(waitForEnd());
    const double timeCost = m_analytics->events(QStringLiteral("AfterCreateEnd"))
                                .first()
                                .value(QStringLiteral("time_cost"))
                                .toDouble();
    // time_cost is in seconds: 400 ms held open must show as 0.4 or more.
    EXPECT_GE(timeCost, kHeldMs / 1000.0);
    EXPECT_TRUE(recover.isNull() || !model.taskQueue().contains(recover.data()));
    EXPECT_TRUE(RIRProjectIO::instance()->getAutoSaveRecord().isEmpty());
}

TEST_F(RIRPrepareModelTest, TheFlagSettersAnnounceOnlyAChange)
{
    // Going through the meta-object by name lets one loop cover three setters, and also proves
    // that the properties are writable and have a notify signal.
    const char *properties[] = {"hasFinished", "hasPrepared", "shouldUseTest"};
    for (const char *property : properties) {
        SCOPED_TRACE(property);
        RIRPrepareModel model;
        // indexOfProperty() gives -1 for an unknown name. The property is then invalid and the
        // assertion on its notify signal fails.
        const QMetaProperty meta
            = model.metaObject()->property(model.metaObject()->indexOfProperty(property));
        ASSERT_TRUE(meta.hasNotifySignal());
        QSignalSpy changed(&model, meta.notifySignal());

        // setProperty() also returns true when the value stays the same, so only the spy tells a
        // change. Writing false, true, true gives the counts 0, 1, 1.
        EXPECT_TRUE(model.setProperty(property, false));
        EXPECT_EQ(changed.count(), 0);
        EXPECT_TRUE(model.setProperty(property, true));
        EXPECT_TRUE(model.property(property).toBool());
        EXPECT_EQ(changed.count(), 1);
        EXPECT_TRUE(model.setProperty(property, true));
        EXPECT_EQ(changed.count(), 1);
    }
}

} // namespace
