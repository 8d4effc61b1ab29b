#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QPointer>
#include <QString>

#include "Base/Core/Task/Task.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSError.h"

class IAIPermissionProvider;
class SVSAudioDownloader;
class SVSParamDownloader;
class SVSPiece;
class SynthesisNetworkClient;
struct SynthesisNetworkReply;

// Synthesises one piece on its singer's AI server: sends its sequence document, downloads
// the parameter and audio files, applies the parameters and hands the audio over. Finishes
// with an empty error on success or when the piece was superseded. GUI thread only.
class SVSSynthesisTask : public Task<SVSError>
{
public:
    SVSSynthesisTask(IAIPermissionProvider *provider, SVSPiece *piece);
    ~SVSSynthesisTask() override;

    void handle() override;

private:
    void sendRequest();
    void onReply(const QJsonObject &body, const SynthesisNetworkReply &reply);
    void downloadParam(const QString &url, double pstSec);
    void downloadAudio(const QString &url);
    void onParamDownloaded(const QByteArray &content, double pstSec);
    void onParamDownloadError(int code, const QString &message);
    void onAudioDownloaded(const QString &localPath);
    void onAudioDownloadError(const QString &message);
    void tryFinish();
    void onAudioHandedOver(bool success);
    void onSuperseded();
    bool isAbandoned() const;
    // Stops all network work and finishes (on the next event-loop pass) with error.
    void end(const SVSError &error);

    void analyticsStart();
    void analyticsEnd(double timeCostSec);
    void analyticsFail(const QString &reason);

    IAIPermissionProvider *m_provider = nullptr;
    QPointer<SVSPiece> m_piece;
    QString m_routeUrl;
    QByteArray m_payload;
    // This task's own download sub-folder name.
    QString m_folderName;
    QPointer<SynthesisNetworkClient> m_client;
    // The AI token of the latest request: its results are fetched with it.
    QByteArray m_requestToken;
    QPointer<SVSParamDownloader> m_paramDownloader;
    QPointer<SVSAudioDownloader> m_audioDownloader;
    QString m_audioPath;
    QJsonObject m_params;
    double m_pstSec = 0;
    bool m_paramFinished = false;
    bool m_audioFinished = false;
    bool m_handingOver = false;
    bool m_over = false;
    // Whether SynthStart, and then its one outcome event, have been recorded.
    bool m_requestStarted = false;
    bool m_outcomeRecorded = false;
    QElapsedTimer m_requestClock; // the latest attempt's
    int m_retries = 0;
    SVSError m_error;
};
