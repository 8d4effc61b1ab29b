/*
 * Seeds the user folder with user_source.json from the app's resources and takes the app channel
 * from that local copy. setupChannel runs the two steps in order: copyUserSourceFileIfNeeded, then
 * setAppChannel on the same local path. Neither step reports its outcome to the caller; problems
 * reach only the log, and the second step runs whatever the first one did. The channel is not read
 * from the resource file directly, so without a local copy nothing is set.
 */
#include "Component/Plugin/Channel/ChannelPlugin.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/DataManagement/FileManager.h"

namespace {

const QString kUserSourceFileName = QStringLiteral("user_source.json");
const QString kUserSourceKey = QStringLiteral("user_source");

} // namespace

ChannelPlugin *ChannelPlugin::instance()
{
    return singletonInstance<ChannelPlugin>();
}

ChannelPlugin::ChannelPlugin(QObject *parent)
    : QObject(parent)
{ }

void ChannelPlugin::setupChannel()
{
    const QString resourcePath
        = PathHelper::appendComponent(FileManager::getAppResourceFolderPath(), kUserSourceFileName);
    const QString userFolder = FileManager::getUserInfoFolderPath();
    const QString localPath = PathHelper::appendComponent(userFolder, kUserSourceFileName);
    // QSaveFile does not create missing folders, so the user folder has to exist before the copy.
    FileManager::makeSureFolderExists(userFolder);
    copyUserSourceFileIfNeeded(resourcePath, localPath);
    setAppChannel(localPath);
}

void ChannelPlugin::copyUserSourceFileIfNeeded(
    const QString &resourcePath, const QString &localPath)
{
    if (QFileInfo::exists(localPath)) {
        QOV_LOG_DEBUG << "file already exists. return.";
        return;
    }
    // Not QFile::copy: it gives the copy the installer's permissions. QSaveFile renames a
    // complete temporary file into place (never a half-written copy), owner-only from
    // before the first byte.
    QFile source(resourcePath);
    // Without a successful commit the temporary file is dropped and localPath stays absent, so the
    // next start tries again.
    QSaveFile target(localPath);
    QString error;
    if (!source.open(QIODevice::ReadOnly)) {
        error = source.errorString();
    } else {
        const QByteArray content = source.readAll();
        // readAll returns what it got even when reading breaks off, so the error state decides;
        // otherwise a shortened file could be committed and then kept by the exists check above.
        if (source.error() != QFileDevice::NoError)
            error = source.errorString();
        else if (!PrivateFolder::openOwnerOnly(target) || target.write(content) != content.size()
            || !target.commit())
            error = target.errorString();
    }
    if (error.isEmpty()) {
        QOV_LOG_DEBUG << "copy user_source.json sucessfully.";
        return;
    }
    QOV_LOG_WARN << "failed to copy user_source.json!";
    QOV_LOG_WARN << "sourcePath" << (QFileInfo::exists(resourcePath) ? "true" : "false")
                 << "localSourcePath" << localPath << "error" << error;
}

void ChannelPlugin::setAppChannel(const QString &localPath)
{
    if (!QFileInfo::exists(localPath)) {
        QOV_LOG_WARN << "user_source not exists!";
        return;
    }
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        QOV_LOG_WARN << "Failed to open user_source!";
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (document.isNull()) {
        QOV_LOG_WARN << "Failed to parse user_source!";
        return;
    }
    // object() is empty when the JSON root is an array, so the key check below covers that case
    // too.
    const QJsonObject object = document.object();
    if (!object.contains(kUserSourceKey)) {
        QOV_LOG_WARN << "Failed to parse user_source object!";
        return;
    }
    // toString gives an empty string for a value that is not text: {"user_source": 5} ends at the
    // empty check and sets nothing.
    const QString channel = object.value(kUserSourceKey).toString();
    if (channel.isEmpty()) {
        QOV_LOG_WARN << "user_source is empty!";
        return;
    }
    QOV_LOG_INFO << "channel from user_source:" << channel;
    if (AppInfo *info = AppInfo::instance())
        info->setChannel(channel);
}
