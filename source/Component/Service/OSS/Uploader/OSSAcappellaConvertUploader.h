#pragma once

#include "Component/Service/OSS/Uploader/OSSBaseUploader.h"

// Uploads the audio of an acapella conversion under "app/user/vt/audio". GUI thread, as its base.
class OSSAcappellaConvertUploader : public OSSBaseUploader
{
    Q_OBJECT

public:
    explicit OSSAcappellaConvertUploader(QObject *parent = nullptr);
};
