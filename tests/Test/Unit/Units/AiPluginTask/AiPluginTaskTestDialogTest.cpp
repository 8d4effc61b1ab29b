/*
 * Clicks the rows of the task test dialog by title and checks what they do to the process-wide
 * task panel. A click goes from press() through the list's itemClicked signal to the dialog, which
 * changes tasks in the panel; rowsOf() then reads them back by group. Toasts are read from a
 * ToastPage and log output from a LogCapture, both set up before the click they observe. A slot's
 * add row has to run before its other rows have a task to act on.
 */
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include <memory>

#include "Base/UIKit/Navigator/Navigator.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIGroup.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIManager.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIOperation.h"
#include "Test/Unit/Units/AiPluginTask/AiPluginTaskTestDialog.h"
#include "Test/Unit/Units/AiPluginTask/AiPluginTaskTestItem.h"
#include "Test/Unit/Units/AiPluginTask/TestAiPluginTaskUnit.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/ToastPage.h"

using namespace AiPluginTaskUI;

namespace {

AiPluginTaskUIManager *panel()
{
    return AiPluginTaskUIManager::instance();
}

// A type without a group gives an empty list, so callers can check the size or use value(0)
// without handling a null group.
QList<AiPluginTaskUIOperation *> rowsOf(GroupType type)
{
    AiPluginTaskUIGroup *group = panel()->getGroup(type);
    return group ? group->getOperationList() : QList<AiPluginTaskUIOperation *>();
}

// The panel is a process-wide singleton: every test leaves it as empty as it found it.
class AiPluginTaskTestDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(panel(), nullptr);
        // The counts and indexes in the tests assume an empty panel. A failure here skips the test
        // body, so a leftover task is reported at this point and not as a wrong count later.
        ASSERT_EQ(panel()->totalCount(), 0);
        m_dialog = std::make_unique<AiPluginTaskTestDialog>();
    }
    void TearDown() override
    {
        m_dialog.reset();
        for (AiPluginTaskUIGroup *group : panel()->getGroupList()) {
            // Walks the panel and not the dialog's slots, so tasks whose ids the dialog does not
            // keep, such as those from scrollTest, go as well.
            for (AiPluginTaskUIOperation *row : group->getOperationList())
                panel()->deleteOperation({row->groupType(), row->taskId()});
        }
    }

    // As a click on the row would: through the list's own item.
    void press(const QString &title)
    {
        // The match must be exact because titles share beginnings: "fail task id 2, 音乐分离" starts
        // both the 定制toast row and the 没有toast row.
        const QList<QListWidgetItem *> found
            = m_dialog->listWidget()->findItems(title, Qt::MatchExactly);
        // A title that is missing or appears twice ends press() here, before anything is clicked.
        ASSERT_EQ(found.size(), 1) << title.toStdString();
        // The signal is emitted directly, with no mouse event, so the dialog need not be visible.
        Q_EMIT m_dialog->listWidget()->itemClicked(found.first());
    }

    std::unique_ptr<AiPluginTaskTestDialog> m_dialog;
};

} // namespace

