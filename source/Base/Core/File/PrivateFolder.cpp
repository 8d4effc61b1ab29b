/*
 * Creates owner-only folders, checks whose they are, and replaces files whole through a temporary
 * file. Folder checks sort a path into one FolderState, which secure() acts on and isTrusted()
 * only reads. A private write runs in a fixed order: open the temporary file, restrict its mode,
 * write and verify the size, rename it over the target, then sync the folder.
 */
#include "Base/Core/File/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Base/Core/Log/QOVLog.h"

namespace {

// Ownership is tested before the mode, so another user's folder is Foreign whatever its bits. Open
// and Private are both our own.
enum class FolderState { Missing, Unreadable, NotFolder, Foreign, Open, Private };

// The folder itself, never what a link points to.
FolderState folderState(const QString &path, struct stat *info)
{
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        return FolderState::Missing;
    // Only ENOENT counts as nothing being there; other failures, such as a parent folder that
    // denies access, become Unreadable, which secure() refuses.
    if (::lstat(native.constData(), info) != 0)
        return errno == ENOENT ? FolderState::Missing : FolderState::Unreadable;
    if (!S_ISDIR(info->st_mode))
        return FolderState::NotFolder;
    if (info->st_uid != ::getuid())
        return FolderState::Foreign;
    // 077 masks the group and other bits: 0750 leaves 050 and is Open, 0700 leaves 0 and is
    // Private.
    return (info->st_mode & 077) != 0 ? FolderState::Open : FolderState::Private;
}

} // namespace

bool PrivateFolder::makePath(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // An existing folder, or a link to one, is accepted with its mode untouched.
    if (QFileInfo(target).isDir())
        return true;

    QStringList missing;
    // Climbs to the nearest existing ancestor, prepending so that parents are made before
    // children: with only /a present, /a/b/c gives /a/b, then /a/b/c.
    for (QString current = target; !QFileInfo::exists(current);) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        // The root is its own parent; without this stop the climb could loop forever.
        if (parent == current)
            break;
        current = parent;
    }

    const QDir root;
    for (const QString &folder : std::as_const(missing)) {
        if (!root.mkdir(folder, kFolderPermissions)) {
            // Another thread or process may have made it meanwhile.
            if (!QFileInfo(folder).isDir())
                return false;
            continue;
        }
        // mkdir's mode went through the umask; set the exact bits.
        QFile::setPermissions(folder, kFolderPermissions);
    }
    return QFileInfo(target).isDir();
}

bool PrivateFolder::secure(const QString &path)
{
    struct stat info
    {
    };
    // Checked and changed through one descriptor: the name cannot be swapped for a link in
    // between.
    const int fd = ::open(
        QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Stands when the folder opens but fstat fails.
    FolderState state = FolderState::Unreadable;
    if (fd < 0)
        state = folderState(path, &info); // what is there, for the verdict
    else if (::fstat(fd, &info) == 0)
        state = info.st_uid != ::getuid() ? FolderState::Foreign
            : (info.st_mode & 077) != 0   ? FolderState::Open
                                          : FolderState::Private;

    bool secured = false;
    switch (state) {
    // A missing folder counts as secured, so a true result does not mean that the folder exists.
    case FolderState::Missing:
    case FolderState::Private:
        secured = true;
        break;
    case FolderState::Open:
        // Without a descriptor the mode is left alone and the call fails; chmod by name would
        // follow a link.
        secured = fd >= 0 && ::fchmod(fd, 0700) == 0;
        if (!secured)
            QOV_LOG_WARN << "private folder: cannot make it owner-only:" << path;
        break;
    case FolderState::Foreign:
        QOV_LOG_WARN << QStringLiteral("private folder: owned by another user (uid %1), its "
                                       "files are ignored:")
                            .arg(info.st_uid)
                     << path;
        break;
    case FolderState::NotFolder:
        QOV_LOG_WARN << "private folder: not a folder of its own (a link or a file):" << path;
        break;
    case FolderState::Unreadable:
        QOV_LOG_WARN << "private folder: cannot be checked:" << path;
        break;
    }
    if (fd >= 0)
        ::close(fd);
    return secured;
}

// Changes nothing and judges the last path component itself, so a link is refused even when it
// leads to a folder of ours. Unlike in secure(), a missing folder gives false.
bool PrivateFolder::isTrusted(const QString &path)
{
    struct stat info
    {
    };
    const FolderState state = folderState(path, &info);
    return state == FolderState::Private || state == FolderState::Open;
}

bool PrivateFolder::openOwnerOnly(QSaveFile &file, QIODevice::OpenMode mode)
{
    if (!file.open(mode))
        return false;
    // Set while the temporary file is still empty, so the content is not written under a wider
    // mode.
    if (file.setPermissions(kFilePermissions))
        return true;
    file.cancelWriting();
    file.commit(); // only drops the temporary file after cancelWriting
    return false;
}

PrivateFolder::WriteResult PrivateFolder::writeWhole(
    const QString &path, const QByteArray &bytes, QString *reason)
{
    QSaveFile file(path);
    // Where no temporary file can be made, opening fails and the target is not overwritten in
    // place.
    file.setDirectWriteFallback(false);
    if (!openOwnerOnly(file)) {
        if (reason)
            *reason = file.errorString();
        return WriteResult::OpenFailed;
    }
    return commitWhole(file, bytes, reason);
}

// Expects a file already open for writing and still empty; DocumentFile::writeWhole() ends here
// too. reason is set only on failure.
PrivateFolder::WriteResult PrivateFolder::commitWhole(
    QSaveFile &file, const QByteArray &bytes, QString *reason)
{
    // A short write (a full disk, a file size limit) can leave commit nothing to refuse:
    // the size on disk is checked before the file replaces the older one.
    QString cause;
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        // If the disk fills up after 4096 of 10000 bytes, the cause gives both numbers; with equal
        // sizes the device's own error text is used.
        cause = file.size() != bytes.size()
            ? QStringLiteral("%1 of %2 bytes written").arg(file.size()).arg(bytes.size())
            : file.errorString();
        file.cancelWriting();
    } else if (!file.commit()) {
        cause = file.errorString();
    } else {
        // The rename changes the folder's entries, so the folder itself is synced to help the new
        // name survive a power loss.
        syncFolder(QFileInfo(file.fileName()).absolutePath());
        return WriteResult::Written;
    }
    if (reason)
        *reason = cause;
    return WriteResult::WriteFailed;
}

// Best effort: the new file is already in place by now, so a failure here is not reported.
void PrivateFolder::syncFolder(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
