#include "Feature/Create/CreateManager.h"

#include <QCoreApplication>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/Utils/Screen/ScreenUtils.h"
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
        // Back from a sign-out, which hid it.
        m_mainStudioWidget->show();
        return;
    }
    QOV_LOG_INFO << "constructing main studio widget";
    // The window's arrangement model makes the studio's arrangement state.
    m_mainStudioWidget = new MainStudioWidget();
    // Made here rather than at start-up: the project service need not exist before the
    // studio does, and without a studio there is nothing to reload.
    if (RIRProjectIO *projectIO = RIRProjectIO::instance()) {
        connect(projectIO, &RIRProjectIO::projectLoaded, this, &CreateManager::onProjectLoaded,
            Qt::UniqueConnection);
    }
    m_mainStudioWidget->show();
    Q_EMIT mainStudioWidgetConstructed();
}

void CreateManager::hideCreate()
{
    if (m_mainStudioWidget)
        m_mainStudioWidget->hide();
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
    if (!m_mainStudioWidget)
        return;
    m_mainStudioWidget->onProjectLoaded();
    if (RIRAssembler *assembler = m_mainStudioWidget->assembler())
        assembler->reloadModules();
}
