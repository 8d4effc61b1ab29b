#pragma once

#include <QObject>
#include <QString>

#include "Component/QOVNetworkEngine/QOVNetworkReply.h"

class LoginTokenRefresher;
class UserInfoFetcher;

// The sign-in step. A stored login is refreshed; without one, or when the refresh is refused,
// the account comes from the one-shot sign-in file (SignInFile) until the sign-in windows
// exist; with neither, a retry alert asks to sign in first. Then the user's profile is
// fetched and the after-login pipeline starts. GUI thread only.
class LoginManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasFinished READ hasFinished WRITE setHasFinished NOTIFY hasFinishedChanged)

public:
    static LoginManager *instance();

    explicit LoginManager(QObject *parent = nullptr);
    ~LoginManager() override;

    // Starts the sign-in flow and records the analytics event "LoginStart". Always true.
    bool startLogin();
    // True once the sign-in flow has finished.
    bool hasFinished() const;
    void setHasFinished(bool hasFinished);

    // Without sign-in windows: takes the account from the sign-in file, else shows the
    // "请先登录" retry alert.
    void fetchLoginConfig();
    // Fetches the signed-in user's profile; a failure shows the "用户信息获取失败" retry alert.
    void fetchUserInfo();
    // The profile needs no completion yet: finishes the login at once.
    void checkUserInfoIntegrity();
    // Completes the login: the login plug-in's login(), then the after-login pipeline.
    void onLoginFinished();

    void showLoginConfigFetchRetryDialog(const QString &message);
    void showUserInfoFetchRetryDialog();

    // Hand the link to the open sign-in window; ignored when none is open. The link is a
    // secret and never logged.
    void handleGoogleLoginOpenUrl(const QString &url);
    void handleEmailLoginOpenUrl(const QString &url);

    // The reaction to an account code the REST client found: 429, 431 and 432 drop the login
    // token and log the user out; 430 and 434 only drop the token; other codes do nothing.
    void handleNetworkErrorCode(QOVNetworkReply::ErrorCode code);

Q_SIGNALS:
    void hasFinishedChanged();

private:
    void onRefreshDidFinish(const QOVNetworkReply &reply);
    void onUserInfoDidFinish(const QOVNetworkReply &reply);
    // Builds the retry alert: "退出程序" exits, "重试" runs again.
    void showRetryDialog(const QString &title, void (LoginManager::*again)());

    bool m_finished = false;
    LoginTokenRefresher *m_refresher = nullptr;
    UserInfoFetcher *m_userInfoFetcher = nullptr;
};
