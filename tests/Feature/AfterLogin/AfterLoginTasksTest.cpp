#include <QApplication>
#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/UIKit/Loading/AfterLoginDialog.h"
#include "Component/Plugin/Singer/SingerPlugin.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/RestFixture.h"
#include "Feature/AfterLogin/AfterLoginManager.h"
#include "Feature/AfterLogin/Tasks/AfterLoginCommonTask.h"
#include "Feature/AfterLogin/Tasks/AfterLoginComponentInitTask.h"
#include "Feature/AfterLogin/Tasks/AfterLoginCreateSynthesisManagerTask.h"
#include "Feature/AfterLogin/Tasks/AfterLoginFetchSingerTask.h"
#include "Feature/AfterLogin/Tasks/AfterLoginNewbieIntroGuideTask.h"
#include "Feature/AfterLogin/Tasks/AudioModel/AfterLoginRetainAudioModelTask.h"
#include "Feature/Guide/Newbie/NewbieGuideManager.h"
#include "Feature/Guide/Newbie/NewbieGuidePage.h"
#include "support/FakeEngine.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/ScenarioChild.h"
#include "support/TempHome.h"

namespace {

// Every outcome one task reported, in order: "finish:<text>" or "fail:<code>:<text>".
struct Outcomes
{
    explicit Outcomes(AfterLoginBaseTask *task)
    {
        QObject::connect(task, &AfterLoginBaseTask::taskDidFinish, &context,
            [this](const AfterLoginTaskFinishInfo &info) { list << "finish:" + info.message; });
        QObject::connect(task, &AfterLoginBaseTask::taskDidFail, &context,
            [this](const AfterLoginTaskErrorInfo &info) {
                list << QStringLiteral("fail:%1:%2").arg(info.code).arg(info.message);
            });
    }

    QObject context;
    QStringList list;
};

class AfterLoginTasksTest : public TempHomeTest
{
protected:
    // What the user does with the window's close button.
    static void closeGuidePage()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *page = qobject_cast<NewbieGuidePage *>(window))
                page->close();
        }
    }
};

TEST_F(AfterLoginTasksTest, TheIntroGuideShowsOnceAndHidesTheLoadingDialogMeanwhile)
{
    AfterLoginManager *manager = AfterLoginManager::instance();
    NewbieGuideManager *guide = NewbieGuideManager::instance();
    for (const bool confirmed : {false, true}) {
        SCOPED_TRACE(confirmed);
        guide->setHasBeenConfirmed(confirmed);
        manager->showLoadingDialog();
        const QPointer<AfterLoginDialog> before = manager->loadingDialog();
        ASSERT_NE(before, nullptr);
        QSignalSpy guideFinished(guide, &NewbieGuideManager::finished);
        auto task = std::make_unique<AfterLoginNewbieIntroGuideTask>();
        Outcomes outcomes(task.get());

        task->start();

        if (confirmed) {
            // At once, and the dialog was never hidden.
            EXPECT_EQ(outcomes.list, QStringList {"finish:Newbie guide finished"});
            EXPECT_EQ(manager->loadingDialog(), before.data());
            EXPECT_TRUE(before->isVisible());
            EXPECT_EQ(guideFinished.count(), 0);
        } else {
            EXPECT_TRUE(outcomes.list.isEmpty());
            EXPECT_EQ(manager->loadingDialog(), nullptr) << "the guide stands alone";
            ASSERT_TRUE(guide->isNewbieGuideRunning());
            EXPECT_TRUE(outcomes.list.isEmpty()) << "waits for the user";
            closeGuidePage();
            ASSERT_TRUE(qovtest::waitUntil([&] { return !outcomes.list.isEmpty(); }));
            EXPECT_EQ(outcomes.list, QStringList {"finish:Newbie guide finished"});
            EXPECT_FALSE(guide->needToShow()) << "confirmed once read through";
            ASSERT_NE(manager->loadingDialog(), nullptr) << "back before the task finished";
            EXPECT_TRUE(manager->loadingDialog()->isVisible());
            EXPECT_TRUE(qovtest::waitUntil([&] { return before.isNull(); }));
        }
        manager->dismissLoadingDialog();
    }
}

TEST_F(AfterLoginTasksTest, TheTasksThatFinishInsideStartSayWhatTheyDid)
{
    QSignalSpy avatar(UserPlugin::instance(), &UserPlugin::userAvatarLocalPathChanged);
    const struct
    {
        std::function<AfterLoginBaseTask *()> make;
        QString outcome;
    } cases[] = {
        {[] { return new AfterLoginComponentInitTask; },
            QStringLiteral("finish:AfterLoginComponentInitTask Finish")},
        {[] { return new AfterLoginCreateSynthesisManagerTask; },
            QStringLiteral("finish:RIRSynthesisManager created successfully.")},
    };
    for (const auto &c : cases) {
        for (const bool retry : {false, true}) {
            std::unique_ptr<AfterLoginBaseTask> task(c.make());
            Outcomes outcomes(task.get());
            retry ? task->retry() : task->start();
            EXPECT_EQ(outcomes.list, QStringList {c.outcome}) << retry;
        }
    }
    // Nobody is signed in: the avatar download was asked for and ends at once.
    EXPECT_TRUE(qovtest::waitUntil([&] { return avatar.count() == 2; }));
}

