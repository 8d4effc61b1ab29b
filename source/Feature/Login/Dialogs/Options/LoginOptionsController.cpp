#include "Feature/Login/Dialogs/Options/LoginOptionsController.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/UIKit/Navigator/NavigatorBaseExtention.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Router/QOVRouter.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Launch/LaunchManager.h"
#include "Feature/Login/Dialogs/Options/LoginOptionsDialog.h"
#include "Feature/Login/Fetchers/LoginConfigFetcher.h"

namespace {

const QString kWarningIcon = QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_warning.svg");

void askApplicationExit()
{
    if (QOVRouter *router = QOVRouter::instance())
        router->askApplicationExit();
}

} // namespace

LoginOptionsController::LoginOptionsController(QObject *parent)
    : QObject(parent)
{ }

LoginOptionsController::~LoginOptionsController()
{
    if (m_dialog)
        m_dialog->deleteLater();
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

void LoginOptionsController::showDialog()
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

    // Without a parent; the pointer clears itself when the window deletes itself.
    auto *dialog = new LoginOptionsDialog;
    m_dialog = dialog;
    connect(
        dialog, &LoginOptionsDialog::loginSuccess, this, &LoginOptionsController::onLoginSuccess);
    connect(
        dialog, &LoginOptionsDialog::closeClicked, this, &LoginOptionsController::onCancelClicked);

    ScreenUtils::moveToScreenCenterThatCursorIsOn(dialog);
    dialog->raise();
    dialog->show();
    if (LaunchManager *launch = LaunchManager::instance())
        launch->dismissLaunchDialog();
}

void LoginOptionsController::closeOtherDialogs()
{
    const QList<QPointer<QWidget>> windows
        = Navigator::instance() ? Navigator::instance()->widgets() : QList<QPointer<QWidget>>();
    CreateManager *create = CreateManager::instance();
    const QWidget *studio = create ? create->getMainStudioWidget() : nullptr;
    for (const QPointer<QWidget> &window : windows) {
        // The window being raised is no other window: closing it would leave none.
        if (!window || window == studio || window == m_dialog)
            continue;
        if (auto *page = dynamic_cast<NavigatorBaseExtention *>(window.data()))
            page->silentClose();
    }
}

void LoginOptionsController::showLoginConfigFetchRetryDialog(const QString &message)
{
    auto *alert = new CommonAlertDialog;
    alert->setIcon(kWarningIcon);
    alert->setTitle(message);

    auto *quit = new CommonAlertAction;
    quit->setTitle(tr("退出程序"));
    quit->setStyle(CommonAlertAction::Secondary);
    connect(quit, &CommonAlertAction::actionClicked, this, [] { askApplicationExit(); });
    alert->addAction(quit);

    auto *retry = new CommonAlertAction;
    retry->setTitle(tr("重试"));
    retry->setStyle(CommonAlertAction::Primary);
    connect(
        retry, &CommonAlertAction::actionClicked, this, &LoginOptionsController::fetchLoginConfig);
    alert->addAction(retry);

    ScreenUtils::moveToScreenCenterThatCursorIsOn(alert);
    alert->show();
}

void LoginOptionsController::handleGoogleLoginOpenUrl(const QString &url)
{
    QOV_LOG_DEBUG << "Google sign-in result" << (m_dialog ? "for the open window" : "dropped");
    if (m_dialog)
        m_dialog->onRecieveGoogleLoginResult(url);
}

void LoginOptionsController::handleEmailLoginOpenUrl(const QString &url)
{
    QOV_LOG_DEBUG << "e-mail sign-in result" << (m_dialog ? "for the open window" : "dropped");
    if (m_dialog)
        m_dialog->onRecieveEmailLoginResult(url);
}

void LoginOptionsController::dismissDialog()
{
    if (m_dialog)
        m_dialog->close();
}

LoginOptionsDialog *LoginOptionsController::dialog() const
{
    return m_dialog;
}

void LoginOptionsController::onLoginSuccess()
{
    Q_EMIT loginSuccess();
}

void LoginOptionsController::onCancelClicked()
{
    QOV_LOG_DEBUG << "login options window closed by the user";
    dismissDialog();
    askApplicationExit();
}
