#pragma once

#include <QString>
#include <QStringList>

// Packs files with the system's zip program. The caller's thread blocks until zip ends;
// any thread.
class ZipUtils
{
public:
    // Packs the file or folder at sourcePath into zipPath, the source under its own name;
    // a relative zipPath is taken relative to the source's parent folder. Symbolic links are
    // stored as links, never followed. True only when zip ran and reported success (exit
    // code 0).
    static bool zip(const QString &zipPath, const QString &sourcePath, bool recursive);
    // Unpacking is not offered: logs the request and returns no unpacked files.
    static QStringList unzip(const QString &zipPath, const QString &destinationPath);
};
