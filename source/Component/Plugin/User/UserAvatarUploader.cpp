/*
 * Runs one avatar upload at a time, each with its own OSSUserAvatarUploader, and turns the outcome
 * into a toast and, on success, a signal. The isRequesting flag both refuses a second call and
 * tells releaseOssUploader whether the uploader it drops is still at work, so it has to change in
 * step with the upload.
 */
#include "Component/Plugin/User/UserAvatarUploader.h"

#include <QDateTime>
#include <QFileInfo>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Router/QOVRouterToast.h"
#include "Component/Service/OSS/Uploader/OSSUploadResult.h"
#include "Component/Service/OSS/Uploader/OSSUserAvatarUploader.h"

UserAvatarUploader::UserAvatarUploader(QObject *parent)
    : QObject(parent)
{ }

UserAvatarUploader::~UserAvatarUploader()
{
    // Destruction during an upload does not cancel it; the uploader is left to delete itself once
    // it reports.
    releaseOssUploader();
}

void UserAvatarUploader::upload(const QString &localFilePath)
{
    if (localFilePath.isEmpty())
        return;
    if (m_isRequesting) {
        QOVRouterToast::show(tr("上传中，请稍等"), QOVRouterToast::Normal, 3.0, nullptr);
        return;
    }
    // Before the flag: a set flag would make the finished uploader count as still running.
    releaseOssUploader();
    setIsRequesting(true);
    m_ossUploader = new OSSUserAvatarUploader;
    // Connected before upload() starts, so that no result can be missed.
    connect(m_ossUploader, &OSSBaseUploader::uploadFinished, this,
        &UserAvatarUploader::onUploadFinished);
    m_ossUploader->setFileName(avatarObjectName(localFilePath));
    m_ossUploader->setLocalFilePath(localFilePath);
    m_ossUploader->upload();
}

QString UserAvatarUploader::avatarObjectName(const QString &localFilePath)
{
    const QString name = QFileInfo(localFilePath).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // The text after the last dot: "me.old.png" gives "png", so uid 7 at 1700000000000 ms makes
    // "7_1700000000000.png".
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1);
    const UserPlugin *plugin = UserPlugin::instance();
    return QStringLiteral("%1_%2.%3")
        .arg(plugin ? plugin->getUid() : QString())
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(suffix);
}

bool UserAvatarUploader::isRequesting() const
{
    return m_isRequesting;
}

void UserAvatarUploader::setIsRequesting(bool isRequesting)
{
    if (m_isRequesting == isRequesting)
        return;
    m_isRequesting = isRequesting;
    Q_EMIT isRequestingChanged();
}

void UserAvatarUploader::onUploadFinished(const OSSUploadResult &result)
{
    QOV_LOG_DEBUG << "upload result =" << result.url;
    QOV_LOG_DEBUG << "upload error =" << result.error;
    // Cleared before uploadSuccess, so a slot may call upload() again at once. The finished
    // uploader stays in m_ossUploader until the next upload or destruction.
    setIsRequesting(false);
    if (!result.error.isEmpty()) {
        QOVRouterToast::show(tr("头像上传失败！"), QOVRouterToast::Error, 3.0, nullptr);
        return;
    }
    QOVRouterToast::show(tr("头像上传成功"), QOVRouterToast::Normal, 3.0, nullptr);
    Q_EMIT uploadSuccess(result.url);
}

void UserAvatarUploader::releaseOssUploader()
{
    OSSUserAvatarUploader *uploader = m_ossUploader;
    m_ossUploader = nullptr;
    if (!uploader)
        return;
    if (!m_isRequesting) {
        // Not a plain delete, because a slot of uploadSuccess can lead here while this uploader is
        // still emitting its own signal.
        uploader->deleteLater();
        return;
    }
    // Its job on the storage pool still uses it: let it go once it has reported.
    disconnect(uploader, nullptr, this, nullptr);
    // The uploader is its own context object, so this connection outlives the UserAvatarUploader.
    connect(uploader, &OSSBaseUploader::uploadFinished, uploader,
        [uploader](const OSSUploadResult &) { uploader->deleteLater(); });
}
