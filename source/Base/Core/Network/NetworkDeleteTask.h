#pragma once

#include "Base/Core/Network/NetworkTask.h"

// An HTTP DELETE. Thread rules as for NetworkTask.
class NetworkDeleteTask : public NetworkTask
{
    Q_OBJECT

public:
    NetworkDeleteTask(const QUrl &url, int transferTimeoutMs, QObject *parent = nullptr);

protected:
    QNetworkReply *excute(const QNetworkRequest &request, QNetworkAccessManager &manager) override;
};
