#pragma once

#include <QFileDevice>
#include <QString>

// Folders that hold one user's data (the data folder and whatever lives in it, settings
// files included) are readable by that user only. Any thread.
class PrivateFolder
{
public:
    static constexpr QFileDevice::Permissions kFolderPermissions
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    static constexpr QFileDevice::Permissions kFilePermissions
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    // Creates the folder with every missing parent, each new one owner-only (0700);
    // folders that already exist keep their permissions. True when the folder exists
    // afterwards.
    static bool makePath(const QString &path);
};
