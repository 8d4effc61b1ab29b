#include "Base/Core/File/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

bool PrivateFolder::makePath(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(target).isDir())
        return true;

    QStringList missing;
    for (QString current = target; !QFileInfo::exists(current);) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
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
