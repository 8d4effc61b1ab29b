#include "Feature/Login/Fetchers/LoginBrowserSigner.h"

#include "Component/Plugin/User/UserInfoFetcher.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Login/Fetchers/LoginRequestTimeout.h"
#include "Feature/Login/Fetchers/LoginWebRequest.h"
#include "Feature/Login/Fetchers/internal/SignInReply.h"

LoginBrowserSigner::LoginBrowserSigner(LoginPlugin::Channel channel, QObject *parent)
    : QObject(parent)
    , m_channel(channel)
{ }

void LoginBrowserSigner::setWebRequest(LoginWebRequest *request)
{
    m_request = request;
}

LoginWebRequest *LoginBrowserSigner::webRequest() const
{
    return m_request;
}

bool LoginBrowserSigner::signIn(const QString &url)
{
    if (m_isRequesting) {
        QOVRouterToast::show(tr("请求中，请稍等"), QOVRouterToast::Normal, 3.0, nullptr);
        return false;
    }
    if (!m_request)
        return false;
    LoginWebRequest::Grant grant;
    switch (m_request->redeem(url, &grant)) {
    case LoginWebRequest::Verdict::Dropped:
        return false;
    case LoginWebRequest::Verdict::Failed: {
        QOVNetworkReply reply;
        reply.code = QOVNetworkReply::NoVerdict;
        reply.message = tr("Token错误");
        Q_EMIT signInDidFinish(reply);
        return true;
    }
    case LoginWebRequest::Verdict::Granted:
        break;
    }
    m_isRequesting = true;
    m_isNewbie = false;
    auto *client = new QOVNetworkClient;
    connect(client, &QOVNetworkClient::requestDidFinish, this,
        &LoginBrowserSigner::onRefreshTokenDidFinish);
    client->Post(QStringLiteral("api/vx/auth/web/token"),
        QJsonObject {{QStringLiteral("code"), grant.code},
            {QStringLiteral("code_verifier"), grant.codeVerifier},
            {QStringLiteral("redirect_uri"), grant.redirectUri}},
        LoginRequestTimeout::ms());
    return true;
}

bool LoginBrowserSigner::isRequesting() const
{
    return m_isRequesting;
}

void LoginBrowserSigner::setIsRequesting(bool isRequesting)
{
    if (m_isRequesting == isRequesting)
        return;
    m_isRequesting = isRequesting;
    Q_EMIT isRequestingChanged();
}

void LoginBrowserSigner::onRefreshTokenDidFinish(
    const QJsonObject &data, const QOVNetworkReply &reply)
{
    if (reply.code != QOVNetworkReply::Success) {
        finish(reply);
        return;
    }
    if (!SignInReply::storeToken(data.value(QStringLiteral("auth")).toObject(), m_channel)) {
        QOVNetworkReply failure;
        SignInReply::makeFailure(failure, reply, tr("登录失败，请重试"));
        finish(failure);
        return;
    }
    m_isNewbie = data.value(QStringLiteral("is_newbie")).toBool(false);
    if (!m_userInfoFetcher) {
        m_userInfoFetcher = new UserInfoFetcher(this);
        connect(m_userInfoFetcher, &UserInfoFetcher::fetchDidFinish, this,
            &LoginBrowserSigner::onFetchUserInfoDidFinish);
    }
    m_userInfoFetcher->fetch();
}

void LoginBrowserSigner::onFetchUserInfoDidFinish(const QOVNetworkReply &reply)
{
    if (reply.code == QOVNetworkReply::Success)
        UserPlugin::instance()->setIsNewbie(m_isNewbie);
    else
        LoginPlugin::instance()->setTokenDataModel(nullptr); // half a sign-in is none
    finish(reply);
}

void LoginBrowserSigner::finish(const QOVNetworkReply &reply)
{
    Q_EMIT signInDidFinish(reply);
    m_isRequesting = false;
}
