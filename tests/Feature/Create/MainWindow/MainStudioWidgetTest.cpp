/*
 * Drives the real studio window with key presses, drops, panel calls and project loads, and checks
 * the widths, visibility, toasts and files that result. Each visible test only starts its
 * DISABLED_ child through runAlone(), so a child begins with a newly built window and, where the
 * layout depends on it, with a screen of a chosen size. Inner widgets are looked up by object
 * name, so renaming one in the window breaks the lookup here. Requests to load a project are
 * recognised by their log line.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDropEvent>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "Component/DataManagement/FileManager.h"
#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/PatternEditToolbar.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/RIRPatternToolbarModel.h"
#include "Feature/Create/RIRAssembler.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "StudioWindowFixture.h"
#include "TestPaths.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/ToastRecorder.h"

using studiowindowtest::buildStudio;
using studiowindowtest::runAlone;

namespace {

// Goes straight to the widget and returns what its event handling returned, so neither focus nor
// an active window is needed.
bool sendKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    return QCoreApplication::sendEvent(widget, &event);
}

int fixedWidth(MainStudioWidget *studio, const char *name)
{
    QWidget *widget = studio->findChild<QWidget *>(QLatin1String(name));
    // A widget with a fixed width has that width as its maximum, which holds even before any
    // layout has run. -1 stands for a name that was not found, so it cannot be mistaken for a
    // closed panel's 0.
    return widget ? widget->maximumWidth() : -1;
}

QStringList loadRequests(const LogCapture &log)
{
    // The slash limits the match to requests with an absolute local path.
    return log.messages().filter(QStringLiteral("loadProject: /"));
}

} // namespace

TEST(MainStudioWidgetTest, ShiftSAloneTogglesTheSingerPanel)
{
    runAlone("MainStudioWidgetChild.DISABLED_ShiftS");
}

TEST(MainStudioWidgetChild, DISABLED_ShiftS)
{
    MainStudioWidget *studio = buildStudio();
    ASSERT_NE(studio, nullptr);
    ASSERT_EQ(fixedWidth(studio, "singerFrame"), 214);
    // The rows build on each other: the panel starts open at 214, the combinations with other
    // modifiers leave it alone, and Shift by itself closes and then reopens it.
    const struct
    {
        Qt::KeyboardModifiers modifiers;
        int widthAfter;
    } cases[] = {
        {Qt::NoModifier, 214},
        {Qt::ShiftModifier | Qt::ControlModifier, 214},
        {Qt::ShiftModifier | Qt::AltModifier, 214},
        {Qt::ShiftModifier, 0},
        {Qt::ShiftModifier, 214},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.modifiers));
        sendKey(studio, Qt::Key_S, c.modifiers);
        EXPECT_EQ(studio->singerPanelWidth(), c.widthAfter);
        EXPECT_EQ(fixedWidth(studio, "singerFrame"), c.widthAfter);
    }
}

TEST(MainStudioWidgetTest, TwoShiftTabsWithinTheLockFoldTheEditorOnce)
{
    runAlone("MainStudioWidgetChild.DISABLED_ShiftTab");
}

TEST(MainStudioWidgetChild, DISABLED_ShiftTab)
{
    MainStudioWidget *studio = buildStudio();
    ASSERT_NE(studio, nullptr);
    PatternEditToolbar *bar = studio->assembler()->patternToolbarModel()->pianoToolBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->pianoVisible());
    // No event is processed between the two presses, so the lock cannot have ended.
    EXPECT_TRUE(sendKey(studio, Qt::Key_Backtab, Qt::ShiftModifier));
    // The second press is handled too but must not toggle. If it did, the editor would be unfolded
    // again and the checks below would fail.
    EXPECT_TRUE(sendKey(studio, Qt::Key_Backtab, Qt::ShiftModifier));
    EXPECT_FALSE(bar->pianoVisible());
    EXPECT_FALSE(studio->pianoVisible());
}

TEST(MainStudioWidgetTest, StoredPanelWidthOutsideItsRangeFallsBackByScreenWidth)
{
    // The two widths on either side of the limit: 1919 must fall back to 292 and 1920 to 416.
    for (const int screenWidth : {1919, 1920}) {
        SCOPED_TRACE(screenWidth);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
            QStringLiteral("offscreen:configfile=%1/Feature/Create/MainWindow/screen_%2.json")
                .arg(QLatin1String(QOV_TEST_FIXTURES_DIR))
                .arg(screenWidth));
        // Tells the child which width to expect; it compares this with its real screen before
        // testing anything.
        environment.insert(QStringLiteral("QOV_TEST_SCREEN_WIDTH"), QString::number(screenWidth));
        runAlone("MainStudioWidgetChild.DISABLED_PanelWidths", environment);
    }
}

TEST(MainStudioWidgetChild, DISABLED_PanelWidths)
{
    const int screenWidth = qEnvironmentVariableIntValue("QOV_TEST_SCREEN_WIDTH");
    ASSERT_GT(screenWidth, 0);
    MainStudioWidget *studio = buildStudio();
    ASSERT_NE(studio, nullptr);
    ASSERT_NE(studio->screen(), nullptr);
    // Stops here if the screen description was not picked up, since the fallback would then be
    // worked out for the wrong width.
    ASSERT_EQ(studio->screen()->geometry().width(), screenWidth);
    const int fallback = screenWidth >= 1920 ? 416 : 292;
    // Both ends of the range from 292 to 700 are kept as they are; one below, one above and 0 take
    // the fallback.
    const struct
    {
        int stored;
        int expected;
    } cases[] = {{291, fallback}, {292, 292}, {700, 700}, {701, fallback}, {0, fallback}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        studio->setLastTrackConfigPanelW(c.stored);
        EXPECT_EQ(fixedWidth(studio, "trackControlWidget"), c.expected);
    }
}

TEST(MainStudioWidgetTest, TrackConfigPanelOpensToItsWidthAndCloses)
{
    // A screen wide enough for the panel beside the edit area.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
        QStringLiteral("offscreen:configfile=%1/Feature/Create/MainWindow/screen_1920.json")
            .arg(QLatin1String(QOV_TEST_FIXTURES_DIR)));
    runAlone("MainStudioWidgetChild.DISABLED_TrackConfigPanel", environment);
}

TEST(MainStudioWidgetChild, DISABLED_TrackConfigPanel)
{
    MainStudioWidget *studio = buildStudio();
    ASSERT_NE(studio, nullptr);
    RIRProjectIO::instance()->initNewProject();
    ASSERT_TRUE(studio->isVisible());
    // The frame is the outer part that opens and closes. The inner trackControlWidget, which other
    // tests measure, carries the stored width.
    auto *frame = studio->findChild<QFrame *>(QStringLiteral("singerMixFrame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(studio->isMixSingerVisible());
    EXPECT_TRUE(frame->isHidden());

    // Stored before the panel is shown, because showing it opens it to this width.
    studio->setLastTrackConfigPanelW(416);
    studio->showMixSingerPanel(true);
    EXPECT_TRUE(studio->isMixSingerVisible());
    EXPECT_EQ(studio->controlPanelWidth(), 416);
    EXPECT_FALSE(frame->isHidden());
    EXPECT_EQ(frame->minimumWidth(), 292);
    // The layout may need some event processing to reach the width, so this waits, while the state
    // checks above hold at once.
    EXPECT_TRUE(qovtest::waitUntil([&] { return frame->width() == 416; })) << frame->width();

    // Asked to be shown while shown: stays.
    studio->toggleTrackConfigPanelVisibility(true);
    EXPECT_TRUE(studio->isMixSingerVisible());
    studio->toggleTrackConfigPanelVisibility(false);
    EXPECT_FALSE(studio->isMixSingerVisible());
    EXPECT_EQ(studio->controlPanelWidth(), 0);
    EXPECT_TRUE(frame->isHidden());
    // The minimum has to go back to 0 with the panel; the 292 it has while open would otherwise
    // still be set.
    EXPECT_EQ(frame->minimumWidth(), 0);
}

TEST(MainStudioWidgetTest, LoadedToastsNameTheProjectAndComeOncePerSecond)
{
    runAlone("MainStudioWidgetChild.DISABLED_LoadedToasts");
}

TEST(MainStudioWidgetChild, DISABLED_LoadedToasts)
{
    MainStudioWidget *studio = buildStudio();
    ASSERT_NE(studio, nullptr);
    // Installed before the first load so that a toast shown by that load would be recorded.
    ToastRecorder toasts(studio);
    RIRProjectIO *projectIO = RIRProjectIO::instance();

    // The temporary project the studio starts with.
    projectIO->initNewProject();
    EXPECT_TRUE(studio->isVisible());
    EXPECT_TRUE(toasts.texts().isEmpty());
    // Each load may start the mute again, so the test waits for its end; without that, a missing
    // toast could not be told from a muted one.
    ASSERT_TRUE(qovtest::waitUntil([&] { return !studio->isLoadedToastMuted(); }, 10000));

    projectIO->initNewProject();
    EXPECT_EQ(toasts.texts(), QStringList({QStringLiteral("载入新工程!")}));
    ASSERT_TRUE(qovtest::waitUntil([&] { return !studio->isLoadedToastMuted(); }, 10000));

    const QTemporaryDir dir;
    // The path only supplies the name: "Song.qovp" appears in the toast as "Song". No such file is
    // needed, because onProjectLoaded() is called directly.
    projectIO->setProjectPathForTesting(dir.filePath(QStringLiteral("Song.qovp")));
    CreateManager::instance()->onProjectLoaded();
    // A second load within the second.
    CreateManager::instance()->onProjectLoaded();
    // Three toasts would mean that the second call was not muted. The list also keeps the one from
    // the earlier load.
    EXPECT_EQ(toasts.texts(),
        QStringList({QStringLiteral("载入新工程!"), QStringLiteral("载入工程： Song 成功！")}));
}

TEST(MainStudioWidgetTest, DropOpensTheLastLocalProjectFile)
{
    runAlone("MainStudioWidgetChild.DISABLED_Drops");
}

TEST(MainStudioWidgetChild, DISABLED_Drops)
{
    MainStudioWidget *studio = buildStudio();
    ASSERT_NE(studio, nullptr);
    // An empty opened means that no load may be requested. Of several project files the last one
    // counts, whatever else lies beside it; the suffix match is case-sensitive and needs the dot,
    // and remote addresses are passed over.
    const struct
    {
        const char *name;
        QList<QUrl> urls;
        QString opened;
    } cases[] = {
        {"last project file",
            {QUrl::fromLocalFile("/songs/a.qovp"), QUrl::fromLocalFile("/songs/b.txt"),
                QUrl::fromLocalFile("/songs/c.qovp")},
            "/songs/c.qovp"},
        {"project file before another file",
            {QUrl::fromLocalFile("/songs/a.qovp"), QUrl::fromLocalFile("/songs/b.txt")},
            "/songs/a.qovp"},
        {"upper-case suffix", {QUrl::fromLocalFile("/songs/D.QOVP")}, QString()},
        {"remote", {QUrl("https://example.com/e.qovp")}, QString()},
        {"no suffix", {QUrl::fromLocalFile("/songs/qovp")}, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Drag and drop events do not own their mime data, so it has to live until both have been
        // delivered.
        auto data = std::make_unique<QMimeData>();
        data->setUrls(c.urls);
        QDragEnterEvent enter(
            QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(studio, &enter);
        EXPECT_TRUE(enter.isAccepted());
        // Started after the drag has entered, so the requests counted come from the drop alone.
        LogCapture log;
        QDropEvent drop(
            QPointF(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(studio, &drop);
        const QStringList requests = loadRequests(log);
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(requests.isEmpty()) << requests.join('\n').toStdString();
        } else {
            ASSERT_EQ(requests.size(), 1) << requests.join('\n').toStdString();
            EXPECT_TRUE(requests.first().contains(c.opened)) << requests.first().toStdString();
        }
    }

    // Other drags are not taken.
    QMimeData text;
    text.setText(QStringLiteral("c.qovp"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Cleared first, so the event could end up accepted only if the studio accepted it.
    enter.ignore();
    QCoreApplication::sendEvent(studio, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST(MainStudioWidgetTest, FrameRendererWritesOneFramePerStepFromTheStart)
{
    runAlone("MainStudioWidgetChild.DISABLED_FrameRenderer");
}

TEST(MainStudioWidgetChild, DISABLED_FrameRenderer)
{
    MainStudioWidget *studio = buildStudio();
    ASSERT_NE(studio, nullptr);
    const QDir folder(
        QDir(FileManager::getEngineerFolderPath()).filePath(QStringLiteral("render/mixsinger")));
    // The test run's own home.
    ASSERT_TRUE(folder.absolutePath().startsWith(QDir::homePath()));

    // A negative step writes nothing, not even the first frame.
    studio->generateMixSingerFrame(-1);
    EXPECT_FALSE(folder.exists(QStringLiteral("0.png")));
    studio->generateMixSingerFrame(0);
    EXPECT_EQ(folder.entryList({QStringLiteral("*.png")}), QStringList({"0.png"}));
    // The argument is the last step, counted from 0 and included: 2 gives the three files 0.png to
    // 2.png, with 0.png already there from the call before.
    studio->generateMixSingerFrame(2);
    EXPECT_EQ(folder.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name),
        QStringList({"0.png", "1.png", "2.png"}));
    // Loads the last image back, since a file name alone does not show that a readable picture was
    // written.
    EXPECT_FALSE(QImage(folder.filePath(QStringLiteral("2.png"))).isNull());
}

TEST(MainStudioWidgetTest, CreateManagerBuildsTheWindowHiddenAndShowsItOnTheFirstLoad)
{
    runAlone("MainStudioWidgetChild.DISABLED_PerLoadSteps");
}

TEST(MainStudioWidgetChild, DISABLED_PerLoadSteps)
{
    // Started before the window is built, so it covers the second construction further down.
    LogCapture log;
    MainStudioWidget *studio = buildStudio();
    ASSERT_NE(studio, nullptr);
    EXPECT_FALSE(studio->isVisible());
    CreateManager::instance()->constructMainStudioWidget();
    EXPECT_EQ(CreateManager::instance()->getMainStudioWidget(), studio);
    EXPECT_TRUE(log.contains(QStringLiteral("main widget exits.")));

    RIRProjectIO::instance()->initNewProject();
    EXPECT_TRUE(studio->isVisible());
    EXPECT_TRUE(studio->isMaximized());

    // Every load closes the panel and takes the project's panel width.
    studio->showMixSingerPanel(true);
    ASSERT_TRUE(studio->isMixSingerVisible());
    // 500 lies within the accepted 292 to 700, so it is taken as it is and cannot be confused with
    // either fallback.
    Project::instance()->setLastTrackConfigPanelW(500);
    CreateManager::instance()->onProjectLoaded();
    EXPECT_FALSE(studio->isMixSingerVisible());
    EXPECT_EQ(fixedWidth(studio, "trackControlWidget"), 500);
    EXPECT_TRUE(studio->isMaximized());
}

TEST(MainStudioWidgetTest, ACancelledCloseQuestionOpensNothing)
{
    runAlone("MainStudioWidgetChild.DISABLED_LoadCancelled");
}

TEST(MainStudioWidgetChild, DISABLED_LoadCancelled)
{
    MainStudioWidget *studio = buildStudio();
    ASSERT_NE(studio, nullptr);
    RIRProjectIO::instance()->initNewProject();
    // Without unsaved changes no question would be asked, and the load would go ahead.
    RIRUndoStack::instance()->makeExtraDirty();
    // Starts empty, so the comparison below also fails when the callback is not called at all.
    std::optional<RIRProjectIODefines::UserCloseAskResult> told;
    // Has to be set up before loadProject(), which does not return until the question is answered.
    // Button 0 is the cancel button here, unlike in the question asked by hideCreate().
    const auto answered = studiowindowtest::answerCloseQuestion(0);
    EXPECT_FALSE(RIRProjectIO::instance()->loadProject(
        QStringLiteral("/songs/c.qovp"), [&told](auto answer, auto error) {
            told = answer;
            EXPECT_FALSE(error.has_value());
        }));
    EXPECT_TRUE(*answered);
    EXPECT_EQ(told, RIRProjectIODefines::UserCloseAskResult::Cancelled);
    // Cancelling leaves the current project loaded, so asking comes before any unloading.
    EXPECT_FALSE(RIRProjectIO::instance()->isUnloaded());
}
