#include "Component/Service/OSS/Uploader/OSSTempoDetectUploadTask.h"

#include "Component/Service/OSS/Uploader/OSSTempoDetectUploader.h"

OSSTempoDetectUploadTask::OSSTempoDetectUploadTask(
    const QString &fileName, const QString &localFilePath)
    : m_uploader(new OSSTempoDetectUploader)
{
    setAutoDelete(false);
    m_uploader->setFileName(fileName);
    m_uploader->setLocalFilePath(localFilePath);
    // The result may come from a pool thread; the task's context brings it to its thread.
    QObject::connect(m_uploader, &OSSBaseUploader::uploadFinished, this,
        [this](const OSSUploadResult &result) { finish(result); });
}

OSSTempoDetectUploadTask::~OSSTempoDetectUploadTask()
{
    m_uploader->deleteLater();
}

void OSSTempoDetectUploadTask::handle()
{
    m_uploader->upload();
}
