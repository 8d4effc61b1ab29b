#include "Feature/Create/CreateManager.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include <utility>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Project/Project.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/RIRAssembler.h"

CreateManager *CreateManager::instance()
{
    return singletonInstance<CreateManager>();
}

CreateManager::CreateManager(QObject *parent)
    : QObject(parent)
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
        connect(app, &QCoreApplication::aboutToQuit, this,
            [this] { delete m_mainStudioWidget.data(); });
    }
}

CreateManager::~CreateManager()
{
    // Widgets cannot outlive the application object; when it is gone already the process
    // is ending and the window goes with it.
    if (QCoreApplication::instance())
        delete m_mainStudioWidget.data();
}

void CreateManager::constructMainStudioWidget()
{
    if (m_mainStudioWidget) {
        QOV_LOG_INFO << "main widget exits.";
        return;
    }
    QOV_LOG_INFO << "constructing main studio widget";
    // Hidden until the first project has loaded into it.
    m_mainStudioWidget = new MainStudioWidget();
    // Its platform window exists from now on, hidden, so that those who connect to the
    // window when it is built (its activation, its screen) find it.
    m_mainStudioWidget->winId();
    // Made here rather than at start-up: the project service need not exist before the
    // studio does, and without a studio there is nothing to reload.
    if (RIRProjectIO *projectIO = RIRProjectIO::instance()) {
        connect(projectIO, &RIRProjectIO::projectLoaded, this, &CreateManager::onProjectLoaded,
            Qt::UniqueConnection);
    }
    Q_EMIT mainStudioWidgetConstructed();
}

void CreateManager::hideCreate()
{
    if (RIRProjectIO *projectIO = RIRProjectIO::instance())
        projectIO->askUserForClosingProjectBlockingWithoutCancel({});
    if (!m_mainStudioWidget)
        return;
    m_mainStudioWidget->hide();
    m_mainStudioWidget->showMixSingerPanel(false);
}

MainStudioWidget *CreateManager::getMainStudioWidget() const
{
    return m_mainStudioWidget.data();
}

void CreateManager::raiseMainWidget()
{
    QWidget *widget = m_mainStudioWidget.data();
    A_ASSERT(widget);
    if (!widget)
        return;
    if (widget->isMinimized())
        widget->showNormal();
    widget->show();
    widget->activateWindow();
    widget->raise();
}

void CreateManager::runAfterMainStudioWidgetConstructed(
    QObject *context, const std::function<void()> &task)
{
    if (!task)
        return;
    if (m_mainStudioWidget) {
        task();
        return;
    }
    connect(this, &CreateManager::mainStudioWidgetConstructed, context ? context : this, task,
        Qt::SingleShotConnection);
}

void CreateManager::onProjectLoaded()
{
    MainStudioWidget *studio = m_mainStudioWidget.data();
    if (!studio)
        return;
    QOV_LOG_INFO << "switch main screen.";
    studio->onProjectLoaded();
    if (RIRAssembler *assembler = studio->assembler())
        assembler->reloadModules();
    if (!std::exchange(m_shownOnce, true)) {
        QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            studio->setGeometry(QStyle::alignedRect(
                Qt::LeftToRight, Qt::AlignCenter, studio->size(), screen->availableGeometry()));
        }
        studio->showMaximized();
    } else if (studio->isHidden()) {
        // Back from a sign-out, which hid it.
        studio->show();
    }
    studio->raise();
    studio->activateWindow();
    studio->showMixSingerPanel(false);
    if (const Project *project = Project::instance())
        studio->setLastTrackConfigPanelW(project->getLastTrackConfigPanelW());
    AnalyticsPlugin::event(QStringLiteral("EnterMainPage"), {});
}
