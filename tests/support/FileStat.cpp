/*
 * Reads an entry's mode, set-id and sticky bits included, and its inode through one lstat helper;
 * any lstat failure, not only absence, yields 0.
 */
#include "support/FileStat.h"

#include <QFile>

#include <sys/stat.h>

namespace {

bool statOf(const QString &path, struct stat *info)
{
    return ::lstat(QFile::encodeName(path).constData(), info) == 0;
}

} // namespace

unsigned qovtest::modeOf(const QString &path)
{
    struct stat info = {};
    return statOf(path, &info) ? (info.st_mode & 07777) : 0;
}

ino_t qovtest::inodeOf(const QString &path)
{
    struct stat info = {};
    return statOf(path, &info) ? info.st_ino : 0;
}
