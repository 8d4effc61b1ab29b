/*
 * Turns the JSON body into bytes once, at construction, and hands the POST transfer to the base
 * task, so later changes to the caller's object do not reach the request.
 */
#include "Component/Service/Synthesis/SynthesisNetworkPostTask.h"

#include <QJsonDocument>

#include "Base/Core/Network/NetworkPostTask.h"

SynthesisNetworkPostTask::SynthesisNetworkPostTask(const QUrl &url, const QJsonObject &body,
    const ITokenProvider *tokenProvider, int timeoutMs, QObject *parent)
    : SynthesisNetworkTask(
        new NetworkPostTask(url, QJsonDocument(body).toJson(QJsonDocument::Indented), timeoutMs),
        tokenProvider, parent)
{
    addRawHeader(QByteArrayLiteral("content-type"), QByteArrayLiteral("application/json"));
}
