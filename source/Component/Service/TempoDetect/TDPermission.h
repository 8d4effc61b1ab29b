#pragma once

#include <QString>
#include <QtGlobal>

#include "Component/Service/Synthesis/SingingVoiceSynthesis/AIPermission.h"

// The tempo-detection service's access record: where its AI server is (router), the token it
// takes and when the record stops being used. expire: milliseconds since the epoch (UTC),
// already 5 minutes before the server's expiry. Kept in memory only. Any thread.
class TDPermission : public IPermission
{
public:
    QString router;
    QString token;
    qint64 expire = 0;

    // A token and an expiry still ahead of UtcClock's now (strictly); the router is not
    // looked at.
    bool isValid() const override;
};
