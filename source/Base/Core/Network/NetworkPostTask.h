#pragma once

#include <QByteArray>

#include "Base/Core/Network/NetworkTask.h"

class QHttpMultiPart;

// An HTTP POST of a byte body or of a multipart form. Thread rules as for NetworkTask.
class NetworkPostTask : public NetworkTask
{
    Q_OBJECT

public:
    NetworkPostTask(
        const QUrl &url, const QByteArray &body, int transferTimeoutMs, QObject *parent = nullptr);
    // Takes multiPart as its child: it is deleted with the task.
    NetworkPostTask(const QUrl &url, QHttpMultiPart *multiPart, int transferTimeoutMs,
        QObject *parent = nullptr);

protected:
    QNetworkReply *excute(const QNetworkRequest &request, QNetworkAccessManager &manager) override;

private:
    QByteArray m_body;
    QHttpMultiPart *m_multiPart = nullptr;
};
