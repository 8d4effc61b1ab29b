#pragma once

#include <QString>

// The avatar the user chose, cropped to its centred square and kept until it is uploaded.
// GUI thread only (QPixmap).
namespace SquaredAvatar {

// Writes the square of the picture at sourcePath as a PNG into folder under a new name that
// begins with stampSecs and ends in "_t.png", created exclusively and owner-only; an
// existing entry (file or link) of that name is never opened. Empty when the picture does
// not read or nothing could be written; nothing is left behind then.
QString save(const QString &sourcePath, const QString &folder, qint64 stampSecs);

} // namespace SquaredAvatar
