#pragma once

#include <QString>

#include "Base/Core/Task/Task.h"
#include "Component/Service/OSS/Uploader/OSSUploadResult.h"

class OSSTempoDetectUploader;

// Uploads the audio of a tempo detection for a task queue; finished(result) comes on the task's
// thread. Create and handle() on the GUI thread.
class OSSTempoDetectUploadTask : public Task<OSSUploadResult>
{
public:
    OSSTempoDetectUploadTask(const QString &fileName, const QString &localFilePath);
    ~OSSTempoDetectUploadTask() override;

    void handle() override;

private:
    OSSTempoDetectUploader *m_uploader = nullptr;
};
