/*
 * Takes one piece through synthesis: a request, two downloads that run side by side, then the
 * hand-over of parameters and audio to the piece. handle() checks and prepares, sendRequest() may
 * run again from the retry timer, and onReply() starts the downloads. Their handlers record a
 * result or an error and call tryFinish(), which acts once both are done. The piece's
 * setAudioFinished then closes a successful run. Outcomes go through end(), which sets m_over so
 * that late callbacks return early. An SVSError without arguments ends both a success and an
 * abandoned piece.
 */
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSSynthesisTask.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>
#include <QUuid>
#include <QVariant>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/AIPermission.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSAudioDownloader.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSParamDownloader.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSRetry.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/internal/SVSRequestSupport.h"
#include "Component/Service/Synthesis/SynthesisNetworkClient.h"
#include "Component/Service/Synthesis/SynthesisNetworkReply.h"
#include "QOVAudioSDK/AudioTool.h"

// The folder name carries a fresh UUID, so tasks do not share a download folder. The piece's
// signal may arrive before this task hands anything over; onAudioHandedOver() ignores it then.
SVSSynthesisTask::SVSSynthesisTask(IAIPermissionProvider *provider, SVSPiece *piece)
    : m_provider(provider)
    , m_piece(piece)
    , m_folderName(QStringLiteral("synthesis-") + QUuid::createUuid().toString(QUuid::Id128))
{
    if (piece)
        connect(piece, &SVSPiece::setAudioFinished, this,
            [this](bool success) { onAudioHandedOver(success); });
}

SVSSynthesisTask::~SVSSynthesisTask()
{
    if (m_client) {
        // Disconnected before the abort, so that a finish signal raised by the abort cannot reach
        // a half-destroyed task.
        m_client->disconnect(this);
        m_client->abort();
    }
}

void SVSSynthesisTask::handle()
{
    AnalyticsPlugin::event(QStringLiteral("SynthCheckEnd"), {});
    if (isAbandoned()) {
        end(SVSError()); // superseded before its turn came
        return;
    }
    // Both ways of losing the piece lead to the same end. They are connected only after the check
    // above, which has already dealt with a piece given up while the task waited.
    connect(m_piece, &SVSPiece::superseded, this, [this] { onSuperseded(); });
    connect(m_piece, &QObject::destroyed, this, [this] { onSuperseded(); });

    m_routeUrl = SVSRequestSupport::routeUrl(m_piece);
    // The request carries the user's AI token: never in the clear to another machine.
    const QString refusal = SVSRequestSupport::routeRefusal(m_routeUrl);
    if (!refusal.isEmpty()) {
        QOV_LOG_WARN << "SVSSynthesisTask Failed Route" << refusal;
        analyticsFail(refusal);
        end(SVSError(SVSErrorType::Processing,
            QCoreApplication::translate(
                "Task<SVSError>", "合成服务地址无效或不安全，未发送请求！")));
        return;
    }
    // The route and the payload are built once and kept, so a retry sends the same content even if
    // the piece has changed since.
    m_payload = SVSRequestSupport::payload(m_piece);
    if (m_payload.isEmpty()) {
        QOV_LOG_WARN << "SVSSynthesisTask Failed Payload";
        analyticsFail(QStringLiteral("payload"));
        end(SVSError(SVSErrorType::Processing,
            QCoreApplication::translate("Task<SVSError>", "合成请求生成失败！")));
        return;
    }
    analyticsStart();
    sendRequest();
}

void SVSSynthesisTask::sendRequest()
{
    // A retry can come due after the task has ended but before it is deleted; it must not send
    // anything then.
    if (m_over)
        return;
    SynthesisNetworkClient *client = SVSRequestSupport::newClient(m_provider, m_routeUrl, 0);
    QHttpMultiPart *body = client->makeMultiPartContent({m_payload});
    // Restarted for each attempt, so the time recorded for a task given up later counts from the
    // latest attempt, not from the first.
    m_requestClock.start();
    connect(client, &SynthesisNetworkClient::requestDidFinish, this,
        [this](const QJsonObject &object, const SynthesisNetworkReply &reply) {
            onReply(object, reply);
        });
    m_client = client;
    // Kept because the downloads need the same token after m_client has been cleared.
    m_requestToken = client->token.toUtf8();
    client->PostMultiPart({}, body, SVSRequestSupport::kRequestTimeoutMs);
}

