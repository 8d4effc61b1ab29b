/*
 * Runs one phone sign-in at a time: signIn() raises the busy flag and posts number and code, then
 * onRequestDidFinish() lowers it, stores the login through SignInReply and reports the outcome by
 * signal.
 */
#include "Feature/Login/Fetchers/LoginPhoneSigner.h"

#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Login/Fetchers/LoginRequestTimeout.h"
#include "Feature/Login/Fetchers/internal/SignInReply.h"

LoginPhoneSigner::LoginPhoneSigner(QObject *parent)
    : QObject(parent)
{ }

void LoginPhoneSigner::signIn()
{
    if (m_isRequesting) {
        QOVRouterToast::show(tr("正在请求中，请稍后"), QOVRouterToast::Normal, 3.0, nullptr);
        return;
    }
    // Raised before the post; from here until the reply, another signIn() only shows the toast.
    setIsRequesting(true);
    auto *client = new QOVNetworkClient;
    connect(
        client, &QOVNetworkClient::requestDidFinish, this, &LoginPhoneSigner::onRequestDidFinish);
    // Area code "86" and number "123" are sent as "86-123". The two-argument arg() fills both
    // places in one pass, so a "%" inside a value is not expanded again.
    client->Post(QStringLiteral("api/vx/auth/phone"),
        QJsonObject {{QStringLiteral("phone"), QStringLiteral("%1-%2").arg(areaCode, phoneNumber)},
            {QStringLiteral("code"), code}},
        LoginRequestTimeout::ms());
}

bool LoginPhoneSigner::isRequesting() const
{
    return m_isRequesting;
}

void LoginPhoneSigner::setIsRequesting(bool isRequesting)
{
    if (m_isRequesting == isRequesting)
        return;
    m_isRequesting = isRequesting;
    Q_EMIT isRequestingChanged();
}

void LoginPhoneSigner::onRequestDidFinish(const QJsonObject &data, const QOVNetworkReply &reply)
{
    // Lowered first on success and failure alike, so a listener of signInFinished can retry
    // directly.
    setIsRequesting(false);
    if (reply.code != QOVNetworkReply::Success) {
        Q_EMIT signInFinished(reply);
        return;
    }
    if (!SignInReply::storeLogin(data, LoginPlugin::PhoneNumber)) {
        // A Success reply with unusable data must not reach listeners as Success, hence a separate
        // reply object.
        QOVNetworkReply failure;
        SignInReply::makeFailure(failure, reply, tr("登录失败，请重试"));
        Q_EMIT signInFinished(failure);
        return;
    }
    LoginPlugin::instance()->setLastLoginAreaCode(areaCode);
    LoginPlugin::instance()->setLastLoginPhoneNumber(phoneNumber);
    Q_EMIT signInFinished(reply);
}
