#pragma once

#include "Component/Service/OSS/Uploader/OSSBaseUploader.h"

// Uploads the audio of a tempo detection under "app/user/vt/audio". GUI thread, as its base.
class OSSTempoDetectUploader : public OSSBaseUploader
{
    Q_OBJECT

public:
    explicit OSSTempoDetectUploader(QObject *parent = nullptr);
};
