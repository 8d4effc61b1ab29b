/*
 * Runs the user's logout from the confirmation through the save question to the router, and checks
 * for each combination of answers whether the logout happens and what becomes of the open project.
 * The plain test starts the disabled fixture test in a child process. There, clickers answer the
 * dialogs, a recorder stands in for the router, and toasts are read from both the page and the
 * studio window. Project, undo stack and managers are process-wide instances, so each round sets
 * up a fresh dirty project, and hooks are taken out again at the end.
 */
#include "Feature/Logout/LogoutManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QUndoCommand>

#include <gtest/gtest.h>

#include <memory>

#include "Component/Project/Project.h"
#include "Component/Project/ProjectFileIO/internal/ProjectFileIOHooks.h"
#include "Component/Project/ProjectInfo.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "support/AlertClicker.h"
#include "support/QtWaiters.h"
#include "support/ScenarioChild.h"
#include "support/TempHome.h"
#include "support/ToastPage.h"
#include "support/ToastRecorder.h"

namespace {

// Must differ from the default project's duration, or the checks could not tell a kept project
// from a replaced one.
constexpr int kEditedDuration = 501;

// An unsaved change of the live project.
class DurationEdit : public QUndoCommand
{
public:
    // QUndoStack calls redo() as soon as a command is pushed, so pushing this one is what changes
    // the project. The old duration is read at that moment for undo().
    void redo() override
    {
        m_previous = Project::instance()->duration();
        Project::instance()->setDuration(kEditedDuration);
    }
    void undo() override { Project::instance()->setDuration(m_previous); }

private:
    int m_previous = 0;
};

// The empty result makes the save fail, for the "save fails" row.
QByteArray failingPack(const QByteArray &)
{
    return QByteArray();
}

// Records the router's logouts in place of the router. Without canLogout the router's own
// condition holds: in a scenario child nothing has launched, so it refuses.
struct RouterRecorder
{
    // The gate's lambda holds this object's address, so a recorder must stay where it was built
    // and must not be copied.
    explicit RouterRecorder(bool canLogout = true)
    {
        LogoutManager::RouterGate gate;
        if (canLogout)
            gate.canLogout = [] { return true; };
        // Counts the call, then reports success: the comma expression yields its right side, true.
        gate.logout = [this] { return ++logouts, true; };
        LogoutManager::instance()->setRouterGate(gate);
    }
    // Takes the gate out before the counter it writes to is gone.
    ~RouterRecorder() { LogoutManager::instance()->setRouterGate({}); }

    int logouts = 0;
};

class LogoutChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_toasts.isActive());
        // Answers the question for a save location without a file dialog, with a path inside the
        // temporary home. The lambda uses the fixture, so TearDown() has to remove it before the
        // fixture's members go.
        RIRProjectIO::instance()->setSaveLocationChooser(
            [this](QWidget *, const QString &, const QString &, const QString &) {
                return QDir(m_home.home()).filePath(QStringLiteral("Saved/Song.qovp"));
            });
    }
    void TearDown() override
    {
        ProjectFileIO::Private::g_packHook = nullptr;
        RIRProjectIO::instance()->setSaveLocationChooser(nullptr);
        RIRUndoStack::instance()->clear();
    }

    // Leaves exactly one command on the stack, whatever the round before left there. Later checks
    // rely on that count of 1 to see that the edit is still there. The order matters: the edit
    // must be pushed after the project is changed, as it writes to the live one.
    static void startDirty()
    {
        RIRUndoStack::instance()->clear();
        Project::changeProject(defaultProjectInfo());
        RIRUndoStack::instance()->push(new DurationEdit);
    }

    TempHome m_home;
    ToastPage m_toasts;
};

} // namespace

// The save question needs a studio window; the scenario runs in a process of its own so that
// the window stays out of the other tests.
TEST(LogoutManagerScenario, EachAnswerDecidesTheLogout)
{
    // The DISABLED_ prefix keeps GoogleTest from running the scenario in an ordinary run, so it
    // has to be started by its name as done here.
    EXPECT_SCENARIO_PASSES(QStringLiteral("LogoutChild.DISABLED_Answers"));
}

