/*
 * Presets the folder, the same one as OSSAcappellaConvertUploader's.
 */
#include "Component/Service/OSS/Uploader/OSSTempoDetectUploader.h"

OSSTempoDetectUploader::OSSTempoDetectUploader(QObject *parent)
    : OSSBaseUploader(parent)
{
    setFolder(QStringLiteral("app/user/vt/audio"));
}
