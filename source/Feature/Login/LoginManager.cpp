/*
 * Leads the program from start-up to the signed-in state. startLogin() renews a stored login or,
 * without one, gets the options and opens a sign-in window. Both ways meet in fetchUserInfo(), go
 * through the profile check and end in onLoginFinished(), which dismisses the windows and switches
 * the router. The steps are chained by signals of fetchers and controllers that are created on
 * first use and then reused. A failed fetch of options or user info offers a retry of that same
 * step.
 */
#include "Feature/Login/LoginManager.h"

#include <QTimer>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Application/StartupMarks.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/Login/LoginTokenRefresher.h"
#include "Component/Plugin/User/UserInfoFetcher.h"
#include "Component/Router/QOVRouter.h"
#include "Feature/Login/Dialogs/Options/LoginOptionsController.h"
#include "Feature/Login/Dialogs/Phone/LoginPhoneController.h"
#include "Feature/Login/Dialogs/UserInfoConfirm/UserInfoConfirmController.h"
#include "Feature/Login/Fetchers/LoginConfigFetcher.h"
#include "Feature/Logout/LogoutManager.h"
#include "Feature/Login/internal/LoginRetryAlert.h"

LoginManager *LoginManager::instance()
{
    return singletonInstance<LoginManager>();
}

LoginManager::LoginManager(QObject *parent)
    : QObject(parent)
{
    // Its watch for the signed-in-elsewhere notice runs from the start.
    LogoutManager::instance();
}

LoginManager::~LoginManager()
{
    // These objects are created without a parent, so they are released here; those never needed
    // are still null. deleteLater() puts the deletion off to the event loop, which matters if one
    // of them is in the middle of emitting a signal.
    for (QObject *member : std::initializer_list<QObject *> {m_optionsController, m_phoneController,
             m_userInfoController, m_userInfoFetcher, m_configFetcher, m_refresher}) {
        if (member)
            member->deleteLater();
    }
}

// True on both paths means only that the login is under way; the outcome arrives later through
// signals.
bool LoginManager::startLogin()
{
    QOV_LOG_DEBUG << "login start";
    m_finished = false;
    AnalyticsPlugin::event(QStringLiteral("LoginStart"), {});
    LoginPlugin *login = LoginPlugin::instance();
    if (!login || !login->hasLogin()) {
        fetchLoginConfig();
        return true;
    }
    // Creation and connect belong together: connecting on every call would run
    // onRefreshDidFinish() several times for one reply. The other fetchers and controllers below
    // follow the same pattern.
    if (!m_refresher) {
        m_refresher = new LoginTokenRefresher;
        connect(m_refresher, &LoginTokenRefresher::refreshDidFinish, this,
            &LoginManager::onRefreshDidFinish);
    }
    QOV_LOG_DEBUG << "refreshing the stored login";
    m_refresher->refresh();
    return true;
}

bool LoginManager::hasFinished() const
{
    return m_finished;
}

void LoginManager::setHasFinished(bool hasFinished)
{
    if (m_finished == hasFinished)
        return;
    m_finished = hasFinished;
    emit hasFinishedChanged();
}

void LoginManager::onRefreshDidFinish(const QOVNetworkReply &reply)
{
    // A renewed login needs no sign-in window and no options, so it goes straight to the user
    // info.
    if (reply.code == QOVNetworkReply::Success) {
        fetchUserInfo();
        return;
    }
    QOV_LOG_INFO << "the stored login was not renewed, code" << int(reply.code);
    // The client's handling of the refused reply (430 and 434 forget the login) runs after
    // this listener: the login windows come once the refused login is gone.
    QTimer::singleShot(0, this, &LoginManager::fetchLoginConfig);
}

void LoginManager::prepareToShowDialog()
{
    fetchLoginConfig();
}

void LoginManager::fetchLoginConfig()
{
    LoginPlugin *login = LoginPlugin::instance();
    // Options already held by LoginPlugin are used again without a request, for instance when a
    // sign-in window is wanted a second time in one run.
    if (login && login->infoDataModel()) {
        fetchLoginConfigFinished();
        return;
    }
    if (!m_configFetcher) {
        m_configFetcher = new LoginConfigFetcher;
        connect(m_configFetcher, &LoginConfigFetcher::fetchDidFinish, this,
            &LoginManager::onConfigDidFinish);
    }
    m_configFetcher->fetch();
}

