#include "Feature/Login/Dialogs/Options/LoginOptionsController.h"

#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Feature/Login/Dialogs/Options/LoginOptionsDialog.h"
#include "Feature/Login/Fetchers/LoginConfigFetcher.h"
#include "Feature/Login/internal/LoginRetryAlert.h"

LoginOptionsController::LoginOptionsController(QObject *parent)
    : LoginDialogController(parent)
{ }

LoginOptionsController::~LoginOptionsController()
{
    if (m_configFetcher)
        m_configFetcher->deleteLater();
}

void LoginOptionsController::prepareToShowDialog()
{
    QOV_LOG_DEBUG << "show the login options window";
    fetchLoginConfig();
}

void LoginOptionsController::fetchLoginConfig()
{
    QOV_LOG_DEBUG << "login options window: sign-in options"
                  << (LoginPlugin::instance()->infoDataModel() ? "held" : "to fetch");
    if (LoginPlugin::instance()->infoDataModel()) {
        showDialog();
        return;
    }
    if (!m_configFetcher) {
        m_configFetcher = new LoginConfigFetcher;
        connect(m_configFetcher, &LoginConfigFetcher::fetchDidFinish, this,
            &LoginOptionsController::onConfigFetched);
    }
    m_configFetcher->fetch();
}

void LoginOptionsController::onConfigFetched(const QOVNetworkReply &reply)
{
    if (reply.code == QOVNetworkReply::Success)
        showDialog();
    else
        showLoginConfigFetchRetryDialog(reply.message);
}

LoginFrameDialog *LoginOptionsController::createDialog()
{
    return new LoginOptionsDialog;
}

void LoginOptionsController::showLoginConfigFetchRetryDialog(const QString &message)
{
    showLoginRetryAlert(message, this, [this] { fetchLoginConfig(); });
}

void LoginOptionsController::handleGoogleLoginOpenUrl(const QString &url)
{
    LoginOptionsDialog *open = dialog();
    QOV_LOG_DEBUG << "Google sign-in result" << (open ? "for the open window" : "dropped");
    if (open)
        open->onRecieveGoogleLoginResult(url);
}

void LoginOptionsController::handleEmailLoginOpenUrl(const QString &url)
{
    LoginOptionsDialog *open = dialog();
    QOV_LOG_DEBUG << "e-mail sign-in result" << (open ? "for the open window" : "dropped");
    if (open)
        open->onRecieveEmailLoginResult(url);
}

LoginOptionsDialog *LoginOptionsController::dialog() const
{
    return static_cast<LoginOptionsDialog *>(openDialog());
}
