/*
 * Builds the studio window, slides its two side panels and carries a close or a dropped project
 * file through to the project service. Each panel has an animation controller that writes its own
 * width field, and one layout function turns both fields into widget sizes. Clicks on the vision
 * bar reach the panels through signals, so its buttons and the panels stay in step. Closing runs
 * in a fixed order: the save question, the voice library upload, the unloading of the project,
 * then the request to exit.
 */
#include "Feature/Create/MainWindow/MainStudioWidget.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <utility>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Loop/LoopWaiter.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/QStyle/QStyleHelper.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/ResizableBorder/CommonBorderContainer.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Singer/MixSingerLibrary.h"
#include "Component/Plugin/Singer/MixSingerLibraryUploadTask.h"
#include "Component/Project/Project.h"
#include "Component/Router/QOVRouter.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/AfterLogin/AfterLoginManager.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/RIRPatternToolbarModel.h"
#include "Feature/Create/Assemble/Topbar/Container/RIRTopbarContainer.h"
#include "Feature/Create/Assemble/Topbar/RIRTopbarModel.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerTrackControlItemWidget.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/Assemble/TrackConfig/RIRTrackConfigModel.h"
#include "Feature/Create/Assemble/TrackConfig/TrackConfigPanel.h"
#include "Feature/Create/Assemble/VisionBar/RIRVisionbarModel.h"
#include "Feature/Create/MainWindow/SingerMixFrame.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/RIRAssembler.h"
#include "Platform/FramelessHelper/FramelessWidgetsHelper.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"
#include "ui_MainStudioWidget.h"

// Shared by all studio windows of the process, so a rebuilt window does announce a new unnamed
// project.
bool MainStudioWidget::s_tempProjectLoadedOnce = false;
// The longest time a close waits for the voice library upload.
int MainStudioWidget::s_libraryUploadWaitMs = 15000;

namespace {

// A double because it is an end point of the width animation; the layout cuts it to whole pixels.
constexpr double kSingerPanelW = 214;
constexpr int kControlPanelMinW = 292;
constexpr int kControlPanelMaxW = 700;
// The control panel's width on screens at least kWideScreenW wide when the project brings no
// usable width; narrower screens get the minimum.
constexpr int kControlPanelWideW = 416;
constexpr int kWideScreenW = 1920;
constexpr int kLoadedToastMuteMs = 1000;
constexpr int kTabKeyLockMs = 300;

// Asked again for each slide, so a changed test switch counts from the next one on. Without test
// configs a slide takes 140 ms; zero or less makes the panels jump.
int mixAnimationTimeMs()
{
    TestManager *manager = TestManager::instance();
    TestConfigs *configs = manager ? manager->configs() : nullptr;
    return configs ? configs->mixAnimationTime() : 140;
}

} // namespace

// Each controller gets a function that reads the panel's present width and one that stores a new
// width and lays out both panels again. The latter uses m_ui without a check, so no controller may
// run before setupUi or after m_ui is deleted.
MainStudioWidget::MainStudioWidget(QWidget *parent)
    : NavigatorWidget(parent)
    , m_ui(new Ui::MainStudioWidget)
    , m_singerPanelWController([this] { return static_cast<double>(m_ui->singerFrame->width()); },
          [this](double w) {
              m_singerPanelW = w;
              onAnimationChanged();
          },
          AnimationPathSVT::EaseOut->clone())
    , m_controlPanelWController(
          [this] {
              // A hidden frame keeps its last width; closed is 0.
              return m_ui->singerMixFrame->isHidden()
                  ? 0.0
                  : static_cast<double>(m_ui->singerMixFrame->width());
          },
          [this](double w) {
              m_controlPanelW = w;
              onAnimationChanged();
          },
          AnimationPathSVT::EaseOut->clone())
{
    m_ui->setupUi(this);
    initFrame();

    WidgetDprChangeDetector *detector = dprChangeDetector();
    connect(detector, &WidgetDprChangeDetector::devicePixelRatioChanged, this,
        &MainStudioWidget::onScreenChanged);
    connect(detector, &WidgetDprChangeDetector::windowStateChanged, this,
        [this](Qt::WindowState state) {
            m_ui->centerWidget->setProperty("isMaximized", state == Qt::WindowFullScreen);
            QStyleHelper::updateStyle(this, m_ui->centerWidget);
            if (m_borderContainer) {
                // Only maximised and full screen are ruled out, so a minimised window still counts
                // as normal for the border.
                m_borderContainer->setIsNormal(
                    state != Qt::WindowMaximized && state != Qt::WindowFullScreen);
            }
        });

    // Before the editor views: they connect to the switch set that lives from now on, and
    // a new studio always starts from the default switches.
    if (TestManager *testManager = TestManager::instance())
        testManager->resetConfigs();

    setAcceptDrops(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MouseTracking);
    // The edit keys live in the menu bar of the top bar: a second copy here would make
    // each of them ambiguous, and an ambiguous shortcut fires nothing.
    initViews();
}

