/*
 * Supplies the POST step, sending the multipart form when one was given and the byte body
 * otherwise.
 */
#include "Base/Core/Network/NetworkPostTask.h"

#include <QHttpMultiPart>
#include <QNetworkReply>

NetworkPostTask::NetworkPostTask(
    const QUrl &url, const QByteArray &body, int transferTimeoutMs, QObject *parent)
    : NetworkTask(url, transferTimeoutMs, parent)
    , m_body(body)
{ }

NetworkPostTask::NetworkPostTask(
    const QUrl &url, QHttpMultiPart *multiPart, int transferTimeoutMs, QObject *parent)
    : NetworkTask(url, transferTimeoutMs, parent)
    , m_multiPart(multiPart)
{
    // The form must outlive the upload that reads from it; a null form falls back to the empty
    // m_body.
    if (m_multiPart)
        m_multiPart->setParent(this);
}

QNetworkReply *NetworkPostTask::excute(
    const QNetworkRequest &request, QNetworkAccessManager &manager)
{
    if (m_multiPart)
        return manager.post(request, m_multiPart);
    return manager.post(request, m_body);
}
