// The task list: rows per group and task from the task UI manager, the header count, texts
// and brightness that follow a task in place, the cancel button on hover and the cancel
// request that leaves through the manager.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "Feature/AiPluginTask/UI/AiPluginTaskUIGroup.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIManager.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIOperation.h"
#include "Feature/AiPluginTask/UI/Manage/APTMDialogListGroupWidget.h"
#include "Feature/AiPluginTask/UI/Manage/APTMDialogListItemWidget.h"
#include "Feature/AiPluginTask/UI/Manage/AiPluginTaskManageDialog.h"
#include "support/PointerEvents.h"
#include "support/QtWaiters.h"

namespace {

using AiPluginTaskUI::OperationStatus;

// Unlike the alert's line, the header has no space after the counts: "0/0" is followed directly by
// this text.
const QString kRunningText = QStringLiteral("个任务进行中...");

AiPluginTaskUIManager *manager()
{
    return AiPluginTaskUIManager::instance();
}

// A manager row that raises no toast when it ends.
AiPluginTaskUIOperation *addRow(AiPluginTaskUI::GroupType type, OperationStatus status,
    const QString &title = QStringLiteral("干声 1"))
{
    // Gives null when the manager refuses the row, and that null is passed on to the caller.
    AiPluginTaskUIOperation *operation = manager()->addOperation(type);
    if (!operation)
        return nullptr;
    // Both toasts are switched off before the status is set, so that a row given an ended status
    // raises none either.
    operation->setEnableErrorToast(false);
    operation->setEnableSuccessToast(false);
    operation->setTitle(title);
    operation->setStatus(status);
    return operation;
}

// The names repeat: the dialog and both kinds of row have a "titleLbl", and both kinds of row a
// "statusLbl". The widget passed in decides which one is read.
QLabel *label(const QWidget *widget, const char *name)
{
    return widget->findChild<QLabel *>(QLatin1String(name));
}

QPushButton *cancelButton(const QWidget *row)
{
    return row->findChild<QPushButton *>(QStringLiteral("cancelBtn"));
}

QListWidget *listOf(const QWidget *dialog)
{
    return dialog->findChild<QListWidget *>(QStringLiteral("listWidget"));
}

// Null when there is no list or the index is past the end. The index counts group rows as well as
// task rows, and is expected to be 0 or more.
QWidget *rowAt(const QWidget *dialog, int index)
{
    QListWidget *list = listOf(dialog);
    return list && index < list->count() ? list->itemWidget(list->item(index)) : nullptr;
}

// Alpha of the text colour the status label's style gives it: 255 bright, 0x4C dim.
int statusAlpha(QLabel *status)
{
    // Without this a label that was never shown may not have its style sheet applied yet, and its
    // palette would not hold the colour asked for.
    status->ensurePolished();
    return status->palette().color(QPalette::WindowText).alpha();
}

class TaskManageDialogTest : public ::testing::Test
{
protected:
    // Rows other suites left would change the counts.
    void SetUp() override { clearManager(); }
    void TearDown() override { clearManager(); }

    static void clearManager()
    {
        // Taken before the rows go, because deleting the last one closes a dialog the manager
        // opened. The QPointer turns null once that dialog is deleted.
        QPointer<AiPluginTaskManageDialog> open = manager()->taskManageDialog();
        for (AiPluginTaskUIGroup *group : manager()->getGroupList()) {
            for (AiPluginTaskUIOperation *operation : group->getOperationList())
                manager()->deleteOperation({operation->groupType(), operation->taskId()});
        }
        // The dialog is deleted later, from the event loop, so the next test has to wait for it.
        // With no dialog open the pointer is null from the start and the wait ends at once.
        EXPECT_TRUE(qovtest::waitUntil([&open] { return open.isNull(); }));
    }
};

} // namespace

