/*
 * Builds the paths of the application's data, temporary and bundle folders, and lists, copies and
 * deletes what lies in folders. The data paths all hang off one folder in the user's home, so a
 * change to that root moves every one of them. Copying checks first that the target is not within
 * the source, then walks the tree recursively. Each file or link is made under a temporary name
 * beside its target and renamed into place. Deleting tests for symbolic links before anything
 * else, because the other file tests follow them.
 */
#include "Component/DataManagement/FileManager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>
#include <vector>

#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Component/DataManagement/internal/FileManagerHooks.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Platform/LaunchServices/UserTemporaryFolder.h"

namespace FileManagerPrivate {
// Null means no hook. Otherwise copyTree calls it with the source and target path after each file
// or link it has copied, but not for folders or skipped special files.
CopiedFileHook g_copiedFileHook = nullptr;
} // namespace FileManagerPrivate

namespace {

QString inDataFolder(const QString &component)
{
    return PathHelper::appendComponent(FileManager::getEngineerFolderPath(), component);
}

// True when candidate is folder itself or lies inside it, links resolved; a target that
// does not exist yet is judged by its parent.
bool isSameOrInside(const QString &folder, const QString &candidate)
{
    // The canonical path is empty when the folder does not exist, so a missing folder contains
    // nothing.
    QString base = QFileInfo(folder).canonicalFilePath();
    if (base.isEmpty())
        return false;
    const QFileInfo candidateInfo(candidate);
    QString resolved = candidateInfo.canonicalFilePath();
    if (resolved.isEmpty()) {
        // A target still to be made has no canonical path of its own. For "/link/new", where
        // "/link" points to "/src", the parent resolves to "/src" and the result is "/src/new",
        // which is then found to lie inside "/src".
        const QString parent = QFileInfo(candidateInfo.absolutePath()).canonicalFilePath();
        if (parent.isEmpty())
            return false;
        resolved = PathHelper::appendComponent(parent, candidateInfo.fileName());
    }
    // The closing "/" makes the prefix test stop at whole names: with base "/a/b/", "/a/b/c" is
    // inside but "/a/bc" is not. The root folder already ends with "/" and must not get a second
    // one.
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // The first comparison covers the folder itself, whose resolved path lacks the "/" that base
    // now has.
    return resolved + QLatin1Char('/') == base || resolved.startsWith(base);
}

// Puts a finished temporary entry in place of target in one step: a failed copy never
// leaves a half-written or missing target. A target that is a link is replaced, never
// written through.
bool renameOver(const QString &temporary, const QString &target)
{
    // The rename works only within one file system, which is why both callers create the temporary
    // entry in the target's own folder. It fails when a file or link would replace an existing
    // folder, and the copy then reports failure.
    return std::rename(
               QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData())
        == 0;
}

// Copies the content in blocks to a temporary file and renames that at the end. Until the rename
// has succeeded, each early return lets the destructor of the temporary file delete the partial
// copy.
bool copyFileOver(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QTemporaryFile out(QFileInfo(target).absolutePath() + QStringLiteral("/.qovcopy-XXXXXX"));
    if (!out.open())
        return false;
    std::vector<char> buffer(256 * 1024);
    for (;;) {
        // A negative result is a read error and zero is the end of the file; mixing them up would
        // pass off a truncated copy as complete.
        const qint64 read = in.read(buffer.data(), static_cast<qint64>(buffer.size()));
        if (read < 0)
            return false;
        if (read == 0)
            break;
        if (out.write(buffer.data(), read) != read)
            return false;
    }
    // Flushing before the rename brings out write errors still held in the buffer, such as a full
    // disk, while the old target is intact. The permissions have to be copied because a temporary
    // file starts out accessible to its owner only.
    if (!out.flush() || !out.setPermissions(in.permissions()))
        return false;
    out.close();
    if (!renameOver(out.fileName(), target))
        return false;
    // From here on the file belongs to the target, so the temporary object must no longer try to
    // delete it.
    out.setAutoRemove(false);
    return true;
}

// The link is made again with the same target text, so links inside the tree keep pointing
// inside the copy and nothing outside the tree is copied (or followed round in a loop).
bool copyLinkOver(const QString &source, const QString &target)
{
    const QByteArray sourceName = QFile::encodeName(source);
    std::vector<char> linkText(4096);
    // readlink adds no terminator and cuts long text silently. A result of 4096 may therefore be
    // cut and is refused; at most 4095 bytes are accepted, which leaves the last place for the
    // terminator written below.
    const ssize_t length = ::readlink(sourceName.constData(), linkText.data(), linkText.size());
    if (length < 0 || static_cast<size_t>(length) >= linkText.size())
        return false;
    linkText[static_cast<size_t>(length)] = '\0';

    // The random 64-bit name keeps parallel copies apart. Should the name exist after all, symlink
    // fails instead of overwriting it.
    const QString temporary = QFileInfo(target).absolutePath() + QStringLiteral("/.qovlink-")
        + QString::number(QRandomGenerator::global()->generate64(), 16);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    if (::symlink(linkText.data(), temporaryName.constData()) != 0)
        return false;
    if (!renameOver(temporary, target)) {
        ::unlink(temporaryName.constData());
        return false;
    }
    return true;
}

// Makes one level only, so the parent must exist. A folder that is already there keeps its
// permissions.
bool makeCopyFolder(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    if (!QDir().mkdir(path, PrivateFolder::kFolderPermissions))
        return false;
    // The mode given to mkdir is reduced by the process's umask; setting it again gives exactly
    // the intended permissions.
    QFile::setPermissions(path, PrivateFolder::kFolderPermissions);
    return true;
}

// Handles one folder level and calls itself for sub-folders. A failure deep in the tree is passed
// up through each level, and each logs its own entry, so the log shows the path down to the cause.
bool copyTree(const QString &source, const QString &target)
{
    if (!makeCopyFolder(target))
        return false;
    // The System filter is needed for links whose target is missing, which would otherwise be left
    // out of the copy. It also brings in sockets and pipes, which the last branch below skips.
    const QFileInfoList entries = QDir(source).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        const QString targetEntry = PathHelper::appendComponent(target, entry.fileName());
        // Stays true for a special file, so skipping one does not end the copy.
        bool copied = true;
        // The link test must come first: isDir and isFile look at what a link points to, so a link
        // to a folder would otherwise be copied as a whole tree.
        if (entry.isSymLink())
            copied = copyLinkOver(entry.filePath(), targetEntry);
        else if (entry.isDir())
            copied = copyTree(entry.filePath(), targetEntry);
        else if (entry.isFile())
            copied = copyFileOver(entry.filePath(), targetEntry);
        else
            QOV_LOG_WARN << "copyDirFiles: skipped special file" << entry.filePath();
        if (!copied) {
            QOV_LOG_WARN << "copyDirFiles: failed to copy" << entry.filePath() << "to"
                         << targetEntry;
            return false;
        }
        if (Q_UNLIKELY(FileManagerPrivate::g_copiedFileHook)
            && (entry.isSymLink() || entry.isFile()))
            FileManagerPrivate::g_copiedFileHook(entry.filePath(), targetEntry);
    }
    return true;
}

} // namespace