void SVSSynthesisTask::onReply(const QJsonObject &body, const SynthesisNetworkReply &reply)
{
    // Cleared first, so that end() does not abort the client whose signal is being handled here.
    m_client = nullptr;
    if (m_over)
        return;
    if (isAbandoned()) {
        analyticsEnd(static_cast<double>(reply.costTime) / 1000.0);
        end(SVSError());
        return;
    }
    // With MaxRetries at 2 the request goes out at most three times; a transient failure of the
    // third falls through to the branches below. A retry records no outcome, so analytics see one
    // start and one result for the whole task.
    if (reply.isTransient() && m_retries < SVSRetry::MaxRetries) {
        ++m_retries;
        QOV_LOG_INFO << "SVSSynthesisTask Retry" << m_retries << "after code" << reply.code
                     << "error" << reply.networkError;
        SVSRetry::schedule(this, m_retries, [this] { sendRequest(); });
        return;
    }

    if (reply.code == 200) {
        const QList<SVSRequestSupport::ResultEntry> entries = SVSRequestSupport::readData(body);
        if (entries.isEmpty()) {
            QOV_LOG_WARN << "SVSSynthesisTask Failed Empty";
            // Analytics keep the source text; the user reads the translation.
            const char *message = QT_TRANSLATE_NOOP("Task<SVSError>", "合成结果解析失败！");
            analyticsFail(QString::fromUtf8(message));
            end(SVSError(
                SVSErrorType::Processing, QCoreApplication::translate("Task<SVSError>", message)));
            return;
        }
        analyticsEnd(static_cast<double>(reply.costTime) / 1000.0);
        // The request holds a single payload, so only the first entry is used.
        const SVSRequestSupport::ResultEntry &entry = entries.first();
        downloadParam(entry.file, entry.pstSec);
        // Starting the first download may already have ended the task; a second one would then
        // begin after end() had cleaned up.
        if (!m_over)
            downloadAudio(entry.audio);
        return;
    }
    if (reply.code == 402) {
        QOV_LOG_INFO << "SVSSynthesisTask Failed Synthesis" << reply.message;
        analyticsFail(reply.message);
        // A refusal is also stored on the piece itself, unlike the other failures here, which are
        // reported through the task's error alone.
        m_piece->setError(reply.message);
        end(SVSError(SVSErrorType::Refused, reply.message));
        return;
    }
    QOV_LOG_INFO << "SVSSynthesisTask Failed Network" << reply.message;
    analyticsFail(reply.message);
    end(SVSError(SVSErrorType::Network,
        QCoreApplication::translate("Task<SVSError>", "网络异常，合成失败！")));
}

// The downloader is a child of the task, so it cannot outlive it unless end() releases it. The
// signals are connected before the start, so that an immediate failure is heard too.
void SVSSynthesisTask::downloadParam(const QString &url, double pstSec)
{
    auto *downloader = new SVSParamDownloader(m_folderName, this);
    m_paramDownloader = downloader;
    connect(downloader, &SVSParamDownloader::fileDownloadFinished, this,
        [this, pstSec](const QString &, bool, const QByteArray &content, qint64) {
            onParamDownloaded(content, pstSec);
        });
    connect(downloader, &SVSParamDownloader::fileDownlaodError, this,
        [this](int code, const QString &, const QString &message) {
            onParamDownloadError(code, message);
        });
    downloader->startFileDownload(url, m_requestToken);
}

void SVSSynthesisTask::downloadAudio(const QString &url)
{
    auto *downloader = new SVSAudioDownloader(m_folderName, this);
    m_audioDownloader = downloader;
    connect(downloader, &SVSAudioDownloader::audioDownloadFinished, this,
        [this](bool, const QString &, const QString &localPath, qint64) {
            onAudioDownloaded(localPath);
        });
    connect(downloader, &SVSAudioDownloader::audioDownloadError, this,
        [this](int, const QString &, const QString &message) { onAudioDownloadError(message); });
    downloader->startAudioDownload(url, m_requestToken);
}