MainStudioWidget::~MainStudioWidget()
{
    // The project goes before the modules that show it.
    if (RIRProjectIO *projectIO = RIRProjectIO::instance())
        projectIO->unloadCurrentProject();
    // The assembler was built on m_ui and has to go while those widgets exist. The null pointer
    // then makes the getters that check m_assembler return null instead of reaching a deleted
    // object.
    delete m_assembler;
    m_assembler = nullptr;
    // A running slide would call onAnimationChanged, which uses m_ui, so both controllers stop
    // before it is deleted.
    m_singerPanelWController.stop();
    m_controlPanelWController.stop();
    delete m_ui;
    m_ui = nullptr;
}

// Sets up the window without a system title bar, in one of two ways: older macOS gets the
// frameless flag and an imitated frame, other systems a helper that takes the top bar as title
// bar. If there is no helper, that step is left out. The double click and the resize border are
// added in all cases.
void MainStudioWidget::initFrame()
{
    if (AppInfo::isMacOSOlderThanBigSur()) {
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
        m_ui->topBarArea->connectMoveSignalWith(this);
        MovableWidgetHelper::fakeNativeFrame(this, m_ui->centerWidget);
    } else if (FramelessWidgetsHelper *helper = FramelessWidgetsHelper::get(this)) {
        helper->extendsContentIntoTitleBar(true);
        helper->setTitleBarWidget(m_ui->topBarArea);
        // The kit moves the window on the presses it takes; the bar's move signal stays
        // unconnected, so its own drags move nothing. The bar stays movable: an unmovable one
        // would pass its double click on instead of maximising.
    }
    m_ui->topBarArea->connectDoubleClickWithMaximize(this);
    // Without a system frame the window has no edges of its own to resize by.
    m_borderContainer = new CommonBorderContainer(this, 500, 800, 5);
}

void MainStudioWidget::initViews()
{
    SingerMixFrame *mixFrame = m_ui->singerMixFrame;
    mixFrame->hide();
    mixFrame->setExpandContent(false);
    mixFrame->setMaximumWidth(kControlPanelMaxW);
    // Starting values for onAnimationChanged: a slide moves just one of the two fields, so the
    // other must already match the screen. The singer list starts open at 214, the control panel
    // closed at 0.
    m_singerPanelW = kSingerPanelW;
    m_controlPanelW = 0;

    if (AppInfo *info = AppInfo::instance()) {
        setWindowTitle(info->appName());
        setWindowIcon(QIcon(info->appIcon()));
    }
    setCursor(CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, this));
    // Extra window width goes to the editor at index 1; the control panel at index 0 keeps its
    // width.
    m_ui->splitter->setStretchFactor(1, 1);
    connect(m_ui->splitter, &QSplitter::splitterMoved, this, [this] { onSplitterMoved(); });
    connect(&m_controlPanelWController, &AbstractAnimation::onEnd, this,
        [this] { onControlPanelAnimationEnd(); });

    // Must come before the connections below, which take the vision bar model from the assembler.
    m_assembler = new RIRAssembler(m_ui, this);

    if (RIRVisionbarModel *vision = m_assembler->visionbarModel()) {
        // The button's own state is ignored: switchSingerListPane flips its flag and writes the
        // result back to the button.
        connect(vision, &RIRVisionbarModel::singerLibPanelCtrlClicked, this,
            [this](bool) { switchSingerListPane(); });
        connect(vision, &RIRVisionbarModel::trackConfigPanelCtrlClicked, this,
            &MainStudioWidget::switchTrackControlPane);
    }
    if (RIRProjectIO *projectIO = RIRProjectIO::instance()) {
        connect(
            projectIO, &RIRProjectIO::projectSaved, this, &MainStudioWidget::updateProjectLabels);
    }
}

