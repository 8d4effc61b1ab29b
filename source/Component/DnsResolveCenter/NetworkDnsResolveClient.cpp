#include "Component/DnsResolveCenter/NetworkDnsResolveClient.h"

#include <QHttpMultiPart>

#include "Base/Core/Network/NetworkClient.h"
#include "Component/DnsResolveCenter/NetworkDnsResolveCenter.h"

NetworkDnsResolveClient::NetworkDnsResolveClient(QObject *parent)
    : QObject(parent)
    , m_client(new NetworkClient(nullptr))
{
    connect(m_client, &NetworkClient::requestDidFinish, this,
        &NetworkDnsResolveClient::requestDidFinish);
    connect(m_client, &NetworkClient::downloadPorgessDidChange, this,
        &NetworkDnsResolveClient::downloadPorgessDidChange);
    connect(m_client, &NetworkClient::downloadDidFinish, this,
        &NetworkDnsResolveClient::downloadDidFinish);
    connect(
        m_client, &NetworkClient::downloadDidFail, this, &NetworkDnsResolveClient::downloadDidFail);
}

NetworkDnsResolveClient::~NetworkDnsResolveClient()
{
    m_client->deleteLater();
    m_client = nullptr;
}

void NetworkDnsResolveClient::setMaxReplyBytes(qint64 maxBytes)
{
    m_client->setMaxReplyBytes(maxBytes);
}

namespace {

// The center to polish through, or null when requests go as given: custom resolving off, or
// no center (teardown).
NetworkDnsResolveCenter *polishingCenter()
{
    NetworkDnsResolveCenter *center = NetworkDnsResolveCenter::instance();
    return center && center->customResolveEnabled() ? center : nullptr;
}

} // namespace

void NetworkDnsResolveClient::Get(
    const QUrl &url, const QHash<QByteArray, QByteArray> &headers, int timeout)
{
    if (NetworkDnsResolveCenter *center = polishingCenter())
        center->polishedHttpRequest(m_client, &NetworkClient::Get, url, headers, timeout);
    else
        m_client->Get(url, headers, timeout);
}

void NetworkDnsResolveClient::Post(const QUrl &url, const QHash<QByteArray, QByteArray> &headers,
    const QByteArray &body, int timeout)
{
    if (NetworkDnsResolveCenter *center = polishingCenter())
        center->polishedHttpRequest(m_client, &NetworkClient::Post, url, headers, body, timeout);
    else
        m_client->Post(url, headers, body, timeout);
}

void NetworkDnsResolveClient::PostMultiPart(const QUrl &url,
    const QHash<QByteArray, QByteArray> &headers, QHttpMultiPart *body, int timeout)
{
    if (NetworkDnsResolveCenter *center = polishingCenter())
        center->polishedHttpRequest(
            m_client, &NetworkClient::PostMultiPart, url, headers, body, timeout);
    else
        m_client->PostMultiPart(url, headers, body, timeout);
}

void NetworkDnsResolveClient::Put(const QUrl &url, const QHash<QByteArray, QByteArray> &headers,
    const QByteArray &body, int timeout)
{
    if (NetworkDnsResolveCenter *center = polishingCenter())
        center->polishedHttpRequest(m_client, &NetworkClient::Put, url, headers, body, timeout);
    else
        m_client->Put(url, headers, body, timeout);
}

void NetworkDnsResolveClient::Delete(
    const QUrl &url, const QHash<QByteArray, QByteArray> &headers, int timeout)
{
    if (NetworkDnsResolveCenter *center = polishingCenter())
        center->polishedHttpRequest(m_client, &NetworkClient::Delete, url, headers, timeout);
    else
        m_client->Delete(url, headers, timeout);
}

void NetworkDnsResolveClient::Download(
    const QString &url, const QString &localFilePath, qint64 maxBytes,
    const QHash<QByteArray, QByteArray> &headers)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    if (NetworkDnsResolveCenter *center = polishingCenter())
        center->polishedDownload(m_client, parsed, localFilePath, headers, maxBytes);
    else
        m_client->Download(parsed, localFilePath, headers, maxBytes);
}

void NetworkDnsResolveClient::abortDownloads()
{
    m_client->abortDownloads();
}

bool NetworkDnsResolveClient::isCustomResolveEnabled() const
{
    NetworkDnsResolveCenter *center = NetworkDnsResolveCenter::instance();
    return center && center->customResolveEnabled();
}
