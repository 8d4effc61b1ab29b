#include "Platform/LaunchServices/UserTemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "Base/Core/Log/QOVLog.h"

namespace {

bool statWithoutFollowing(const QString &path, struct stat *info)
{
    const QByteArray native = QFile::encodeName(path);
    return !native.isEmpty() && ::lstat(native.constData(), info) == 0;
}

// Makes the folder (mode 0700) when missing and repairs a mode that lets others in, as
// long as the folder is ours; false when it is not a folder of ours.
bool makePrivateFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info
    {
    };
    if (!statWithoutFollowing(path, &info) || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return true;
}

} // namespace

QString UserTemporaryFolder::path()
{
    const QString runtime = QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && runtime != QLatin1String(".") && QDir::isAbsolutePath(runtime)
        && isPrivateFolder(runtime))
        return runtime;

    const QString shared = QDir::cleanPath(
        QDir::tempPath() + QStringLiteral("/qov-studio-") + QString::number(::getuid()));
    if (makePrivateFolder(shared))
        return shared;

    QOV_LOG_WARN << "temporary folder is not private, using the cache folder instead:" << shared;
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache");
    QDir().mkpath(cache);
    const QString fallback = QDir::cleanPath(cache + QStringLiteral("/qov-studio"));
    if (!makePrivateFolder(fallback))
        QOV_LOG_WARN << "cannot make a private temporary folder:" << fallback;
    return fallback;
}

bool UserTemporaryFolder::isPrivateFolder(const QString &path)
{
    struct stat info
    {
    };
    return statWithoutFollowing(path, &info) && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
        && (info.st_mode & 022) == 0;
}
