#pragma once

#include <QByteArray>

#include "Base/Core/Network/NetworkTask.h"

// An HTTP PUT of a byte body. Thread rules as for NetworkTask.
class NetworkPutTask : public NetworkTask
{
    Q_OBJECT

public:
    NetworkPutTask(
        const QUrl &url, const QByteArray &body, int transferTimeoutMs, QObject *parent = nullptr);

protected:
    QNetworkReply *excute(const QNetworkRequest &request, QNetworkAccessManager &manager) override;

private:
    QByteArray m_body;
};