TEST_F(AfterLoginTasksTest, TheCommonTaskLeavesItsWorkToItsListener)
{
    AfterLoginCommonTask task;
    Outcomes outcomes(&task);
    QSignalSpy calls(&task, &AfterLoginCommonTask::execCall);
    task.start();
    task.retry();
    EXPECT_EQ(calls.count(), 2);
    EXPECT_TRUE(outcomes.list.isEmpty());
}

class AfterLoginSingerTaskTest : public RestFixture
{
protected:
    void SetUp() override
    {
        RestFixture::SetUp();
        signIn(7, 3600);
        auto *user = new UserDataModel;
        user->setUid(7);
        UserPlugin::instance()->setUserDataModel(user);
        SingerPlugin::instance()->clear();
    }
    void TearDown() override
    {
        SingerPlugin::instance()->clear();
        UserPlugin::instance()->setUserDataModel(nullptr);
        RestFixture::TearDown();
    }

    QStringList run(bool retry = false)
    {
        auto *task = new AfterLoginFetchSingerTask;
        Outcomes outcomes(task);
        retry ? task->retry() : task->start();
        qovtest::waitUntil([&] { return !outcomes.list.isEmpty(); }, 15000);
        const QStringList list = outcomes.list;
        delete task;
        return list;
    }
};

TEST_F(AfterLoginSingerTaskTest, FetchesWhatIsMissingAndNothingWhenAllIsThere)
{
    ASSERT_FALSE(SingerPlugin::instance()->shouldFetch());
    EXPECT_EQ(run(), QStringList {"finish:"});
    EXPECT_FALSE(requestsFor(QStringLiteral("/api/vx/voice/seed/v3")).isEmpty());
    ASSERT_TRUE(SingerPlugin::instance()->shouldFetch());

    // Everything is there: no request at all.
    m_server.clearRequests();
    EXPECT_EQ(run(), QStringList {"finish:"});
    EXPECT_TRUE(m_server.requests().isEmpty());
}

TEST_F(AfterLoginSingerTaskTest, AFailingStageFailsTheTaskAndARetryFetchesAgain)
{
    StandinRoute route;
    route.path = QStringLiteral("/api/vx/voice/seed/v3");
    route.body = R"({"code": 520, "error": "种子列表不可用"})";
    route.headers = {{"Content-Type", "application/json"}};
    route.times = 1;
    ASSERT_TRUE(m_server.addRoute(route)) << qPrintable(m_server.errorString());

    // The seed stage is the fetch's code 2.
    EXPECT_EQ(run(), QStringList {"fail:2:种子列表不可用"});
    EXPECT_FALSE(SingerPlugin::instance()->shouldFetch());

    EXPECT_EQ(run(true), QStringList {"finish:"});
    EXPECT_TRUE(SingerPlugin::instance()->shouldFetch());
}

// The audio singletons live once per process and the fake engine forgets their handlers
// between tests: the audio task runs in a process of its own.
TEST(AfterLoginAudioTaskScenario, FailsUntilTheDeviceComesUpThenNeedsNothingMore)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("AfterLoginAudioTaskChild.DISABLED_FailRetrySucceed"));
}

TEST(AfterLoginAudioTaskChild, DISABLED_FailRetrySucceed)
{
    LogCapture capture;
    const QString failure
        = QStringLiteral("fail:-1:无法初始化音频后端，请检查音频设备设置后重试。");
    FakeEngine::configure([](FakeEngine::Script &s) { s.setupError = "no device: Out Z"; });
    auto task = std::make_unique<AfterLoginRetainAudioModelTask>();
    Outcomes outcomes(task.get());

    task->start();
    ASSERT_TRUE(qovtest::waitUntil([&] { return outcomes.list.size() == 1; }));
    EXPECT_EQ(outcomes.list, QStringList {failure});
    EXPECT_TRUE(
        capture.contains(QStringLiteral("Audio backend failed to setup: no device: Out Z")));

    // Still no device: the same failure once more, not once per earlier run.
    task->retry();
    ASSERT_TRUE(qovtest::waitUntil([&] { return outcomes.list.size() >= 2; }));
    FakeEngine::waitIdle();
    QCoreApplication::processEvents();
    EXPECT_EQ(outcomes.list, (QStringList {failure, failure}));

    FakeEngine::configure([](FakeEngine::Script &s) { s.setupError.clear(); });
    task->retry();
    FakeEngine::waitIdle();
    ASSERT_TRUE(FakeEngine::fireDeviceChanged());
    ASSERT_TRUE(qovtest::waitUntil([&] { return outcomes.list.size() >= 3; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(outcomes.list,
        (QStringList {
            failure, failure, QStringLiteral("finish:Retain audio model successfully.")}));

    // A sign-in after a logout finds the device up.
    auto again = std::make_unique<AfterLoginRetainAudioModelTask>();
    Outcomes second(again.get());
    const int setups = FakeEngine::count("setupAudioDevice");
    again->start();
    EXPECT_EQ(second.list,
        QStringList {
            QStringLiteral("finish:No need to setup audio model, since it's already setuped.")});
    EXPECT_EQ(FakeEngine::count("setupAudioDevice"), setups);
}

} // namespace
