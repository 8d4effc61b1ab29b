#include "Feature/Login/Fetchers/LoginCapchaCodeFetcher.h"

#include "Base/Core/Log/QOVLog.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Login/Fetchers/LoginCapchaCodeCrypto.h"
#include "Feature/Login/Fetchers/LoginRequestTimeout.h"

LoginCapchaCodeFetcher::LoginCapchaCodeFetcher(QObject *parent)
    : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &LoginCapchaCodeFetcher::onTimerTimeOut);
}

LoginCapchaCodeFetcher::~LoginCapchaCodeFetcher()
{
    m_timer.stop();
}

void LoginCapchaCodeFetcher::fetch()
{
    if (m_isRequesting) {
        QOVRouterToast::show(tr("正在请求中，请稍后"), QOVRouterToast::Normal, 3.0, nullptr);
        return;
    }
    m_isRequesting = true;
    QJsonObject params {
        {QStringLiteral("phone"), QStringLiteral("%1-%2").arg(areaCode, phoneNumber)}};
    LoginCapchaCodeCrypto::fillSecret(params);
    auto *client = new QOVNetworkClient;
    connect(client, &QOVNetworkClient::requestDidFinish, this,
        &LoginCapchaCodeFetcher::onRequestDidFinish);
    client->Get(QStringLiteral("api/vx/auth/code/v2"), params, LoginRequestTimeout::ms());
}

bool LoginCapchaCodeFetcher::isRequesting() const
{
    return m_isRequesting;
}

void LoginCapchaCodeFetcher::setIsRequesting(bool isRequesting)
{
    if (m_isRequesting == isRequesting)
        return;
    m_isRequesting = isRequesting;
    Q_EMIT isRequestingChanged();
}

void LoginCapchaCodeFetcher::setCountIntervalMs(int ms)
{
    m_countIntervalMs = ms > 0 ? ms : 1000;
}

void LoginCapchaCodeFetcher::onRequestDidFinish(
    const QJsonObject &data, const QOVNetworkReply &reply)
{
    Q_UNUSED(data)
    m_isRequesting = false;
    if (reply.code != QOVNetworkReply::Success)
        return;
    m_count = m_countLength;
    m_timer.setInterval(m_countIntervalMs);
    m_timer.start();
    Q_EMIT fetchCompleted();
}

void LoginCapchaCodeFetcher::onTimerTimeOut()
{
    --m_count;
    QOV_LOG_DEBUG << "code resend count" << m_count;
    if (m_count >= 0) {
        Q_EMIT countDownChanged(m_count);
        return;
    }
    m_timer.stop();
    Q_EMIT countFinished();
}
