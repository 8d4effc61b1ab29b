#pragma once

#include <QString>

// The temporary folder that belongs to the user alone, where the program keeps what other
// users must not reach or pre-empt (the single-instance lock). The shared temporary folder
// is not safe for that: anybody can create a name there first. Any thread.
class UserTemporaryFolder
{
public:
    // $XDG_RUNTIME_DIR when it is a folder of this user that nobody else can write; else
    // "qov-studio-<uid>" in the system's temporary folder, created with mode 0700; else
    // (that name taken by someone else) "qov-studio" in the user's cache folder. Never
    // empty; no trailing "/".
    static QString path();

    // Whether the path is a real folder (not a link) owned by this user that neither
    // group nor others can write.
    static bool isPrivateFolder(const QString &path);
};
