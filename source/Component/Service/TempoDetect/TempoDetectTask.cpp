/*
 * Runs one detection from audio file to beat list. handle() first looks for a result file stored
 * under the request id; without one it runs a chain of upload, messaging check and post. The
 * post's reply names the result or starts a wait for a push, and both ways meet in
 * downloadResult() and then onResultFileDownloaded(). Reply, push, time-out and download can come
 * in varying order, so m_downloadStarted lets one download through and finishOnce() lets one
 * outcome out.
 */
#include "Component/Service/TempoDetect/TempoDetectTask.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <limits>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/DownloadTask.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/Task/TaskQueue.h"
#include "Base/Utils/Crypto/CryptoUtils.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Service/IM/IMCheckAvailableTask.h"
#include "Component/Service/IM/IMService.h"
#include "Component/Service/OSS/Uploader/OSSTempoDetectUploadTask.h"
#include "Component/Service/Synthesis/AiJob/AiJobSupport.h"
#include "Component/Service/Synthesis/SynthesisNetworkPostTask.h"
#include "Component/Service/TempoDetect/ITDPermissionProvider.h"
#include "Component/Service/TempoDetect/TempoDetectService.h"

namespace {

using Chain = TaskQueue<TempoDetectResult, QString>;
using Transfer = TaskTransfer<TempoDetectResult, QString>;
using PostStage = AiJobSupport::DeferredTask<SynthesisNetworkResult, QString>;

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

TempoDetectTask::TempoDetectTask(const ITDPermissionProvider *permissionProvider,
    const QString & /*uid*/, const QString &audioPath, const QString &requestId)
    : m_permissionProvider(permissionProvider)
    , m_audioPath(audioPath)
    , m_requestId(requestId)
{
    // Listening starts at construction, well before the post, so a push that overtakes the post's
    // reply is not lost. Without an IMService the connection stays empty, and disconnecting it
    // later does nothing.
    if (IMService *im = IMService::instance())
        m_imConnection
            = connect(im, &IMService::notifyIMServerMsg, this, &TempoDetectTask::onIMResult);
}

TempoDetectTask::~TempoDetectTask() = default;

QString TempoDetectTask::getResultDir() const
{
    return PathHelper::appendComponent(
        FileManager::getEngineerFolderPath(), QStringLiteral("tempoanalyse"));
}

QString TempoDetectTask::resultFileName(const QString &requestId)
{
    return AiJobSupport::cacheBaseName(requestId);
}

// The path must depend on the request id and the fixed folder alone: handle() finds an earlier
// job's file by building the same path again.
QString TempoDetectTask::getResultPath() const
{
    return PathHelper::appendExtension(
        PathHelper::appendComponent(getResultDir(), resultFileName(m_requestId)),
        QStringLiteral("td"));
}

void TempoDetectTask::handle()
{
    FileManager::makeSureFolderExists(getResultDir());
    const QString resultPath = getResultPath();
    // Looked up before the audio file is checked, since a stored result needs neither upload nor
    // post.
    if (QFileInfo::exists(resultPath)) {
        onResultFileDownloaded(resultPath);
        return;
    }
    if (!QFileInfo::exists(m_audioPath)) {
        QOV_LOG_WARN << "TempoDetectTask Failed Audio";
        finishOnce(TempoDetectResult(), tr("音频文件不存在！"));
        return;
    }
    startRequestChain();
}

void TempoDetectTask::startRequestChain()
{
    auto *chain = new Chain();
    // Ends the chain early with an error text; the handler connected to the chain below passes
    // that text on to finishOnce().
    const auto fail = [](const Transfer &transfer, const QString &error) {
        transfer.finish(TempoDetectResult(), error);
    };

    // The name follows the content: "take.1.wav" with an MD5 of "abc" is uploaded as "abc.wav",
    // and a file without a suffix as "abc.".
    const QString objectName
        = CryptoUtils::qtFileMd5(m_audioPath) + QLatin1Char('.') + QFileInfo(m_audioPath).suffix();
    auto *upload = new OSSTempoDetectUploadTask(objectName, m_audioPath);
    upload->setAutoDelete(true);
    chain->addTask(upload)->connectFinished(
        this,
        [this, fail](Transfer transfer, const OSSUploadResult &result) {
            if (!result.error.isEmpty()) {
                QOV_LOG_WARN << "TempoDetectTask Failed Upload" << result.error;
                fail(transfer, result.error);
                return;
            }
            // Kept in a member because the post body is built in a later stage, when this result
            // is gone.
            m_audioUrl = result.url;
        },
        Qt::DirectConnection);

    // Comes before the post because the server may deliver the result by push alone, and without
    // messaging that push would never arrive.
    chain->addTask<IMCheckAvailableTask>()->connectFinished(
        this,
        [fail](Transfer transfer, bool available) {
            if (!available) {
                QOV_LOG_WARN << "TempoDetectTask Failed IM";
                fail(transfer, tr("网络初始化失败！"));
            }
        },
        Qt::DirectConnection);

    // The maker runs when its stage is reached, not here: a body built now would carry an empty
    // m_audioUrl. The guarded pointer lets it notice that this task was deleted while the chain
    // was still going.
    const QPointer<TempoDetectTask> self(this);
    const PostStage::Maker makePost = [self]() -> Task<SynthesisNetworkResult, QString> * {
        // A task already gone (finished by a push) leaves nothing to post for.
        if (!self || self->m_finished)
            return nullptr;
        const QJsonObject body {{QStringLiteral("app"), QStringLiteral("studio")},
            {QStringLiteral("request_id"), self->m_requestId},
            {QStringLiteral("audio"), self->m_audioUrl}};
        QOV_LOG_INFO << "TempoDetectTask Post" << compact(AiJobSupport::loggableBody(body));
        const QUrl router(self->m_permissionProvider->permission().router, QUrl::TolerantMode);
        return TempoDetectService::instance()->createPostTask(
            router, body, TempoDetectService::kRequestTimeoutMs);
    };
    // The "cancelled" result stands in when the maker returns null. If a push has already finished
    // this task, that text ends at the m_finished check in finishOnce().
    chain
        ->addTask<PostStage>(
            makePost, PostStage::Results(SynthesisNetworkResult(), QStringLiteral("cancelled")))
        ->connectFinished(
            this,
            [this, fail](
                Transfer transfer, const SynthesisNetworkResult &reply, const QString &error) {
                QOV_LOG_INFO << "TempoDetectTask Result"
                             << compact(AiJobSupport::loggableReplyData(reply.data));
                const AiJobSupport::PostReply verdict = AiJobSupport::readPostReply(reply, error);
                if (verdict.refused) {
                    if (!error.isEmpty()) {
                        QOV_LOG_WARN << "TempoDetectTask Failed" << error;
                    } else {
                        QOV_LOG_WARN << "TempoDetectTask Failed"
                                     << "code:" << verdict.code << "error" << verdict.error;
                    }
                    // An empty text would read as success to the caller.
                    fail(transfer,
                        verdict.error.isEmpty() ? tr("AI 服务返回错误（%1）").arg(verdict.code)
                                                : verdict.error);
                    return;
                }
                // Neither branch touches the transfer, so the chain runs out while the download or
                // the wait goes on under this task.
                if (verdict.ready)
                    downloadResult(verdict.fileUrl);
                else
                    startPushWait();
            },
            Qt::DirectConnection);

    // A chain that runs out of stages ends with an empty text while the result is still to come,
    // so that end is ignored. Treating it as success would report an empty beat list.
    chain->connectFinished(this, [this](const TempoDetectResult &result, const QString &error) {
        if (!error.isEmpty())
            finishOnce(result, error);
    });
    chain->handle();
}

void TempoDetectTask::startPushWait()
{
    // A push may have arrived before the reply that says the job is queued; the download is then
    // under way or the task is over, and a timer started now could fail a good job.
    if (m_finished || m_downloadStarted || m_pushWait)
        return;
    m_pushWait = new QTimer(this);
    m_pushWait->setSingleShot(true);
    connect(m_pushWait, &QTimer::timeout, this, [this] {
        QOV_LOG_WARN << "TempoDetectTask Failed Timeout";
        finishOnce(TempoDetectResult(), tr("分析超时，请重试"));
    });
    const qint64 limitMs = TempoDetectService::instance()
        ? TempoDetectService::instance()->pushWaitLimitMs()
        : TempoDetectService::kDefaultPushWaitLimitMs;
    // QTimer takes an int, so the limit is bounded first: 3000000000 becomes 2147483647, and -5
    // becomes 0, which fires as soon as the event loop runs again.
    m_pushWait->start(
        static_cast<int>(qBound<qint64>(0, limitMs, qint64(std::numeric_limits<int>::max()))));
}

void TempoDetectTask::onIMResult(const QJsonValue &value)
{
    if (m_finished)
        return;
    const AiJobSupport::PushMessage message
        = AiJobSupport::readPushMessage(value, QStringLiteral("vt-td"), m_requestId);
    // The signal reaches each task that is listening, so a message for another job must pass
    // without any effect.
    if (!message.forJob)
        return;
    if (message.success) {
        downloadResult(message.fileUrl);
        return;
    }
    QOV_LOG_WARN << "TempoDetectTask Failed Server" << message.reason;
    // A failure push also ends a task whose download is running; the download's later result then
    // stops at the m_finished check.
    finishOnce(
        TempoDetectResult(), message.reason.isEmpty() ? tr("分析失败，请重试") : message.reason);
}

void TempoDetectTask::downloadResult(const QString &fileUrl)
{
    // The reply and the push may both name the result: the first one counts.
    if (m_finished || m_downloadStarted) {
        QOV_LOG_INFO << "TempoDetectTask result already on its way; ignored"
                     << AiJobSupport::loggableUrl(fileUrl);
        return;
    }
    // Set before the download starts and never cleared, so a second push cannot begin another
    // write to the same path.
    m_downloadStarted = true;
    // The wait covers the time until the result is named. Left running, it could report a time-out
    // in the middle of the download, which has a time-out of its own.
    if (m_pushWait)
        m_pushWait->stop();
    const QString resultPath = getResultPath();
    // The size limit of 16777216 bytes is given to the download as well as to the later read, so
    // both apply the same bound.
    auto *download = new DownloadTask(QUrl(fileUrl, QUrl::TolerantMode), resultPath, {},
        DownloadTask::kDefaultTransferTimeoutMs, TempoDetectResult::kMaxFileBytes);
    download->setAutoDelete(true);
    // With this task as the context, the handler is not called once the task is deleted.
    download->connectFinished(this, [this, resultPath](const QString &error, long long) {
        if (!error.isEmpty()) {
            QOV_LOG_WARN << "TempoDetectTask Failed Download" << error;
            finishOnce(TempoDetectResult(), error);
            return;
        }
        onResultFileDownloaded(resultPath);
    });
    download->handle();
}

// The shared last step for a fresh download and for a stored file found by handle(), so both pass
// the same checks.
void TempoDetectTask::onResultFileDownloaded(const QString &filePath)
{
    QOV_LOG_INFO << "TempoDetectTask result file" << filePath;
    QByteArray bytes;
    if (!AiJobSupport::readResultBytes(filePath, TempoDetectResult::kMaxFileBytes, &bytes)) {
        // An unusable file must go: handle() takes whatever exists at this path, so leaving it
        // would make each later job with the same request id fail without asking the server.
        QFile::remove(filePath);
        QOV_LOG_WARN << "TempoDetectTask Failed File";
        finishOnce(TempoDetectResult(), tr("分析结果文件无效"));
        return;
    }
    const std::optional<TempoDetectResult> result = TempoDetectResult::fromFileBytes(bytes);
    if (!result) {
        // Removed for the same reason. An array such as [1, 2] ends here, while an object without
        // "beats" counts as success with no beats.
        QFile::remove(filePath);
        QOV_LOG_WARN << "TempoDetectTask Failed Json";
        finishOnce(TempoDetectResult(), tr("分析结果格式无效"));
        return;
    }
    QOV_LOG_INFO << "TempoDetectTask Success";
    finishOnce(*result, QString());
}

void TempoDetectTask::finishOnce(const TempoDetectResult &result, const QString &error)
{
    if (m_finished)
        return;
    // Raised before finish(), because a receiver may act on the signal at once and cause another
    // call here.
    m_finished = true;
    // Pushes after the end, e.g. a late one after a time-out, must not reach a finished task.
    disconnect(m_imConnection);
    if (m_pushWait)
        m_pushWait->stop();
    // Stays the last statement: a receiver may delete the task in response, so no member may be
    // used afterwards.
    finish(result, error);
}
