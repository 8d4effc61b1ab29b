#pragma once

#include <QObject>
#include <QString>

#include "Component/QOVNetworkEngine/QOVNetworkReply.h"

class LoginConfigFetcher;
class LoginOptionsController;
class LoginPhoneController;
class LoginTokenRefresher;
class UserInfoConfirmController;
class UserInfoFetcher;

// The login step after launch and after every logout: a stored login is refreshed, else the
// sign-in options are fetched and a login window shows; then the profile is fetched and
// completed, and the after-login pipeline starts. Every member is made on first need and
// connected once, so a later login reuses them and takes each reply once. GUI thread only.
class LoginManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasFinished READ hasFinished WRITE setHasFinished NOTIFY hasFinishedChanged)

public:
    static LoginManager *instance();

    explicit LoginManager(QObject *parent = nullptr);
    ~LoginManager() override;

    // Begins the login step and records the analytics event "LoginStart". Always true.
    bool startLogin();
    // True once the login step has completed.
    bool hasFinished() const;
    void setHasFinished(bool hasFinished);

    // Same as fetchLoginConfig().
    void prepareToShowDialog();
    // Shows the fitting login window, fetching the sign-in options first when none are held;
    // a failed fetch shows a retry alert titled with the server's message.
    void fetchLoginConfig();
    // The options window when Google or e-mail sign-in is offered, else the phone window.
    void fetchLoginConfigFinished();
    void showLoginOptionsDialog();
    void showLoginPhoneDialog();
    void dismissLoginOptionsDialog();
    void dismissLoginPhoneDialog();
    void dismissUserInfoConfirmDialog();
    void showLoginConfigFetchRetryDialog(const QString &message);

    // Fetches the signed-in user's profile; a failure shows the "用户信息获取失败" retry alert.
    void fetchUserInfo();
    void showUserInfoFetchRetryDialog();
    // The profile step: passes at once for a complete profile, else its window shows.
    void checkUserInfoIntegrity();
    void showUserInfoConfirmDialog();
    // Completes the login: the login plug-in's login(), the login windows close, then the
    // after-login pipeline.
    void onLoginFinished();
    void logOut();

    // Hand a browser sign-in result to the options window; dropped without one. The links
    // are secrets and never logged.
    void handleGoogleLoginOpenUrl(const QString &url);
    void handleEmailLoginOpenUrl(const QString &url);

    // An account code the REST client found: 429, 431 and 432 drop the login token and log
    // the user out; 430 and 434 only drop the token; other codes do nothing.
    void handleNetworkErrorCode(QOVNetworkReply::ErrorCode code);

    // For tests: the members made so far, null until first needed.
    LoginOptionsController *optionsController() const { return m_optionsController; }
    LoginPhoneController *phoneController() const { return m_phoneController; }
    UserInfoConfirmController *userInfoController() const { return m_userInfoController; }

Q_SIGNALS:
    void hasFinishedChanged();

private:
    void onRefreshDidFinish(const QOVNetworkReply &reply);
    void onConfigDidFinish(const QOVNetworkReply &reply);
    void onUserInfoDidFinish(const QOVNetworkReply &reply);
    UserInfoConfirmController *userInfoConfirmController();
    // "退出程序" exits, "重试" runs again.
    void showRetryDialog(const QString &title, void (LoginManager::*again)());

    bool m_finished = false;
    LoginOptionsController *m_optionsController = nullptr;
    LoginPhoneController *m_phoneController = nullptr;
    UserInfoConfirmController *m_userInfoController = nullptr;
    LoginConfigFetcher *m_configFetcher = nullptr;
    UserInfoFetcher *m_userInfoFetcher = nullptr;
    LoginTokenRefresher *m_refresher = nullptr;
};
