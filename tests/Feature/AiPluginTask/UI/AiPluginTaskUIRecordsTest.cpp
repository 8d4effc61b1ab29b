/*
 * Checks the task rows and the groups that hold them directly, without the manager. A group owns
 * its rows and hands out plain pointers; a status change on a row makes the group recount and
 * signal. Setters signal on every call, even with an unchanged value, and toasts are watched
 * through the log alone. Task ids come from a counter shared by the whole process, so tests that
 * draw from it compare with the first id drawn instead of a fixed number.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QStringList>

#include <memory>

#include "Feature/AiPluginTask/UI/AiPluginTaskUIGroup.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIHelper.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIOperation.h"
#include "support/LogCapture.h"

using AiPluginTaskUI::GroupType;
using AiPluginTaskUI::OperationStatus;

namespace {

// A group of the kind with one row per status, in order.
std::unique_ptr<AiPluginTaskUIGroup> groupWith(const QList<OperationStatus> &statuses)
{
    auto group = std::make_unique<AiPluginTaskUIGroup>();
    group->setGroupType(AiPluginTaskUI::TempoDetect);
    // addOperation returns null for an id already taken, so the result can be used directly only
    // because each id is newly drawn from the counter.
    for (OperationStatus status : statuses)
        group->addOperation(AiPluginTaskUIGroup::GetOneTaskId())->setStatus(status);
    return group;
}

} // namespace

TEST(AiPluginTaskUIRecordsTest, NewRowHasItsInitialValues)
{
    AiPluginTaskUIGroup group;
    group.setGroupType(AiPluginTaskUI::AcapellaConvert);
    AiPluginTaskUIOperation *row = group.addOperation(42);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->groupType(), AiPluginTaskUI::AcapellaConvert);
    EXPECT_EQ(row->taskId(), 42);
    // The row has no QObject parent, so Qt's object tree does not delete it; its life hangs on the
    // group.
    EXPECT_EQ(row->parent(), nullptr);
    EXPECT_EQ(row->status(), AiPluginTaskUI::NoStatus);
    EXPECT_EQ(row->progress(), 0.0F);
    EXPECT_TRUE(row->title().isEmpty());
    EXPECT_TRUE(row->description().isEmpty());
    EXPECT_TRUE(row->errorToastMessage().isEmpty());
    EXPECT_TRUE(row->successToastMessage().isEmpty());
    EXPECT_TRUE(row->enableErrorToast());
    EXPECT_TRUE(row->enableSuccessToast());
    // A new row reads as unknown until its first status is set.
    EXPECT_EQ(AiPluginTaskUIHelper().getStatusDescription(row->status()), "未知任务状态");
}

TEST(AiPluginTaskUIRecordsTest, HelperNamesKindsAndStatuses)
{
    const AiPluginTaskUIHelper helper;
    // Values 1 to 3 have names. 0 and the neighbours outside the range, 4 and -1, fall back to the
    // unknown text.
    const struct
    {
        int value;
        const char *name;
    } groups[] = {{0, "未知任务类型"}, {1, "干声转换"}, {2, "音乐分离"}, {3, "节拍分析"},
        {4, "未知任务类型"}, {-1, "未知任务类型"}};
    for (const auto &c : groups)
        EXPECT_EQ(helper.getGroupName(static_cast<GroupType>(c.value)), c.name) << c.value;

    // The position in the list is the numeric status: 1 to 7 have texts of their own, while 0 and
    // 8 are unknown. Reordering the enumeration would break this test.
    const QStringList statuses = {"未知任务状态", "任务初始化中", "等待中", "进行中...",
        "取消中...", "已取消", "已完成", "失败", "未知任务状态"};
    for (int value = 0; value < statuses.size(); ++value) {
        EXPECT_EQ(
            helper.getStatusDescription(static_cast<OperationStatus>(value)), statuses.at(value))
            << value;
    }
    EXPECT_EQ(helper.getStatusDescription(static_cast<OperationStatus>(-1)), "未知任务状态");
}

TEST(AiPluginTaskUIRecordsTest, TaskIdsCountUpAcrossGroups)
{
    const int first = AiPluginTaskUIGroup::GetOneTaskId();
    // Only a lower bound, since other tests in the same process may have drawn ids already.
    EXPECT_GT(first, 1000);
    EXPECT_EQ(AiPluginTaskUIGroup::GetOneTaskId(), first + 1);
    auto other = groupWith({AiPluginTaskUI::Waiting});
    // groupWith draws one id itself. If first is 1001, the next call gives 1002, this row gets
    // 1003 and the last call gives 1004.
    EXPECT_EQ(other->getOperationList().first()->taskId(), first + 2);
    EXPECT_EQ(AiPluginTaskUIGroup::GetOneTaskId(), first + 3);
}

TEST(AiPluginTaskUIRecordsTest, TakenIdIsRefusedWithoutSignals)
{
    AiPluginTaskUIGroup group;
    AiPluginTaskUIOperation *row = group.addOperation(7);
    row->setStatus(AiPluginTaskUI::Running);
    // The spies start after the row is in place and running, so they count only what the refused
    // call sends.
    QSignalSpy total(&group, &AiPluginTaskUIGroup::totalCountChanged);
    QSignalSpy onGoing(&group, &AiPluginTaskUIGroup::onGoingCountChanged);
    LogCapture log;

    EXPECT_EQ(group.addOperation(7), nullptr);
    EXPECT_TRUE(log.contains("Task Id Already Exist"));
    EXPECT_EQ(group.getOperationList(), QList<AiPluginTaskUIOperation *>({row}));
    EXPECT_EQ(group.totalCount(), 1);
    EXPECT_EQ(group.onGoingCount(), 1);
    EXPECT_EQ(total.count(), 0);
    EXPECT_EQ(onGoing.count(), 0);
}

TEST(AiPluginTaskUIRecordsTest, OnlyRunningRowsAreOnGoing)
{
    auto group = groupWith({AiPluginTaskUI::Waiting, AiPluginTaskUI::Running,
        AiPluginTaskUI::Running, AiPluginTaskUI::Cancelling});
    EXPECT_EQ(group->totalCount(), 4);
    EXPECT_EQ(group->onGoingCount(), 2);
    EXPECT_EQ(group->getOnGoingCount(), 2);

    // Every status change recounts and signals, whether or not the count moved.
    QSignalSpy onGoing(group.get(), &AiPluginTaskUIGroup::onGoingCountChanged);
    AiPluginTaskUIOperation *waiting = group->getOperationList().first();
    waiting->setStatus(AiPluginTaskUI::Waiting);
    waiting->setStatus(AiPluginTaskUI::Running);
    ASSERT_EQ(onGoing.count(), 2);
    // Setting Waiting again still signals with the old count, 2; moving the row to Running signals
    // 3.
    EXPECT_EQ(onGoing.at(0).at(0).toInt(), 2);
    EXPECT_EQ(onGoing.at(1).at(0).toInt(), 3);
    EXPECT_EQ(group->onGoingCount(), 3);
}

TEST(AiPluginTaskUIRecordsTest, DeletingKeepsOrderAndSignalsBeforeTheRowGoes)
{
    AiPluginTaskUIGroup group;
    AiPluginTaskUIOperation *first = group.addOperation(1);
    AiPluginTaskUIOperation *second = group.addOperation(2);
    AiPluginTaskUIOperation *third = group.addOperation(3);
    second->setStatus(AiPluginTaskUI::Running);
    QStringList events;
    // Tells inside the slots whether the row still exists when each signal arrives.
    QPointer<AiPluginTaskUIOperation> watched(second);
    QObject::connect(&group, &AiPluginTaskUIGroup::totalCountChanged, [&](int count) {
        events << QStringLiteral("total %1 alive %2").arg(count).arg(!watched.isNull());
    });
    QObject::connect(&group, &AiPluginTaskUIGroup::onGoingCountChanged, [&](int count) {
        events << QStringLiteral("onGoing %1 alive %2").arg(count).arg(!watched.isNull());
    });
    QObject::connect(second, &QObject::destroyed, [&] { events << QStringLiteral("destroyed"); });

    EXPECT_TRUE(group.deleteOperation(2));
    // Both counts already leave the row out, 2 of 3 rows and 0 running, while the row is still
    // alive. Listeners may therefore read it during these signals, but not after deleteOperation
    // returns.
    EXPECT_EQ(events, QStringList({"total 2 alive 1", "onGoing 0 alive 1", "destroyed"}));
    EXPECT_EQ(group.getOperationList(), QList<AiPluginTaskUIOperation *>({first, third}));
    // The row behind the gap moves up from index 2 to 1, so a stored index is stale after a
    // deletion.
    EXPECT_EQ(group.getIndex(3), 1);
    EXPECT_EQ(group.getIndex(2), -1);
    EXPECT_EQ(group.getOperation(2), nullptr);

    events.clear();
    EXPECT_FALSE(group.deleteOperation(2));
    EXPECT_TRUE(events.isEmpty());
}

TEST(AiPluginTaskUIRecordsTest, SettersSignalEvenWhenUnchanged)
{
    AiPluginTaskUIGroup group;
    AiPluginTaskUIOperation *row = group.addOperation(1);
    QSignalSpy title(row, &AiPluginTaskUIOperation::titleChanged);
    QSignalSpy status(row, &AiPluginTaskUIOperation::statusChanged);
    QSignalSpy success(row, &AiPluginTaskUIOperation::enableSuccessToastChanged);
    row->setTitle(QStringLiteral("vocal"));
    row->setTitle(QStringLiteral("vocal"));
    row->setStatus(AiPluginTaskUI::Waiting);
    row->setStatus(AiPluginTaskUI::Waiting);
    // The switch is on from the start, so this changes nothing and still signals once.
    row->setEnableSuccessToast(true);
    EXPECT_EQ(title.count(), 2);
    EXPECT_EQ(title.at(1).at(0).toString(), QStringLiteral("vocal"));
    EXPECT_EQ(status.count(), 2);
    EXPECT_EQ(status.at(0).at(0).value<OperationStatus>(), AiPluginTaskUI::Waiting);
    EXPECT_EQ(success.count(), 1);
    // Through the property system as well, which the task list may use.
    EXPECT_TRUE(row->setProperty("status", QVariant::fromValue(AiPluginTaskUI::Running)));
    EXPECT_EQ(row->status(), AiPluginTaskUI::Running);
    EXPECT_EQ(status.count(), 3);

    // A value outside the enumeration is kept as it is.
    row->setStatus(static_cast<OperationStatus>(9));
    // Nothing clamps or rejects it, so code that switches on a status needs a default branch.
    EXPECT_EQ(static_cast<int>(row->status()), 9);
}

TEST(AiPluginTaskUIRecordsTest, FinishingTwiceToastsTwice)
{
    AiPluginTaskUIGroup group;
    group.setGroupType(AiPluginTaskUI::TempoDetect);
    AiPluginTaskUIOperation *row = group.addOperation(1);
    row->setSuccessToastMessage(QStringLiteral("twice-done"));
    LogCapture log;
    row->setStatus(AiPluginTaskUI::Finished);
    // A repeated Finished is not filtered out, so a caller that reports the end twice shows two
    // toasts.
    row->setStatus(AiPluginTaskUI::Finished);
    // Each toast logs its text before it looks for a window.
    EXPECT_EQ(log.messages().filter(QStringLiteral("twice-done")).size(), 2);
    log.clear();
    row->setStatus(AiPluginTaskUI::Running);
    EXPECT_TRUE(log.messages().filter(QStringLiteral("twice-done")).isEmpty());
}

TEST(AiPluginTaskUIRecordsTest, StatusListenerMayDeleteTheRow)
{
    auto group = std::make_unique<AiPluginTaskUIGroup>();
    AiPluginTaskUIOperation *row = group->addOperation(1);
    row->setSuccessToastMessage(QStringLiteral("gone-before-toast"));
    // The slot runs inside setStatus, so the row is destroyed while its own setter is still at
    // work.
    QObject::connect(row, &AiPluginTaskUIOperation::statusChanged, group.get(),
        [&group] { group->deleteOperation(1); });
    LogCapture log;
    row->setStatus(AiPluginTaskUI::Finished);
    // The row pointer dangles from here on, so only the group and the log are asked.
    EXPECT_EQ(group->totalCount(), 0);
    // The signal goes out before the toast, and the setter has to notice that the row is gone
    // before it touches the message.
    EXPECT_FALSE(log.contains(QStringLiteral("gone-before-toast")));
}

TEST(AiPluginTaskUIRecordsTest, DestroyingAGroupDestroysItsRows)
{
    auto group = groupWith({AiPluginTaskUI::Waiting, AiPluginTaskUI::Running});
    // Collected before the reset, because plain pointers could not tell afterwards whether the
    // rows were deleted.
    QList<QPointer<AiPluginTaskUIOperation>> rows;
    for (AiPluginTaskUIOperation *row : group->getOperationList())
        rows << row;
    group.reset();
    for (const auto &row : rows)
        EXPECT_TRUE(row.isNull());
}
