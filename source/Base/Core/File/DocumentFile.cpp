#include "Base/Core/File/DocumentFile.h"

#include <QSaveFile>

PrivateFolder::WriteResult DocumentFile::writeWhole(
    const QString &path, const QByteArray &bytes, QString *reason)
{
    // QSaveFile makes its temporary file with the final file's mode, or 0666 through the
    // umask for a new one: nothing to set here.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        if (reason)
            *reason = file.errorString();
        return PrivateFolder::WriteResult::OpenFailed;
    }
    return PrivateFolder::commitWhole(file, bytes, reason);
}
