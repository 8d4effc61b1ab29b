#include "Feature/Settings/Upgrade/SettingsUpgradePage.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <QUndoCommand>

#include <gtest/gtest.h>

#include <memory>

#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/UIKit/Dialog/CommonLoadingDialog.h"
#include "Base/UIKit/ProgressDialog/CommonProgressDialog.h"
#include "Base/UIKit/Toast/DynamicToast.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/Plugin/Upgrade/UpgradePlugin.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectFileIO/internal/ProjectFileIOHooks.h"
#include "Component/Project/ProjectInfo.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Settings/Model/SettingsUpgradePageModel.h"
#include "Feature/Settings/Upgrade/UserUpgradeCheck.h"
#include "support/AlertClicker.h"
#include "support/QtWaiters.h"
#include "support/ScenarioChild.h"
#include "support/UpgradeStandin.h"

namespace {

// An unsaved change of the live project.
class DurationEdit : public QUndoCommand
{
public:
    // Pushing a command on a Qt undo stack calls redo() at once, so the edit is applied by the
    // push itself. The old value is read anew on each redo: a duration of 100 becomes 101, and
    // undo() puts back 100.
    void redo() override
    {
        m_previous = Project::instance()->duration();
        Project::instance()->setDuration(m_previous + 1);
    }
    void undo() override { Project::instance()->setDuration(m_previous); }

private:
    int m_previous = 0;
};

// Stands in for the packing step of a save; the empty result is what makes the save fail. Its
// signature has to fit g_packHook.
QByteArray failingPack(const QByteArray &)
{
    return QByteArray();
}

using qovtest::clickUpgradeOffer;
using qovtest::visibleTopLevel;

// The texts of every toast shown, wherever it went: a toast of a check may land on one of
// the checker's own windows.
class AllToasts : public QObject
{
public:
    // A filter on the application object sees the events of all widgets in the main thread, so no
    // toast's parent needs to be known. It needs the QApplication to exist before the fixture is
    // constructed.
    AllToasts() { qApp->installEventFilter(this); }
    ~AllToasts() override { qApp->removeEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The text is read at the moment of showing: one set later would be missed, and a toast
        // shown twice is listed twice.
        if (event->type() == QEvent::Show) {
            if (auto *toast = qobject_cast<DynamicToast *>(watched)) {
                if (auto *label = toast->findChild<QLabel *>())
                    texts.append(label->text());
            }
        }
        // False lets the event go on to its widget; true would keep the toasts from handling their
        // own show event.
        return false;
    }
};

// The update stand-in with a running 1.8.6 (Build 321), and an exit that only counts.
class SettingsUpgradePageTest : public UpgradeStandinTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UpgradeStandinTest::SetUp());
        // This is the number the label shows in "(Build 321)".
        AppInfo::instance()->setBuildVersion(QStringLiteral("321"));
        UserUpgradeCheck::instance()->setExitRequester([this] { ++m_exits; });
        // Answers at once with a path in the test home, so saving a project that has no file yet
        // opens no file dialog.
        RIRProjectIO::instance()->setSaveLocationChooser(
            [this](QWidget *, const QString &, const QString &, const QString &) {
                return QDir(m_home.home()).filePath(QStringLiteral("Saved/Song.qovp"));
            });
        // An empty stack means nothing is unsaved, so a test that wants a save question has to
        // call makeDirty().
        RIRUndoStack::instance()->clear();
    }

    void TearDown() override
    {
        m_model.reset();
        // Nothing of this test's check may reach the next one.
        ASSERT_TRUE(
            qovtest::waitUntil([] { return !UserUpgradeCheck::instance()->isRunning(); }, 15000));
        // Taken off after the wait above, since a running check could still call it, and the
        // lambda holds a pointer to this fixture.
        UserUpgradeCheck::instance()->setExitRequester({});
        RIRProjectIO::instance()->setSaveLocationChooser(nullptr);
        ProjectFileIO::Private::g_packHook = nullptr;
        RIRUndoStack::instance()->clear();
        UpgradeStandinTest::TearDown();
    }

    // Builds a new model, and with it a new page, on each call and drops the previous model. The
    // page takes its label text when it is built, so calling this again is how a test sees the
    // result of a finished check.
    SettingsUpgradePage *openPage()
    {
        m_model = std::make_unique<SettingsUpgradePageModel>();
        auto *page = qobject_cast<SettingsUpgradePage *>(m_model->areaWidget({}));
        // Asking the same model again has to give the same page, not a second one.
        EXPECT_EQ(m_model->areaWidget({}), page);
        if (page)
            page->show();
        return page;
    }

    // The ASSERT returns from this helper only; the calling test goes on, with the failure
    // recorded.
    static void clickUpdate(SettingsUpgradePage *page)
    {
        auto *button = page->findChild<CommonButton *>(QStringLiteral("updateBtn"));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Leaves exactly one edit on the stack, which the failed-save case counts. The stack is
    // emptied before the project is replaced, so no edit of the old project stays behind, and the
    // push comes last so that redo() changes the new project.
    static void makeDirty()
    {
        RIRUndoStack::instance()->clear();
        Project::changeProject(defaultProjectInfo());
        RIRUndoStack::instance()->push(new DurationEdit);
    }

    // Collects from the fixture's construction on and is not emptied between steps, so a test that
    // compares the whole list sees each toast since its start.
    AllToasts m_allToasts;
    std::unique_ptr<SettingsUpgradePageModel> m_model;
    int m_exits = 0;
};