void LoginManager::onConfigDidFinish(const QOVNetworkReply &reply)
{
    if (reply.code == QOVNetworkReply::Success) {
        // The fetcher installs the options before it emits, so the next step can read them from
        // LoginPlugin.
        fetchLoginConfigFinished();
        return;
    }
    QOV_LOG_WARN << "sign-in options fetch failed, code" << int(reply.code);
    showLoginConfigFetchRetryDialog(reply.message);
}

// Phone is the fallback. If either Google or e-mail is to be shown, the options window comes
// first; if neither is, the phone window opens directly.
void LoginManager::fetchLoginConfigFinished()
{
    LoginPlugin *login = LoginPlugin::instance();
    if (login && (login->shouldShowGoogleLogin() || login->shouldShowEmailLogin()))
        showLoginOptionsDialog();
    else
        showLoginPhoneDialog();
}

void LoginManager::showLoginOptionsDialog()
{
    QOV_LOG_DEBUG << "showLoginOptionsDialog";
    if (!m_optionsController) {
        m_optionsController = new LoginOptionsController;
        // A fresh sign-in goes on to the user info, not to the end, so it passes the same profile
        // check as a renewed login.
        connect(m_optionsController, &LoginOptionsController::loginSuccess, this,
            &LoginManager::fetchUserInfo);
    }
    m_optionsController->prepareToShowDialog();
}

void LoginManager::showLoginPhoneDialog()
{
    QOV_LOG_DEBUG << "showLoginPhoneDialog";
    if (!m_phoneController) {
        m_phoneController = new LoginPhoneController;
        connect(m_phoneController, &LoginPhoneController::loginSuccess, this,
            &LoginManager::fetchUserInfo);
    }
    m_phoneController->prepareToShowDialog();
}

// Dismisses the window if its controller was ever created. The controller is kept, with its
// connections, for a later login.
void LoginManager::dismissLoginOptionsDialog()
{
    if (m_optionsController)
        m_optionsController->dismissDialog();
}

void LoginManager::dismissLoginPhoneDialog()
{
    if (m_phoneController)
        m_phoneController->dismissDialog();
}

void LoginManager::dismissUserInfoConfirmDialog()
{
    if (m_userInfoController)
        m_userInfoController->dismissDialog();
}

// Meeting point of the renewed login, both sign-in windows and the retry dialog. The login must be
// stored by now.
void LoginManager::fetchUserInfo()
{
    QOV_LOG_DEBUG << "fetchUserInfo";
    if (!m_userInfoFetcher) {
        m_userInfoFetcher = new UserInfoFetcher;
        connect(m_userInfoFetcher, &UserInfoFetcher::fetchDidFinish, this,
            &LoginManager::onUserInfoDidFinish);
    }
    m_userInfoFetcher->fetch();
}

void LoginManager::onUserInfoDidFinish(const QOVNetworkReply &reply)
{
    if (reply.code == QOVNetworkReply::Success) {
        checkUserInfoIntegrity();
        return;
    }
    QOV_LOG_WARN << "user info fetch failed, code" << int(reply.code);
    showUserInfoFetchRetryDialog();
}

// Creates the controller on first use. Its userInfoConfirmSuccess is what leads to
// onLoginFinished(), so the login is not completed before that signal.
UserInfoConfirmController *LoginManager::userInfoConfirmController()
{
    if (!m_userInfoController) {
        m_userInfoController = new UserInfoConfirmController;
        connect(m_userInfoController, &UserInfoConfirmController::userInfoConfirmSuccess, this,
            &LoginManager::onLoginFinished);
    }
    return m_userInfoController;
}

void LoginManager::checkUserInfoIntegrity()
{
    QOV_LOG_DEBUG << "checkUserInfoIntegrity";
    if (!m_userInfoController) {
        // Without a complete profile the program cannot be used.
        connect(userInfoConfirmController(), &UserInfoConfirmController::userInfoConfirmCanceled,
            this, [] {
                if (QOVRouter *router = QOVRouter::instance())
                    router->askApplicationExit();
            });
    }
    // Not null here: when it was missing, userInfoConfirmController() above has just set it.
    m_userInfoController->check();
}

