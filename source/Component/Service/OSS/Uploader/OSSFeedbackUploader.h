#pragma once

#include "Component/Service/OSS/Uploader/OSSBaseUploader.h"

// Uploads feedback attachments under "app/user/feedback". GUI thread, as its base.
class OSSFeedbackUploader : public OSSBaseUploader
{
    Q_OBJECT

public:
    explicit OSSFeedbackUploader(QObject *parent = nullptr);
};
