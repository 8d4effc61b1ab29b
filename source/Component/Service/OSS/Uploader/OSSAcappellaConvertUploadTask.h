#pragma once

#include <QString>

#include "Base/Core/Task/Task.h"
#include "Component/Service/OSS/Uploader/OSSUploadResult.h"

class OSSAcappellaConvertUploader;

// Uploads the audio of an acapella conversion for a task queue; finished(result) comes on the
// task's thread. Create and handle() on the GUI thread.
class OSSAcappellaConvertUploadTask : public Task<OSSUploadResult>
{
public:
    OSSAcappellaConvertUploadTask(const QString &fileName, const QString &localFilePath);
    ~OSSAcappellaConvertUploadTask() override;

    void handle() override;

private:
    OSSAcappellaConvertUploader *m_uploader = nullptr;
};