StudioEditWidget *MainStudioWidget::getStudioEditWidget() const
{
    // Null once the destructor has released m_ui.
    return m_ui ? m_ui->mainPage : nullptr;
}

QWidget *MainStudioWidget::getStudioEditPage(const StudioEditWidget::StudioWidgetType &type) const
{
    StudioEditWidget *edit = getStudioEditWidget();
    return edit ? edit->getWidgetPtr(type) : nullptr;
}

RIRUserControl *MainStudioWidget::userControl() const
{
    RIRTopbarModel *topbar = m_assembler ? m_assembler->topbarModel() : nullptr;
    return topbar ? topbar->userControl() : nullptr;
}

// The last pixel row of the container in its parent's coordinates, or -1 when there is none. QRect
// counts the bottom inclusively, so a container at y 0 with a height of 40 gives 39.
int MainStudioWidget::getTopBarContainerBottom() const
{
    RIRTopbarModel *topbar = m_assembler ? m_assembler->topbarModel() : nullptr;
    RIRTopbarContainer *container = topbar ? topbar->controlWid() : nullptr;
    return container ? container->geometry().bottom() : -1;
}

QPushButton *MainStudioWidget::getMixerButton() const
{
    RIRVisionbarModel *vision = m_assembler ? m_assembler->visionbarModel() : nullptr;
    return vision ? vision->getMixerButton() : nullptr;
}

// Follows the button, not the frame, so the answer changes as soon as the button does, while the
// panel may still be sliding.
bool MainStudioWidget::isMixSingerVisible() const
{
    RIRVisionbarModel *vision = m_assembler ? m_assembler->visionbarModel() : nullptr;
    return vision && vision->isTrackConfigPanelCtrlChecked();
}

bool MainStudioWidget::isNormal() const
{
    return !isMinimized() && !isMaximized();
}

// Starts a slide of either panel, turning milliseconds into the seconds the animation takes: 140
// becomes 0.14. The address comparison is there because only the control panel has work to do at
// the end, and that work reads the width animateTo has just set.
void MainStudioWidget::animatePanel(Animation<double> &animation, double from, double to)
{
    const double durationSec = mixAnimationTimeMs() / 1000.0;
    animation.animateTo(from, to, durationSec);
    // A jump ends without the clock, and so without its end signal.
    if (durationSec <= 0 && &animation == &m_controlPanelWController)
        onControlPanelAnimationEnd();
}

// Works with the right edges of the two panels instead of their widths, so that rounding leaves no
// gap. Widths of 214 and 292 give s = 214 and t = 506; in a window 1920 wide the splitter then
// gets 292 and 1414. The singer list lies outside the splitter and is therefore not among its
// sizes.
void MainStudioWidget::onAnimationChanged()
{
    const int s = static_cast<int>(m_singerPanelW);
    const int t = static_cast<int>(m_singerPanelW + m_controlPanelW);
    // Equal edges mean the control panel is less than a whole pixel wide, so it is hidden.
    m_ui->singerMixFrame->setVisible(s != t);
    m_ui->singerFrame->setFixedWidth(s);
    m_ui->splitter->setSizes({t - s, width() - t});
}

// Serves both the button and Shift+S. The key does not touch the button, so the new state is
// written to it here.
void MainStudioWidget::switchSingerListPane()
{
    m_singerListVisible = !m_singerListVisible;
    if (RIRVisionbarModel *vision = m_assembler ? m_assembler->visionbarModel() : nullptr)
        vision->setSingerLibPanelCtrlChecked(m_singerListVisible);
    playSingerAnimation(!m_singerListVisible);
}

// A slide turned round halfway goes on from the exact width it has reached, such as 107.5, and so
// does not jump. At rest the real width of the frame counts.
void MainStudioWidget::playSingerAnimation(bool hide)
{
    animatePanel(m_singerPanelWController,
        m_singerPanelWController.isRunning() ? m_singerPanelW
                                             : static_cast<double>(m_ui->singerFrame->width()),
        hide ? 0.0 : kSingerPanelW);
}

void MainStudioWidget::switchTrackControlPane(bool checked)
{
    if (checked) {
        // The model prepares the panel before it slides in; closing needs no such step.
        if (RIRTrackConfigModel *model = m_assembler ? m_assembler->trackConfigModel() : nullptr)
            model->handleShowPanel();
    }
    playMixSingerAnimation(!checked);
}

