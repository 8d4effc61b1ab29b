/*
 * Requests the parameters of a batch of pieces in one multipart call, then downloads a result file
 * for each piece still wanted and applies it. handle filters the pieces, builds m_payloads and
 * calls sendRequest; onReply retries, fails the batch or starts the downloads. Each download or
 * supersession marks its piece ended, and tryFinish closes the task when m_endedCount reaches the
 * number of states. Pieces, payloads and reply entries are matched by index alone, so m_states
 * must keep its order and size once handle has filled it.
 */
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSFetchParamsTask.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>
#include <QUuid>
#include <QVariant>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/AIPermission.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSParamDownloader.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSRetry.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/internal/SVSRequestSupport.h"
#include "Component/Service/Synthesis/SynthesisNetworkClient.h"
#include "Component/Service/Synthesis/SynthesisNetworkReply.h"

SVSFetchParamsTask::SVSFetchParamsTask(
    IAIPermissionProvider *provider, const QList<SVSPiece *> &pieces)
    : m_provider(provider)
    , m_pieces(pieces)
    , m_folderName(QStringLiteral("params-") + QUuid::createUuid().toString(QUuid::Id128))
{ }

SVSFetchParamsTask::~SVSFetchParamsTask()
{
    if (m_client) {
        m_client->disconnect(this);
        m_client->abort();
    }
}

void SVSFetchParamsTask::handle()
{
    AnalyticsPlugin::event(QStringLiteral("SynthCheckEnd"), {});
    // A piece superseded before the task's turn came needs nothing.
    for (SVSPiece *piece : std::as_const(m_pieces)) {
        // Abandoned pieces are left out here, so later indexes refer to m_states, not to m_pieces:
        // with piece 0 of 3 abandoned, the old piece 1 becomes index 0.
        if (piece && !piece->isSynthesisAbandoned())
            m_states.append(PieceState {piece, nullptr, false, false});
    }
    if (m_states.isEmpty()) {
        end(SVSError());
        return;
    }
    for (int i = 0; i < m_states.size(); ++i) {
        SVSPiece *piece = m_states[i].piece;
        // The index is captured rather than the pointer, so the handler still works when the piece
        // itself is gone.
        connect(piece, &SVSPiece::superseded, this, [this, i] { onPieceSuperseded(i); });
        connect(piece, &QObject::destroyed, this, [this, i] { onPieceSuperseded(i); });
    }

    // All pieces of one task belong to one group and so share its route.
    m_routeUrl = SVSRequestSupport::routeUrl(m_states.first().piece);
    const QString refusal = SVSRequestSupport::routeRefusal(m_routeUrl);
    if (!refusal.isEmpty()) {
        QOV_LOG_WARN << "SVSFetchParamsTask Failed Route" << refusal;
        analyticsFail(refusal);
        end(SVSError(SVSErrorType::Processing,
            QCoreApplication::translate(
                "Task<SVSError>", "合成服务地址无效或不安全，未发送请求！")));
        return;
    }
    for (const PieceState &state : std::as_const(m_states)) {
        // One empty payload fails the whole batch; leaving it out would shift the later payloads
        // against their pieces.
        const QByteArray payload = SVSRequestSupport::payload(state.piece);
        if (payload.isEmpty()) {
            QOV_LOG_WARN << "SVSFetchParamsTask Failed Payload";
            analyticsFail(QStringLiteral("payload"));
            end(SVSError(SVSErrorType::Processing,
                QCoreApplication::translate("Task<SVSError>", "合成请求生成失败！")));
            return;
        }
        m_payloads.append(payload);
    }
    analyticsStart();
    sendRequest();
}

void SVSFetchParamsTask::sendRequest()
{
    // A retry scheduled earlier may come due after the task has ended.
    if (m_over)
        return;
    SynthesisNetworkClient *client = SVSRequestSupport::newClient(m_provider, m_routeUrl, 1);
    // m_payloads is built once, so a retry sends the same content as the first attempt.
    QHttpMultiPart *body = client->makeMultiPartContent(m_payloads);
    connect(client, &SynthesisNetworkClient::requestDidFinish, this,
        [this](const QJsonObject &object, const SynthesisNetworkReply &reply) {
            onReply(object, reply);
        });
    m_client = client;
    // The downloads use the token of the request that produced the results; each retry stores its
    // own client's token, in case it differs.
    m_requestToken = client->token.toUtf8();
    client->PostMultiPart({}, body, SVSRequestSupport::kRequestTimeoutMs);
}

