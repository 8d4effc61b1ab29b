/*
 * Drives the process-wide manager of AI task rows and checks what follows from each change:
 * counts, signals, alert widgets, the task list dialog and toasts. The scenarios carry the
 * DISABLED_ prefix, so an ordinary run skips them; the parameterised test near the middle takes
 * each by its full name and runs it in a process of its own. Those on the fixture start from a
 * checked empty manager and use no studio window, while the Studio ones build the window
 * themselves. Widgets are held in QPointer, so that their deletion can be told from the manager
 * merely forgetting them.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <memory>

#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/UIKit/Navigator/Widget/NavigatorWidget.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIGroup.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIManager.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIOperation.h"
#include "Feature/AiPluginTask/UI/Manage/APTMDialogListItemWidget.h"
#include "Feature/AiPluginTask/UI/Toast/AiPluginTaskSuccessToast.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/StudioWindowFixture.h"
#include "support/LogCapture.h"
#include "support/PointerEvents.h"
#include "support/QtWaiters.h"
#include "support/ToastRecorder.h"

using AiPluginTaskUI::GroupType;

namespace {

AiPluginTaskUIManager *manager()
{
    return AiPluginTaskUIManager::instance();
}

// Builds the key by which the manager finds a row: an id alone is not enough, since the group type
// picks the group first. It reads the live row, so it must be called before that row is deleted.
AiPluginTaskUIOpInfo infoOf(const AiPluginTaskUIOperation *row)
{
    return {row->groupType(), row->taskId()};
}

// Deletes every row the manager holds, as the attempts do when they end.
void deleteAllRows()
{
    for (AiPluginTaskUIGroup *group : manager()->getGroupList()) {
        // Groups need no deletion of their own, because a group goes away with its last row.
        for (AiPluginTaskUIOperation *row : group->getOperationList())
            manager()->deleteOperation(infoOf(row));
    }
}

// Reads the text through the label's object name. With no alert or no such label the result is an
// empty string, so a comparison with the expected text fails instead of crashing.
QString alertText()
{
    AiPluginTaskAlertWidget *alert = manager()->taskAlertWidget();
    QLabel *label = alert ? alert->findChild<QLabel *>(QStringLiteral("aptawTitleLbl")) : nullptr;
    return label ? label->text() : QString();
}

// Gives null when the studio could not be built, so callers assert on the result before they use
// it. The size is set before showing, which gives the alerts the same room in each scenario.
MainStudioWidget *shownStudio()
{
    MainStudioWidget *studio = studiowindowtest::buildStudio();
    if (studio) {
        studio->resize(1200, 800);
        studio->show();
    }
    return studio;
}

// The manager is a singleton whose rows outlive the test that made them, and task ids and
// the studio window are per process: every test here runs alone in a fresh child.
class AiPluginTaskUIManagerChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a scenario never counts
        // rows that something else left behind.
        ASSERT_NE(manager(), nullptr);
        ASSERT_EQ(manager()->totalCount(), 0);
        ASSERT_EQ(manager()->groupCount(), 0);
    }
    // Runs after a failed ASSERT in the body as well, so rows are removed even when a scenario
    // stops half way.
    void TearDown() override { deleteAllRows(); }
};

} // namespace

TEST_F(AiPluginTaskUIManagerChild, DISABLED_FirstRowMakesItsGroupAndLastRowTakesItAway)
{
    // Without a studio window the alert is only logged.
    ASSERT_EQ(CreateManager::instance()->getMainStudioWidget(), nullptr);
    // All three signals write into one list, because their order relative to each other is checked
    // too; a separate spy for each signal would only show the order within that signal.
    QStringList events;
    const auto record = [&events](const char *name) {
        return
            [&events, name](int value) { events << QStringLiteral("%1 %2").arg(name).arg(value); };
    };
    const QMetaObject::Connection connections[] = {
        QObject::connect(manager(), &AiPluginTaskUIManager::groupCountChanged, record("groups")),
        QObject::connect(manager(), &AiPluginTaskUIManager::totalCountChanged, record("total")),
        QObject::connect(manager(), &AiPluginTaskUIManager::onGoingCountChanged, record("onGoing")),
    };
    LogCapture log;

    AiPluginTaskUIOperation *row = manager()->addOperation(AiPluginTaskUI::TempoDetect);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->groupType(), AiPluginTaskUI::TempoDetect);
    EXPECT_EQ(row->status(), AiPluginTaskUI::NoStatus);
    // The group is announced before the row's totals, and the ongoing count is signalled even
    // though it stays at 0.
    EXPECT_EQ(events, QStringList({"groups 1", "total 1", "onGoing 0"}));
    EXPECT_TRUE(log.contains("showTaskAlertWidget err! mainStudioWidget is null ptr"));
    EXPECT_EQ(manager()->getOperation(infoOf(row)), row);

    AiPluginTaskUIOperation *other = manager()->addOperation(AiPluginTaskUI::AcapellaConvert);
    other->setStatus(AiPluginTaskUI::Running);
    // Ids run on across groups: the first row of another group takes the next number rather than
    // starting a series of its own.
    EXPECT_EQ(other->taskId(), row->taskId() + 1);
    EXPECT_EQ(manager()->groupCount(), 2);
    // Groups are indexed in the order they came to exist: TempoDetect holds 0, so AcapellaConvert
    // gets 1.
    EXPECT_EQ(manager()->getGroupIndex(AiPluginTaskUI::AcapellaConvert), 1);
    EXPECT_EQ(manager()->totalCount(), 2);
    EXPECT_EQ(manager()->onGoingCount(), 1);

    events.clear();
    EXPECT_TRUE(manager()->deleteOperation(infoOf(row)));
    // Deletion reverses the order: the totals are signalled first and the loss of the group last.
    // Of two rows one is left, and it is the running one, hence "total 1" and "onGoing 1".
    EXPECT_EQ(events, QStringList({"total 1", "onGoing 1", "groups 1"}));
    EXPECT_EQ(manager()->getGroup(AiPluginTaskUI::TempoDetect), nullptr);
    EXPECT_EQ(manager()->getGroupList().size(), 1);
    // The lambdas refer to the local list. TearDown still deletes the AcapellaConvert row, and its
    // signals would write to that list after its lifetime if the connections stayed.
    for (const auto &connection : connections)
        QObject::disconnect(connection);
}

TEST_F(AiPluginTaskUIManagerChild, DISABLED_UnknownRowsAreRefused)
{
    AiPluginTaskUIOperation *row = manager()->addOperation(AiPluginTaskUI::AcapellaConvert);
    LogCapture log;

    // The id exists, but under another type. There is no TempoDetect group, so the search already
    // fails at the group and logs that.
    EXPECT_FALSE(manager()->deleteOperation({AiPluginTaskUI::TempoDetect, row->taskId()}));
    EXPECT_TRUE(log.contains("分组查询失败"));
    EXPECT_EQ(manager()->getOperation({AiPluginTaskUI::TempoDetect, row->taskId()}), nullptr);

    log.clear();
    EXPECT_FALSE(manager()->deleteOperation({AiPluginTaskUI::AcapellaConvert, row->taskId() + 1}));
    // Deleting an unknown id from an existing group is refused without a log line, while looking
    // up the same id does log. The log is checked between the two calls to keep them apart.
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join('\n').toStdString();
    EXPECT_EQ(
        manager()->getOperation({AiPluginTaskUI::AcapellaConvert, row->taskId() + 1}), nullptr);
    EXPECT_TRUE(log.contains("组内查询失败"));
    EXPECT_EQ(manager()->totalCount(), 1);
    // No row of this type was ever added, so there is no group to delete.
    EXPECT_FALSE(manager()->deleteGroup(AiPluginTaskUI::MusicSeparation));
}

TEST_F(AiPluginTaskUIManagerChild, DISABLED_SuccessToastTextDefaultsToTheGroupName)
{
    const struct
    {
        GroupType type;
        // When empty, the toast text is built from the group's name.
        QString message;
        bool enabled;
        QString shown; // empty: no toast
    } cases[] = {
        {AiPluginTaskUI::TempoDetect, {}, true, "[节拍分析]1个任务完成！"},
        {AiPluginTaskUI::AcapellaConvert, {}, true, "[干声转换]1个任务完成！"},
        {AiPluginTaskUI::AcapellaConvert, "[vocal] 转换完成。", true, "[vocal] 转换完成。"},
        {AiPluginTaskUI::TempoDetect, {}, false, {}},
    };
    for (const auto &c : cases) {
        AiPluginTaskUIOperation *row = manager()->addOperation(c.type);
        // The message and the switch have to be in place before the status changes, since setting
        // Finished is what raises the toast.
        row->setSuccessToastMessage(c.message);
        row->setEnableSuccessToast(c.enabled);
        // A new capture for each case, so that lines of an earlier toast are not counted again.
        LogCapture log;
        row->setStatus(AiPluginTaskUI::Finished);
        // The toast logs its text first; without a studio window it then stops.
        const QStringList toasts = log.messages(QtInfoMsg).filter(QStringLiteral("1个任务完成！"))
            + log.messages(QtInfoMsg).filter(QStringLiteral("转换完成"));
        // No line can match both filters, so a toast counts once: "[干声转换]1个任务完成！" has a bracket
        // after 转换 and misses the second, and "[vocal] 转换完成。" misses the first.
        EXPECT_EQ(toasts.size(), c.shown.isEmpty() ? 0 : 1) << c.message.toStdString();
        if (!c.shown.isEmpty() && !toasts.isEmpty()) {
            // Only the end is compared, which leaves room for a prefix in the log line.
            EXPECT_TRUE(toasts.first().endsWith(c.shown)) << toasts.first().toStdString();
        }
        manager()->deleteOperation(infoOf(row));
    }
}

TEST_F(AiPluginTaskUIManagerChild, DISABLED_ErrorToastGoesToTheWindowTheRouterPicks)
{
    Navigator::instance()->cleanUpNull();
    auto page = std::make_unique<NavigatorWidget>();
    page->resize(600, 400);
    page->show();
    // The recorder is attached to this page alone, so the page has to be the navigator's active
    // widget before a row fails.
    ASSERT_TRUE(
        qovtest::waitUntil([&] { return Navigator::instance()->activeWidget() == page.get(); }));
    ToastRecorder toasts(page.get());

    AiPluginTaskUIOperation *row = manager()->addOperation(AiPluginTaskUI::AcapellaConvert);
    // Three failures in a row: the first shows the default text with the group's name, the second
    // the row's own message, and the third nothing because the switch is off. Setting Failed on a
    // row that has already failed still raises a toast.
    row->setStatus(AiPluginTaskUI::Failed);
    row->setErrorToastMessage(QStringLiteral("音频解析失败！"));
    row->setStatus(AiPluginTaskUI::Failed);
    row->setEnableErrorToast(false);
    row->setStatus(AiPluginTaskUI::Failed);
    ASSERT_TRUE(qovtest::waitUntil([&] { return toasts.texts().size() >= 2; }));
    EXPECT_EQ(toasts.texts(), QStringList({"[干声转换]1个任务失败！", "音频解析失败！"}));
}

// The parameter is a scenario's full name, suite and test joined by a dot.
class AiPluginTaskUIManagerTest : public ::testing::TestWithParam<const char *>
{
};

TEST_P(AiPluginTaskUIManagerTest, PassesInAProcessOfItsOwn)
{
    studiowindowtest::runAlone(GetParam());
}

// An ordinary run reaches a scenario only through this list, so a new DISABLED_ test must be added
// here or it is skipped without failing.
INSTANTIATE_TEST_SUITE_P(Scenarios, AiPluginTaskUIManagerTest,
    ::testing::Values(
        "AiPluginTaskUIManagerChild.DISABLED_FirstRowMakesItsGroupAndLastRowTakesItAway",
        "AiPluginTaskUIManagerChild.DISABLED_UnknownRowsAreRefused",
        "AiPluginTaskUIManagerChild.DISABLED_SuccessToastTextDefaultsToTheGroupName",
        "AiPluginTaskUIManagerChild.DISABLED_ErrorToastGoesToTheWindowTheRouterPicks",
        "AiPluginTaskUIManagerStudio.DISABLED_AlertFollowsTheCounts",
        "AiPluginTaskUIManagerStudio.DISABLED_ViewOpensTheList",
        "AiPluginTaskUIManagerStudio.DISABLED_AlertsStack",
        "AiPluginTaskUIManagerStudio.DISABLED_Toasts"),
    [](const ::testing::TestParamInfo<const char *> &info) {
        // Test name suffixes may hold only letters, digits and underscores, so the suite and its
        // dot have to go. Skipping the 9 characters of "DISABLED_" turns
        // "AiPluginTaskUIManagerStudio.DISABLED_Toasts" into "Toasts". The results must stay
        // distinct across both suites.
        const QString name = QString::fromLatin1(info.param);
        return name.mid(name.indexOf(QStringLiteral("DISABLED_")) + 9).toStdString();
    });

TEST(AiPluginTaskUIManagerStudio, DISABLED_AlertFollowsTheCounts)
{
    LogCapture log;
    AiPluginTaskUIOperation *early = manager()->addOperation(AiPluginTaskUI::TempoDetect);
    // An exact id can be expected only because the counter starts afresh in the child process.
    EXPECT_EQ(early->taskId(), 1001) << "the first id of a run";
    EXPECT_TRUE(log.contains("showTaskAlertWidget err! mainStudioWidget is null ptr"));
    EXPECT_EQ(manager()->taskAlertWidget(), nullptr);

    MainStudioWidget *studio = shownStudio();
    ASSERT_NE(studio, nullptr);
    EXPECT_EQ(manager()->taskAlertWidget(), nullptr) << "nothing until the total changes";

    AiPluginTaskUIOperation *row = manager()->addOperation(AiPluginTaskUI::AcapellaConvert);
    EXPECT_EQ(row->taskId(), 1002);
    const QPointer<AiPluginTaskAlertWidget> alert = manager()->taskAlertWidget();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->parentWidget(), studio);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->topMargin(), 148);
    // Equal to the margin, so the margin is measured from the top edge of the studio, the alert's
    // parent.
    EXPECT_EQ(alert->y(), 148);
    // Running rows over all rows. The row made before the window existed counts as well, which
    // gives 2.
    EXPECT_EQ(alertText(), QStringLiteral("0/2 个任务进行中..."));

    row->setStatus(AiPluginTaskUI::Running);
    EXPECT_EQ(alertText(), QStringLiteral("1/2 个任务进行中..."));
    // The total drops from 2 to 1 while the running row stays, so the text goes from 1/2 to 1/1.
    // The same widget is updated rather than replaced.
    manager()->deleteOperation(infoOf(early));
    EXPECT_EQ(manager()->taskAlertWidget(), alert.data()) << "one alert while rows exist";
    EXPECT_EQ(alertText(), QStringLiteral("1/1 个任务进行中..."));

    manager()->deleteOperation(infoOf(row));
    // Checked without letting the event loop run, so a deferred deletion would fail here.
    EXPECT_TRUE(alert.isNull()) << "deleted at once with the last row";
    EXPECT_EQ(manager()->taskAlertWidget(), nullptr);
    EXPECT_EQ(manager()->groupCount(), 0);
}

TEST(AiPluginTaskUIManagerStudio, DISABLED_ViewOpensTheList)
{
    MainStudioWidget *studio = shownStudio();
    ASSERT_NE(studio, nullptr);
    AiPluginTaskUIOperation *waiting = manager()->addOperation(AiPluginTaskUI::AcapellaConvert);
    // The title is what the list item is recognised by further down.
    waiting->setTitle(QStringLiteral("vocal"));
    waiting->setStatus(AiPluginTaskUI::Waiting);
    QPointer<AiPluginTaskAlertWidget> alert = manager()->taskAlertWidget();
    ASSERT_TRUE(alert);

    auto *view = alert->findChild<QPushButton *>(QStringLiteral("aptawClickBtn"));
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view, Qt::LeftButton);
    // One click both removes the alert and opens the list.
    EXPECT_TRUE(alert.isNull());
    QPointer<AiPluginTaskManageDialog> dialog = manager()->taskManageDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->parentWidget(), studio);
    EXPECT_TRUE(dialog->isVisible());

    // While the list is open a new row brings no alert.
    AiPluginTaskUIOperation *tempo = manager()->addOperation(AiPluginTaskUI::TempoDetect);
    EXPECT_EQ(manager()->taskAlertWidget(), nullptr);

    // Hovering a waiting row offers its cancel; the request names the row and changes nothing.
    QSignalSpy cancel(manager(), &AiPluginTaskUIManager::aiPuginTaskDidCancel);
    // Both rows have their place in the list, so the item is picked by the text of its title
    // label; the tempo row was given no title.
    APTMDialogListItemWidget *item = nullptr;
    for (auto *candidate : dialog->findChildren<APTMDialogListItemWidget *>()) {
        auto *title = candidate->findChild<QLabel *>(QStringLiteral("titleLbl"));
        if (title && title->text() == QStringLiteral("vocal"))
            item = candidate;
    }
    ASSERT_NE(item, nullptr);
    qovtest::sendEnter(item, QPointF(5, 5));
    auto *cancelBtn = item->findChild<QPushButton *>(QStringLiteral("cancelBtn"));
    ASSERT_NE(cancelBtn, nullptr);
    ASSERT_TRUE(cancelBtn->isVisible());
    QTest::mouseClick(cancelBtn, Qt::LeftButton);
    // The signal is the whole effect of the button: the row stays Waiting and both rows remain.
    // Whoever listens to it has to carry out the cancel.
    ASSERT_EQ(cancel.count(), 1);
    const auto op = cancel.at(0).at(0).value<AiPluginTaskUIOpInfo>();
    EXPECT_EQ(op.groupType, AiPluginTaskUI::AcapellaConvert);
    EXPECT_EQ(op.taskId, waiting->taskId());
    EXPECT_EQ(waiting->status(), AiPluginTaskUI::Waiting);
    EXPECT_EQ(manager()->totalCount(), 2);
    // Emitted by hand to imitate an item whose row no longer exists. The manager must drop it,
    // because without a row there is no type or id to pass on.
    Q_EMIT dialog->onTaskDidCancel(nullptr);
    EXPECT_EQ(cancel.count(), 1) << "a vanished row asks nothing";

    // The user closes the list: the alert comes back.
    dialog->close();
    // The manager lets go of the dialog at once, but the object itself is deleted later, hence the
    // wait that follows.
    EXPECT_EQ(manager()->taskManageDialog(), nullptr);
    ASSERT_TRUE(qovtest::waitUntil([&] { return dialog.isNull(); }));
    // This is a new widget, as the first alert died with the click. No count changed in between,
    // so closing the list is enough to bring it up.
    alert = manager()->taskAlertWidget();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->topMargin(), 148);

    // The last row going closes the open list, and no alert follows.
    QTest::mouseClick(
        alert->findChild<QPushButton *>(QStringLiteral("aptawClickBtn")), Qt::LeftButton);
    dialog = manager()->taskManageDialog();
    ASSERT_TRUE(dialog);
    manager()->deleteOperation(infoOf(waiting));
    EXPECT_TRUE(dialog) << "the list stays while rows exist";
    manager()->deleteOperation(infoOf(tempo));
    EXPECT_EQ(manager()->taskManageDialog(), nullptr);
    ASSERT_TRUE(qovtest::waitUntil([&] { return dialog.isNull(); }));
    // Looked at only after the dialog is really gone, so an alert raised by its closing would be
    // noticed. Unlike the close by hand above, no rows are left to report.
    EXPECT_EQ(manager()->taskAlertWidget(), nullptr);
}

TEST(AiPluginTaskUIManagerStudio, DISABLED_AlertsStack)
{
    MainStudioWidget *studio = shownStudio();
    ASSERT_NE(studio, nullptr);

    // Called twice to show that a standing alert is kept and no second one is made.
    manager()->showAiComposeTaskAlertWidget();
    manager()->showAiComposeTaskAlertWidget();
    QPointer<AiSynthesisTaskAlertWidget> compose = manager()->aiComposeAlertWidget();
    ASSERT_TRUE(compose);
    EXPECT_EQ(studio->findChildren<AiSynthesisTaskAlertWidget *>().size(), 1) << "shown once";
    EXPECT_EQ(compose->parentWidget(), studio);
    EXPECT_EQ(compose->topMargin(), 148);

    // A task coming while the compose alert is up stands below it; the compose one stays.
    AiPluginTaskUIOperation *row = manager()->addOperation(AiPluginTaskUI::TempoDetect);
    QPointer<AiPluginTaskAlertWidget> task = manager()->taskAlertWidget();
    ASSERT_TRUE(task);
    // Each standing alert pushes the next one down by its height less 26, starting from 148. With
    // both 60 high, the second stands at 60 + 122 = 182 and a third would stand at 60 + 60 + 96 =
    // 216.
    EXPECT_EQ(task->topMargin(), compose->height() + 122);
    EXPECT_EQ(compose->topMargin(), 148);
    EXPECT_EQ(manager()->getAvailableAlertWidgetTopMargin(nullptr),
        compose->height() + task->height() + 96);

    manager()->dismissAiComposeTaskAlertWidget();
    EXPECT_TRUE(compose.isNull());
    EXPECT_EQ(task->topMargin(), 148) << "moves up into the freed place";

    // And the other way round.
    manager()->showAiComposeTaskAlertWidget();
    compose = manager()->aiComposeAlertWidget();
    ASSERT_TRUE(compose);
    // The order of arrival decides the place, not the kind of alert: the task alert was there
    // first and keeps the top.
    EXPECT_EQ(compose->topMargin(), task->height() + 122);
    EXPECT_EQ(task->topMargin(), 148);
    manager()->deleteOperation(infoOf(row));
    EXPECT_TRUE(task.isNull());
    // Deleting the only row removes the task alert, and the one below it moves up just as in the
    // opposite case.
    EXPECT_EQ(compose->topMargin(), 148);

    // The parameter alert goes over the pattern editor's page at its own margin.
    manager()->showAiParamsTaskAlertWidget();
    manager()->showAiParamsTaskAlertWidget();
    QPointer<AiSynthesisTaskAlertWidget> params = manager()->aiParamsAlertWidget();
    ASSERT_TRUE(params);
    QWidget *page = studio->getStudioEditPage(StudioEditWidget::Bottom);
    EXPECT_EQ(params->parentWidget(), page);
    EXPECT_EQ(page->findChildren<AiSynthesisTaskAlertWidget *>().size(), 1);
    // The other alert is still standing in the studio but does not push this one down.
    EXPECT_EQ(params->topMargin(), 20);
    EXPECT_TRUE(compose);

    // "取消渲染": the alert is gone before the signal; a later dismiss only logs.
    QSignalSpy composeCancelled(manager(), &AiPluginTaskUIManager::aiComposeAlertWidgetDidCancel);
    // A spy counts emissions but cannot tell what the manager held at that moment, so a slot asks
    // it while the signal is being sent.
    bool goneFirst = false;
    QObject::connect(manager(), &AiPluginTaskUIManager::aiComposeAlertWidgetDidCancel, manager(),
        [&goneFirst] { goneFirst = manager()->aiComposeAlertWidget() == nullptr; });
    auto *composeButton = compose->findChild<QPushButton *>(QStringLiteral("astawClickBtn"));
    ASSERT_NE(composeButton, nullptr);
    EXPECT_EQ(composeButton->text(), QStringLiteral("取消渲染"));
    QTest::mouseClick(composeButton, Qt::LeftButton);
    EXPECT_EQ(composeCancelled.count(), 1);
    EXPECT_TRUE(goneFirst);
    EXPECT_TRUE(compose.isNull());
    LogCapture log;
    manager()->dismissAiComposeTaskAlertWidget();
    EXPECT_TRUE(log.contains("dismissAiComposeTaskAlertWidget"));
    // Dismissing is not cancelling: the signal belongs to the user's click, so the count stays at
    // 1.
    EXPECT_EQ(composeCancelled.count(), 1);

    QSignalSpy paramsCancelled(manager(), &AiPluginTaskUIManager::aiParamsAlertWidgetDidCancel);
    QTest::mouseClick(
        params->findChild<QPushButton *>(QStringLiteral("astawClickBtn")), Qt::LeftButton);
    EXPECT_EQ(paramsCancelled.count(), 1);
    EXPECT_TRUE(params.isNull());
    EXPECT_EQ(manager()->aiParamsAlertWidget(), nullptr);
}

TEST(AiPluginTaskUIManagerStudio, DISABLED_Toasts)
{
    MainStudioWidget *studio = shownStudio();
    ASSERT_NE(studio, nullptr);
    // The studio must be the active widget before the row fails, since the error recorder watches
    // only this window.
    ASSERT_TRUE(
        qovtest::waitUntil([&] { return Navigator::instance()->activeWidget() == studio; }));
    ToastRecorder errors(studio);

    AiPluginTaskUIOperation *row = manager()->addOperation(AiPluginTaskUI::TempoDetect);
    row->setStatus(AiPluginTaskUI::Finished);
    // Searched without a wait: the success toast is already a child of the studio when setStatus
    // returns, whereas the error toast below is waited for.
    const QList<AiPluginTaskSuccessToast *> toasts
        = studio->findChildren<AiPluginTaskSuccessToast *>();
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.first()->label()->text(), QStringLiteral("[节拍分析]1个任务完成！"));
    auto *timer = toasts.first()->findChild<QTimer *>(QStringLiteral("deletionTimer"));
    ASSERT_NE(timer, nullptr);
    // In milliseconds. Checking the interval spares the test from waiting for the toast to vanish.
    EXPECT_EQ(timer->interval(), 1900);

    // A finished row can still be set to Failed, and it then raises the toast of its new status.
    row->setStatus(AiPluginTaskUI::Failed);
    ASSERT_TRUE(qovtest::waitUntil([&] { return !errors.texts().isEmpty(); }));
    EXPECT_EQ(errors.texts(), QStringList({"[节拍分析]1个任务失败！"}));
    // These scenarios have no fixture, so the test removes its row itself.
    manager()->deleteOperation(infoOf(row));
}
