/*
 * Tests several parts around the timeline: the auto paging state of the top bar, the helper that
 * turns paging settings into numbers, changing the path of a running animation, and the building
 * of the studio window. Most tests work on shared instances, so the settings fixture restores what
 * it changes. The project load test needs a process in which no studio has been built, so one test
 * starts it in a child process and judges its exit code and output.
 */
#include <QPointer>
#include <QProcessEnvironment>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

#include "Base/Core/Animation/Animation.h"
#include "Base/Core/Animation/AnimationPathST.h"
#include "Base/Core/Animation/FakeAnimationClock.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Topbar/RIRTopbarModel.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/RIRAssembler.h"
#include "Feature/Settings/SettingsHelper.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"
#include "support/ChildTest.h"

using namespace SettingsGeneralDataDefine;

// ---- transport auto paging ------------------------------------------------------------

TEST(RIRTopbarModelTest, AutoPagingStepsAsTheUserAndTheEditorsAsk)
{
    enum Step { Cancel, Open, UserOn, UserOff };
    struct Case
    {
        const char *name;
        std::vector<Step> steps;
        bool autoPage;
        bool canceled;
        int changes;
    };
    // The counts follow only real changes of the state. In "the user's on ends a cancel", the
    // steps go off, on and off again, which makes 3. In "the user's off ends a cancel", paging is
    // already off when the user switches it off, so only the cancel counts, yet the later Open no
    // longer brings paging back.
    const Case cases[] = {
        {"at start", {}, true, false, 0},
        {"cancel", {Cancel}, false, true, 1},
        {"cancel, open", {Cancel, Open}, true, false, 2},
        {"cancel twice, open", {Cancel, Cancel, Open}, true, false, 2},
        {"open without a cancel", {Open}, true, false, 0},
        {"the user's off stays off", {UserOff, Open}, false, false, 1},
        {"cancel while off does nothing", {UserOff, Cancel, Open}, false, false, 1},
        {"the user's on ends a cancel", {Cancel, UserOn, Cancel}, false, true, 3},
        {"the user's off ends a cancel", {Cancel, UserOff, Open}, false, false, 1},
    };
    for (const Case &c : cases) {
        // A fresh model for each case, which starts with auto paging on and nothing canceled.
        RIRTopbarModel model;
        QSignalSpy changed(&model, &RIRTopbarModel::autoPageChanged);
        for (Step step : c.steps) {
            switch (step) {
            case Cancel: model.tempCancelAutoPage(); break;
            case Open: model.tempOpenAutoPage(); break;
            case UserOn: model.setAutoPage(true); break;
            case UserOff: model.setAutoPage(false); break;
            }
        }
        EXPECT_EQ(model.isAutoPage(), c.autoPage) << c.name;
        // This flag tells a temporary stop from the user's own off; only the former is undone by
        // tempOpenAutoPage.
        EXPECT_EQ(model.isTempoAutoPageCanceled(), c.canceled) << c.name;
        EXPECT_EQ(changed.count(), c.changes) << c.name;
    }
}

// ---- page turning settings --------------------------------------------------------------

namespace {

// Saves the three paging settings before each test and puts them back afterwards, because they
// live in the shared settings plugin and would otherwise reach other tests.
class SettingsHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_general = SettingsPlugin::instance()->general();
        m_speed = m_general->pagingAnimationSpeed();
        m_position = m_general->pagingTriggerPosition();
        m_bypass = m_general->pagingBypassVision();
    }
    void TearDown() override
    {
        m_general->setPagingAnimationSpeed(m_speed);
        m_general->setPagingTriggerPosition(m_position);
        m_general->setPagingBypassVision(m_bypass);
    }

    // Belongs to the settings plugin; the fixture only borrows it.
    SettingsGeneralDataGroup *m_general = nullptr;
    PagingAnimationSpeed m_speed {};
    PagingTriggerPosition m_position {};
    PagingBypassVision m_bypass {};
};

} // namespace

TEST_F(SettingsHelperTest, ValuesFollowTheGeneralSettings)
{
    // An integer outside the enumeration (an edited settings file) takes the fallback.
    const std::pair<int, double> durations[] = {{0, 0.0}, {1, 0.5}, {2, 0.8}, {7, 0.0}};
    for (const auto &[speed, seconds] : durations) {
        m_general->setPagingAnimationSpeed(static_cast<PagingAnimationSpeed>(speed));
        // The helper reads the setting at the time of the call, so a new value shows without any
        // refresh.
        EXPECT_DOUBLE_EQ(SettingsHelper::PageDuration(), seconds) << "speed " << speed;
    }
    // The fallback differs from setting to setting: here -1 gives 0.9, the share of value 2, while
    // an unknown speed above gives 0.0, the duration of value 0.
    const std::pair<int, double> positions[] = {{0, 0.7}, {1, 0.8}, {2, 0.9}, {-1, 0.9}};
    for (const auto &[position, share] : positions) {
        m_general->setPagingTriggerPosition(static_cast<PagingTriggerPosition>(position));
        EXPECT_DOUBLE_EQ(SettingsHelper::PagePosition(), share) << "position " << position;
    }
    const std::pair<int, double> tempDurations[] = {{0, 5.0}, {1, 2.5}, {2, 0.0}, {9, 0.0}};
    for (const auto &[bypass, seconds] : tempDurations) {
        m_general->setPagingBypassVision(static_cast<PagingBypassVision>(bypass));
        EXPECT_DOUBLE_EQ(SettingsHelper::TempPageDuration(), seconds) << "bypass " << bypass;
    }
}

