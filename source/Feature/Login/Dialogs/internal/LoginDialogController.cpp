#include "Feature/Login/Dialogs/internal/LoginDialogController.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/UIKit/Navigator/NavigatorBaseExtention.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Router/QOVRouter.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Launch/LaunchManager.h"
#include "Feature/Login/Dialogs/internal/LoginFrameDialog.h"

LoginDialogController::LoginDialogController(QObject *parent)
    : QObject(parent)
{ }

LoginDialogController::~LoginDialogController()
{
    if (m_dialog)
        m_dialog->deleteLater();
}

void LoginDialogController::showDialog()
{
    // A window that was closed and waits for its deletion is no open window.
    if (m_dialog && !m_dialog->isVisible())
        m_dialog = nullptr;
    closeOtherDialogs();
    if (m_dialog) {
        m_dialog->raise();
        return;
    }
    UserPlugin::instance()->setUserDataModel(nullptr);

    LoginFrameDialog *dialog = createDialog();
    m_dialog = dialog;
    connect(dialog, &LoginFrameDialog::loginSuccess, this, &LoginDialogController::onLoginSuccess);
    connect(
        dialog, &LoginFrameDialog::closeClicked, this, &LoginDialogController::onCancelClicked);

    ScreenUtils::moveToScreenCenterThatCursorIsOn(dialog);
    dialog->raise();
    dialog->show();
    if (LaunchManager *launch = LaunchManager::instance())
        launch->dismissLaunchDialog();
}

void LoginDialogController::closeOtherDialogs()
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    CreateManager *create = CreateManager::instance();
    const QWidget *studio = create ? create->getMainStudioWidget() : nullptr;
    const QList<QPointer<QWidget>> windows = navigator->widgets();
    for (const QPointer<QWidget> &window : windows) {
        // The window being raised is no other window: closing it would leave none.
        if (!window || window == studio || window == m_dialog.data())
            continue;
        if (auto *page = dynamic_cast<NavigatorBaseExtention *>(window.data()))
            page->silentClose();
    }
}

void LoginDialogController::dismissDialog()
{
    if (m_dialog)
        m_dialog->close();
}

void LoginDialogController::onLoginSuccess()
{
    Q_EMIT loginSuccess();
}

void LoginDialogController::onCancelClicked()
{
    QOV_LOG_INFO << "sign-in window closed by the user:"
                 << (m_dialog ? m_dialog->objectName() : QString());
    dismissDialog();
    if (QOVRouter *router = QOVRouter::instance())
        router->askApplicationExit();
}

LoginFrameDialog *LoginDialogController::openDialog() const
{
    return m_dialog.data();
}
