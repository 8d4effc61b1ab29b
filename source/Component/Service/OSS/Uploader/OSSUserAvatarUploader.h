#pragma once

#include "Component/Service/OSS/Uploader/OSSBaseUploader.h"

// Uploads avatar images under "app/user/avatar". GUI thread, as its base.
class OSSUserAvatarUploader : public OSSBaseUploader
{
    Q_OBJECT

public:
    explicit OSSUserAvatarUploader(QObject *parent = nullptr);
};