TEST_F(LogoutChild, DISABLED_Answers)
{
    // Before the studio exists there is no project to ask about.
    {
        startDirty();
        RouterRecorder router;
        LogoutManager::instance()->userLogout();
        // The clicker can be made after the call because userLogout() returns while the
        // confirmation is still open.
        AlertClicker confirm(LogoutManager::kConfirmDialogName, 1);
        ASSERT_TRUE(confirm.waitClicked());
        ASSERT_TRUE(qovtest::waitUntil([&] { return router.logouts == 1; }));
        // The stack still holds the edit, although the logout went through with a dirty project.
        EXPECT_EQ(RIRUndoStack::instance()->count(), 1) << "the project was asked about";
    }

    CreateManager::instance()->constructMainStudioWidget();
    ASSERT_NE(CreateManager::instance()->getMainStudioWidget(), nullptr);
    // With the studio up, a toast without parent lands on it unless a page is active.
    CreateManager::instance()->getMainStudioWidget()->show();
    ToastRecorder studioToasts(CreateManager::instance()->getMainStudioWidget());
    const auto allToasts = [&] { return m_toasts.texts() + studioToasts.texts(); };

    const QString cancelled = QStringLiteral("已取消");
    const struct
    {
        const char *name;
        int confirmButton; // 0 "取消", 1 "确认"
        bool dirty;
        int saveButton; // -1: no question; 0 "取消", 1 "不保存", 2 "保存"
        bool saveFails;
        bool routerCanLogout;
        int logouts;
        bool cancelledToast;
    } cases[] = {
        {"confirmation cancelled", 0, true, -1, false, true, 0, true},
        {"nothing to save", 1, false, -1, false, true, 1, false},
        {"not saved", 1, true, 1, false, true, 1, false},
        {"saved", 1, true, 2, false, true, 1, false},
        {"save question cancelled", 1, true, 0, false, true, 0, true},
        // The project IO reports the failure itself.
        {"save fails", 1, true, 2, true, true, 0, false},
        {"router cannot log out yet", 1, true, 1, false, false, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startDirty();
        if (!c.dirty)
            RIRUndoStack::instance()->clear();
        // Set in every round, null included, so the failing pack does not carry over into the row
        // after "save fails".
        ProjectFileIO::Private::g_packHook = c.saveFails ? &failingPack : nullptr;
        // Made anew for each row, so its count starts at zero and its gate ends with the round.
        RouterRecorder router(c.routerCanLogout);
        QSignalSpy unloaded(RIRProjectIO::instance(), &RIRProjectIO::projectUnloaded);
        const int toastsBefore = int(allToasts().size());

        AlertClicker confirm(LogoutManager::kConfirmDialogName, c.confirmButton);
        std::unique_ptr<AlertClicker> save;
        // Rows with -1 get no clicker. Should the save question turn up in "nothing to save",
        // nobody would answer it and the wait for the logout would time out.
        if (c.saveButton >= 0)
            save = std::make_unique<AlertClicker>(RIRProjectIO::kCloseAskDialogName, c.saveButton);
        LogoutManager::instance()->userLogout();
        ASSERT_TRUE(confirm.waitClicked());
        EXPECT_EQ(confirm.title(), QStringLiteral("确定退出当前登录用户吗？"));
        EXPECT_EQ(confirm.buttonTexts(), (QStringList {"取消", "确认"}));
        if (save) {
            ASSERT_TRUE(save->waitClicked());
        }

        // Project and logout go together: the project is unloaded in just those rows that log out.
        // In "router cannot log out yet" the user picks "不保存", yet the project stays, so the
        // router has to be asked before anything is unloaded.
        const bool replaced = c.logouts > 0;
        if (replaced) {
            ASSERT_TRUE(qovtest::waitUntil([&] { return router.logouts == c.logouts; }));
        }
        const auto cancelledToasts
            = [&] { return allToasts().mid(toastsBefore).count(cancelled); };
        if (c.cancelledToast) {
            ASSERT_TRUE(qovtest::waitUntil([&] { return cancelledToasts() > 0; }));
        }
        // A row that expects no logout has nothing to wait for. Handling the pending events first
        // gives a wrong logout or a second toast the chance to show up before the counts are
        // compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(router.logouts, c.logouts);
        EXPECT_EQ(cancelledToasts(), c.cancelledToast ? 1 : 0);
        EXPECT_EQ(unloaded.count(), replaced ? 1 : 0);
        // After "saved" the default duration is back, while after "save fails" the live project
        // still has the edited 501.
        EXPECT_EQ(Project::instance()->duration(),
            replaced || !c.dirty ? defaultProjectInfo().duration : kEditedDuration);
        if (!replaced && c.dirty) {
            EXPECT_EQ(RIRUndoStack::instance()->count(), 1);
        }
    }
}