TEST_F(AiPluginTaskTestDialogTest, ListsTheRowsInOrder)
{
    // These titles are also the keys that press() looks up, so renaming one means changing the
    // tests that click it. One title differs from its effect: "fail task id 2, 音乐分离-没有toast" sits
    // in the 干声转换 place and acts on that group's second task.
    const QStringList expected = {
        "scrollTest",
        "显示Ai音频渲染任务任务提示UI",
        "关闭Ai音频渲染任务任务提示UI",
        "显示Ai参数请求任务任务提示UI",
        "关闭Ai参数请求任务任务提示UI",
        "add task id 1, 音乐分离",
        "add task id 2, 音乐分离",
        "add task id 1, 干声转换",
        "add task id 2, 干声转换",
        "change task id 1 音乐分离, name1",
        "change task id 2 音乐分离, name2",
        "change task id 1 干声转换, name1",
        "change task id 2 干声转换, name2",
        "wait task id 1, 音乐分离",
        "wait task id 2, 音乐分离",
        "wait task id 1, 干声转换",
        "wait task id 2, 干声转换",
        "start task id 1, 音乐分离",
        "start task id 2, 音乐分离",
        "start task id 1, 干声转换",
        "start task id 2, 干声转换",
        "fail task id 1, 音乐分离",
        "fail task id 2, 音乐分离-定制toast",
        "fail task id 1, 干声转换",
        "fail task id 2, 音乐分离-没有toast",
        "finish task id 1, 音乐分离",
        "finish task id 2, 音乐分离-定制toast",
        "finish task id 1, 干声转换",
        "finish task id 2, 干声转换",
        "remove task id 1, 音乐分离",
        "remove task id 2, 音乐分离",
        "remove task id 1, 干声转换",
        "remove task id 2, 干声转换",
    };
    QStringList rows;
    for (int row = 0; row < m_dialog->listWidget()->count(); ++row)
        rows << m_dialog->listWidget()->item(row)->text();
    EXPECT_EQ(rows, expected);
    QStringList titles;
    for (AiPluginTaskTestItem *item : m_dialog->testItems())
        titles << item->title();
    // The items are compared as well as the list's texts, so both must keep the same order.
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(m_dialog->size(), QSize(400, 300));
    EXPECT_FALSE(m_dialog->routerToastEnabled());
    // The fixture's unique_ptr owns the dialog; one that deleted itself on close would leave that
    // pointer dangling.
    EXPECT_FALSE(m_dialog->testAttribute(Qt::WA_DeleteOnClose));
}

TEST_F(AiPluginTaskTestDialogTest, AddRowsFillTheirSlotOnce)
{
    press("add task id 1, 音乐分离");
    press("add task id 1, 音乐分离");
    press("add task id 2, 干声转换");
    const QList<AiPluginTaskUIOperation *> separation = rowsOf(MusicSeparation);
    // Two clicks on the same add row leave one task, since the slot was already filled by the
    // first.
    ASSERT_EQ(separation.size(), 1);
    EXPECT_EQ(separation.first()->title(), QStringLiteral("音乐分离 1"));
    const QList<AiPluginTaskUIOperation *> acapella = rowsOf(AcapellaConvert);
    ASSERT_EQ(acapella.size(), 1);
    EXPECT_EQ(acapella.first()->title(), QStringLiteral("干声转换 2"));

    // A removed slot keeps its id: adding again adds nothing, and its rows find nothing.
    press("remove task id 1, 音乐分离");
    EXPECT_TRUE(rowsOf(MusicSeparation).isEmpty());
    press("add task id 1, 音乐分离");
    press("wait task id 1, 音乐分离");
    EXPECT_TRUE(rowsOf(MusicSeparation).isEmpty());
    // Two tasks were added and one removed, which leaves the 干声转换 task alone; the repeated add
    // contributed nothing.
    EXPECT_EQ(panel()->totalCount(), 1);
}

TEST_F(AiPluginTaskTestDialogTest, RowsOfEmptySlotsChangeNothing)
{
    ToastPage page;
    ASSERT_TRUE(page.isActive());
    // These verbs select the rows that need an existing task. No add row has run, so each of them
    // meets an empty slot.
    for (const char *verb : {"change", "wait", "start", "fail", "finish", "remove"}) {
        for (AiPluginTaskTestItem *item : m_dialog->testItems()) {
            if (item->title().startsWith(QLatin1String(verb)))
                item->click();
        }
    }
    EXPECT_EQ(panel()->totalCount(), 0);
    // Not even an empty group may be created by looking up a missing task.
    EXPECT_TRUE(panel()->getGroupList().isEmpty());
    EXPECT_TRUE(page.texts().isEmpty());
}

