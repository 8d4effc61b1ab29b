/*
 * Supplies the PUT step; the body is kept in the task because the request goes out after
 * construction.
 */
#include "Base/Core/Network/NetworkPutTask.h"

#include <QNetworkReply>

NetworkPutTask::NetworkPutTask(
    const QUrl &url, const QByteArray &body, int transferTimeoutMs, QObject *parent)
    : NetworkTask(url, transferTimeoutMs, parent)
    , m_body(body)
{ }

QNetworkReply *NetworkPutTask::excute(
    const QNetworkRequest &request, QNetworkAccessManager &manager)
{
    return manager.put(request, m_body);
}
