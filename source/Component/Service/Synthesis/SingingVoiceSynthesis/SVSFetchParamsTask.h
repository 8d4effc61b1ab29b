#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

#include "Base/Core/Task/Task.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSError.h"

class IAIPermissionProvider;
class SVSParamDownloader;
class SVSPiece;
class SynthesisNetworkClient;
struct SynthesisNetworkReply;

// Fetches the AI parameters of up to five pieces of one group in one request and applies
// them. Finishes with an empty error on success or when every piece was superseded.
// GUI thread only.
class SVSFetchParamsTask : public Task<SVSError>
{
public:
    SVSFetchParamsTask(IAIPermissionProvider *provider, const QList<SVSPiece *> &pieces);
    ~SVSFetchParamsTask() override;

    void handle() override;

private:
    struct PieceState
    {
        QPointer<SVSPiece> piece;
        QPointer<SVSParamDownloader> downloader;
        bool superseded = false;
        bool ended = false; // its download ended, either way, or it needs none
    };

    void sendRequest();
    void onReply(const QJsonObject &body, const SynthesisNetworkReply &reply);
    void onPieceDownloaded(int index, const QByteArray &content, double pstSec);
    void onPieceDownloadError(int index, int code, const QString &message);
    void onPieceSuperseded(int index);
    bool isAbandoned(int index) const;
    void markEnded(int index);
    void tryFinish();
    // Stops all network work and finishes (on the next event-loop pass) with error.
    void end(const SVSError &error);

    void analyticsStart();
    void analyticsEnd(int count, double timeCostSec);
    void analyticsFail(const QString &reason);

    IAIPermissionProvider *m_provider = nullptr;
    // A copy: the caller's list may change while the request runs.
    QList<SVSPiece *> m_pieces;
    QList<PieceState> m_states;
    QString m_routeUrl;
    QList<QByteArray> m_payloads;
    QString m_folderName;
    QPointer<SynthesisNetworkClient> m_client;
    // The AI token of the latest request: its results are fetched with it.
    QByteArray m_requestToken;
    int m_endedCount = 0;
    int m_retries = 0;
    bool m_replied = false;
    bool m_over = false;
    SVSError m_error;
};
