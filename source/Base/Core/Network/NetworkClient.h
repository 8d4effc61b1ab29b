#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "Base/Core/Network/DownloadTask.h"
#include "Base/Core/Network/NetworkTask.h"
#include "Base/Core/Network/QOVNetworkResult.h"

class QHttpMultiPart;

// One call per HTTP exchange, each answered once through a signal that carries nothing
// identifying the request; answers come in the order the replies finish. Time-outs are
// transfer time-outs in milliseconds (0: none). Deleting the client cancels its requests in
// flight. GUI thread only.
class NetworkClient : public QObject
{
    Q_OBJECT

public:
    explicit NetworkClient(QObject *parent = nullptr);

    // The most body bytes a reply to a later Get, Post, Put or Delete may bring; more ends
    // the request with NetworkTask::kTooLargeError. Downloads take their cap per call.
    void setMaxReplyBytes(qint64 maxBytes) { m_maxReplyBytes = maxBytes; }
    qint64 maxReplyBytes() const { return m_maxReplyBytes; }

    void Get(const QUrl &url, const QHash<QByteArray, QByteArray> &headers, int timeout);
    void Post(const QUrl &url, const QHash<QByteArray, QByteArray> &headers, const QByteArray &body,
        int timeout);
    // The multipart object passes to the request, which deletes it.
    void PostMultiPart(const QUrl &url, const QHash<QByteArray, QByteArray> &headers,
        QHttpMultiPart *multiPart, int timeout);
    void Put(const QUrl &url, const QHash<QByteArray, QByteArray> &headers, const QByteArray &body,
        int timeout);
    void Delete(const QUrl &url, const QHash<QByteArray, QByteArray> &headers, int timeout);
    // Streams the body into filePath; answers through the download signals. A body over
    // maxBytes fails the download (networkError NetworkTask::kTooLargeError).
    void Download(const QUrl &url, const QString &filePath,
        const QHash<QByteArray, QByteArray> &headers,
        qint64 maxBytes = DownloadTask::kDefaultMaxBytes);
    // Stops the downloads in flight (each answers at once with an error, its partial file
    // discarded); a Download asked for later answers the same way without starting.
    void abortDownloads();

Q_SIGNALS:
    void requestDidFinish(
        const QByteArray &responceObject, const QOVNetworkResult &result, long long costTime);
    // The fraction done; 0 while the total is unknown or zero.
    void downloadPorgessDidChange(float progress);
    // error is empty on success; costTime is 0 on failure.
    void downloadDidFinish(QString error, long long costTime);
    // Right before a failed download's downloadDidFinish: the answer's HTTP status (0 without
    // one) and the QNetworkReply::NetworkError (0 when none, e.g. a file error).
    void downloadDidFail(int httpStatus, int networkError);

private:
    qint64 m_maxReplyBytes = NetworkTask::kDefaultMaxReplyBytes;
    QList<QPointer<DownloadTask>> m_downloads;
    bool m_downloadsAborted = false;
};