QString FileManager::getEngineerFolderPath()
{
    return PathHelper::appendComponent(QDir::homePath(), QStringLiteral("QOV_Studio"));
}

QString FileManager::getUserDefaultsFolderPath()
{
    return inDataFolder(QStringLiteral("UserDefaults"));
}

QString FileManager::getTempDownloadFolderPath()
{
    return inDataFolder(QStringLiteral("TempDownloads"));
}

QString FileManager::getTempComposeParamFolderPath()
{
    return PathHelper::appendComponent(getTempDownloadFolderPath(), QStringLiteral("Params"));
}

QString FileManager::getTempComposeAudioFolderPath()
{
    return PathHelper::appendComponent(getTempDownloadFolderPath(), QStringLiteral("Audios"));
}

QString FileManager::getCrashDumpFolderPath()
{
    return inDataFolder(QStringLiteral("Crash"));
}

QString FileManager::getUserInfoFolderPath()
{
    return inDataFolder(QStringLiteral("user"));
}

QString FileManager::getUserSingerLibraryPath()
{
    QString uid;
    // Both the plugin and its model may be null; the user id then stays empty. With id 42 the path
    // ends in "user/library/42".
    if (UserPlugin *plugin = UserPlugin::instance()) {
        if (UserDataModel *model = plugin->userDataModel())
            uid = QString::number(model->uid());
    }
    // Without a user the join drops the trailing "/".
    return PathHelper::appendComponent(getUserInfoFolderPath(), QStringLiteral("library/") + uid);
}

