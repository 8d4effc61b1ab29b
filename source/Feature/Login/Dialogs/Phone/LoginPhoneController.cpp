#include "Feature/Login/Dialogs/Phone/LoginPhoneController.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/UIKit/Navigator/NavigatorBaseExtention.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Router/QOVRouter.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Launch/LaunchManager.h"
#include "Feature/Login/Dialogs/Phone/LoginPhoneDialog.h"

LoginPhoneController::LoginPhoneController(QObject *parent)
    : QObject(parent)
{ }

LoginPhoneController::~LoginPhoneController()
{
    if (m_dialog)
        m_dialog->deleteLater();
}

void LoginPhoneController::prepareToShowDialog()
{
    showDialog();
}

void LoginPhoneController::showDialog()
{
    closeOtherDialogs();
    if (m_dialog) {
        m_dialog->raise();
        return;
    }
    UserPlugin::instance()->setUserDataModel(nullptr);

    m_dialog = new LoginPhoneDialog;
    connect(m_dialog, &LoginPhoneDialog::loginSuccess, this, &LoginPhoneController::onLoginSuccess);
    connect(
        m_dialog, &LoginPhoneDialog::closeClicked, this, &LoginPhoneController::onCancelClicked);
    // The pointer is a QPointer: it is null from the dialog's destruction on.

    ScreenUtils::moveToScreenCenterThatCursorIsOn(m_dialog);
    m_dialog->raise();
    m_dialog->show();
    if (LaunchManager *launch = LaunchManager::instance())
        launch->dismissLaunchDialog();
}

void LoginPhoneController::closeOtherDialogs()
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    QWidget *studio = nullptr;
    if (CreateManager *create = CreateManager::instance())
        studio = create->getMainStudioWidget();
    const QList<QPointer<QWidget>> windows = navigator->widgets();
    for (const QPointer<QWidget> &window : windows) {
        // Our own window stays: closing it here would leave showDialog() raising a closed one.
        if (!window || window == studio || window == m_dialog)
            continue;
        if (auto *page = dynamic_cast<NavigatorBaseExtention *>(window.data()))
            page->silentClose();
    }
}

void LoginPhoneController::dismissDialog()
{
    if (m_dialog)
        m_dialog->close();
}

LoginPhoneDialog *LoginPhoneController::dialog() const
{
    return m_dialog.data();
}

void LoginPhoneController::onLoginSuccess()
{
    Q_EMIT loginSuccess();
}

void LoginPhoneController::onCancelClicked()
{
    QOV_LOG_INFO << "phone login closed by the user";
    dismissDialog();
    QOVRouter::instance()->askApplicationExit();
}