void MainStudioWidget::playMixSingerAnimation(bool hide)
{
    SingerMixFrame *frame = m_ui->singerMixFrame;
    // The content keeps its width while the frame slides.
    frame->setExpandContent(false);
    // An open panel has a minimum width of 292, which would stop the slide there instead of
    // letting it reach 0.
    frame->setMinimumWidth(0);
    const double from = frame->isHidden() ? 0.0 : static_cast<double>(frame->width());
    // The frame opens to the width that setLastTrackConfigPanelW gave the content, so that call
    // has to come before the opening it should affect.
    const double to = hide ? 0.0 : static_cast<double>(m_ui->trackControlWidget->width());
    animatePanel(m_controlPanelWController, from, to);
}

// Runs after a slide or a jump. An open panel lets its content follow the frame again and cannot
// be dragged narrower than 292; a closed one gives up the minimum so that it can stay at 0.
void MainStudioWidget::onControlPanelAnimationEnd()
{
    const bool open = static_cast<int>(m_controlPanelW) != 0;
    m_ui->singerMixFrame->setExpandContent(open);
    m_ui->singerMixFrame->setMinimumWidth(open ? kControlPanelMinW : 0);
}

void MainStudioWidget::onSplitterMoved()
{
    SingerMixFrame *frame = m_ui->singerMixFrame;
    // Keeps the field equal to the dragged width; otherwise the next slide of the singer list
    // would put the control panel back to its old width.
    m_controlPanelW = frame->width();
    // The content expands only while the panel is fully open, so widths from a slide or a closed
    // panel never reach the project.
    if (!frame->expandContent())
        return;
    if (Project *project = Project::instance())
        project->setLastTrackConfigPanelW(frame->width());
}

// Clicks the button only when its state differs, so repeated calls do nothing. Going through the
// button keeps its checked state and the panel together.
void MainStudioWidget::showMixSingerPanel(bool show)
{
    RIRVisionbarModel *vision = m_assembler ? m_assembler->visionbarModel() : nullptr;
    if (vision && vision->isTrackConfigPanelCtrlChecked() != show)
        vision->clickTrackConfigPanelCtrl();
}

// With ensureShown the panel can only be opened; without it each call switches to the other state.
void MainStudioWidget::toggleTrackConfigPanelVisibility(bool ensureShown)
{
    RIRVisionbarModel *vision = m_assembler ? m_assembler->visionbarModel() : nullptr;
    if (!vision || (ensureShown && vision->isTrackConfigPanelCtrlChecked()))
        return;
    vision->clickTrackConfigPanelCtrl();
}

void MainStudioWidget::setLastTrackConfigPanelW(int w)
{
    // Widths from 292 to 700 are taken as they are. Anything else, such as 0, becomes 416 on a
    // screen 1920 or more wide and 292 on a narrower or unknown one.
    if (w < kControlPanelMinW || w > kControlPanelMaxW) {
        const QScreen *onScreen = screen();
        w = onScreen && onScreen->geometry().width() >= kWideScreenW ? kControlPanelWideW
                                                                     : kControlPanelMinW;
    }
    m_ui->trackControlWidget->setFixedWidth(w);
}

void MainStudioWidget::setBottomLayout()
{
    m_pianoVisible = true;
    m_bottomLayout = true;
    m_ui->mainPage->setBottomLayout();
}

void MainStudioWidget::setPianoVisible(bool visible, bool byHand)
{
    m_pianoVisible = visible;
    // True only when the piano is shown by hand; hiding it clears the flag, while setBottomLayout
    // leaves it as it was.
    m_pianoSplitRecomputed = visible && byHand;
    m_bottomLayout = false;
    m_ui->mainPage->setPianoVisiable(visible, byHand);
}

void MainStudioWidget::updateProjectLabels()
{
    if (RIRVisionbarModel *vision = m_assembler ? m_assembler->visionbarModel() : nullptr)
        vision->updateProjectLabels();
}

