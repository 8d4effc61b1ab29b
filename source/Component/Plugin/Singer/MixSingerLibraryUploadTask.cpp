/*
 * Sends a snapshot of a user's voice mixes to the server in three steps. handle() checks the owner
 * and writes the local file, the uploader sends that file to storage, and onUploadSuccess() posts
 * the resulting address kept in m_fileUrl. A step that fails ends the task with finish(false) and
 * the later ones do not run. m_uploader and m_uploading together tell releaseUploader() whether
 * the uploader can be deleted at once.
 */
#include "Component/Plugin/Singer/MixSingerLibraryUploadTask.h"

#include <QUrl>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/internal/NetworkErrorText.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Utils/Crypto/CryptoUtils.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Singer/SingerEndpoints.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Service/OSS/Uploader/OSSSingerFileUploader.h"
#include "Component/Service/OSS/Uploader/OSSUploadResult.h"

namespace {

const char *const kFailed = "Upload Custom Singer Library Failed!";

} // namespace

MixSingerLibraryUploadTask::MixSingerLibraryUploadTask(const MixSingerLibrary &library)
    : m_library(library)
{ }

QString MixSingerLibraryUploadTask::loggableUrl(const QString &url)
{
    return NetworkErrorText::safeUrl(QUrl(url));
}

MixSingerLibraryUploadTask::~MixSingerLibraryUploadTask()
{
    releaseUploader();
}

void MixSingerLibraryUploadTask::handle()
{
    QOV_LOG_INFO << "Upload Custom Singer Library";
    const UserPlugin *user = UserPlugin::instance();
    const QString uid = user ? user->getUid() : QString();
    // The empty check is needed on its own: with nobody signed in uid is empty too, and an
    // ownerless library would then compare equal and pass.
    if (m_library.id().isEmpty() || m_library.id() != uid) {
        QOV_LOG_WARN << kFailed << "不要上传错误的文件！" << m_library.id() << uid;
        finish(false);
        return;
    }

    const QString folder = FileManager::getUserSingerLibraryPath();
    FileManager::makeSureFolderExists(folder);
    const QString path = PathHelper::appendComponent(folder, QStringLiteral("custom.singer"));
    QString error;
    if (!m_library.saveFile(path, error) || !error.isEmpty()) {
        QOV_LOG_WARN << kFailed << "save" << error;
        finish(false);
        return;
    }

    releaseUploader();
    m_uploader = new OSSSingerFileUploader;
    // The result may come from a storage pool thread; the task's context brings it here.
    connect(m_uploader, &OSSBaseUploader::uploadFinished, this,
        &MixSingerLibraryUploadTask::onUploadFinished);
    // The name is hashed from the file on disk, so the save above has to come first; the same
    // bytes for the same uid give the same name.
    m_uploader->setFileName(QStringLiteral("%1_%2").arg(uid, CryptoUtils::qtFileMd5(path)));
    m_uploader->setLocalFilePath(path);
    // Set before upload(), so that a result reported during the call would clear the flag instead
    // of being overwritten by it.
    m_uploading = true;
    m_uploader->upload();
}

void MixSingerLibraryUploadTask::onUploadFinished(const OSSUploadResult &result)
{
    // Cleared first on both outcomes: the uploader has reported, so releaseUploader() may now
    // delete it directly.
    m_uploading = false;
    QOV_LOG_INFO << "Upload Custom Singer Library" << loggableUrl(result.url) << result.error;
    if (!result.error.isEmpty()) {
        QOV_LOG_WARN << kFailed << result.error;
        finish(false);
        return;
    }
    m_fileUrl = result.url;
    onUploadSuccess();
}

void MixSingerLibraryUploadTask::onUploadSuccess()
{
    auto *client = new QOVNetworkClient;
    connect(client, &QOVNetworkClient::requestDidFinish, this,
        &MixSingerLibraryUploadTask::onPostDidFinish);
    client->Post(SingerEndpoints::kLibraryFilePath,
        QJsonObject {{QStringLiteral("file_url"), m_fileUrl}}, SingerEndpoints::kTimeoutMs);
}

void MixSingerLibraryUploadTask::onPostDidFinish(
    const QJsonObject &responceObject, const QOVNetworkReply &reply)
{
    Q_UNUSED(responceObject)
    if (reply.code != QOVNetworkReply::Success) {
        QOV_LOG_WARN << kFailed << reply.message;
        finish(false);
        return;
    }
    QOV_LOG_INFO << "Upload Custom Singer Library Success";
    finish(true);
}

void MixSingerLibraryUploadTask::releaseUploader()
{
    OSSSingerFileUploader *uploader = m_uploader;
    m_uploader = nullptr;
    if (!uploader)
        return;
    if (!m_uploading) {
        uploader->deleteLater();
        return;
    }
    m_uploading = false;
    // The task's own slot is cut off first, so a late result cannot finish a task that has moved
    // on or is being destroyed. The uploader itself is the context of the new connection, which
    // therefore outlives the task.
    disconnect(uploader, nullptr, this, nullptr);
    connect(uploader, &OSSBaseUploader::uploadFinished, uploader,
        [uploader](const OSSUploadResult &) { uploader->deleteLater(); });
}
