/*
 * Supplies the DELETE step for the base task, which builds the request, calls excute and handles
 * the reply.
 */
#include "Base/Core/Network/NetworkDeleteTask.h"

#include <QNetworkReply>

NetworkDeleteTask::NetworkDeleteTask(const QUrl &url, int transferTimeoutMs, QObject *parent)
    : NetworkTask(url, transferTimeoutMs, parent)
{ }

QNetworkReply *NetworkDeleteTask::excute(
    const QNetworkRequest &request, QNetworkAccessManager &manager)
{
    return manager.deleteResource(request);
}
