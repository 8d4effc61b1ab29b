#pragma once

#include <QHash>
#include <QString>

// The crash note a crashed launch leaves for the next one (see CrashDumpHandler), as the
// next launch reads it.
namespace CrashNote {

struct Note
{
    bool dumpWritten = false;
    QString dumpPath;
    QHash<QString, QString> annotations;
};

// Reads and removes the note; false when there is none or it is not a note of ours.
bool take(const QString &notePath, Note *note);

} // namespace CrashNote
