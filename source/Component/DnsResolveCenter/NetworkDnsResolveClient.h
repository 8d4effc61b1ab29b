#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include "Base/Core/Network/DownloadTask.h"
#include "Base/Core/Network/QOVNetworkResult.h"

class NetworkClient;
class QHttpMultiPart;

// The HTTP facade of the program's own server clients: the operations and signals of
// NetworkClient. While custom resolving is on, each request first has the resolve center
// put the address it resolved into the URL and the host name into a "Host" header (which is
// also the name the certificate is verified against); otherwise, or when no center exists
// (teardown), the request goes out as given. The route is chosen anew for every call.
// Owners create it without a parent and delete it; requests still running then report to no
// one. GUI thread only.
class NetworkDnsResolveClient : public QObject
{
    Q_OBJECT

public:
    explicit NetworkDnsResolveClient(QObject *parent = nullptr);
    ~NetworkDnsResolveClient() override;

    // NetworkClient::setMaxReplyBytes: the cap on the body of each later request's reply.
    void setMaxReplyBytes(qint64 maxBytes);

    void Get(const QUrl &url, const QHash<QByteArray, QByteArray> &headers, int timeout);
    void Post(const QUrl &url, const QHash<QByteArray, QByteArray> &headers, const QByteArray &body,
        int timeout);
    // Takes the multipart object: the request deletes it, or this facade does when the request
    // is never sent.
    void PostMultiPart(const QUrl &url, const QHash<QByteArray, QByteArray> &headers,
        QHttpMultiPart *body, int timeout);
    void Put(const QUrl &url, const QHash<QByteArray, QByteArray> &headers, const QByteArray &body,
        int timeout);
    void Delete(const QUrl &url, const QHash<QByteArray, QByteArray> &headers, int timeout);
    // The caller's headers go on either route (with "Host" laid over them when polished). A
    // body over maxBytes fails the download (networkError NetworkTask::kTooLargeError).
    void Download(const QString &url, const QString &localFilePath,
        qint64 maxBytes = DownloadTask::kDefaultMaxBytes,
        const QHash<QByteArray, QByteArray> &headers = {});
    // NetworkClient::abortDownloads: also a download still waiting for its route.
    void abortDownloads();

    // The center's switch; false when no center exists.
    bool isCustomResolveEnabled() const;

Q_SIGNALS:
    void requestDidFinish(
        const QByteArray &responceObject, const QOVNetworkResult &result, long long costTime);
    void downloadPorgessDidChange(float progress);
    void downloadDidFinish(QString error, long long costTime);
    void downloadDidFail(int httpStatus, int networkError);

private:
    NetworkClient *m_client = nullptr;
};