void LoginManager::showUserInfoConfirmDialog()
{
    userInfoConfirmController()->prepareToShowDialog();
}

// Last step, run once the profile is confirmed. The order counts: the finished flag and
// LoginPlugin::login() come first, then the windows are dismissed, and the router switches last,
// so the view after login starts with all of that done.
void LoginManager::onLoginFinished()
{
    QOV_LOG_DEBUG << "onLoginFinished";
    m_finished = true;
    if (LoginPlugin *login = LoginPlugin::instance())
        login->login();
    StartupMarks::mark(QStringLiteral("LoginEnd"));
    dismissLoginOptionsDialog();
    dismissLoginPhoneDialog();
    dismissUserInfoConfirmDialog();
    if (QOVRouter *router = QOVRouter::instance())
        router->switchToAfterLogin();
}

void LoginManager::logOut()
{
    // The login is dropped before the router goes back, so the login view does not start with the
    // old one still in place.
    if (LoginPlugin *login = LoginPlugin::instance())
        login->logout();
    if (QOVRouter *router = QOVRouter::instance())
        router->switchToLogin();
}

void LoginManager::showLoginConfigFetchRetryDialog(const QString &message)
{
    // The title is the message of the failed reply; trying again goes through fetchLoginConfig(),
    // which asks the server again as long as no options are held.
    showRetryDialog(message, &LoginManager::fetchLoginConfig);
}

void LoginManager::showUserInfoFetchRetryDialog()
{
    showRetryDialog(tr("用户信息获取失败"), &LoginManager::fetchUserInfo);
}

// again names the member function to repeat, so one alert serves both failures. After a failed
// user info fetch it is fetchUserInfo, and the user need not sign in again.
void LoginManager::showRetryDialog(const QString &title, void (LoginManager::*again)())
{
    showLoginRetryAlert(title, this, [this, again] { (this->*again)(); });
}

void LoginManager::handleGoogleLoginOpenUrl(const QString &url)
{
    // The controller is null until the options window is first wanted. A link that arrives earlier
    // has no sign-in to complete and is dropped with a log line.
    if (m_optionsController)
        m_optionsController->handleGoogleLoginOpenUrl(url);
    else
        QOV_LOG_INFO << "google login link ignored: no sign-in window is open";
}

void LoginManager::handleEmailLoginOpenUrl(const QString &url)
{
    if (m_optionsController)
        m_optionsController->handleEmailLoginOpenUrl(url);
    else
        QOV_LOG_INFO << "email login link ignored: no sign-in window is open";
}

// Sorts network errors by what they mean for the stored login: end the session, forget the token,
// or leave it alone.
void LoginManager::handleNetworkErrorCode(QOVNetworkReply::ErrorCode code)
{
    QOV_LOG_DEBUG << QStringLiteral("QOVNetworkReply::ErrorCode = %1").arg(static_cast<int>(code));
    switch (code) {
    case QOVNetworkReply::LoggedInElsewhere:
    case QOVNetworkReply::AccountBanned:
    case QOVNetworkReply::AccountDeleted:
        // The token goes before networkLogout(), so that code run from there no longer finds the
        // refused login.
        if (LoginPlugin *login = LoginPlugin::instance())
            login->setTokenDataModel(nullptr);
        if (LogoutManager *logout = LogoutManager::instance())
            logout->networkLogout();
        break;
    // Only the token is forgotten here. When a refresh was refused, onRefreshDidFinish() waits one
    // turn of the event loop for this before it brings up the sign-in windows.
    case QOVNetworkReply::TokenExpired:
    case QOVNetworkReply::TokenInvalid:
        if (LoginPlugin *login = LoginPlugin::instance())
            login->setTokenDataModel(nullptr);
        break;
    // Other codes, such as NoVerdict, say nothing against the login itself, so the token stays and
    // a passing failure signs nobody out.
    default:
        break;
    }
}
