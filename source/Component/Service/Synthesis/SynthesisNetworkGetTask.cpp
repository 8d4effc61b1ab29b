/*
 * Builds the GET transfer and hands it to the base task, which owns and deletes it.
 */
#include "Component/Service/Synthesis/SynthesisNetworkGetTask.h"

#include "Base/Core/Network/NetworkGetTask.h"

SynthesisNetworkGetTask::SynthesisNetworkGetTask(
    const QUrl &url, const ITokenProvider *tokenProvider, int timeoutMs, QObject *parent)
    : SynthesisNetworkTask(new NetworkGetTask(url, timeoutMs), tokenProvider, parent)
{ }
