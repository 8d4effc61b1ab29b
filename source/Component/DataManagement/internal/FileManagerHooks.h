#pragma once

#include <QString>

// Seam for crash tests of folder copies: called after each file or link that copyDirFiles
// has put in place, with the source and the target path. Null in the program; a test sets it
// before the copies it watches and resets it afterwards. Not synchronised: set it while no
// copy runs. Reached on the thread that copies.
namespace FileManagerPrivate {

using CopiedFileHook = void (*)(const QString &sourcePath, const QString &targetPath);
extern CopiedFileHook g_copiedFileHook;

} // namespace FileManagerPrivate