// Marks the parameter side as done whatever the content is, because tryFinish() waits for both
// sides. A decoding error is only stored; the task ends once the audio side has reported as well.
void SVSSynthesisTask::onParamDownloaded(const QByteArray &content, double pstSec)
{
    if (m_over || m_paramFinished)
        return;
    m_paramFinished = true;
    if (!isAbandoned()) {
        // Decoded now, applied only once the audio is verified too.
        QString reason;
        if (const auto file = SVSRequestSupport::decodeParamFile(content, &reason)) {
            m_params = *file;
            m_pstSec = pstSec;
        } else {
            QOV_LOG_WARN << "Json parse failed!";
            QOV_LOG_INFO << reason;
            m_error = SVSError(SVSErrorType::Processing,
                QCoreApplication::translate("Task<SVSError>", "参数结果解析失败！"));
        }
    }
    tryFinish();
}

void SVSSynthesisTask::onParamDownloadError(int code, const QString &message)
{
    if (m_over || m_paramFinished)
        return;
    m_paramFinished = true;
    if (!isAbandoned()) {
        QOV_LOG_WARN << "SVSSynthesisTask Failed Download Param";
        QOV_LOG_WARN << code << message;
        // The two sides share one error, so if both fail the later one is reported.
        m_error = SVSError(SVSErrorType::Network, message);
    }
    tryFinish();
}

void SVSSynthesisTask::onAudioDownloaded(const QString &localPath)
{
    if (m_over || m_audioFinished)
        return;
    m_audioFinished = true;
    // An abandoned piece needs no path, but the side still counts as finished so that tryFinish()
    // can end the task.
    if (!isAbandoned())
        m_audioPath = localPath;
    tryFinish();
}

void SVSSynthesisTask::onAudioDownloadError(const QString &message)
{
    if (m_over || m_audioFinished)
        return;
    m_audioFinished = true;
    if (!isAbandoned()) {
        QOV_LOG_WARN << "SVSSynthesisTask Failed Download" << message;
        m_error = SVSError(SVSErrorType::Network, message);
    }
    tryFinish();
}

// Called after each download, and the first call returns without effect. The order from here on
// matters: abandonment comes before errors, so a piece given up ends without one, and the audio is
// checked before the parameters touch the piece.
void SVSSynthesisTask::tryFinish()
{
    if (m_over || !m_audioFinished || !m_paramFinished)
        return;
    if (isAbandoned()) {
        end(SVSError());
        return;
    }
    if (m_error.isError()) {
        end(m_error);
        return;
    }
    // Neither result reaches the piece unless both are usable.
    if (!(qov::AudioTool::getAudioFileDuration(m_audioPath.toStdString()) > 0)) {
        QOV_LOG_WARN << "SVSSynthesisTask Failed Audio File" << m_audioPath;
        end(SVSError(SVSErrorType::Processing,
            QCoreApplication::translate("Task<SVSError>", "合成音频无法读取！")));
        return;
    }
    // Applied before the audio; if the piece rejects the parameters, the audio is never set.
    if (!m_piece->setParams(m_params, m_pstSec)) {
        QOV_LOG_WARN << "SVSSynthesisTask Failed Params: the file does not fit the piece";
        end(SVSError(SVSErrorType::Processing,
            QCoreApplication::translate("Task<SVSError>", "参数结果解析失败！")));
        return;
    }
    if (m_over)
        return; // applying the parameters superseded the piece
    if (isAbandoned()) {
        end(SVSError());
        return;
    }
    // Must be set before setAudio(), since the piece could report back during that call and
    // onAudioHandedOver() ignores a report without the flag.
    m_handingOver = true;
    m_piece->setAudio(m_audioPath);
}

