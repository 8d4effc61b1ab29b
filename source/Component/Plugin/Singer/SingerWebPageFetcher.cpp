/*
 * Asks the server for the address of a voice-training web page and passes it on by signal. fetch()
 * sends the mode, plus the singer id for the management page, and onRequestDidFinish() checks the
 * link before it emits fetchFinished. m_isRequesting ties the two together: it lets one request
 * run at a time and is released when the reply arrives.
 */
#include "Component/Plugin/Singer/SingerWebPageFetcher.h"

#include <QUrl>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/NetworkPolicy.h"
#include "Component/Plugin/Singer/SingerEndpoints.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Router/QOVRouterToast.h"

SingerWebPageFetcher::SingerWebPageFetcher(QObject *parent)
    : QObject(parent)
{ }

QString SingerWebPageFetcher::modeText(Mode mode)
{
    switch (mode) {
    case TrainManage:
        return QStringLiteral("train_manage");
    case TrainHome:
        return QStringLiteral("train_home");
    }
    // Reached only by a value outside the cases above; fetch() would then send an empty mode.
    return {};
}

bool SingerWebPageFetcher::isRequesting() const
{
    return m_isRequesting;
}

void SingerWebPageFetcher::setIsRequesting(bool isRequesting)
{
    if (m_isRequesting == isRequesting)
        return;
    m_isRequesting = isRequesting;
    Q_EMIT isRequestingChanged();
}

int SingerWebPageFetcher::singerId() const
{
    return m_singerId;
}

void SingerWebPageFetcher::setSingerId(int singerId)
{
    if (m_singerId == singerId)
        return;
    m_singerId = singerId;
    Q_EMIT singerIdChanged();
}

SingerWebPageFetcher::Mode SingerWebPageFetcher::mode() const
{
    return m_mode;
}

void SingerWebPageFetcher::setMode(Mode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    Q_EMIT modeChanged();
}

void SingerWebPageFetcher::fetch()
{
    if (m_isRequesting) {
        QOVRouterToast::show(tr("请求中，请稍等"), QOVRouterToast::Normal, 3.0, nullptr);
        return;
    }
    // The flag is set and cleared without its signal: the panel reads it, it does not watch it.
    m_isRequesting = true;
    auto *client = new QOVNetworkClient;
    connect(client, &QOVNetworkClient::requestDidFinish, this,
        &SingerWebPageFetcher::onRequestDidFinish);
    // Mode and id are read now, so changing either while the request runs affects the next fetch()
    // but not this one.
    QJsonObject params {{QStringLiteral("mode"), modeText(m_mode)}};
    if (m_mode == TrainManage)
        params.insert(QStringLiteral("singer_id"), m_singerId);
    client->Get(SingerEndpoints::kTrainWebPagePath, params, SingerEndpoints::kTimeoutMs);
}

void SingerWebPageFetcher::onRequestDidFinish(
    const QJsonObject &responceObject, const QOVNetworkReply &reply)
{
    // Cleared before any return, so a failed reply or a dropped link does not block the next
    // fetch(). In both of those cases fetchFinished is not emitted.
    m_isRequesting = false;
    if (reply.code != QOVNetworkReply::Success)
        return;
    const QString link = responceObject.value(QStringLiteral("link")).toString();
    // The link is opened in the browser: only an address the network rule allows (a missing
    // link is none either).
    const QUrl url(link, QUrl::StrictMode);
    if (!NetworkPolicy::allowsUrl(url)) {
        QOV_LOG_WARN << "SingerWebPageFetcher dropped a link:" << NetworkPolicy::refusal(url);
        return;
    }
    // A reply without a ticket still gets here and gives an empty string as the second argument.
    Q_EMIT fetchFinished(link, responceObject.value(QStringLiteral("ticket")).toString());
}
