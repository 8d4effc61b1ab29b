#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include "Component/Plugin/Login/LoginPlugin.h"

class LoginWebRequest;
class QOVNetworkReply;
class UserInfoFetcher;

// Completes a sign-in made in the web browser: takes a result link of its pending request
// (LoginWebRequest), exchanges the one-time code with the request's verifier through POST
// "api/vx/auth/web/token" {"code", "code_verifier", "redirect_uri"} for {"auth",
// "is_newbie"}, stores the token of its channel and fetches the user. A failed user fetch
// forgets that token again. Links, codes and tokens are never logged. GUI thread only.
class LoginBrowserSigner : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isRequesting READ isRequesting WRITE setIsRequesting NOTIFY isRequestingChanged)

public:
    // The request whose results count; not owned. Without one every link is dropped.
    void setWebRequest(LoginWebRequest *request);
    LoginWebRequest *webRequest() const;

    // True when the sign-in has started and signInDidFinish will follow (a link of the
    // request without a code ends at once with code 0 and "Token错误"). False when busy
    // (the toast "请求中，请稍等") or when the link is not the request's: nothing is sent,
    // shown or logged then.
    bool signIn(const QString &url);

    bool isRequesting() const;
    void setIsRequesting(bool isRequesting);

Q_SIGNALS:
    // Once per started sign-in; 200 once the token and the user are stored.
    void signInDidFinish(const QOVNetworkReply &reply);
    void isRequestingChanged();

public Q_SLOTS:
    void onRefreshTokenDidFinish(const QJsonObject &data, const QOVNetworkReply &reply);
    void onFetchUserInfoDidFinish(const QOVNetworkReply &reply);

protected:
    LoginBrowserSigner(LoginPlugin::Channel channel, QObject *parent);

private:
    void finish(const QOVNetworkReply &reply);

    LoginPlugin::Channel m_channel;
    QPointer<LoginWebRequest> m_request;
    UserInfoFetcher *m_userInfoFetcher = nullptr;
    bool m_isRequesting = false;
    bool m_isNewbie = false;
};