// Ends the task after the hand-over. The flag is cleared before end(), which would otherwise keep
// the audio downloader waiting for another setAudioFinished.
void SVSSynthesisTask::onAudioHandedOver(bool success)
{
    if (m_over || !m_handingOver)
        return;
    m_handingOver = false;
    if (isAbandoned()) {
        end(SVSError());
        return;
    }
    if (success) {
        QOV_LOG_INFO << "SVSSynthesisTask Sucess";
        end(SVSError());
        return;
    }
    QOV_LOG_WARN << "SVSSynthesisTask Failed Audio";
    end(SVSError(
        SVSErrorType::Processing, QCoreApplication::translate("Task<SVSError>", "音频设置失败！")));
}

void SVSSynthesisTask::onSuperseded()
{
    // During the hand-over the piece stays alive and takes a late segment out of the graph
    // again itself; its setAudioFinished ends the task.
    if (m_over || (m_handingOver && m_piece))
        return;
    QOV_LOG_INFO << "SVSSynthesisTask Superseded";
    // Given up before its answer (in flight or waiting for a retry), the request still ends
    // as one abandoned before the reply does.
    if (m_requestStarted && !m_outcomeRecorded)
        analyticsEnd(static_cast<double>(m_requestClock.elapsed()) / 1000.0);
    end(SVSError());
}

// True for a missing piece too, so code after a false result may use m_piece directly.
bool SVSSynthesisTask::isAbandoned() const
{
    return !m_piece || m_piece->isSynthesisAbandoned();
}

// Runs once: the first caller decides the result and later calls return. Signals are cut before
// each abort, because an abort that reported an error would otherwise come back into this task's
// handlers.
void SVSSynthesisTask::end(const SVSError &error)
{
    if (m_over)
        return;
    m_over = true;
    // Removes all of the task's connections to the piece, including the one for setAudioFinished
    // made in the constructor.
    if (m_piece)
        disconnect(m_piece, nullptr, this, nullptr);
    if (SynthesisNetworkClient *client = m_client.data()) {
        client->disconnect(this);
        client->abort();
    }
    m_client = nullptr;
    if (SVSParamDownloader *downloader = m_paramDownloader.data()) {
        downloader->disconnect(this);
        downloader->abort();
        downloader->deleteLater(); // removes its folder; the parameters are read already
    }
    if (SVSAudioDownloader *downloader = m_audioDownloader.data()) {
        downloader->disconnect(this);
        downloader->abort();
        if (m_handingOver && m_piece) {
            // The audio graph may still be reading the file: it goes when the hand-over ends.
            downloader->setParent(nullptr);
            connect(m_piece, &SVSPiece::setAudioFinished, downloader, &QObject::deleteLater);
            connect(m_piece, &QObject::destroyed, downloader, &QObject::deleteLater);
        } else {
            downloader->deleteLater();
        }
    }
    m_handingOver = false;
    // Queued: the piece or a download may be in the middle of the signal that ended us, and
    // whoever hears of the end may release the piece.
    QMetaObject::invokeMethod(
        this, [this, error] { finish(error); }, Qt::QueuedConnection);
}

void SVSSynthesisTask::analyticsStart()
{
    m_requestStarted = true;
    AnalyticsPlugin::event(QStringLiteral("SynthStart"), {{QStringLiteral("piece_count"), 1}});
}

// Takes seconds, so callers divide their milliseconds by 1000: 2500 ms is sent as 2.5. It also
// records abandoned requests, not only those that succeeded.
void SVSSynthesisTask::analyticsEnd(double timeCostSec)
{
    m_outcomeRecorded = true;
    AnalyticsPlugin::event(QStringLiteral("SynthEnd"),
        {{QStringLiteral("piece_count"), 1}, {QStringLiteral("time_cost"), timeCostSec},
            {QStringLiteral("router_url"), SVSRequestSupport::safeUrl(m_routeUrl)}});
}

// Can be sent without a SynthStart before it, as a refused route or an empty payload fails before
// analyticsStart(). The address goes through safeUrl() before it is reported.
void SVSSynthesisTask::analyticsFail(const QString &reason)
{
    m_outcomeRecorded = true;
    AnalyticsPlugin::event(QStringLiteral("SynthFail"),
        {{QStringLiteral("fail_reason"), QStringLiteral("请求合成失败") + reason},
            {QStringLiteral("router_url"), SVSRequestSupport::safeUrl(m_routeUrl)}});
}
