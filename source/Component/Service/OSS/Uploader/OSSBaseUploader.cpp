/*
 * Carries an upload through three stages: upload() refreshes the token, onRefreshFinished() queues
 * the job, and asyncUpload() stores the file from a pool thread. Each stage that fails ends in
 * finish() with an error text, and success ends there with a URL. The folder and file name are
 * read again whenever the key is needed, while the credential is copied once per job and shared
 * with getCallbackUrl() under a mutex.
 */
#include "Component/Service/OSS/Uploader/OSSBaseUploader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <fstream>
#include <memory>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Service/OSS/OSSTokenRefresher.h"
#include "Platform/ObjectStorage/ClientConfiguration.h"
#include "Platform/ObjectStorage/ObjectUrl.h"
#include "Platform/ObjectStorage/OssClient.h"
#include "Platform/ObjectStorage/OssSdk.h"
#include "Platform/ObjectStorage/PutObjectRequest.h"

OSSBaseUploader::OSSBaseUploader(QObject *parent)
    : QObject(parent)
{
    // Queued delivery from a pool thread copies the result through the meta-type system, which
    // needs the type registered.
    qRegisterMetaType<OSSUploadResult>();
}

OSSBaseUploader::~OSSBaseUploader()
{
    // The refresher has no parent, so it is released here, through its event loop rather than at
    // once.
    if (m_refresher)
        m_refresher->deleteLater();
}

QString OSSBaseUploader::folder() const
{
    return m_folder;
}

void OSSBaseUploader::setFolder(const QString &folder)
{
    // Setting an equal value emits nothing, so bindings in both directions come to rest.
    if (m_folder == folder)
        return;
    m_folder = folder;
    Q_EMIT folderChanged();
}

QString OSSBaseUploader::fileName() const
{
    return m_fileName;
}

void OSSBaseUploader::setFileName(const QString &fileName)
{
    if (m_fileName == fileName)
        return;
    m_fileName = fileName;
    Q_EMIT fileNameChanged();
}

QString OSSBaseUploader::localFilePath() const
{
    return m_localFilePath;
}

void OSSBaseUploader::setLocalFilePath(const QString &localFilePath)
{
    if (m_localFilePath == localFilePath)
        return;
    m_localFilePath = localFilePath;
    Q_EMIT localFilePathChanged();
}

void OSSBaseUploader::upload()
{
    // Made at the first upload and then kept: connecting again at each call would run
    // onRefreshFinished several times per refresh.
    if (!m_refresher) {
        m_refresher = new OSSTokenRefresher;
        connect(m_refresher, &OSSTokenRefresher::refreshFinished, this,
            &OSSBaseUploader::onRefreshFinished);
    }
    m_refresher->refresh();
}

void OSSBaseUploader::onRefreshFinished(const QOVNetworkReply &reply)
{
    if (reply.code != QOVNetworkReply::Success) {
        finish(OSSUploadResult(QString(), QStringLiteral("OSS Token Error")));
        return;
    }
    OSSService *service = OSSService::instance();
    QThreadPool *pool = service ? service->getThreadPool() : nullptr;
    if (!pool) {
        finish(OSSUploadResult(QString(), QStringLiteral("OSS Thread Pool Error")));
        return;
    }
    // The job holds a bare this and reads the properties without a lock, hence the rule that the
    // uploader outlives it and stays unchanged.
    pool->start([this] { asyncUpload(); }, 0);
}

void OSSBaseUploader::asyncUpload()
{
    QOV_LOG_DEBUG << "upload job starts";
    // False for a directory as well as for a missing path, so both end here before a credential is
    // copied.
    if (!QFileInfo(m_localFilePath).isFile()) {
        QOV_LOG_WARN << "The file to be uploaded does not exist!";
        finish(OSSUploadResult(QString(), tr("待上传文件不存在！")));
        return;
    }
    const QString key = objectKey();

    OSSService *service = OSSService::instance();
    std::optional<OSSCredentialCopy> credential;
    if (service)
        credential = service->credentialCopy();
    {
        // Stored even when empty, so that getCallbackUrl() cannot build a URL from an earlier
        // job's credential. The job itself goes on with its local copy and needs no lock.
        std::lock_guard<std::mutex> lock(m_credentialMutex);
        m_credential = credential;
    }
    if (!credential) {
        QOV_LOG_WARN << "Oss Toekn NULL";
        finish(OSSUploadResult(QString(), tr("上传权限失效！")));
        return;
    }

    if (!AlibabaCloud::OSS::IsSdkInitialized())
        AlibabaCloud::OSS::InitializeSdk(); // once-guarded inside the kit
    const AlibabaCloud::OSS::ClientConfiguration configuration;
    const AlibabaCloud::OSS::OssClient client(credential->endPoint.toStdString(),
        credential->accessKey.toStdString(), credential->accessSecret.toStdString(),
        credential->securityToken.toStdString(), configuration);
    // A stream that does not open is passed on; the kit reports it as a failed upload.
    auto content = std::make_shared<std::fstream>(
        QFile::encodeName(m_localFilePath).toStdString(), std::ios::in | std::ios::binary);
    const AlibabaCloud::OSS::PutObjectRequest request(
        credential->bucket.toStdString(), key.toStdString(), content);

    QOV_LOG_WARN << "start";
    // Holds the pool thread until the outcome is known.
    const AlibabaCloud::OSS::PutObjectOutcome outcome = client.PutObject(request);
    QOV_LOG_WARN << "end";

    if (outcome.isSuccess()) {
        // Builds the key anew from the properties, so it names the stored object only if they did
        // not change during the transfer.
        const QString url = getCallbackUrl();
        QOV_LOG_INFO << "Oss upload success! url = " + url;
        finish(OSSUploadResult(url, QString()));
        return;
    }
    const AlibabaCloud::OSS::OssError &error = outcome.error();
    QOV_LOG_WARN << "PutObject fail code:" + QString::fromStdString(error.Code()) + ", "
            + "message:" + QString::fromStdString(error.Message()) + ", "
            + "requestId:" + QString::fromStdString(error.RequestId());
    finish(OSSUploadResult(QString(), tr("资源上传失败！")));
}

QString OSSBaseUploader::getCallbackUrl() const
{
    // Copied under the lock and used after it, so a job storing its credential waits only for the
    // copy.
    std::optional<OSSCredentialCopy> credential;
    {
        std::lock_guard<std::mutex> lock(m_credentialMutex);
        credential = m_credential;
    }
    if (!credential)
        return QString();
    const QUrl url
        = AlibabaCloud::OSS::objectUrl(credential->endPoint, credential->bucket, objectKey());
    return url.isValid() ? url.toString() : QString();
}

void OSSBaseUploader::finish(const OSSUploadResult &result)
{
    // Emits on the calling thread; a receiver whose context lives on another thread gets the
    // result queued.
    QOV_LOG_DEBUG << "upload result = " + result.url;
    QOV_LOG_DEBUG << "upload error = " + result.error;
    Q_EMIT uploadFinished(result);
}

QString OSSBaseUploader::objectKey() const
{
    // Lower-casing covers the folder too: "app/user/avatar" with "Me.PNG" gives
    // "app/user/avatar/me.png". Names that differ only in case therefore share one object.
    return PathHelper::appendComponent(m_folder, m_fileName).toLower();
}
