#pragma once

#include "Base/Core/Network/NetworkTask.h"

// An HTTP GET. Thread rules as for NetworkTask.
class NetworkGetTask : public NetworkTask
{
    Q_OBJECT

public:
    NetworkGetTask(const QUrl &url, int transferTimeoutMs, QObject *parent = nullptr);

protected:
    QNetworkReply *excute(const QNetworkRequest &request, QNetworkAccessManager &manager) override;
};
