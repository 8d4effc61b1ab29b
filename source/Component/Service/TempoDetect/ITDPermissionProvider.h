#pragma once

#include <QByteArray>

#include "Component/Service/Synthesis/ITokenProvider.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/AIPermission.h"
#include "Component/Service/TempoDetect/TDPermission.h"

class TempoDetectUpdatePermissionTask;

// What the tempo-detection tasks read the access record through: the record, a task that
// fetches a new one, and its token for the AI-server requests. GUI thread.
class ITDPermissionProvider : public IPermissionProvider<TDPermission>, public ITokenProvider
{
public:
    ~ITDPermissionProvider() override = default;

    const TDPermission &permission() const override { return tdPermission(); }
    Task<QString> *createUpdatePermissionTask() override;
    // The current record's token as UTF-8; empty when there is none.
    QByteArray token() const override { return permission().token.toUtf8(); }

    virtual const TDPermission &tdPermission() const = 0;
    // A new, unstarted update task storing into the provider; it deletes itself after
    // finishing.
    virtual TempoDetectUpdatePermissionTask *createUpdateTDPermissionTask() = 0;
};
