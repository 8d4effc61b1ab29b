#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

class QSaveFile;

// Folders that hold one user's data (the data folder and whatever lives in it, settings
// files included) are readable by that user only. Any thread.
class PrivateFolder
{
public:
    static constexpr QFileDevice::Permissions kFolderPermissions
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    static constexpr QFileDevice::Permissions kFilePermissions
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    // Creates the folder with every missing parent, each new one owner-only (0700);
    // folders that already exist keep their permissions. True when the folder exists
    // afterwards.
    static bool makePath(const QString &path);

    // Start-up repair of a folder that already exists: a folder of ours that lets the group
    // or others in becomes 0700. False, with a warning, for a link, something that is no
    // folder and a folder of another user; nothing is changed then. A missing folder is
    // fine (true): folders are made owner-only.
    static bool secure(const QString &path);
    // The verdict of secure without the repair: true only for an existing real folder (not
    // a link) of this user, whatever its permissions.
    static bool isTrusted(const QString &path);

    // Opens the file for writing and makes it owner-only before anything is written:
    // QSaveFile gives a new file the umask's permissions and a replaced one those of the
    // file it replaces. False (nothing written) when either fails.
    static bool openOwnerOnly(QSaveFile &file, QIODevice::OpenMode mode = QIODevice::WriteOnly);

    enum class WriteResult { Written, OpenFailed, WriteFailed };
    // Replaces the file with the bytes, whole or not at all, owner-only: on any failure an
    // older file stays as it was. reason (may be null) gets a readable cause.
    static WriteResult writeWhole(
        const QString &path, const QByteArray &bytes, QString *reason = nullptr);

    // The rest of writeWhole for a file already open: writes, checks the size on disk and
    // commits, or cancels and keeps an older file. The file's permissions are the caller's.
    static WriteResult commitWhole(QSaveFile &file, const QByteArray &bytes, QString *reason);

    // Flushes the folder's entries, so that a rename into it survives a power cut.
    // Best effort: a folder that cannot be opened is left alone.
    static void syncFolder(const QString &path);
};
