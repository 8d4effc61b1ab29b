#pragma once

#include "Component/Service/OSS/Uploader/OSSBaseUploader.h"

// Uploads the user's voice-mix library file under "app/user/singer/file". GUI thread, as its base.
class OSSSingerFileUploader : public OSSBaseUploader
{
    Q_OBJECT

public:
    explicit OSSSingerFileUploader(QObject *parent = nullptr);
};