TEST_F(SettingsHelperTest, PageAnimationPathIsSineOverOutPower)
{
    // Each call makes a new path that the caller must delete, hence the two owners and the check
    // that the pointers differ; a shared object would be deleted twice.
    std::unique_ptr<AnimationPath> path(SettingsHelper::PageAnimationPath());
    std::unique_ptr<AnimationPath> other(SettingsHelper::PageAnimationPath());
    ASSERT_NE(path, nullptr);
    EXPECT_NE(path.get(), other.get());
    // The expected path is built from its two parts: the time goes through the out power first,
    // and its result goes through the sine. The reverse order would give other values between the
    // ends.
    std::unique_ptr<AnimationPath> sine(AnimationPathST::Sin(3));
    std::unique_ptr<AnimationPath> outPower(AnimationPathST::OutPower(3));
    for (double t : {0.0, 0.1, 0.25, 0.5, 0.8, 1.0})
        EXPECT_DOUBLE_EQ(path->getST(t), sine->getST(outPower->getST(t))) << t;
    // The same path for every speed.
    m_general->setPagingAnimationSpeed(PagingAnimationSpeed::Slow);
    // `path` was made before the speed was changed, so comparing the two shows that the speed has
    // no part in the shape.
    std::unique_ptr<AnimationPath> slow(SettingsHelper::PageAnimationPath());
    EXPECT_DOUBLE_EQ(slow->getST(0.3), path->getST(0.3));
}

// ---- animation path swap ----------------------------------------------------------------

TEST_F(FakeAnimationClockTest, AnimationPathSwapAppliesFromTheNextTick)
{
    double value = 0;
    // The animation reads and writes the local variable through these two functions, so `value`
    // shows what the last tick wrote.
    Animation<double> animation([&value] { return value; }, [&value](double v) { value = v; });
    const double start = m_now;
    animation.animateTo(0, 100, 1.0);
    tickAt(start + 0.5);
    EXPECT_DOUBLE_EQ(value, 50);

    animation.setPath(AnimationPathST::InPower(2));
    // The same moment is ticked again, so only the path can make the difference: half the time
    // squared is 0.25, and the value goes back from 50 to 25.
    tickAt(start + 0.5);
    EXPECT_DOUBLE_EQ(value, 25);
    EXPECT_TRUE(animation.isRunning());

    // Null is the linear path again.
    animation.setPath(nullptr);
    tickAt(start + 0.75);
    EXPECT_DOUBLE_EQ(value, 75);
    // Long after the one second is over, the value must rest exactly on the target and not run
    // past it.
    tickAt(start + 2);
    EXPECT_DOUBLE_EQ(value, 100);
}

// ---- studio window ----------------------------------------------------------------------

TEST(MainStudioWidgetTest, BuildingItResetsTheDeveloperSwitchesAndMakesTheAssembler)
{
    TestManager *manager = TestManager::instance();
    // A QPointer becomes null when its object is deleted, which is how the test sees that the old
    // configs were replaced and not merely reset.
    QPointer<TestConfigs> before = manager->configs();
    // Both values differ from the defaults checked below, so a missing reset would show.
    before->setShowSecOnTimeline(true);
    before->setMixAnimationTime(5);

    auto studio = std::make_unique<MainStudioWidget>();
    EXPECT_TRUE(before.isNull());
    // The configs must be fetched again, since the object changed above no longer exists.
    EXPECT_FALSE(manager->configs()->showSecOnTimeline());
    EXPECT_EQ(manager->configs()->mixAnimationTime(), 140);

    ASSERT_NE(studio->assembler(), nullptr);
    ASSERT_NE(studio->assembler()->topbarModel(), nullptr);
    EXPECT_TRUE(studio->assembler()->topbarModel()->isAutoPage());
    // As a child of the studio, the assembler is deleted together with it.
    EXPECT_EQ(studio->assembler()->parent(), studio.get());
}

TEST(CreateManagerShellTest, AProjectLoadResetsTheTimelineThroughTheStudio)
{
    const qovtest::ChildRun child = qovtest::runTestInChild(
        QStringLiteral("CreateManagerShellTest.DISABLED_ProjectLoadResetsTheTimeline"),
        QProcessEnvironment::systemEnvironment(), 60000, true);
    // The exit code and the output mean something only if the child came to its end.
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitCode, 0) << child.standardOutput.toStdString();
    // An exit code of 0 is not enough, because GoogleTest also returns it when the filter matches
    // no test at all.
    EXPECT_TRUE(child.standardOutput.contains("[  PASSED  ] 1 test"))
        << child.standardOutput.toStdString();
}

// The prefix keeps this test out of a normal run, where another test may already have built a
// studio; the test above starts it in a process of its own.
TEST(CreateManagerShellTest, DISABLED_ProjectLoadResetsTheTimeline)
{
    TimelineGlobalState *global = TimelineGlobalState::instance();
    CreateManager *create = CreateManager::instance();
    ASSERT_EQ(create->getMainStudioWidget(), nullptr);
    // Without a studio there is nothing to reload.
    create->onProjectLoaded();

    create->constructMainStudioWidget();
    MainStudioWidget *studio = create->getMainStudioWidget();
    ASSERT_NE(studio, nullptr);
    ASSERT_NE(studio->assembler(), nullptr);

    // Moves the caret away from 0 so that the reset can be seen. The spy comes after this line and
    // does not count the move.
    global->setCaretTick(1920);
    QSignalSpy caretChanged(global, &TimelineGlobalState::caretChanged);
    RIRProjectIO::instance()->initNewProject();
    EXPECT_EQ(global->caretTick(), 0);
    // At least one, since a load may move the caret more than once on its way to 0.
    EXPECT_GE(caretChanged.count(), 1);
}
