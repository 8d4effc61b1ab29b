#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include "Base/Core/Network/QOVNetworkResult.h"

class QHttpMultiPart;

// One call per HTTP exchange, each answered once through a signal that carries nothing
// identifying the request; answers come in the order the replies finish. Time-outs are
// transfer time-outs in milliseconds (0: none). GUI thread only.
class NetworkClient : public QObject
{
    Q_OBJECT

public:
    explicit NetworkClient(QObject *parent = nullptr);

    void Get(const QUrl &url, const QHash<QByteArray, QByteArray> &headers, int timeout);
    void Post(const QUrl &url, const QHash<QByteArray, QByteArray> &headers, const QByteArray &body,
        int timeout);
    // The multipart object passes to the request, which deletes it.
    void PostMultiPart(const QUrl &url, const QHash<QByteArray, QByteArray> &headers,
        QHttpMultiPart *multiPart, int timeout);
    void Put(const QUrl &url, const QHash<QByteArray, QByteArray> &headers, const QByteArray &body,
        int timeout);
    void Delete(const QUrl &url, const QHash<QByteArray, QByteArray> &headers, int timeout);
    // Streams the body into filePath; answers through the download signals.
    void Download(
        const QUrl &url, const QString &filePath, const QHash<QByteArray, QByteArray> &headers);

Q_SIGNALS:
    void requestDidFinish(
        const QByteArray &responceObject, const QOVNetworkResult &result, long long costTime);
    // The fraction done; 0 while the total is unknown or zero.
    void downloadPorgessDidChange(float progress);
    // error is empty on success; costTime is 0 on failure.
    void downloadDidFinish(QString error, long long costTime);
};
