/*
 * Presets the folder; the caller supplies file name and path.
 */
#include "Component/Service/OSS/Uploader/OSSUserAvatarUploader.h"

OSSUserAvatarUploader::OSSUserAvatarUploader(QObject *parent)
    : OSSBaseUploader(parent)
{
    setFolder(QStringLiteral("app/user/avatar"));
}