TEST_F(TaskManageDialogTest, WithoutGroupsTheListIsEmpty)
{
    AiPluginTaskManageDialog dialog;
    EXPECT_EQ(listOf(&dialog)->count(), 0);
    // The dialog must also build with nothing to list, and then shows zero for both counts.
    EXPECT_EQ(label(&dialog, "descriptionLbl")->text(), QStringLiteral("0/0") + kRunningText);
    EXPECT_EQ(label(&dialog, "titleLbl")->text(), QStringLiteral("AI插件任务"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("AI插件任务"));
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
}

TEST_F(TaskManageDialogTest, OneGroupOfTwoTasksGivesThreeRowsGroupFirst)
{
    addRow(AiPluginTaskUI::AcapellaConvert, AiPluginTaskUI::Running, QStringLiteral("Vocal A"));
    addRow(AiPluginTaskUI::AcapellaConvert, AiPluginTaskUI::Waiting, QStringLiteral("Vocal B"));
    AiPluginTaskManageDialog dialog;
    // One group row plus two task rows.
    ASSERT_EQ(listOf(&dialog)->count(), 3);
    EXPECT_EQ(label(&dialog, "descriptionLbl")->text(), QStringLiteral("1/2") + kRunningText);

    // The cast checks the kind of row as well as its place: it gives null for any other widget
    // class.
    auto *group = qobject_cast<APTMDialogListGroupWidget *>(rowAt(&dialog, 0));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(label(group, "titleLbl")->text(), QStringLiteral("干声转换"));
    EXPECT_EQ(label(group, "statusLbl")->text(), QStringLiteral("1/2"));

    auto *running = qobject_cast<APTMDialogListItemWidget *>(rowAt(&dialog, 1));
    auto *waiting = qobject_cast<APTMDialogListItemWidget *>(rowAt(&dialog, 2));
    ASSERT_NE(running, nullptr);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(label(running, "titleLbl")->text(), QStringLiteral("Vocal A"));
    EXPECT_EQ(label(running, "statusLbl")->text(), QStringLiteral("进行中..."));
    EXPECT_EQ(label(waiting, "statusLbl")->text(), QStringLiteral("等待中"));
    EXPECT_EQ(statusAlpha(label(running, "statusLbl")), 255);
    EXPECT_EQ(statusAlpha(label(waiting, "statusLbl")), 0x4C);
    // With no flags set the item can be neither selected nor enabled; what the user works with is
    // the row widget placed on it.
    EXPECT_EQ(listOf(&dialog)->item(1)->flags(), Qt::NoItemFlags);
    EXPECT_EQ(listOf(&dialog)->item(1)->sizeHint(), QSize(314, 33));
}

TEST_F(TaskManageDialogTest, GroupsKeepTheManagersOrder)
{
    addRow(AiPluginTaskUI::TempoDetect, AiPluginTaskUI::Waiting);
    addRow(AiPluginTaskUI::AcapellaConvert, AiPluginTaskUI::Waiting);
    // Joins the group made by the first row and opens no second one, although a row of another
    // kind was added in between.
    addRow(AiPluginTaskUI::TempoDetect, AiPluginTaskUI::Running);
    AiPluginTaskManageDialog dialog;
    // Two group rows and three tasks: the tempo group at 0 with its tasks at 1 and 2, then the
    // conversion group at 3 with its task at 4.
    ASSERT_EQ(listOf(&dialog)->count(), 5);
    EXPECT_EQ(label(rowAt(&dialog, 0), "titleLbl")->text(), QStringLiteral("节拍分析"));
    EXPECT_EQ(label(rowAt(&dialog, 0), "statusLbl")->text(), QStringLiteral("1/2"));
    EXPECT_NE(qobject_cast<APTMDialogListItemWidget *>(rowAt(&dialog, 2)), nullptr);
    EXPECT_EQ(label(rowAt(&dialog, 3), "titleLbl")->text(), QStringLiteral("干声转换"));
    EXPECT_EQ(label(rowAt(&dialog, 3), "statusLbl")->text(), QStringLiteral("0/1"));
}

// The base fixture is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class TaskManageDialogScrollTest : public TaskManageDialogTest,
                                   public ::testing::WithParamInterface<int>
{
};

// One group row plus tasks: from ten rows on the bar shows.
TEST_P(TaskManageDialogScrollTest, TheScrollBarShowsFromTenRows)
{
    const int rows = GetParam();
    // Counts from 1 because the group row takes one place: 9 rows need 8 tasks, and 10 rows need
    // 9.
    for (int i = 1; i < rows; ++i)
        addRow(AiPluginTaskUI::TempoDetect, AiPluginTaskUI::Waiting);
    AiPluginTaskManageDialog dialog;
    dialog.show();
    QListWidget *list = listOf(&dialog);
    ASSERT_EQ(list->count(), rows);
    // A scroll bar reports itself visible only when its whole chain of parents is shown, so the
    // dialog must be on screen first.
    ASSERT_TRUE(qovtest::waitUntil([&dialog] { return dialog.isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(list->verticalScrollBar()->isVisible(), rows >= 10) << rows << " rows";
    dialog.close();
}

// The two values on either side of the threshold: no bar at 9, a bar at 10.
INSTANTIATE_TEST_SUITE_P(Rows, TaskManageDialogScrollTest, ::testing::Values(9, 10));

namespace {

// A task status, and whether hovering its row must offer the cancel button.
struct HoverCase
{
    OperationStatus status;
    bool cancellable;
};

class TaskRowHoverTest : public ::testing::TestWithParam<HoverCase>
{
};

} // namespace

TEST_P(TaskRowHoverTest, CancelReplacesTheStatusWhileCancellable)
{
    // Stands alone, without the manager, and is declared before the row so that it outlives it.
    AiPluginTaskUIOperation operation;
    operation.setEnableErrorToast(false);
    operation.setEnableSuccessToast(false);
    operation.setTitle(QStringLiteral("Vocal"));
    operation.setStatus(GetParam().status);
    APTMDialogListItemWidget row;
    row.setUpData(&operation);
    QLabel *status = label(&row, "statusLbl");
    QPushButton *cancel = cancelButton(&row);
    // The row is never shown, so isVisible would be false for everything in it. isVisibleTo asks
    // whether the button would appear if the row did.
    ASSERT_FALSE(cancel->isVisibleTo(&row));

    qovtest::sendEnter(&row, QPointF(10, 10));
    EXPECT_EQ(cancel->isVisibleTo(&row), GetParam().cancellable);
    // Exactly one of the two is showing: the status label gives way when the button appears and
    // stays when it does not.
    EXPECT_NE(status->isVisibleTo(&row), GetParam().cancellable);
    EXPECT_EQ(cancel->text(), QStringLiteral("取消任务"));

    qovtest::sendLeave(&row);
    EXPECT_FALSE(cancel->isVisibleTo(&row));
    EXPECT_TRUE(status->isVisibleTo(&row));
}

// Every status up to Running can be cancelled. From Cancelling on, hovering changes nothing, so a
// cancel already under way is not offered again.
INSTANTIATE_TEST_SUITE_P(Statuses, TaskRowHoverTest,
    ::testing::Values(HoverCase {AiPluginTaskUI::NoStatus, true},
        HoverCase {AiPluginTaskUI::Initializing, true}, HoverCase {AiPluginTaskUI::Waiting, true},
        HoverCase {AiPluginTaskUI::Running, true}, HoverCase {AiPluginTaskUI::Cancelling, false},
        HoverCase {AiPluginTaskUI::Cancelled, false}, HoverCase {AiPluginTaskUI::Finished, false},
        HoverCase {AiPluginTaskUI::Failed, false}));

TEST_F(TaskManageDialogTest, ALongTitleIsElidedBesideTheStatus)
{
    const QString title
        = QStringLiteral("一段很长很长很长的干声名称，它放不进这一行里面，还要更长一些");
    AiPluginTaskUIOperation operation;
    operation.setTitle(title);
    operation.setStatus(AiPluginTaskUI::Waiting);
    APTMDialogListItemWidget row;
    row.setUpData(&operation);
    QLabel *titleLabel = label(&row, "titleLbl");
    QLabel *status = label(&row, "statusLbl");
    const QString shown = titleLabel->text();
    EXPECT_NE(shown, title);
    // 0x2026 is the single ellipsis character, not three dots.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    const QFontMetrics metrics(titleLabel->font());
    // The title gets what the status label leaves of 282 pixels, so a wider status text means a
    // shorter title.
    EXPECT_LE(metrics.horizontalAdvance(shown) + status->width(), 282);
    // The tool tip keeps the whole title, as the label no longer shows it.
    EXPECT_EQ(titleLabel->toolTip(), title);

    // The row follows the new title without another setUpData, and a title that fits is shown
    // uncut.
    operation.setTitle(QStringLiteral("Short"));
    EXPECT_EQ(titleLabel->text(), QStringLiteral("Short"));
}

TEST_F(TaskManageDialogTest, AStatusChangeUpdatesInPlaceAndANewTaskRebuilds)
{
    AiPluginTaskUIOperation *operation
        = addRow(AiPluginTaskUI::AcapellaConvert, AiPluginTaskUI::Waiting);
    AiPluginTaskManageDialog dialog;
    // Watches the life of this particular row widget: first that it is kept, later that it is
    // deleted.
    QPointer<QWidget> row = rowAt(&dialog, 1);
    ASSERT_TRUE(row);
    EXPECT_EQ(statusAlpha(label(row, "statusLbl")), 0x4C);

    operation->setStatus(AiPluginTaskUI::Running);
    // The same widget is still in place, so the status change refreshed the row and did not
    // rebuild the list. The group count and the header follow as well.
    EXPECT_EQ(rowAt(&dialog, 1), row.data());
    EXPECT_EQ(label(row, "statusLbl")->text(), QStringLiteral("进行中..."));
    EXPECT_EQ(statusAlpha(label(row, "statusLbl")), 255);
    EXPECT_EQ(label(rowAt(&dialog, 0), "statusLbl")->text(), QStringLiteral("1/1"));
    EXPECT_EQ(label(&dialog, "descriptionLbl")->text(), QStringLiteral("1/1") + kRunningText);

    addRow(AiPluginTaskUI::AcapellaConvert, AiPluginTaskUI::Waiting);
    ASSERT_EQ(listOf(&dialog)->count(), 3);
    // The list was rebuilt, so another widget now stands at this index.
    EXPECT_NE(rowAt(&dialog, 1), row.data());
    EXPECT_EQ(label(&dialog, "descriptionLbl")->text(), QStringLiteral("1/2") + kRunningText);
    // The old row is deleted from the event loop and may still be alive right after the rebuild,
    // hence the wait.
    EXPECT_TRUE(qovtest::waitUntil([&row] { return row.isNull(); }));
}

TEST_F(TaskManageDialogTest, ARowWhoseTaskIsGoneKeepsItsTextsAndCancelsWithNull)
{
    // Held by a unique_ptr so that the test can destroy the task while its row lives on.
    auto operation = std::make_unique<AiPluginTaskUIOperation>();
    operation->setTitle(QStringLiteral("Vocal"));
    operation->setStatus(AiPluginTaskUI::Running);
    APTMDialogListItemWidget row;
    row.setUpData(operation.get());
    QSignalSpy cancels(&row, &APTMDialogListItemWidget::cancelClicked);
    cancelButton(&row)->click();
    ASSERT_EQ(cancels.count(), 1);
    EXPECT_EQ(cancels.at(0).at(0).value<AiPluginTaskUIOperation *>(), operation.get());

    operation.reset();
    // Refreshing with the task gone must neither touch the old object nor blank the labels.
    row.makeDisplayContent();
    EXPECT_EQ(label(&row, "titleLbl")->text(), QStringLiteral("Vocal"));
    EXPECT_EQ(label(&row, "statusLbl")->text(), QStringLiteral("进行中..."));
    qovtest::sendEnter(&row, QPointF(10, 10));
    // Without a task there is nothing to cancel, so hovering offers no button, although the last
    // status shown was a running one.
    EXPECT_FALSE(cancelButton(&row)->isVisibleTo(&row));
    // click() also works on a hidden button. The signal then carries null, so whoever receives it
    // has to be ready for that.
    cancelButton(&row)->click();
    ASSERT_EQ(cancels.count(), 2);
    EXPECT_EQ(cancels.at(1).at(0).value<AiPluginTaskUIOperation *>(), nullptr);
}

TEST_F(TaskManageDialogTest, AGroupRowFollowsItsGroupsCounts)
{
    AiPluginTaskUIGroup group;
    group.setGroupType(AiPluginTaskUI::TempoDetect);
    APTMDialogListGroupWidget row;
    row.setUpData(&group);
    EXPECT_EQ(label(&row, "titleLbl")->text(), QStringLiteral("节拍分析"));
    EXPECT_EQ(label(&row, "statusLbl")->text(), QStringLiteral("0/0"));
    // The task is added straight to the group, and the row must follow from the group's own
    // signals.
    AiPluginTaskUIOperation *operation = group.addOperation(AiPluginTaskUIGroup::GetOneTaskId());
    ASSERT_NE(operation, nullptr);
    EXPECT_EQ(label(&row, "statusLbl")->text(), QStringLiteral("0/1"));
    operation->setStatus(AiPluginTaskUI::Running);
    EXPECT_EQ(label(&row, "statusLbl")->text(), QStringLiteral("1/1"));
}

TEST_F(TaskManageDialogTest, ClosingSignalsOnce)
{
    AiPluginTaskManageDialog dialog;
    QSignalSpy closed(&dialog, &AiPluginTaskManageDialog::onDialogClose);
    dialog.show();
    dialog.close();
    EXPECT_EQ(closed.count(), 1);
    // Called directly, the slot emits again: one close gives one signal, but nothing limits the
    // dialog to a single one in its life.
    dialog.onClosed();
    EXPECT_EQ(closed.count(), 2);
}

// Hovering a running task's row in the list the manager opened shows "取消任务"; clicking it
// asks the manager to cancel that row, which it passes on by kind and id without touching it.
TEST_F(TaskManageDialogTest, HoverCancelReachesTheManagersCancelSignal)
{
    addRow(AiPluginTaskUI::TempoDetect, AiPluginTaskUI::Waiting);
    AiPluginTaskUIOperation *target
        = addRow(AiPluginTaskUI::AcapellaConvert, AiPluginTaskUI::Running);
    ASSERT_NE(target, nullptr);
    QSignalSpy cancels(manager(), &AiPluginTaskUIManager::aiPuginTaskDidCancel);
    manager()->showTaskManageDialog();
    AiPluginTaskManageDialog *dialog = manager()->taskManageDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(qovtest::waitUntil([dialog] { return dialog->isVisible(); }));
    // Two groups with one task each: the target is the last row, at index 3, below its own group
    // row.
    ASSERT_EQ(listOf(dialog)->count(), 4);
    QWidget *row = rowAt(dialog, 3);
    ASSERT_NE(row, nullptr);
    QPushButton *cancel = cancelButton(row);

    qovtest::sendEnter(row, QPointF(20, 10));
    // Here the dialog is really on screen, so isVisible can be used, and the button must be
    // visible before the mouse click is sent.
    ASSERT_TRUE(qovtest::waitUntil([cancel] { return cancel->isVisible(); }));
    EXPECT_FALSE(label(row, "statusLbl")->isVisible());
    QTest::mouseClick(cancel, Qt::LeftButton);

    ASSERT_EQ(cancels.count(), 1);
    const auto info = cancels.at(0).at(0).value<AiPluginTaskUIOpInfo>();
    EXPECT_EQ(info.groupType, AiPluginTaskUI::AcapellaConvert);
    EXPECT_EQ(info.taskId, target->taskId());
    // A cancel is only a request at this point: the task keeps its status, its row stays and the
    // dialog remains open.
    EXPECT_EQ(target->status(), AiPluginTaskUI::Running);
    EXPECT_EQ(manager()->taskManageDialog(), dialog);
}

// The last task going closes the list the manager opened, and the list is deleted.
TEST_F(TaskManageDialogTest, TheListGoesWithTheLastTask)
{
    AiPluginTaskUIOperation *operation
        = addRow(AiPluginTaskUI::TempoDetect, AiPluginTaskUI::Running);
    manager()->showTaskManageDialog();
    // Must be a QPointer, because the dialog is deleted during the test and a plain pointer could
    // not tell.
    QPointer<AiPluginTaskManageDialog> dialog = manager()->taskManageDialog();
    ASSERT_TRUE(dialog);
    QSignalSpy closed(dialog.data(), &AiPluginTaskManageDialog::onDialogClose);
    manager()->deleteOperation({operation->groupType(), operation->taskId()});
    EXPECT_TRUE(qovtest::waitUntil([&dialog] { return dialog.isNull(); }));
    EXPECT_EQ(manager()->taskManageDialog(), nullptr);
    // Read after the dialog is gone, which works because the spy keeps its own record. Going away
    // may signal the close once or not at all, but not twice.
    EXPECT_LE(closed.count(), 1);
}

// A cancel that deletes the task at once rebuilds the list from inside the row's click; the
// row goes only once the click has returned.
TEST_F(TaskManageDialogTest, ACancelThatEndsTheTaskAtOnceRebuildsSafely)
{
    addRow(AiPluginTaskUI::TempoDetect, AiPluginTaskUI::Running);
    AiPluginTaskManageDialog dialog;
    QObject::connect(&dialog, &AiPluginTaskManageDialog::onTaskDidCancel, &dialog,
        [](AiPluginTaskUIOperation *operation) {
            // ASSERT_NE returns from the lambda only; the test itself would carry on.
            ASSERT_NE(operation, nullptr);
            manager()->deleteOperation({operation->groupType(), operation->taskId()});
        });
    QPointer<QWidget> row = rowAt(&dialog, 1);
    ASSERT_TRUE(row);
    // The whole chain runs inside this call: the row's click, the dialog's signal, the deletion
    // and the rebuild. The list is therefore already empty on the next line.
    cancelButton(row)->click();
    EXPECT_EQ(listOf(&dialog)->count(), 0);
    EXPECT_EQ(label(&dialog, "descriptionLbl")->text(), QStringLiteral("0/0") + kRunningText);
    // The row was still handling its click when the list dropped it, so its deletion has to wait
    // for the event loop.
    EXPECT_TRUE(qovtest::waitUntil([&row] { return row.isNull(); }));
}
