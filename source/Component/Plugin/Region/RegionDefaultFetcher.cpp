#include "Component/Plugin/Region/RegionDefaultFetcher.h"

#include <QJsonDocument>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/Region/RegionPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Router/QOVRouterToast.h"

RegionDefaultFetcher::RegionDefaultFetcher(QObject *parent)
    : QObject(parent)
{ }

RegionDefaultFetcher::~RegionDefaultFetcher() = default;

void RegionDefaultFetcher::fetch()
{
    if (m_isRequesting) {
        QOVRouterToast::show(tr("请求中，请稍等"), QOVRouterToast::Normal, 3.0);
        return;
    }
    m_isRequesting = true;
    auto *client = new QOVNetworkClient;
    connect(client, &QOVNetworkClient::requestDidFinish, this,
        &RegionDefaultFetcher::onRequestDidFinish);
    client->Get(kRegionPath, QJsonObject(), kTimeoutMs);
}

bool RegionDefaultFetcher::isRequesting() const
{
    return m_isRequesting;
}

void RegionDefaultFetcher::setIsRequesting(bool isRequesting)
{
    if (m_isRequesting == isRequesting)
        return;
    m_isRequesting = isRequesting;
    Q_EMIT isRequestingChanged();
}

void RegionDefaultFetcher::onRequestDidFinish(const QJsonObject &data, const QOVNetworkReply &reply)
{
    QOV_LOG_DEBUG << "default region reply:"
                  << QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
    m_isRequesting = false;
    if (reply.code == QOVNetworkReply::Success)
        RegionPlugin::instance()->setDefaultRegion(data.value(QStringLiteral("region")).toString());
    Q_EMIT fetchDidFinish(reply);
}
