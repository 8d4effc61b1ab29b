#pragma once

#include <QJsonObject>
#include <QUrl>

#include "Component/Service/Synthesis/SynthesisNetworkTask.h"

// A POST of a JSON object (indented) with content type "application/json" to an
// AI-service route; timeoutMs is the transfer time-out. GUI thread only.
class SynthesisNetworkPostTask : public SynthesisNetworkTask
{
    Q_OBJECT

public:
    SynthesisNetworkPostTask(const QUrl &url, const QJsonObject &body,
        const ITokenProvider *tokenProvider, int timeoutMs, QObject *parent = nullptr);
};
