#include "Component/Service/OSS/Uploader/OSSAcappellaConvertUploadTask.h"

#include "Component/Service/OSS/Uploader/OSSAcappellaConvertUploader.h"

OSSAcappellaConvertUploadTask::OSSAcappellaConvertUploadTask(
    const QString &fileName, const QString &localFilePath)
    : m_uploader(new OSSAcappellaConvertUploader)
{
    setAutoDelete(false);
    m_uploader->setFileName(fileName);
    m_uploader->setLocalFilePath(localFilePath);
    // The result may come from a pool thread; the task's context brings it to its thread.
    QObject::connect(m_uploader, &OSSBaseUploader::uploadFinished, this,
        [this](const OSSUploadResult &result) { finish(result); });
}

OSSAcappellaConvertUploadTask::~OSSAcappellaConvertUploadTask()
{
    m_uploader->deleteLater();
}

void OSSAcappellaConvertUploadTask::handle()
{
    m_uploader->upload();
}
