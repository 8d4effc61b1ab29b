/*
 * Presets the folder, which is the same one OSSFeedbackUploader uses.
 */
#include "Component/Service/OSS/Uploader/OSSCrashUploader.h"

OSSCrashUploader::OSSCrashUploader(QObject *parent)
    : OSSBaseUploader(parent)
{
    setFolder(QStringLiteral("app/user/feedback"));
}
