#pragma once

#include <QUrl>

#include "Component/Service/Synthesis/SynthesisNetworkTask.h"

// A GET of an AI-service route; timeoutMs is the transfer time-out. GUI thread only.
class SynthesisNetworkGetTask : public SynthesisNetworkTask
{
    Q_OBJECT

public:
    SynthesisNetworkGetTask(const QUrl &url, const ITokenProvider *tokenProvider, int timeoutMs,
        QObject *parent = nullptr);
};