void SVSFetchParamsTask::onReply(const QJsonObject &body, const SynthesisNetworkReply &reply)
{
    // Cleared first so that end does not abort the client whose signal is being handled.
    m_client = nullptr;
    if (m_over)
        return;
    // The first request is not counted, so with MaxRetries at 2, for instance, up to three
    // requests go out; after that a transient failure falls through to the code checks below.
    if (reply.isTransient() && m_retries < SVSRetry::MaxRetries) {
        ++m_retries;
        QOV_LOG_INFO << "SVSFetchParamsTask Retry" << m_retries << "after code" << reply.code
                     << "error" << reply.networkError;
        SVSRetry::schedule(this, m_retries, [this] { sendRequest(); });
        return;
    }

    if (reply.code == 200) {
        const QList<SVSRequestSupport::ResultEntry> entries = SVSRequestSupport::readData(body);
        // The body names download URLs: its size only.
        QOV_LOG_DEBUG << "SVSFetchParamsTask reply with" << entries.size() << "data elements";
        // The count must match all states, including pieces superseded during the request, since
        // their payloads were sent too. Two entries for three pieces would not tell which piece is
        // missing, so none is used.
        if (entries.isEmpty() || entries.size() != m_states.size()) {
            if (entries.isEmpty())
                QOV_LOG_WARN << "SVSFetchParamsTask Failed Data is empty!";
            else
                QOV_LOG_WARN << "SVSFetchParamsTask Failed Data count is not the same as request!";
            // Analytics keep the source text; the user reads the translation.
            const char *message = QT_TRANSLATE_NOOP("Task<SVSError>", "参数结果解析失败！");
            analyticsFail(QString::fromUtf8(message));
            end(SVSError(
                SVSErrorType::Processing, QCoreApplication::translate("Task<SVSError>", message)));
            return;
        }
        analyticsEnd(int(entries.size()), static_cast<double>(reply.costTime) / 1000.0);
        // From here onPieceSuperseded stops one piece's download instead of deciding whether the
        // shared request is still needed.
        m_replied = true;
        for (int i = 0; i < m_states.size() && !m_over; ++i) {
            if (m_states[i].ended)
                continue;
            if (isAbandoned(i)) {
                // A piece superseded before the reply has not been counted as ended yet. With
                // three pieces and one superseded, this makes the count 1 and the two downloads
                // bring it to 3; without it the task would never finish.
                markEnded(i);
                continue;
            }
            // Element i belongs to piece i.
            const double pstSec = entries[i].pstSec;
            // The index gives each piece a folder of its own, so removing one does not touch
            // another's files.
            auto *downloader
                = new SVSParamDownloader(m_folderName + QStringLiteral("-%1").arg(i), this);
            m_states[i].downloader = downloader;
            connect(downloader, &SVSParamDownloader::fileDownloadFinished, this,
                [this, i, pstSec](const QString &, bool, const QByteArray &content, qint64) {
                    onPieceDownloaded(i, content, pstSec);
                });
            connect(downloader, &SVSParamDownloader::fileDownlaodError, this,
                [this, i](int code, const QString &, const QString &message) {
                    onPieceDownloadError(i, code, message);
                });
            downloader->startFileDownload(entries[i].file, m_requestToken);
        }
        // Needed when every piece was abandoned, because then no download would call it.
        tryFinish();
        return;
    }
    if (reply.code == 402) {
        QOV_LOG_INFO << "SVSFetchParamsTask Failed Synthesis" << reply.message;
        // The refusal text goes to each piece still wanted, and the batch then ends as a whole.
        for (int i = 0; i < m_states.size(); ++i) {
            if (!isAbandoned(i))
                m_states[i].piece->setError(reply.message);
        }
        analyticsFail(reply.message);
        end(SVSError(SVSErrorType::Refused, reply.message));
        return;
    }
    QOV_LOG_INFO << "SVSFetchParamsTask Failed Network" << reply.message;
    analyticsFail(reply.message);
    end(SVSError(SVSErrorType::Network,
        QCoreApplication::translate("Task<SVSError>", "网络异常，合成失败！")));
}