// Saving and the check's toasts need the studio window, which only a process of its own
// may build.
class SettingsUpgradePageChild : public SettingsUpgradePageTest
{
protected:
    void SetUp() override
    {
        SettingsUpgradePageTest::SetUp();
        CreateManager::instance()->constructMainStudioWidget();
        ASSERT_NE(CreateManager::instance()->getMainStudioWidget(), nullptr);
        CreateManager::instance()->getMainStudioWidget()->show();
    }
};

// Makes two tests of one body. UPGRADE_SCENARIO(X) gives SettingsUpgradePageScenario.X, which runs
// SettingsUpgradePageChild.DISABLED_X in a child process and passes if that does. The DISABLED_
// prefix keeps googletest from running the body in the parent's ordinary run. The macro ends in an
// open test header, so the braces after its use are the body; the quoted name and the pasted one
// must stay the same.
#define UPGRADE_SCENARIO(name)                                                                     \
    TEST(SettingsUpgradePageScenario, name)                                                        \
    {                                                                                              \
        EXPECT_SCENARIO_PASSES(QStringLiteral("SettingsUpgradePageChild.DISABLED_" #name));        \
    }                                                                                              \
    TEST_F(SettingsUpgradePageChild, DISABLED_##name)

TEST_F(SettingsUpgradePageTest, TheLabelNamesTheRunningVersionAndTheLastAnswer)
{
    SettingsUpgradePage *page = openPage();
    auto *label = page->findChild<QLabel *>(QStringLiteral("versonLabel"));
    ASSERT_NE(label, nullptr);
    // No answer yet: the line says so instead of ending in nothing.
    EXPECT_EQ(label->text(), "当前版本：1.8.6 (Build 321)\n最新版本：未知，点击“立即更新”检查");
    auto *logo = page->findChild<QLabel *>(QStringLiteral("label"));
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->pixmap().isNull()) << "the logo is compiled in";
    EXPECT_EQ(page->findChild<CommonButton *>(QStringLiteral("updateBtn"))->text(), "立即更新");

    // A check answered: the next page built names the newest version.
    offer({}, QStringLiteral("p.zip"), "not a zip");
    clickUpdate(page);
    clickUpgradeOffer("actionButton0"); // "下次再说"
    EXPECT_EQ(label->text(), "当前版本：1.8.6 (Build 321)\n最新版本：未知，点击“立即更新”检查")
        << "set once";
    // This page comes from a new model and still names 1.9.0, so the last answer is kept outside
    // both page and model.
    EXPECT_EQ(openPage()->findChild<QLabel *>(QStringLiteral("versonLabel"))->text(),
        "当前版本：1.8.6 (Build 321)\n最新版本：1.9.0");
}

UPGRADE_SCENARIO(NoNewVersionWaitsThenToasts)
{
    SettingsUpgradePage *page = openPage();
    clickUpdate(page);
    // Looked up straight after the click, with no waiting: the dialog has to be up by the time the
    // click returns.
    auto *waiting = visibleTopLevel<CommonLoadingDialog>();
    ASSERT_NE(waiting, nullptr) << "the waiting dialog shows during the request";
    ASSERT_TRUE(qovtest::waitUntil([this] { return !m_allToasts.texts.isEmpty(); }, 15000));
    EXPECT_EQ(m_allToasts.texts, QStringList {"没有检查到新版本"});
    EXPECT_EQ(visibleTopLevel<CommonLoadingDialog>(), nullptr);
    // An answer without a newer version reads differently from no answer at all, which shows as
    // "未知".
    EXPECT_EQ(openPage()->findChild<QLabel *>(QStringLiteral("versonLabel"))->text(),
        "当前版本：1.8.6 (Build 321)\n最新版本：与当前版本相同");
}

UPGRADE_SCENARIO(AFailedRequestToastsItsMessage)
{
    StandinRoute broken;
    broken.path = QStringLiteral("/api/vx/conf/version");
    // The failure is told by the code inside the body, and the error text beside it is what the
    // toast has to carry.
    broken.body = R"({"code": 500, "timestamp": 0, "data": {}, "error": "服务繁忙"})";
    ASSERT_TRUE(m_server.addRoute(broken));
    clickUpdate(openPage());
    ASSERT_TRUE(qovtest::waitUntil([this] { return !m_allToasts.texts.isEmpty(); }, 15000));
    EXPECT_TRUE(m_allToasts.texts.contains("服务繁忙")) << qPrintable(m_allToasts.texts.join('|'));
}

UPGRADE_SCENARIO(DecliningAnOptionalUpdateEndsQuietly)
{
    // With an unsaved edit in place a save question would have a reason to appear, so its absence
    // below means something.
    makeDirty();
    offer({{"force_update", false}}, QStringLiteral("p.zip"), "not a zip");
    clickUpdate(openPage());
    clickUpgradeOffer("actionButton0");
    ASSERT_TRUE(qovtest::waitUntil([] { return !UserUpgradeCheck::instance()->isRunning(); }));
    // Gives work queued at the end of the check a chance to run before the test claims that
    // nothing happened.
    QApplication::processEvents();
    EXPECT_EQ(m_exits, 0);
    EXPECT_TRUE(m_allToasts.texts.isEmpty()) << qPrintable(m_allToasts.texts.join('|'));
    EXPECT_EQ(visibleTopLevel<CommonAlertDialog>(), nullptr) << "no save question";
}

UPGRADE_SCENARIO(DecliningAMandatoryUpdateExitsOnlyOnceTheWorkIsSafe)
{
    // Each row is one way out of a mandatory update. In "save failed" the project is dirty, button
    // 1 saves, the hook makes the packing fail, and so 0 exits are expected; "not saved" presses
    // button 0 and exits once.
    const struct
    {
        const char *name;
        bool dirty;
        int saveButton; // -1 no question; 0 "不保存", 1 "保存"
        bool saveFails;
        int exits;
    } cases[] = {
        {"saved", true, 1, false, 1},
        {"not saved", true, 0, false, 1},
        {"nothing to save", false, -1, false, 1},
        {"save failed", true, 1, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so the count starts again for each.
        m_exits = 0;
        if (c.dirty)
            makeDirty();
        else
            RIRUndoStack::instance()->clear();
        // Set in every round, so a failing hook does not carry over into a later row.
        ProjectFileIO::Private::g_packHook = c.saveFails ? &failingPack : nullptr;
        offer({{"force_update", true}}, QStringLiteral("p.zip"), "not a zip");
        clickUpdate(openPage());
        // Created before the exit button is clicked, because the save question may come up during
        // that click.
        std::unique_ptr<AlertClicker> save;
        if (c.saveButton >= 0)
            save = std::make_unique<AlertClicker>(RIRProjectIO::kCloseAskDialogName, c.saveButton);
        clickUpgradeOffer("actionButton0"); // "退出程序"
        if (save) {
            ASSERT_TRUE(save->waitClicked());
            EXPECT_EQ(save->buttonTexts(), (QStringList {"不保存", "保存"})) << "no cancel";
        }
        ASSERT_TRUE(qovtest::waitUntil([] { return !UserUpgradeCheck::instance()->isRunning(); }));
        QApplication::processEvents();
        EXPECT_EQ(m_exits, c.exits);
        // makeDirty() left one command, so a count of 1 shows that the failed save did not clear
        // the stack.
        if (c.saveFails) {
            EXPECT_EQ(RIRUndoStack::instance()->count(), 1) << "the edit is still there";
        }
    }
}

UPGRADE_SCENARIO(APageSwitchMidDownloadEndsNoDownload)
{
    ASSERT_NO_FATAL_FAILURE(offerSlowPackage());
    clickUpdate(openPage());
    clickUpgradeOffer("actionButton1"); // "立即更新"
    ASSERT_TRUE(qovtest::waitUntil([] { return visibleTopLevel<CommonProgressDialog>(); }));
    // Destroys the model while the package is still arriving; the check has to keep running
    // without it.
    m_model.reset(); // the dialog shows another page
    QApplication::processEvents();
    ASSERT_TRUE(UserUpgradeCheck::instance()->isRunning());

    // The download went on to its end: the unpack of what came refused it.
    ASSERT_TRUE(
        qovtest::waitUntil([] { return !UserUpgradeCheck::instance()->isRunning(); }, 15000));
    // The package file shows that the download reached the disk, and the toast below that the step
    // after it was reached.
    EXPECT_TRUE(
        QFile::exists(UpgradePlugin::upgradeFolderPath() + QStringLiteral("/tempUpdate.zip")));
    EXPECT_TRUE(m_allToasts.texts.contains("解压失败")) << qPrintable(m_allToasts.texts.join('|'));
}

UPGRADE_SCENARIO(ASecondClickWhileOneRunsStartsNone)
{
    offer({}, QStringLiteral("p.zip"), "not a zip");
    SettingsUpgradePage *page = openPage();
    clickUpdate(page);
    // The first request is still open here, so this click is answered with a toast and sends
    // nothing: one version request for two clicks.
    clickUpdate(page);
    clickUpgradeOffer("actionButton0");
    // Without this wait the third click could meet the first check still running and be turned
    // away as well.
    ASSERT_TRUE(qovtest::waitUntil([] { return !UserUpgradeCheck::instance()->isRunning(); }));
    EXPECT_EQ(versionRequests(), 1);
    EXPECT_TRUE(m_allToasts.texts.contains("请求中，请稍等"));

    // Once it has ended, a click checks again.
    clickUpdate(page);
    clickUpgradeOffer("actionButton0");
    EXPECT_EQ(versionRequests(), 2);
}

UPGRADE_SCENARIO(ACancelledWaitBlocksNoLaterCheck)
{
    StandinRoute late;
    late.path = QStringLiteral("/api/vx/conf/version");
    late.body = R"({"code": 200, "timestamp": 0, "data": {}, "error": ""})";
    // The delay leaves time to cancel the dialog before the answer arrives.
    late.delayMs = 300;
    late.times = 1;
    ASSERT_TRUE(m_server.addRoute(late));
    SettingsUpgradePage *page = openPage();
    clickUpdate(page);
    auto *waiting = visibleTopLevel<CommonLoadingDialog>();
    ASSERT_NE(waiting, nullptr);
    waiting->reject();
    ASSERT_TRUE(
        qovtest::waitUntil([] { return !UserUpgradeCheck::instance()->isRunning(); }, 15000));
    EXPECT_TRUE(m_allToasts.texts.isEmpty()) << "the cancelled answer is dropped";

    clickUpdate(page);
    ASSERT_TRUE(qovtest::waitUntil([this] { return !m_allToasts.texts.isEmpty(); }, 15000));
    // Exactly one toast: the second check's own, with none added by the cancelled one. The
    // cancelled request still counts at the server, which makes two.
    EXPECT_EQ(m_allToasts.texts, QStringList {"没有检查到新版本"});
    EXPECT_EQ(versionRequests(), 2);
}

} // namespace
