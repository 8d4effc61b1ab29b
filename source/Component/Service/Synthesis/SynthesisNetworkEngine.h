#pragma once

#include <QHash>
#include <QObject>

class SynthesisNetworkClient;

// Keeps the live AI-server clients and deletes each (deferred) after its last signal.
// Clients still registered when the engine goes are left alone. GUI thread only.
class SynthesisNetworkEngine : public QObject
{
    Q_OBJECT

public:
    // Null while the singleton registry tears down.
    static SynthesisNetworkEngine *instance();

    explicit SynthesisNetworkEngine(QObject *parent = nullptr);
    ~SynthesisNetworkEngine() override;

    void registerClient(SynthesisNetworkClient *client);
    bool containsClient(const SynthesisNetworkClient *client) const;

public Q_SLOTS:
    void onClientDidFinish(SynthesisNetworkClient *client);

private:
    QHash<const SynthesisNetworkClient *, SynthesisNetworkClient *> m_clients;
};