void SVSFetchParamsTask::onPieceDownloaded(int index, const QByteArray &content, double pstSec)
{
    if (m_over || m_states[index].ended)
        return;
    // Marked before setParams, so a supersession arriving during that call finds the piece ended
    // and does not count it again.
    markEnded(index);
    if (!isAbandoned(index)) {
        QString reason;
        const auto file = SVSRequestSupport::decodeParamFile(content, &reason);
        if (!file) {
            QOV_LOG_WARN << "Json parse failed!";
            QOV_LOG_INFO << reason;
            // The error is only noted, so the other pieces can still take their parameters. The
            // last failure wins: a bad file followed by a failed download finishes as Network, and
            // a later success does not clear it.
            m_error = SVSError(SVSErrorType::Processing,
                QCoreApplication::translate("Task<SVSError>", "参数结果解析失败！"));
        } else if (!m_states[index].piece->setParams(*file, pstSec)) {
            QOV_LOG_WARN << "SVSFetchParamsTask Failed Params: the file does not fit the piece";
            m_error = SVSError(SVSErrorType::Processing,
                QCoreApplication::translate("Task<SVSError>", "参数结果解析失败！"));
        }
    }
    tryFinish();
}

void SVSFetchParamsTask::onPieceDownloadError(int index, int code, const QString &message)
{
    if (m_over || m_states[index].ended)
        return;
    markEnded(index);
    if (!isAbandoned(index)) {
        QOV_LOG_WARN << "SVSFetchParamsTask Failed Download";
        QOV_LOG_WARN << code << message;
        m_error = SVSError(SVSErrorType::Network, message);
    }
    tryFinish();
}

void SVSFetchParamsTask::onPieceSuperseded(int index)
{
    // A piece can be superseded and later destroyed, and both signals lead here; only the first
    // counts.
    if (m_over || m_states[index].superseded)
        return;
    m_states[index].superseded = true;
    QOV_LOG_INFO << "SVSFetchParamsTask piece" << index << "superseded";
    if (!m_replied) {
        // The request still serves the other pieces; without any, it serves nobody.
        for (const PieceState &state : std::as_const(m_states)) {
            if (!state.superseded)
                return;
        }
        end(SVSError());
        return;
    }
    if (m_states[index].ended)
        return;
    if (SVSParamDownloader *downloader = m_states[index].downloader.data()) {
        // Disconnected before the abort, so that it cannot report an error for a piece nobody
        // wants.
        downloader->disconnect(this);
        downloader->abort();
    }
    markEnded(index);
    tryFinish();
}

bool SVSFetchParamsTask::isAbandoned(int index) const
{
    const PieceState &state = m_states[index];
    return state.superseded || !state.piece || state.piece->isSynthesisAbandoned();
}

void SVSFetchParamsTask::markEnded(int index)
{
    // Keeps m_endedCount equal to the number of ended states, which tryFinish relies on.
    if (m_states[index].ended)
        return;
    m_states[index].ended = true;
    ++m_endedCount;
}

void SVSFetchParamsTask::tryFinish()
{
    if (m_over || m_endedCount != m_states.size())
        return;
    end(m_error);
}

void SVSFetchParamsTask::end(const SVSError &error)
{
    if (m_over)
        return;
    // Set first, so signals set off by the clean-up below find the task closed.
    m_over = true;
    for (const PieceState &state : std::as_const(m_states)) {
        if (state.piece)
            disconnect(state.piece, nullptr, this, nullptr);
        if (SVSParamDownloader *downloader = state.downloader.data()) {
            downloader->disconnect(this);
            downloader->abort();
            downloader->deleteLater(); // removes its own folder
        }
    }
    if (SynthesisNetworkClient *client = m_client.data()) {
        client->disconnect(this);
        client->abort();
    }
    m_client = nullptr;
    // Queued: a piece or a download may be in the middle of the signal that ended us, and
    // whoever hears of the end may release the pieces.
    QMetaObject::invokeMethod(
        this, [this, error] { finish(error); }, Qt::QueuedConnection);
}

// Called once per task, not per retry, and counts only the pieces still wanted when the task
// began.
void SVSFetchParamsTask::analyticsStart()
{
    AnalyticsPlugin::event(QStringLiteral("SynthParamStart"),
        {{QStringLiteral("piece_count"), static_cast<qint64>(m_states.size())}});
}

void SVSFetchParamsTask::analyticsEnd(int count, double timeCostSec)
{
    AnalyticsPlugin::event(QStringLiteral("SynthParamEnd"),
        {{QStringLiteral("piece_count"), count}, {QStringLiteral("time_cost"), timeCostSec},
            {QStringLiteral("router_url"), SVSRequestSupport::safeUrl(m_routeUrl)}});
}

void SVSFetchParamsTask::analyticsFail(const QString &reason)
{
    AnalyticsPlugin::event(QStringLiteral("SynthParamFail"),
        {{QStringLiteral("fail_reason"), QStringLiteral("请求参数失败 ") + reason},
            {QStringLiteral("router_url"), SVSRequestSupport::safeUrl(m_routeUrl)}});
}
