/*
 * Presets the folder, which is the same one OSSCrashUploader uses.
 */
#include "Component/Service/OSS/Uploader/OSSFeedbackUploader.h"

OSSFeedbackUploader::OSSFeedbackUploader(QObject *parent)
    : OSSBaseUploader(parent)
{
    setFolder(QStringLiteral("app/user/feedback"));
}
