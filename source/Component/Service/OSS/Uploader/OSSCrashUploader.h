#pragma once

#include "Component/Service/OSS/Uploader/OSSBaseUploader.h"

// Uploads packed crash reports under "app/user/feedback". GUI thread, as its base.
class OSSCrashUploader : public OSSBaseUploader
{
    Q_OBJECT

public:
    explicit OSSCrashUploader(QObject *parent = nullptr);
};