// Each row acts on its own slot: after the four adds, a row's change shows on its task only.
TEST_F(AiPluginTaskTestDialogTest, EachRowActsOnItsSlot)
{
    // One click and its expected effect on a single task. Add order fixes the index, so id 1 is at
    // 0 and id 2 at 1 within a group.
    struct Case
    {
        const char *row;
        GroupType group;
        int index; // within its group
        const char *title; // nullptr: the title stays
        OperationStatus status;
    };
    // The cases run in sequence on the same four tasks, so states build up: the first 干声转换 task
    // goes to Waiting, then Failed, then Finished.
    const Case cases[] = {
        {"change task id 1 音乐分离, name1", MusicSeparation, 0,
            "name1 XXXXXXXXXXXXXXXXXXXXXXXXXXX", NoStatus},
        {"change task id 2 音乐分离, name2", MusicSeparation, 1, "name2", NoStatus},
        {"change task id 1 干声转换, name1", AcapellaConvert, 0, "name1", NoStatus},
        {"change task id 2 干声转换, name2", AcapellaConvert, 1, "name2", NoStatus},
        {"wait task id 2, 音乐分离", MusicSeparation, 1, nullptr, Waiting},
        {"wait task id 1, 干声转换", AcapellaConvert, 0, nullptr, Waiting},
        {"start task id 1, 音乐分离", MusicSeparation, 0, nullptr, Running},
        {"start task id 2, 干声转换", AcapellaConvert, 1, nullptr, Running},
        {"fail task id 1, 音乐分离", MusicSeparation, 0, nullptr, Failed},
        {"fail task id 1, 干声转换", AcapellaConvert, 0, nullptr, Failed},
        {"finish task id 1, 音乐分离", MusicSeparation, 0, nullptr, Finished},
        {"finish task id 1, 干声转换", AcapellaConvert, 0, nullptr, Finished},
    };
    for (const char *add : {"add task id 1, 音乐分离", "add task id 2, 音乐分离",
             "add task id 1, 干声转换", "add task id 2, 干声转换"})
        press(add);
    ASSERT_EQ(rowsOf(MusicSeparation).size(), 2);
    ASSERT_EQ(rowsOf(AcapellaConvert).size(), 2);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        // Separation tasks come first, at 0 and 1, then the 干声转换 ones at 2 and 3. The pointers
        // stay usable after the click because no case removes a task.
        QList<AiPluginTaskUIOperation *> all = rowsOf(MusicSeparation) + rowsOf(AcapellaConvert);
        QStringList titlesBefore;
        QList<OperationStatus> statusesBefore;
        for (AiPluginTaskUIOperation *row : all) {
            // The snapshot becomes the expectation once the target's entry is overwritten below,
            // which leaves the other three entries as they were.
            titlesBefore << row->title();
            statusesBefore << row->status();
        }
        AiPluginTaskUIOperation *target = rowsOf(c.group).at(c.index);
        // Turns the index within the group into one within the joined list: AcapellaConvert with
        // index 1 gives 3.
        const int targetIndex = all.indexOf(target);
        if (c.title)
            titlesBefore[targetIndex] = QString::fromUtf8(c.title);
        // NoStatus doubles as "status stays", so a case cannot use it to expect a return to
        // NoStatus.
        if (c.status != NoStatus)
            statusesBefore[targetIndex] = c.status;

        press(QString::fromUtf8(c.row));

        // All four tasks are compared, so a click that reached the wrong slot shows up on the
        // target and on its neighbour.
        for (int i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i]->title(), titlesBefore[i]) << i;
            EXPECT_EQ(all[i]->status(), statusesBefore[i]) << i;
        }
    }
}

TEST_F(AiPluginTaskTestDialogTest, CustomToastRowsRaiseTheirOwnTexts)
{
    ToastPage page;
    ASSERT_TRUE(page.isActive());
    press("add task id 2, 音乐分离");
    // value(0) gives a null pointer for an empty list, where first() would assert, so the next
    // line can report the failure.
    AiPluginTaskUIOperation *row = rowsOf(MusicSeparation).value(0);
    ASSERT_NE(row, nullptr);

    press("fail task id 2, 音乐分离-定制toast");
    EXPECT_EQ(row->status(), Failed);
    // The toast may arrive after the click returns, hence the wait. The comparison that follows is
    // with the whole list, so an additional toast recorded by then fails too.
    ASSERT_TRUE(qovtest::waitUntil([&] { return !page.texts().isEmpty(); }));
    EXPECT_EQ(page.texts(), QStringList({"fail task id 2, 音乐分离-定制toast"}));

    // The success toast goes over the studio window; without one its text reaches the log.
    LogCapture log;
    press("finish task id 2, 音乐分离-定制toast");
    EXPECT_EQ(row->status(), Finished);
    EXPECT_TRUE(row->enableSuccessToast());
    EXPECT_EQ(row->successToastMessage(), QStringLiteral("finish task id 2, 音乐分离-定制toast"));
    EXPECT_TRUE(log.contains(QStringLiteral("finish task id 2, 音乐分离-定制toast")));
}