QString FileManager::getLogFolderPath()
{
    return inDataFolder(QStringLiteral("log"));
}

QString FileManager::getSensorsStagingPath()
{
    return inDataFolder(QStringLiteral("staging"));
}

QString FileManager::getVisualAnalyticsPath()
{
    return inDataFolder(QStringLiteral("VisualAnalytics"));
}

QString FileManager::getClientSetUpFolderPath()
{
    return inDataFolder(QStringLiteral("ClientSetUp"));
}

// Unlike the other getters for the data folder, this one touches the disk. The path is returned
// even when the folder could not be made, so callers learn of that only when they use it.
QString FileManager::getTempProjectFolderPath()
{
    const QString path = inDataFolder(QStringLiteral("project"));
    if (!QFileInfo(path).isDir()) {
        if (PrivateFolder::makePath(path))
            QOV_LOG_INFO << "create dir ok.";
        else
            QOV_LOG_WARN << "create dir failed:" << path;
    }
    return path;
}

QString FileManager::getDefaultExportFolderPath()
{
    return inDataFolder(QStringLiteral("export"));
}

QString FileManager::getSystemTempFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

QString FileManager::getFeedbackFolderPath()
{
    // Screenshots and logs wait here before packing: the shared temporary folder would let
    // other users read them or plant files that travel with the report.
    return PathHelper::appendComponent(UserTemporaryFolder::path(), QStringLiteral("Feedback"));
}

// Qt can answer this only once the application object exists.
QString FileManager::getAppBundleFolderPath()
{
    return QCoreApplication::applicationDirPath();
}

QDir FileManager::getAppResourceFolderDir()
{
    // Always the resource folder, even where it is missing: QDir::cd would silently stay
    // in the executable's folder.
    const QDir bundle(getAppBundleFolderPath());
    // The path is cleaned as text, without asking the disk: "/X.app/Contents/MacOS" gives
    // "/X.app/Contents/Resources".
    return QDir(QDir::cleanPath(bundle.absoluteFilePath(QStringLiteral("../Resources"))));
}

QString FileManager::getAppResourceFolderPath()
{
    return getAppResourceFolderDir().absolutePath();
}

bool FileManager::securePrivateFolders()
{
    // Parents before children; folders made later are owner-only from the start.
    const QString folders[] = {
        getEngineerFolderPath(),
        getUserDefaultsFolderPath(),
        getTempDownloadFolderPath(),
        getTempComposeParamFolderPath(),
        getTempComposeAudioFolderPath(),
        getCrashDumpFolderPath(),
        getUserInfoFolderPath(),
        PathHelper::appendComponent(getUserInfoFolderPath(), QStringLiteral("library")),
        getLogFolderPath(),
        getSensorsStagingPath(),
        getVisualAnalyticsPath(),
        getClientSetUpFolderPath(),
        inDataFolder(QStringLiteral("project")),
        getDefaultExportFolderPath(),
    };
    bool allSecure = true;
    // The call stands left of "&&" so that it runs for every folder, even after one has failed.
    // The other way round, the first failure would leave all later folders unsecured.
    for (const QString &folder : folders)
        allSecure = PrivateFolder::secure(folder) && allSecure;
    return allSecure;
}

void FileManager::makeSureFolderExists(const QString &path)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return;
    QOV_LOG_INFO << "makeSureFolderExists:" << path << "is not existed before. Creating...";
    if (PrivateFolder::makePath(path))
        QOV_LOG_INFO << "makeSureFolderExists:" << path << "has been created.";
    else
        QOV_LOG_WARN << "makeSureFolderExists:" << path << "could not be created.";
}

QStringList FileManager::getDirs(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    QStringList paths;
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // The names are joined to the folder as it was passed in, so a relative folder gives relative
    // paths, whereas getSubFoldersOfFolderPath returns absolute ones.
    for (const QString &name : names)
        paths << PathHelper::appendComponent(folder, name);
    return paths;
}

