/*
 * Follows the main studio window from its hidden construction through project loads to sign-out.
 * CreateManager holds one window and builds it once, so each scenario is a DISABLED_ child test
 * that its visible test starts by name through runAlone(), with a fresh manager. Inside a child,
 * buildStudio() comes first; then RIRProjectIO::initNewProject() loads a project, which shows the
 * window, and hideCreate() unloads it and hides the window again. Order and counts are read from
 * the captured log, from signals and from recorded analytics events.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/Loading/AfterLoginDialog.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSStagedAnalytics.h"
#include "Feature/AfterLogin/AfterLoginManager.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/StudioWindowFixture.h"
#include "Feature/Create/Prepare/RIRPrepareModel.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "TestPaths.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

using studiowindowtest::answerCloseQuestion;
using studiowindowtest::buildStudio;
using studiowindowtest::closeQuestion;
using studiowindowtest::runAlone;

namespace {

// "Left" 1920x1080 at (0, 0) and "Right" 2560x1440 at (1920, 0).
QProcessEnvironment twoScreens()
{
    // Starts from the current environment so that the child keeps everything else it needs, such
    // as library paths.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt picks its platform plugin when the application object is created, so the screens have to
    // be set before the child starts and cannot be changed from inside it.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
        QStringLiteral("offscreen:configfile=%1/Base/Utils/Screen/screens.json")
            .arg(QLatin1String(QOV_TEST_FIXTURES_DIR)));
    return environment;
}

// Index in the log of the first message holding text; -1 when none does.
int firstIndexOf(const LogCapture &log, const QString &text)
{
    const QStringList messages = log.messages();
    for (int i = 0; i < messages.size(); ++i) {
        if (messages.at(i).contains(text))
            return i;
    }
    // A missing message gives -1, so a test of order also has to check that the first index is at
    // least 0.
    return -1;
}

} // namespace

TEST(CreateManagerTest, HolderBuildsOnceHiddenAndRunsDeferredCallbacks)
{
    runAlone("CreateManagerChild.DISABLED_Holder");
}

// gtest skips tests with this prefix in an ordinary run. The name is repeated as a string in the
// runAlone() call above, so both have to be changed together.
TEST(CreateManagerChild, DISABLED_Holder)
{
    LogCapture log;
    CreateManager *create = CreateManager::instance();
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->getMainStudioWidget(), nullptr);

    // Nothing to raise, load into or hide yet.
    create->raiseMainWidget();
    EXPECT_TRUE(log.contains(QStringLiteral("\"m_mainWidget\"")));
    // Both calls log the same member name, so the log is emptied to make sure the next match comes
    // from onProjectLoaded().
    log.clear();
    create->hideCreate();
    EXPECT_EQ(closeQuestion(), nullptr);
    create->onProjectLoaded();
    EXPECT_TRUE(log.contains(QStringLiteral("\"m_mainWidget\"")));

    QStringList ran;
    QObject first;
    QObject second;
    auto *gone = new QObject;
    create->runAfterMainStudioWidgetConstructed(&first, [&ran] { ran << "first"; });
    create->runAfterMainStudioWidgetConstructed(gone, [&ran] { ran << "gone"; });
    create->runAfterMainStudioWidgetConstructed(&second, [&ran] { ran << "second"; });
    // The context object dies before the window is built, so its callback has to be dropped while
    // the other two still run in order.
    delete gone;
    EXPECT_TRUE(ran.isEmpty());

    // Connected before buildStudio(), because the signal is sent during construction.
    QSignalSpy built(create, &CreateManager::mainStudioWidgetConstructed);
    MainStudioWidget *studio = buildStudio();
    ASSERT_NE(studio, nullptr);
    EXPECT_EQ(built.count(), 1);
    EXPECT_FALSE(studio->isVisible());
    EXPECT_EQ(studio->parent(), nullptr);
    EXPECT_EQ(ran, QStringList({"first", "second"}));

    // Once the window exists a callback runs inside the call.
    bool ranInside = false;
    create->runAfterMainStudioWidgetConstructed(&first, [&ranInside] { ranInside = true; });
    EXPECT_TRUE(ranInside);

    log.clear();
    // A second construction is only logged: the window stays the same, the signal is not sent
    // again, and the callbacks that already ran are not repeated.
    create->constructMainStudioWidget();
    EXPECT_TRUE(log.contains(QStringLiteral("main widget exits.")));
    EXPECT_EQ(create->getMainStudioWidget(), studio);
    EXPECT_EQ(built.count(), 1);
    EXPECT_EQ(ran, QStringList({"first", "second"}));
}

TEST(CreateManagerTest, RaiseRestoresAMinimisedWindowAndFocusesIt)
{
    runAlone("CreateManagerChild.DISABLED_Raise");
}

TEST(CreateManagerChild, DISABLED_Raise)
{
    CreateManager::instance()->prepareModel()->setShouldUseTest(true);
    MainStudioWidget *studio = buildStudio();
    ASSERT_NE(studio, nullptr);
    RIRProjectIO::instance()->initNewProject();
    ASSERT_TRUE(studio->isVisible());
    // Whatever the load queued has run: the arrangement takes the focus then.
    ASSERT_TRUE(qovtest::waitUntil([] { return QApplication::focusWidget() != nullptr; }));
    QCoreApplication::processEvents();
    // The focus has to be on some child first. Otherwise the final check, that raising gives it to
    // the studio itself, would pass without raising doing anything.
    ASSERT_NE(studio->focusWidget(), studio);

    studio->showMinimized();
    ASSERT_TRUE(studio->isMinimized());
    CreateManager::instance()->raiseMainWidget();
    EXPECT_FALSE(studio->isMinimized());
    EXPECT_TRUE(studio->isVisible());
    // The window's own focus child: the studio itself, until the user or an editor moves it.
    EXPECT_EQ(studio->focusWidget(), studio);
}

TEST(CreateManagerTest, FirstLoadMaximisesOnTheCursorsScreenAndLaterLoadsOnlyRaise)
{
    runAlone("CreateManagerChild.DISABLED_Screens", twoScreens());
}

TEST(CreateManagerChild, DISABLED_Screens)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    QScreen *left = screens.at(0);
    QScreen *right = screens.at(1);
    CreateManager *create = CreateManager::instance();
    create->prepareModel()->setShouldUseTest(true);
    RIRProjectIO *projectIO = RIRProjectIO::instance();

    // Set before the load, since the first load picks the screen from the cursor: the middle of
    // "Right" is at about x = 1920 + 2560 / 2 = 3200.
    QCursor::setPos(right->geometry().center());
    MainStudioWidget *studio = buildStudio();
    ASSERT_NE(studio, nullptr);
    projectIO->initNewProject();
    ASSERT_TRUE(studio->isVisible());
    EXPECT_TRUE(studio->isMaximized());
    EXPECT_EQ(studio->screen(), right);
    ASSERT_TRUE(qovtest::waitUntil([&] {
        return right->availableGeometry().contains(studio->frameGeometry().center());
    })) << studio->frameGeometry().x()
        << "," << studio->frameGeometry().y();
    // Kept as the reference for the maximised window, both when it is maximised again by hand and
    // after sign-out.
    const QRect placed = studio->geometry();

    // Another load, with the cursor elsewhere, neither moves nor re-maximises.
    QCursor::setPos(left->geometry().center());
    // Taken out of the maximised state so that a load which maximised again would be seen.
    studio->showNormal();
    ASSERT_FALSE(studio->isMaximized());
    const QRect normal = studio->geometry();
    projectIO->initNewProject();
    EXPECT_FALSE(studio->isMaximized());
    EXPECT_EQ(studio->geometry(), normal);
    EXPECT_EQ(studio->screen(), right);
    studio->showMaximized();
    // Back at the first placement before hiding, so that the last comparison can tell whether the
    // window returned to it.
    ASSERT_TRUE(qovtest::waitUntil([&] { return studio->geometry() == placed; }));

    // Sign-out and a new sign-in: the same window, shown again where it was.
    create->hideCreate();
    EXPECT_FALSE(studio->isVisible());
    // The window outlives sign-out, so this call finds it and builds nothing.
    create->constructMainStudioWidget();
    EXPECT_EQ(create->getMainStudioWidget(), studio);
    projectIO->initNewProject();
    EXPECT_TRUE(studio->isVisible());
    EXPECT_EQ(studio->screen(), right);
    EXPECT_EQ(studio->geometry(), placed);
}

TEST(CreateManagerTest, EveryLoadRunsItsStepsAndQueuesThePrepareCall)
{
    runAlone("CreateManagerChild.DISABLED_PerLoad");
}

TEST(CreateManagerChild, DISABLED_PerLoad)
{
    // Has to exist before the window and the loads so that their events are recorded.
    SVSStagedAnalytics analytics;
    ASSERT_TRUE(analytics.isOn());
    CreateManager *create = CreateManager::instance();
    RIRPrepareModel *prepare = create->prepareModel();
    ASSERT_NE(prepare, nullptr);
    EXPECT_EQ(prepare->parent(), nullptr);
    prepare->setShouldUseTest(true);

    AfterLoginManager::instance()->showLoadingDialog();
    // A QPointer turns null when the dialog is deleted, so the check below is safe against a
    // dangling pointer.
    const QPointer<AfterLoginDialog> loading = AfterLoginManager::instance()->loadingDialog();
    ASSERT_FALSE(loading.isNull());
    MainStudioWidget *studio = buildStudio();
    ASSERT_NE(studio, nullptr);

    LogCapture log;
    RIRProjectIO::instance()->initNewProject();
    EXPECT_EQ(AfterLoginManager::instance()->loadingDialog(), nullptr);
    const int switched = firstIndexOf(log, QStringLiteral("switch main screen."));
    const int reloaded = firstIndexOf(log, QStringLiteral("reload modules"));
    const int exportReloaded = firstIndexOf(log, QStringLiteral("export audio manager reload."));
    // The first index must be a real hit; each later one is then greater than 0 as well, so the
    // three checks prove presence and order together.
    EXPECT_GE(switched, 0);
    EXPECT_GT(reloaded, switched);
    EXPECT_GT(exportReloaded, reloaded);
    EXPECT_EQ(analytics.events(QStringLiteral("EnterMainPage")).size(), 1);
    // Queued behind the load: not yet when the load has returned.
    EXPECT_FALSE(prepare->hasPrepared());
    EXPECT_TRUE(analytics.events(QStringLiteral("AfterCreateStart")).isEmpty());
    // Waiting lets the event loop run, and with it the prepare call that the load queued.
    ASSERT_TRUE(qovtest::waitUntil([prepare] { return prepare->hasFinished(); }));
    EXPECT_TRUE(prepare->hasPrepared());
    EXPECT_TRUE(qovtest::waitUntil(
        [&] { return analytics.events(QStringLiteral("AfterCreateEnd")).size() == 1; }));

    // Later loads record their own entry and start nothing more.
    RIRProjectIO::instance()->initNewProject();
    RIRProjectIO::instance()->initNewProject();
    // Gives anything the two later loads may have queued a chance to run before the counts are
    // taken.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Three loads give three entries, but the prepare step started only with the first.
    EXPECT_EQ(analytics.events(QStringLiteral("EnterMainPage")).size(), 3);
    EXPECT_EQ(analytics.events(QStringLiteral("AfterCreateStart")).size(), 1);
}

TEST(CreateManagerTest, HideCreateAsksWithoutCancelAndUnloadsOnEveryAnswer)
{
    runAlone("CreateManagerChild.DISABLED_Hide");
}

TEST(CreateManagerChild, DISABLED_Hide)
{
    CreateManager *create = CreateManager::instance();
    create->prepareModel()->setShouldUseTest(true);
    MainStudioWidget *studio = buildStudio();
    ASSERT_NE(studio, nullptr);
    RIRProjectIO *projectIO = RIRProjectIO::instance();

    // A project in its own folder, so that "保存" writes without asking where.
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("autosave")));
    const QString song = folder.filePath(QStringLiteral("Song.qovp"));

    // Each answer must end in the same state: project unloaded, window hidden but kept, mixer
    // panel closed. Only the logged save result differs.
    const struct
    {
        const char *name;
        int button; // 0 "不保存", 1 "保存"; -1: nothing to save, so nothing is asked
        const char *answer;
    } cases[] = {
        {"clean", -1, "NoNeed"},
        {"not saved", 0, "NotSave"},
        {"saved", 1, "Saved"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every pass begins with a new load, because the pass before it left the project unloaded
        // and the window hidden.
        projectIO->initNewProject();
        ASSERT_TRUE(studio->isVisible());
        ASSERT_FALSE(projectIO->isUnloaded());
        studio->showMixSingerPanel(true);
        ASSERT_TRUE(studio->isMixSingerVisible());
        LogCapture log;
        std::shared_ptr<bool> answered;
        QStringList titles;
        if (c.button >= 0) {
            QFile file(song);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The file has to exist and the project has to point at it before the project is
            // marked dirty; with that, answering with save needs no file dialog.
            file.close();
            projectIO->setProjectPathForTesting(song);
            RIRUndoStack::instance()->makeExtraDirty();
            // Arranged before hideCreate(), which asks its question while it runs. The lambda
            // collects the button titles while the question is still open.
            answered = answerCloseQuestion(c.button, [&titles] {
                for (CommonButton *action : closeQuestion()->findChildren<CommonButton *>(
                         QRegularExpression(QStringLiteral("^actionButton\\d$")))) {
                    titles << action->title();
                }
            });
        }
        // What this account copied is forgotten on the way out.
        QOVClipboard::instance()->setPatterns(PatternClip());
        QOVClipboard::instance()->saveState();
        create->hideCreate();
        EXPECT_EQ(QOVClipboard::instance()->type(), QOVClipboard::Empty);
        EXPECT_FALSE(QOVClipboard::instance()->haveStateSaved());
        if (answered) {
            EXPECT_TRUE(*answered);
            // findChildren() follows the object tree and not the layout, so the titles are sorted
            // before they are compared. Exactly two of them means that there is no cancel button.
            titles.sort();
            EXPECT_EQ(titles, QStringList({QStringLiteral("不保存"), QStringLiteral("保存")}));
        }
        const QStringList results = log.messages().filter(QStringLiteral("save result:"));
        // The log starts anew in each pass, so one line means that hideCreate() settled the
        // question of saving once.
        ASSERT_EQ(results.size(), 1);
        EXPECT_TRUE(results.first().contains(QLatin1String(c.answer)))
            << results.first().toStdString();
        EXPECT_TRUE(projectIO->isUnloaded());
        EXPECT_FALSE(studio->isVisible());
        EXPECT_FALSE(studio->isMixSingerVisible());
        EXPECT_EQ(create->getMainStudioWidget(), studio);
    }
}
