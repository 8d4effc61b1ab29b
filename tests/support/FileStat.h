#pragma once

#include <QString>

#include <sys/types.h>

namespace qovtest {

// The permission bits of the entry itself (links not followed); 0 when it is missing.
unsigned modeOf(const QString &path);
// The inode of the entry itself; 0 when it is missing.
ino_t inodeOf(const QString &path);

} // namespace qovtest
