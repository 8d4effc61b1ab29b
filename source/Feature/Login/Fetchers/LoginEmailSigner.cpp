/*
 * Runs one e-mail sign-in at a time: signIn() raises the busy flag and posts the credentials, then
 * onRequestDidFinish() lowers it, stores the login through SignInReply and reports the outcome.
 * The address sent is held in m_sentEmail until the reply.
 */
#include "Feature/Login/Fetchers/LoginEmailSigner.h"

#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Login/Fetchers/LoginRequestTimeout.h"
#include "Feature/Login/Fetchers/internal/SignInReply.h"

LoginEmailSigner::LoginEmailSigner(QObject *parent)
    : QObject(parent)
{ }

void LoginEmailSigner::signIn()
{
    if (m_isRequesting) {
        QOVRouterToast::show(tr("正在请求中，请稍后"), QOVRouterToast::Normal, 3.0, nullptr);
        return;
    }
    // Raised before the post, so a signIn() called by a listener of the flag meets the busy
    // branch.
    setIsRequesting(true);
    // The address stored on success is the one sent, whatever the owner sets meanwhile.
    m_sentEmail = email;
    auto *client = new QOVNetworkClient;
    connect(
        client, &QOVNetworkClient::requestDidFinish, this, &LoginEmailSigner::onRequestDidFinish);
    client->Post(QStringLiteral("api/vx/auth/email/login"),
        QJsonObject {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}},
        LoginRequestTimeout::ms());
    // The JSON body holds its own string value, so clearing the member leaves the request intact.
    password.clear();
}

bool LoginEmailSigner::isRequesting() const
{
    return m_isRequesting;
}

void LoginEmailSigner::setIsRequesting(bool isRequesting)
{
    if (m_isRequesting == isRequesting)
        return;
    m_isRequesting = isRequesting;
    Q_EMIT isRequestingChanged();
}

void LoginEmailSigner::onRequestDidFinish(const QJsonObject &data, const QOVNetworkReply &reply)
{
    // Lowered before signInFinished, so a listener may start the next attempt directly from it.
    setIsRequesting(false);
    if (reply.code != QOVNetworkReply::Success) {
        Q_EMIT signInFinished(reply);
        return;
    }
    if (!SignInReply::storeLogin(data, LoginPlugin::Email)) {
        // The server said Success but the data was unusable. Passing reply on would look like a
        // completed login.
        QOVNetworkReply failure;
        SignInReply::makeFailure(failure, reply, tr("登录失败，请重试"));
        Q_EMIT signInFinished(failure);
        return;
    }
    // Reached only with the login stored, so a failed attempt leaves the remembered address as it
    // was.
    LoginPlugin::instance()->setLastLoginEmail(m_sentEmail);
    Q_EMIT signInFinished(reply);
}
