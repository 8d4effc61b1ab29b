#pragma once

#include <QByteArray>
#include <QString>

#include "Base/Core/File/PrivateFolder.h"

// Files the user names and keeps outside our data folder (exports): replaced whole like our
// private files, but readable as any program's documents are. Any thread.
class DocumentFile
{
public:
    // Replaces the file with the bytes, whole or not at all. A new file gets the mode every
    // program gives a new document (0666 less the umask), a replaced one keeps its own, as
    // the audio export's files do. reason (may be null) gets a readable cause.
    static PrivateFolder::WriteResult writeWhole(
        const QString &path, const QByteArray &bytes, QString *reason = nullptr);
};
