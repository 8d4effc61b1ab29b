#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QString>

#include <memory>

#include "Base/Core/Task/Task.h"

class IAIPermissionProvider;
class QOVNetworkClient;
class QOVNetworkReply;
class SVSPiece;
class SingTrack;

// Has the server turn the piece's singer mix into its mix-info string and stores it on the
// mix. Finishes with an empty text on success (also for a superseded piece), the failure
// text otherwise. GUI thread only.
class SVSFetchMixinfoTask : public Task<QString>
{
public:
    SVSFetchMixinfoTask(IAIPermissionProvider *provider, SVSPiece *piece);

    void handle() override;

private:
    void onReply(const QJsonObject &data, const QOVNetworkReply &reply);
    // Records "SynthCheckFail", then ends with the text.
    void fail(const QString &error);
    // Finishes once; later replies and signals are ignored.
    void end(const QString &error);

    IAIPermissionProvider *m_provider = nullptr;
    QPointer<SVSPiece> m_piece;
    std::weak_ptr<SingTrack> m_track;
    QPointer<QOVNetworkClient> m_client;
    bool m_started = false;
    bool m_ended = false;
};
