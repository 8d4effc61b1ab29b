/*
 * Keeps singer and seed pictures on disk, one file per address, and hands them to a callback. A
 * caller gets the path from filePath(), tries applyCached() and, when that returns false, can
 * fetch the file with download(). Both read it through readImage(), so the same size limits hold
 * for cached and fresh pictures.
 */
#include "Component/Plugin/Singer/SingerThumbnailCache.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/DownloadTask.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/QImage/CappedImageReader.h"
#include "Base/Utils/Crypto/CryptoUtils.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Router/QOVRouterToast.h"

namespace {

// QUrl::path() leaves out the query and fragment. "/a/cat.png" gives "png"; "/a/cat.jpeg2000" has
// eight characters after the dot and gives "img", as does a name with no dot or one ending in a
// dot.
QString plainSuffix(const QString &url)
{
    const QString path = QUrl(url).path();
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,5}$"));
        const QString suffix = name.mid(dot + 1);
        if (plain.match(suffix).hasMatch())
            return suffix;
    }
    return QStringLiteral("img");
}

} // namespace

QString SingerThumbnailCache::folderPath()
{
    const QString folder = PathHelper::appendComponent(
        FileManager::getUserInfoFolderPath(), QStringLiteral("image"));
    FileManager::makeSureFolderExists(folder);
    return folder;
}

QString SingerThumbnailCache::fileName(const QString &url)
{
    // The hash covers the whole address, query included, so two addresses that differ in the query
    // alone get separate files.
    return PathHelper::appendExtension(CryptoUtils::qtStringMd5(url), plainSuffix(url));
}

QString SingerThumbnailCache::filePath(const QString &url)
{
    return PathHelper::appendComponent(folderPath(), fileName(url));
}

QImage SingerThumbnailCache::readImage(const QString &path)
{
    CappedImageReader::Limits limits;
    limits.maxSide = kMaxImageSide;
    return CappedImageReader::read(path, limits);
}

bool SingerThumbnailCache::applyCached(const QString &path, const Apply &apply)
{
    if (!QFileInfo::exists(path))
        return false;
    const QImage image = readImage(path);
    if (image.isNull())
        return false;
    apply(image);
    return true;
}

void SingerThumbnailCache::download(
    const QString &url, const QString &path, const char *owner, Apply apply)
{
    auto *task = new DownloadTask(QUrl(url), path, {});
    task->setAutoDelete(true);
    // The download task is the context: the picture arrives even when its fetch task is gone.
    task->connectFinished(
        task, [path, owner, apply = std::move(apply)](const QString &error, long long) {
            if (error.isEmpty()) {
                // Unlike applyCached(), this passes a null image on when the downloaded file
                // cannot be read, so apply has to cope with one.
                apply(readImage(path));
                return;
            }
            QOV_LOG_WARN << owner << "download error" << error;
            QOVRouterToast::show(
                QCoreApplication::translate("SingerThumbnailCache", "资源下载错误：%1").arg(error),
                QOVRouterToast::Error, 3.0, nullptr);
        });
    task->handle();
}