TEST_F(AiPluginTaskTestDialogTest, NoToastRowsActSilentlyOnTheSecondDryVocalTask)
{
    ToastPage page;
    ASSERT_TRUE(page.isActive());
    press("add task id 2, 音乐分离");
    press("add task id 2, 干声转换");
    AiPluginTaskUIOperation *separation = rowsOf(MusicSeparation).value(0);
    AiPluginTaskUIOperation *acapella = rowsOf(AcapellaConvert).value(0);
    ASSERT_NE(separation, nullptr);
    ASSERT_NE(acapella, nullptr);

    LogCapture log;
    // Despite its title this row fails the 干声转换 task. Both groups hold a task here so that the
    // separation one can be seen to stay untouched.
    press("fail task id 2, 音乐分离-没有toast");
    EXPECT_EQ(acapella->status(), Failed);
    EXPECT_FALSE(acapella->enableErrorToast());
    EXPECT_EQ(separation->status(), NoStatus);
    // The toast switch belongs to the single task: turning it off for one leaves the other's on.
    EXPECT_TRUE(separation->enableErrorToast());

    press("finish task id 2, 干声转换");
    EXPECT_EQ(acapella->status(), Finished);
    EXPECT_FALSE(acapella->enableSuccessToast());
    // A toast shown would have reached the page by now: the router shows them at once.
    EXPECT_TRUE(page.texts().isEmpty());
    // A success toast's text can land in the log when there is no studio window, so an empty page
    // alone would not prove silence.
    EXPECT_FALSE(log.contains(QStringLiteral("1个任务完成")));
}

TEST_F(AiPluginTaskTestDialogTest, ScrollTestAddsTwentySeparationRows)
{
    press("scrollTest");
    EXPECT_EQ(rowsOf(MusicSeparation).size(), 20);
    EXPECT_EQ(panel()->totalCount(), 20);
    // Their ids are not kept: the slot's add row still adds its own.
    press("add task id 1, 音乐分离");
    // 20 + 1; the count would stay at 20 if scrollTest had filled the slot.
    EXPECT_EQ(rowsOf(MusicSeparation).size(), 21);
}

TEST_F(AiPluginTaskTestDialogTest, AlertRowsWithoutStudioOnlyLog)
{
    LogCapture log;
    press("显示Ai音频渲染任务任务提示UI");
    press("显示Ai参数请求任务任务提示UI");
    EXPECT_EQ(panel()->aiComposeAlertWidget(), nullptr);
    EXPECT_EQ(panel()->aiParamsAlertWidget(), nullptr);
    // The two clicks together must log at least one warning or critical message; which row logs
    // it, and at which of the two levels, is left open.
    EXPECT_GE(log.count(QtCriticalMsg) + log.count(QtWarningMsg), 1);
    // There is no alert to close at this point. Nothing is asserted afterwards: getting through
    // both clicks is the check.
    press("关闭Ai音频渲染任务任务提示UI");
    press("关闭Ai参数请求任务任务提示UI");
}

// Runs without the fixture, as no row is clicked and the panel gains no tasks to clear.
TEST(TestAiPluginTaskUnit, ReusesItsDialogAndDeletesItWithTheUnit)
{
    auto unit = std::make_unique<TestAiPluginTaskUnit>();
    unit->exec();
    QPointer<AiPluginTaskTestDialog> first = unit->dialog();
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isVisible());
    // Without a parent no other QObject would delete the dialog, so that falls to the unit.
    EXPECT_EQ(first->parent(), nullptr);

    // OK only hides it; the next run shows the same one.
    first->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
        ->button(QDialogButtonBox::Ok)
        ->click();
    EXPECT_FALSE(first->isVisible());
    unit->exec();
    EXPECT_EQ(unit->dialog(), first.data());
    EXPECT_TRUE(first->isVisible());

    unit.reset();
    // Waits because the deletion may be deferred to the event loop instead of happening within
    // reset().
    EXPECT_TRUE(qovtest::waitUntil([&] { return first.isNull(); }));
}