void MainStudioWidget::onProjectLoaded()
{
    // Loads that follow within a second of an announced one show no toast. The labels and the
    // duration below are updated all the same.
    if (!m_loadedToastMuted) {
        m_loadedToastMuted = true;
        RIRProjectIO *projectIO = RIRProjectIO::instance();
        const QString path = projectIO ? projectIO->projectPath() : QString();
        // A missing project service also gives an empty path, which is why the other branch can
        // use projectIO without a check.
        if (path.isEmpty()) {
            // The temporary project the studio starts with goes untold.
            if (s_tempProjectLoadedOnce)
                QOVRouterToast::show(tr("载入新工程!"), QOVRouterToast::Normal, 3.0);
            s_tempProjectLoadedOnce = true;
        } else {
            QOVRouterToast::show(tr("载入工程： %1 成功！").arg(projectIO->projectName()),
                QOVRouterToast::Normal, 3.0);
        }
        QTimer::singleShot(kLoadedToastMuteMs, this, [this] { m_loadedToastMuted = false; });
    }
    // After the modules have reloaded and the project is in the arrangement.
    QTimer::singleShot(0, this, [] {
        // Asks for the state only if it is alive, so this late call does not create one for a
        // studio that has gone.
        if (TrackViewState *state = TrackViewState::aliveObjectIfAny())
            emit state->studioViewConstructCompleted();
    });
    if (RIRVisionbarModel *vision = m_assembler ? m_assembler->visionbarModel() : nullptr) {
        vision->updateProjectLabels();
        vision->updateDuration();
    }
}

// Handles the keys here because QWidget::event uses Tab and Shift+Tab to move the focus before
// keyPressEvent sees them. Shift+S needs Shift as its only modifier and is still passed on to the
// base class afterwards.
bool MainStudioWidget::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_S && key->modifiers() == Qt::ShiftModifier) {
            switchSingerListPane();
        } else if (key->key() == Qt::Key_Backtab) {
            // Holding the keys down sends repeats; the lock lets one through, then drops the
            // others for 300 ms.
            if (m_tabKeyReady) {
                m_tabKeyReady = false;
                if (RIRPatternToolbarModel *toolbar
                    = m_assembler ? m_assembler->patternToolbarModel() : nullptr) {
                    toolbar->handleTabKey();
                }
                QTimer::singleShot(kTabKeyLockMs, this, [this] { m_tabKeyReady = true; });
            }
            // Consumed either way: Shift+Tab never moves the focus here.
            event->ignore();
            return true;
        }
    }
    return NavigatorWidget::event(event);
}

void MainStudioWidget::resizeEvent(QResizeEvent *event)
{
    NavigatorWidget::resizeEvent(event);
    // Guards against a resize that arrives before initFrame has made the border.
    if (m_borderContainer)
        m_borderContainer->drawBorder();
    emit sizeChanged(event->size(), event->oldSize());
}

void MainStudioWidget::closeEvent(QCloseEvent *event)
{
    // The question and the upload wait run event loops of their own, in which a second close can
    // arrive. It is refused here, or the user would be asked twice.
    if (m_closing) {
        event->ignore();
        return;
    }
    m_closing = true;
    const bool mayClose = runClose();
    // Cleared before the answer is looked at, so that a refused close can be tried again later.
    m_closing = false;
    if (!mayClose) {
        event->ignore();
        return;
    }
    NavigatorWidget::closeEvent(event);
    event->accept();
}

// Returns whether the window may close, after doing all that has to happen first. Without a
// project service it allows the close at once, with no upload wait and no exit request.
bool MainStudioWidget::runClose()
{
    RIRProjectIO *projectIO = RIRProjectIO::instance();
    if (!projectIO)
        return true;
    // Starts as a refusal: unless the callback reports one of the three accepted results, the
    // window stays open. The callback may hold a reference to this local because the call blocks.
    bool mayClose = false;
    projectIO->askUserForClosingProjectBlocking(
        [&mayClose](RIRProjectIODefines::UserCloseAskResult result) {
            QOV_LOG_INFO << "save result:" << static_cast<int>(result);
            using Result = RIRProjectIODefines::UserCloseAskResult;
            mayClose
                = result == Result::NotSave || result == Result::Saved || result == Result::NoNeed;
        });
    if (!mayClose)
        return false;
    // Comes only after the user has agreed, so a cancelled close neither waits nor loses the
    // project.
    waitForLibraryUpload();
    projectIO->unloadCurrentProject();
    if (QOVRouter *router = QOVRouter::instance())
        router->askApplicationExit();
    return true;
}

