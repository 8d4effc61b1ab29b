/*
 * Presets the folder, leaving the file name and local path to the caller.
 */
#include "Component/Service/OSS/Uploader/OSSAcappellaConvertUploader.h"

OSSAcappellaConvertUploader::OSSAcappellaConvertUploader(QObject *parent)
    : OSSBaseUploader(parent)
{
    setFolder(QStringLiteral("app/user/vt/audio"));
}
