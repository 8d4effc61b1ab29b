/*
 * Supplies the GET step for the base task; request building, size cap and result reporting stay
 * there.
 */
#include "Base/Core/Network/NetworkGetTask.h"

#include <QNetworkReply>

NetworkGetTask::NetworkGetTask(const QUrl &url, int transferTimeoutMs, QObject *parent)
    : NetworkTask(url, transferTimeoutMs, parent)
{ }

QNetworkReply *NetworkGetTask::excute(
    const QNetworkRequest &request, QNetworkAccessManager &manager)
{
    return manager.get(request);
}