// Returns at once when the library has no changes. Otherwise it starts an upload and keeps events
// running until the task finishes or the time limit passes, whichever is first.
void MainStudioWidget::waitForLibraryUpload()
{
    MixSingerLibrary *library = MixSingerLibrary::library();
    if (!library || !library->modified())
        return;
    auto *task = new MixSingerLibraryUploadTask(*library);
    // The task deletes itself, since after a timeout it may still be running when this function
    // returns.
    task->setAutoDelete(true);
    LoopWaiter waiter;
    bool woken = false;
    auto wake = [&waiter, &woken] {
        // The finish and the timeout can both fire; only the first one wakes the waiter.
        if (std::exchange(woken, true))
            return;
        waiter.wakeUp();
    };
    task->connectFinished(&waiter, [wake](bool) { wake(); });
    // The task has written the library file before it uploads; a hung upload must not keep
    // the program from ending.
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &waiter, [wake] {
        QOV_LOG_WARN << "voice-mix library upload still running at exit; not waiting longer";
        wake();
    });
    timeout.start(s_libraryUploadWaitMs);
    // Started after both connections are made and the timer runs, so even a finish reported during
    // this call reaches wake.
    task->handle();
    waiter.wait();
}

// Any list of links is accepted at this point; dropEvent then looks for a project file among them.
void MainStudioWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData() && event->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
        event->acceptProposedAction();
}

void MainStudioWidget::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data)
        return;
    const QList<QUrl> urls = data->urls();
    // Searches from the end and loads a single project: of a.qovp, b.qovp and c.txt, c.txt is
    // skipped and b.qovp is loaded. Links that are not local files give an empty path and are
    // passed over. The suffix comparison is case-sensitive.
    for (auto it = urls.crbegin(); it != urls.crend(); ++it) {
        const QString path = it->toLocalFile();
        if (path.isEmpty() || QFileInfo(path).suffix() != QLatin1String("qovp"))
            continue;
        QOV_LOG_INFO << "dropped path:" << path;
        event->acceptProposedAction();
        if (RIRProjectIO *projectIO = RIRProjectIO::instance())
            projectIO->loadProject(path);
        return;
    }
}

void MainStudioWidget::onScreenChanged()
{
    const QScreen *onScreen = screen();
    QOV_LOG_INFO << "MainStudioWidget is on screen with devicePixelRatio of" << devicePixelRatioF()
                 << " rect:" << (onScreen ? onScreen->availableSize() : QSize()) << geometry();
    update();
    // The cursor is made for this widget, so it is made again when the pixel ratio changes.
    setCursor(CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, this));
}

// Does nothing until the after-login steps have finished, so the studio is not raised over them.
void MainStudioWidget::chainedBringUp()
{
    AfterLoginManager *afterLogin = AfterLoginManager::instance();
    if (afterLogin && afterLogin->hasFinished())
        raise();
}

// Writes the closing slide of the control panel as numbered pictures, n + 1 of them since both
// ends are included. With n = 2 the panel is 416, 208 and 0 wide in 0.png, 1.png and 2.png. A
// negative n only shows the panel.
void MainStudioWidget::generateMixSingerFrame(int n)
{
    m_ui->singerMixFrame->show();
    if (n < 0)
        return;
    const QString folder
        = PathHelper::appendComponent(FileManager::getEngineerFolderPath(), "render/mixsinger");
    QDir().mkpath(folder);
    // The singer list takes its width from the right-hand area only while it is open: a window
    // 1920 wide leaves 1706 beside it.
    const int s = m_singerListVisible ? static_cast<int>(kSingerPanelW) : 0;
    const int w = width();
    const int h = m_ui->BotFrame->height();
    for (int i = 0; i <= n; ++i) {
        // A count of 0 renders the one frame at the start.
        const double t = n == 0 ? 0.0 : static_cast<double>(i) / n;
        m_ui->singerMixFrame->setGeometry(0, 0, static_cast<int>((1 - t) * kControlPanelWideW), h);
        m_ui->rightStudioFrame->setGeometry(
            static_cast<int>(MathUtils::LineLerp(0.0, double(kControlPanelWideW), t)), 0,
            static_cast<int>(
                MathUtils::LineLerp(double(w - s), double(w - s - kControlPanelWideW), t)),
            h);
        // Painted and grabbed in the same pass, before the event loop can let a layout undo the
        // geometry set by hand.
        repaint();
        const QPixmap frame = grab();
        // A frame that does not save is skipped; the next one is still tried.
        frame.save(QDir(folder).filePath(QStringLiteral("%1.png").arg(i)));
    }
}
