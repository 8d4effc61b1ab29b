#pragma once

#include <QByteArray>
#include <QString>

#include "Base/Core/Network/QOVNetworkResult.h"
#include "Base/Core/Task/Task.h"
#include "Component/Service/Synthesis/SynthesisNetworkResult.h"

class ITokenProvider;
class NetworkTask;

// One request of an AI service (acapella conversion, tempo detection), read as the
// envelope SynthesisNetworkResult. finished carries the result and an error text: the
// network error's key name (e.g. "HostNotFoundError"; an HTTP error status counts, its body
// is dropped) or the envelope reader's text, with an empty result; an empty text means only
// that the envelope was read, the caller judges its code. No toasts, no retries. Sends
// straight through the network task, not through the resolve client. GUI thread only.
class SynthesisNetworkTask : public Task<SynthesisNetworkResult, QString>
{
    Q_OBJECT

public:
    // Takes ownership of networkTask. A non-empty token of tokenProvider goes out in the
    // header "token"; the provider may be null.
    SynthesisNetworkTask(
        NetworkTask *networkTask, const ITokenProvider *tokenProvider, QObject *parent = nullptr);
    // Deleting a running task drops its request; it then emits nothing.
    ~SynthesisNetworkTask() override;

    // Sends the request; finished comes once.
    void handle() override;

    // Adds or replaces a header; before handle().
    void addRawHeader(const QByteArray &name, const QByteArray &value);

private Q_SLOTS:
    void onNetworkTaskFinished(const QByteArray &body, const QOVNetworkResult &result);

private:
    NetworkTask *m_networkTask = nullptr;
};
