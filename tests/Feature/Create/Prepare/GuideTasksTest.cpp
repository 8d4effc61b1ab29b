#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Feature/Create/Prepare/Tasks/RIRPrepareRookieGuideTask.h"
#include "Feature/Create/Prepare/Tasks/RIRPrepareVideoGuideTask.h"
#include "support/TempHome.h"

namespace {

int visibleTopLevelCount()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += widget->isVisible() ? 1 : 0;
    return count;
}

class GuideTasksTest : public TempHomeTest
{
};

// Neither task waits for the user: each finishes inside its start() (or retry()), so the
// pipeline may end while a guide window is still up. The guides show nothing yet.
TEST_F(GuideTasksTest, EachGuideTaskFinishesInsideItsCallWithItsMessage)
{
    const struct
    {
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

} // namespace
