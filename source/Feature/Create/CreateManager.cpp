#include "Feature/Create/CreateManager.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/UIKit/Navigator/Widget/NavigatorWidget.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/Router/QOVRouter.h"
#include "Feature/Create/Assemble/Track/TrackViewState.h"

namespace {

// Stands in for the studio window until that is built: closing it ends the program, as
// closing the studio does.
class MainStudioWindow : public NavigatorWidget
{
public:
    MainStudioWindow()
    {
        setWindowTitle(AppInfo::instance() ? AppInfo::instance()->appName() : QString());
        resize(1280, 800);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        NavigatorWidget::closeEvent(event);
        if (event->isAccepted()) {
            if (QOVRouter *router = QOVRouter::instance())
                router->askApplicationExit();
        }
    }
};

} // namespace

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
    m_mainStudioWidget = new MainStudioWindow();
    // The arrangement state lives with the studio window; it has to be alive before the
    // models that wait for the window connect to it.
    new TrackViewState(m_mainStudioWidget);
    m_mainStudioWidget->show();
    Q_EMIT mainStudioWidgetConstructed();
}

void CreateManager::hideCreate()
{
    if (m_mainStudioWidget)
        m_mainStudioWidget->hide();
}

QWidget *CreateManager::getMainStudioWidget() const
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
