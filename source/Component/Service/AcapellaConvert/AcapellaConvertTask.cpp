#include "Component/Service/AcapellaConvert/AcapellaConvertTask.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <limits>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/DownloadTask.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/Task/TaskQueue.h"
#include "Base/Utils/Crypto/CryptoUtils.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertService.h"
#include "Component/Service/AcapellaConvert/IVTPermissionProvider.h"
#include "Component/Service/Synthesis/AiJob/AiJobSupport.h"
#include "Component/Service/IM/IMCheckAvailableTask.h"
#include "Component/Service/IM/IMService.h"
#include "Component/Service/OSS/Uploader/OSSAcappellaConvertUploadTask.h"
#include "Component/Service/OSS/Uploader/OSSUploadResult.h"
#include "Component/Service/Synthesis/SynthesisNetworkPostTask.h"

namespace {

using Chain = TaskQueue<AcapellaConvertResult, QString>;
using Transfer = TaskTransfer<AcapellaConvertResult, QString>;
using PostStage = AiJobSupport::DeferredTask<SynthesisNetworkResult, QString>;

const QString kMessageType = QStringLiteral("vt-p");

int requestTimeoutMs()
{
    const AcapellaConvertService *service = AcapellaConvertService::instance();
    return service ? service->requestTimeoutMs() : AcapellaConvertService::kDefaultRequestTimeoutMs;
}

} // namespace

AcapellaConvertTask::AcapellaConvertTask(const IVTPermissionProvider *permissionProvider,
    QString /*uid*/, QString version, AcapellaConvert::AcapellaConvertLanguage language,
    QString audioPath, QString requestId, QObject *parent)
    : Task<AcapellaConvertResult, QString>(parent)
    , permissionProvider(permissionProvider)
    , version(std::move(version))
    , language(language)
    , audioPath(std::move(audioPath))
    , requestId(std::move(requestId))
{
    // A completion message may come before the post's reply.
    if (IMService *im = IMService::instance()) {
        m_imConnection
            = connect(im, &IMService::notifyIMServerMsg, this, &AcapellaConvertTask::onIMResult);
    }
    m_waitTimer.setSingleShot(true);
    connect(&m_waitTimer, &QTimer::timeout, this, &AcapellaConvertTask::onWaitTimedOut);
}

AcapellaConvertTask::~AcapellaConvertTask() = default;

QString AcapellaConvertTask::getResultDir() const
{
    return PathHelper::appendComponent(
        FileManager::getEngineerFolderPath(), QStringLiteral("vocaltranscript"));
}

QString AcapellaConvertTask::getResultPath() const
{
    return PathHelper::appendExtension(
        PathHelper::appendComponent(getResultDir(), AiJobSupport::cacheBaseName(requestId)),
        QStringLiteral("qov"));
}

void AcapellaConvertTask::handle()
{
    if (m_started)
        return;
    m_started = true;
    FileManager::makeSureFolderExists(getResultDir());
    const QString resultPath = getResultPath();
    if (QFile::exists(resultPath)) {
        onResultFileDownloaded(resultPath);
        return;
    }
    if (!QFile::exists(audioPath)) {
        QOV_LOG_WARN << "AcapellaConvertTask Failed Audio" << audioPath;
        conclude({}, tr("音频文件不存在！"));
        return;
    }
    startRequestChain();
}

void AcapellaConvertTask::startRequestChain()
{
    auto *chain = new Chain();
    const QString objectName
        = CryptoUtils::qtFileMd5(audioPath) + QLatin1Char('.') + QFileInfo(audioPath).suffix();
    chain->addTask<OSSAcappellaConvertUploadTask>(objectName, audioPath)
        ->connectFinished(
            this,
            [this](const Transfer &transfer, const OSSUploadResult &upload) {
                if (!upload.error.isEmpty()) {
                    QOV_LOG_WARN << "AcapellaConvertTask Failed Upload" << upload.error;
                    transfer.finish({}, upload.error);
                    return;
                }
                audioUrl = upload.url;
            },
            Qt::DirectConnection);
    chain->addTask<IMCheckAvailableTask>(qint64(requestTimeoutMs()))
        ->connectFinished(
            this,
            [](const Transfer &transfer, bool available) {
                if (!available) {
                    QOV_LOG_WARN << "AcapellaConvertTask Failed IM";
                    transfer.finish({}, tr("网络初始化失败！"));
                }
            },
            Qt::DirectConnection);
    // The body needs the upload's address, so the post is made when its stage starts; a chain
    // that outlives the end of this task posts nothing.
    const QPointer<AcapellaConvertTask> self(this);
    chain
        ->addTask<PostStage>(PostStage::Maker([self]() -> Task<SynthesisNetworkResult, QString> * {
            const AcapellaConvertService *service = AcapellaConvertService::instance();
            if (!self || self->m_finished || !service)
                return nullptr;
            const QJsonObject body = self->postBody();
            QOV_LOG_INFO << "AcapellaConvertTask Post" << AiJobSupport::loggableBody(body);
            const QUrl router(self->permissionProvider->permission().router, QUrl::TolerantMode);
            return service->createPostTask(router, body, requestTimeoutMs());
        }))
        ->connectFinished(
            this,
            [this](const Transfer &transfer, const SynthesisNetworkResult &reply,
                const QString &transportError) {
                QOV_LOG_INFO << "AcapellaConvertTask Result"
                             << AiJobSupport::loggableReplyData(reply.data);
                const AiJobSupport::PostReply verdict
                    = AiJobSupport::readPostReply(reply, transportError);
                if (verdict.refused) {
                    if (!transportError.isEmpty()) {
                        QOV_LOG_WARN << "AcapellaConvertTask Failed" << transportError;
                    } else {
                        QOV_LOG_WARN << "AcapellaConvertTask Failed"
                                     << "code:" << verdict.code << "error" << verdict.error;
                    }
                    // An empty text would read as success.
                    transfer.finish(
                        {}, verdict.error.isEmpty() ? tr("转换失败，请重试") : verdict.error);
                    return;
                }
                if (verdict.ready)
                    downloadResult(verdict.fileUrl);
                else
                    waitForMessage();
            },
            Qt::DirectConnection);
    chain->connectFinished(this, [this](const AcapellaConvertResult &, const QString &message) {
        // All stages passed: the result comes by the download or the completion message.
        if (!message.isEmpty())
            conclude({}, message);
    });
    chain->handle();
}

