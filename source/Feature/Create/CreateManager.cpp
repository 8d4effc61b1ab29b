#include "Feature/Create/CreateManager.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWindow>

#include <utility>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/Application/StartupMarks.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Project/Project.h"
#include "Feature/AfterLogin/AfterLoginManager.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Prepare/RIRPrepareModel.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/RIRAssembler.h"
#include "Feature/Export/Audio/ExportAudioManager.h"

namespace {

// Process-wide: only the very first load of a run places and maximises the window.
bool s_firstProjectLoaded = false;

} // namespace

CreateManager *CreateManager::instance()
{
    return singletonInstance<CreateManager>();
}

CreateManager::CreateManager(QObject *)
    : QObject(nullptr)
    , m_config(new CreateConfig(this))
    , m_prepareModel(new RIRPrepareModel(nullptr))
{
    // Captures nothing: the provider may outlive this object, up to static destruction.
    ScreenUtils::setMainStudioWidgetProvider([]() -> QWidget * {
        const SingletonHelper *helper = singletonHelper();
        if (!helper || helper->isTearingDown())
            return nullptr;
        CreateManager *create = CreateManager::instance();
        return create ? create->getMainStudioWidget() : nullptr;
    });
    // The window's models reach services in their destructors, which the registry refuses
    // once its teardown has begun: the window goes when the event loop ends, before it.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { delete m_mainWidget.data(); });
    }
}

CreateManager::~CreateManager()
{
    // Widgets cannot outlive the application object (the prepare tasks may hold dialogs);
    // when it is gone already the process is ending and they go with it.
    if (QCoreApplication::instance()) {
        delete m_mainWidget.data();
        delete std::exchange(m_prepareModel, nullptr);
    }
}

void CreateManager::constructMainStudioWidget()
{
    QOV_LOG_INFO << "constructing main studio widget";
    if (m_mainWidget) {
        QOV_LOG_INFO << "main widget exits.";
        return;
    }
    // Hidden until the first project has loaded into it.
    m_mainWidget = new MainStudioWidget();
    // Its platform window exists from now on, hidden, so that those who connect to the
    // window when it is built (its activation, its screen) find it.
    m_mainWidget->winId();
    m_mainWidget->hide();
    // Connected here rather than at start-up: the project service names its temporary
    // project in the interface language, which loads after the manager exists.
    if (RIRProjectIO *projectIO = RIRProjectIO::instance()) {
        connect(projectIO, &RIRProjectIO::projectLoaded, this, &CreateManager::onProjectLoaded,
            Qt::UniqueConnection);
    }
    Q_EMIT mainStudioWidgetConstructed();
}

void CreateManager::hideCreate()
{
    if (!m_mainWidget)
        return;
    // Without a cancel choice the way back to login goes on whatever the user chose, so the
    // project goes too; work the user neither saved nor gave up is kept for recovery.
    if (RIRProjectIO *projectIO = RIRProjectIO::instance()) {
        projectIO->closeProjectWithoutCancel([](RIRProjectIODefines::UserCloseAskResult result) {
            QOV_LOG_INFO << "save result:" << result;
        });
    }
    // The question's own event loop may have let the window go.
    if (!m_mainWidget)
        return;
    // What this account copied is not the next one's to paste.
    if (QOVClipboard *clipboard = QOVClipboard::instance()) {
        clipboard->clearStack();
        clipboard->clear();
    }
    m_mainWidget->hide();
    m_mainWidget->showMixSingerPanel(false);
}

MainStudioWidget *CreateManager::getMainStudioWidget() const
{
    return m_mainWidget.data();
}

void CreateManager::raiseMainWidget()
{
    A_ASSERT(m_mainWidget);
    if (!m_mainWidget)
        return;
    if (m_mainWidget->isMinimized())
        m_mainWidget->showNormal();
    m_mainWidget->show();
    m_mainWidget->activateWindow();
    m_mainWidget->raise();
    m_mainWidget->setFocus(Qt::OtherFocusReason);
}

void CreateManager::runAfterMainStudioWidgetConstructed(
    QObject *context, const std::function<void()> &task)
{
    if (!task)
        return;
    if (m_mainWidget) {
        task();
        return;
    }
    connect(this, &CreateManager::mainStudioWidgetConstructed, context ? context : this, task,
        Qt::SingleShotConnection);
}

void CreateManager::runAfterMainStudioWidgetFirstShown(
    QObject *context, const std::function<void()> &task)
{
    if (!task)
        return;
    QObject *receiver = context ? context : this;
    if (m_firstShown) {
        QTimer::singleShot(0, receiver, task);
        return;
    }
    connect(
        this, &CreateManager::mainStudioWidgetFirstShown, receiver, task, Qt::SingleShotConnection);
}

void CreateManager::onProjectLoaded()
{
    if (AfterLoginManager *afterLogin = AfterLoginManager::instance())
        afterLogin->dismissLoadingDialog();
    QOV_LOG_INFO << "switch main screen." << m_mainWidget.data();
    A_ASSERT(m_mainWidget);
    if (!m_mainWidget)
        return;
    MainStudioWidget *studio = m_mainWidget.data();
    studio->onProjectLoaded();
    if (RIRAssembler *assembler = studio->assembler())
        assembler->reloadModules();
    if (ExportAudioManager *exportAudio = ExportAudioManager::instance())
        exportAudio->reload();
    if (!std::exchange(s_firstProjectLoaded, true)) {
        ScreenUtils::moveToScreenCenterThatCursorIsOn(studio);
        // The start-up benchmark and the process tests time the studio from this showing.
        StartupMarks::markAtFirstExpose(studio->windowHandle(), QStringLiteral("StudioShown"));
        // Heard on the next turn of the event loop, once the frame the expose asks for has
        // been drawn.
        ScreenUtils::runAtFirstExpose(studio->windowHandle(),
            [manager = QPointer<CreateManager>(this)] {
                if (!manager)
                    return;
                QTimer::singleShot(0, manager, [manager] {
                    if (manager && !std::exchange(manager->m_firstShown, true))
                        Q_EMIT manager->mainStudioWidgetFirstShown();
                });
            });
        studio->showMaximized();
    }
    raiseMainWidget();
    studio->showMixSingerPanel(false);
    if (const Project *project = Project::instance())
        studio->setLastTrackConfigPanelW(project->getLastTrackConfigPanelW());
    AnalyticsPlugin::event(QStringLiteral("EnterMainPage"), {});
    // After everything above and after the load that called us has returned.
    QTimer::singleShot(0, this, [this] {
        if (m_prepareModel)
            m_prepareModel->prepare();
    });
}
