/*
 * Checks that the two guide tasks report their finish from inside the call that runs them, whether
 * start() or retry(). With both guides confirmed a run must add no visible window; with the tour
 * unconfirmed, its offer window must still be up after the task has finished. The confirmed flags
 * sit in manager singletons shared by the whole process, so each test sets the flags it relies on
 * before it makes a task.
 */
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Feature/Create/Prepare/Tasks/RIRPrepareRookieGuideTask.h"
#include "Feature/Create/Prepare/Tasks/RIRPrepareVideoGuideTask.h"
#include "Feature/Guide/Rookie/GuideEntranceHintDialog.h"
#include "Feature/Guide/Rookie/RookieGuideManager.h"
#include "Feature/Guide/Video/VideoGuideManager.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

// Taken before and after a run, so windows that were already open in the process cancel out and
// only a net change shows.
int visibleTopLevelCount()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += widget->isVisible() ? 1 : 0;
    return count;
}

class GuideTasksTest : public TempHomeTest
{
protected:
    // Both guides confirmed: their tasks have nothing to show.
    static void confirmGuides()
    {
        RookieGuideManager::instance()->setHasBeenConfirmed(true);
        VideoGuideManager::instance()->setHasBeenConfirmed(true);
    }
};

// Neither task waits for the user: each finishes inside its start() (or retry()), so the
// pipeline may end while a guide window is still up.
TEST_F(GuideTasksTest, EachGuideTaskFinishesInsideItsCallWithItsMessage)
{
    confirmGuides();
    const struct
    {
        // A factory instead of a ready task, because two tasks times two entry points need four
        // fresh objects.
        const char *name;
        std::function<RIRPrepareBaseTask *()> make;
        QString message;
    } cases[] = {
        {"video", [] { return new RIRPrepareVideoGuideTask; },
            QStringLiteral("showGuideDialogIfNeeded called.")},
        {"rookie", [] { return new RIRPrepareRookieGuideTask; },
            QStringLiteral("showGuideEntranceDialogIfNeeded called.")},
    };
    for (const auto &c : cases) {
        for (const bool retry : {false, true}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(retry);
            std::unique_ptr<RIRPrepareBaseTask> task(c.make());
            QStringList reports;
            // Connected before the run, since the report comes while the call is still on the
            // stack. Failures go to the same list with a "fail:" prefix, so one comparison catches
            // a failure, a missing report and a double one.
            QObject::connect(task.get(), &RIRPrepareBaseTask::taskDidFinish, task.get(),
                [&](const RIRPrepareTaskFinishInfo &info) { reports << info.message; });
            QObject::connect(task.get(), &RIRPrepareBaseTask::taskDidFail, task.get(),
                [&](const RIRPrepareTaskErrorInfo &info) { reports << "fail:" + info.message; });
            const int shownBefore = visibleTopLevelCount();

            retry ? task->retry() : task->start();

            EXPECT_EQ(reports, QStringList {c.message});
            EXPECT_EQ(visibleTopLevelCount(), shownBefore);
        }
    }
}

TEST_F(GuideTasksTest, UnconfirmedTourTaskLeavesItsOfferOpenAndFinishes)
{
    RookieGuideManager *guide = RookieGuideManager::instance();
    guide->setHasBeenConfirmed(false);
    RIRPrepareRookieGuideTask task;
    QStringList reports;
    QObject::connect(&task, &RIRPrepareBaseTask::taskDidFinish, &task,
        [&](const RIRPrepareTaskFinishInfo &info) { reports << info.message; });

    task.start();

    EXPECT_EQ(reports, QStringList {"showGuideEntranceDialogIfNeeded called."});
    QPointer<GuideEntranceHintDialog> offer = guide->entranceDialog();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->isVisible());
    EXPECT_FALSE(offer->isModal());
    // deleteLater() takes effect only once events are processed, so the test waits for the
    // QPointer to clear before it checks that removing the offer did not count as an answer.
    offer->deleteLater();
    EXPECT_TRUE(qovtest::waitUntil([&] { return offer.isNull(); }));
    EXPECT_FALSE(guide->hasBeenConfirmed()) << "only an answer confirms";
}

} // namespace