QJsonObject AcapellaConvertTask::postBody() const
{
    return QJsonObject {
        {QStringLiteral("app"), QStringLiteral("studio")},
        {QStringLiteral("version"), version},
        {QStringLiteral("request_id"), requestId},
        {QStringLiteral("to_lan"), AcapellaConvert::fromEnum(language)},
        {QStringLiteral("audio"), audioUrl},
    };
}

void AcapellaConvertTask::onIMResult(const QJsonValue &value)
{
    if (m_finished || m_downloadStarted)
        return;
    const AiJobSupport::PushMessage message
        = AiJobSupport::readPushMessage(value, kMessageType, requestId);
    if (!message.forJob)
        return;
    if (message.success) {
        downloadResult(message.fileUrl);
        return;
    }
    QOV_LOG_WARN << "AcapellaConvertTask Failed Server" << message.reason;
    conclude({}, message.reason.isEmpty() ? tr("转换失败，请重试") : message.reason);
}

void AcapellaConvertTask::waitForMessage()
{
    if (m_finished || m_downloadStarted)
        return;
    const AcapellaConvertService *service = AcapellaConvertService::instance();
    const qint64 waitMs
        = service ? service->pushWaitLimitMs() : AcapellaConvertService::kDefaultPushWaitLimitMs;
    m_waitTimer.start(int(std::clamp<qint64>(waitMs, 0, std::numeric_limits<int>::max())));
}

void AcapellaConvertTask::onWaitTimedOut()
{
    if (m_finished || m_downloadStarted)
        return;
    QOV_LOG_WARN << "AcapellaConvertTask Failed Timeout" << requestId;
    conclude({}, tr("转换超时，请重试"));
}

void AcapellaConvertTask::downloadResult(const QString &url)
{
    // The ready reply and the completion message may both name the result: the first wins.
    if (m_finished || m_downloadStarted)
        return;
    m_downloadStarted = true;
    m_waitTimer.stop();
    QOV_LOG_INFO << "AcapellaConvertTask Download" << AiJobSupport::loggableUrl(url);
    auto *download = new DownloadTask(QUrl(url, QUrl::TolerantMode), getResultPath(), {});
    download->setAutoDelete(true);
    download->connectFinished(this, [this](const QString &error, long long) {
        if (!error.isEmpty()) {
            QOV_LOG_WARN << "AcapellaConvertTask Failed Download" << error;
            conclude({}, error);
            return;
        }
        onResultFileDownloaded(getResultPath());
    });
    download->handle();
}

void AcapellaConvertTask::onResultFileDownloaded(const QString &path)
{
    QOV_LOG_INFO << "AcapellaConvertTask result file" << path;
    QJsonObject document;
    bool unreadable = false;
    if (!AiJobSupport::readResultFile(path, &document, &unreadable)) {
        // Removed, so that the next job with this request id downloads it again.
        QFile::remove(path);
        if (unreadable) {
            QOV_LOG_WARN << "AcapellaConvertTask Failed File";
            conclude({}, tr("转换结果文件无效"));
        } else {
            QOV_LOG_WARN << "AcapellaConvertTask Failed Json";
            conclude({}, tr("转换结果格式无效"));
        }
        return;
    }
    QOV_LOG_INFO << "AcapellaConvertTask Success";
    conclude(AcapellaConvertResult(document), QString());
}

void AcapellaConvertTask::conclude(const AcapellaConvertResult &result, const QString &message)
{
    if (m_finished)
        return;
    m_finished = true;
    m_waitTimer.stop();
    QObject::disconnect(m_imConnection);
    finish(result, message);
}
