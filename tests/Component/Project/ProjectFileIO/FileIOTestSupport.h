#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <sys/stat.h>

#include "Component/Project/ProjectInfo.h"

// Records, content and file facts shared by the project file front's tests.
namespace fileiotest {

// A small valid content object of the current version: one sing track "Lead" with one
// pattern, one note and a short energy curve.
QJsonObject goodContent();
// The content as the bytes of a project file.
QByteArray packContent(const QJsonObject &content);

// A project record with one sing track named name and trackCount - 1 more; each track holds
// one pattern of patternTicks ticks with a note every quarter and an energy curve over the
// whole pattern, so that the content grows with patternTicks.
ProjectInfo makeProject(const QString &name, int trackCount, int patternTicks);

// Whether the record is the new-project record a failed read returns.
bool isNewProjectRecord(const ProjectInfo &info);

// The file's size and modification time (nanoseconds), to tell that a read left it alone.
struct FileStamp
{
    bool exists = false;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    bool operator==(const FileStamp &other) const
    {
        return exists == other.exists && size == other.size && mtimeNs == other.mtimeNs;
    }
};
FileStamp stampOf(const QString &path);
// Moves the modification time into the past, so that any write shows.
bool ageFile(const QString &path);

} // namespace fileiotest
