/*
 * Keeps the register of living synthesis clients and deletes each one once it signals that it has
 * finished.
 */
#include "Component/Service/Synthesis/SynthesisNetworkEngine.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Service/Synthesis/SynthesisNetworkClient.h"

SynthesisNetworkEngine *SynthesisNetworkEngine::instance()
{
    return singletonInstance<SynthesisNetworkEngine>();
}

SynthesisNetworkEngine::SynthesisNetworkEngine(QObject *parent)
    : QObject(parent)
{ }

SynthesisNetworkEngine::~SynthesisNetworkEngine() = default;

void SynthesisNetworkEngine::registerClient(SynthesisNetworkClient *client)
{
    if (!client)
        return;
    connect(client, &SynthesisNetworkClient::clientDidFinish, this,
        &SynthesisNetworkEngine::onClientDidFinish);
    m_clients.insert(client, client);
}

// Compares the address only and does not touch the object, so a pointer to a deleted client may be
// asked about.
bool SynthesisNetworkEngine::containsClient(const SynthesisNetworkClient *client) const
{
    return m_clients.contains(client);
}

void SynthesisNetworkEngine::onClientDidFinish(SynthesisNetworkClient *client)
{
    QOV_LOG_DEBUG;
    m_clients.remove(client);
    // Deletion is deferred because the signal is sent from inside a client method that still reads
    // its members afterwards. Until the event loop runs, the client exists but is no longer
    // listed.
    if (client)
        client->deleteLater();
}
