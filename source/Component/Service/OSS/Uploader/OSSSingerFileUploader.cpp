/*
 * Presets the folder; the caller supplies file name and path.
 */
#include "Component/Service/OSS/Uploader/OSSSingerFileUploader.h"

OSSSingerFileUploader::OSSSingerFileUploader(QObject *parent)
    : OSSBaseUploader(parent)
{
    setFolder(QStringLiteral("app/user/singer/file"));
}