QStringList FileManager::getSubFoldersOfFolderPath(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    QStringList paths;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries)
        paths << entry.absoluteFilePath();
    return paths;
}

QStringList FileManager::getFilteredFilesOfFolderPath(
    const QString &folder, const QStringList &nameFilters)
{
    // Qt reads an empty filter list as "everything"; callers delete what they get.
    if (folder.isEmpty() || nameFilters.isEmpty())
        return {};
    QStringList paths;
    const QFileInfoList entries
        = QDir(folder).entryInfoList(nameFilters, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &entry : entries)
        paths << entry.absoluteFilePath();
    return paths;
}

bool FileManager::deleteFileOrFolder(const QString &path)
{
    // A trailing "/" would make the system resolve a link to a folder.
    const QString cleaned = PathHelper::standardlizePath(path);
    if (cleaned.isEmpty())
        return false;
    const QFileInfo info(cleaned);
    // Tested before exists(), which is false for a link with a missing target; such a link could
    // otherwise never be removed.
    if (info.isSymLink())
        return QFile::remove(cleaned);
    if (!info.exists())
        return false;
    if (!info.isDir())
        return QFile::remove(cleaned);
    // Takes hidden entries too, unlike deleteDir.
    return QDir(cleaned).removeRecursively();
}

bool FileManager::deleteDir(const QString &folder)
{
    const QString cleaned = PathHelper::standardlizePath(folder);
    if (cleaned.isEmpty())
        return false;
    const QFileInfo info(cleaned);
    if (info.isSymLink())
        return QFile::remove(cleaned);
    if (!info.exists())
        return true;
    if (!info.isDir())
        return false;

    // Hidden entries are left out on purpose of the filter, while System brings in links with
    // missing targets, which would otherwise stay and block the final rmdir.
    const QFileInfoList entries
        = QDir(cleaned).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // A link to a folder also counts as a folder, so it is sent to the plain removal, which
        // deletes just the link. Results are not checked here because the rmdir below fails if
        // anything is left.
        if (entry.isDir() && !entry.isSymLink())
            deleteDir(entry.absoluteFilePath());
        else
            QFile::remove(entry.absoluteFilePath());
    }
    // Succeeds only on an empty folder, which makes it the check for the whole deletion. With
    // "a.txt" and ".b" inside, "a.txt" is gone, ".b" stays and the result is false.
    return QDir().rmdir(cleaned);
}

bool FileManager::copyDirFiles(const QString &sourceFolder, const QString &targetFolder)
{
    if (sourceFolder.isEmpty() || targetFolder.isEmpty())
        return false;
    if (!QFileInfo(sourceFolder).isDir()) {
        QOV_LOG_WARN << "copyDirFiles: no source folder" << sourceFolder;
        return false;
    }
    // Copying a folder into itself would never end.
    if (isSameOrInside(sourceFolder, targetFolder)) {
        QOV_LOG_WARN << "copyDirFiles: target" << targetFolder << "lies in" << sourceFolder;
        return false;
    }
    return copyTree(sourceFolder, PathHelper::standardlizePath(targetFolder));
}

qint64 FileManager::getFileModifyTime(const QString &path)
{
    if (path.isEmpty())
        return 0;
    const QFileInfo info(path);
    if (!info.exists())
        return 0;
    // Whole seconds, so two changes within the same second cannot be told apart.
    return info.fileTime(QFileDevice::FileModificationTime).toSecsSinceEpoch();
}

void FileManager::deleteFilterFile(
    const QString &folder, const QString &keptText, const QString &suffix)
{
    if (folder.isEmpty() || suffix.isEmpty())
        return;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo &entry : entries) {
        const QString path = entry.absoluteFilePath();
        // Both tests look at the absolute path, not just the file name. A keptText that occurs in
        // the folder's own path keeps every file, and so does an empty one, since every string
        // contains the empty string.
        if (path.endsWith(suffix, Qt::CaseSensitive) && !path.contains(keptText, Qt::CaseSensitive))
            QFile::remove(path);
    }
}
