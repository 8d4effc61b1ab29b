#pragma once

#include <QByteArray>

#include "Component/Service/AcapellaConvert/VTPermission.h"
#include "Component/Service/Synthesis/ITokenProvider.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/AIPermission.h"

class AcapellaConvertUpdatePermissionTask;

// What the acapella-conversion tasks read the access record through: the record, a task that
// fetches a new one, and its token for the AI-server requests. GUI thread.
class IVTPermissionProvider : public IPermissionProvider<VTPermission>, public ITokenProvider
{
public:
    ~IVTPermissionProvider() override = default;

    const VTPermission &permission() const override { return vtPermission(); }
    Task<QString> *createUpdatePermissionTask() override;
    // The current record's token as UTF-8; empty when there is none.
    QByteArray token() const override { return permission().token.toUtf8(); }

    virtual const VTPermission &vtPermission() const = 0;
    // A new, unstarted update task storing into the provider; it deletes itself after
    // finishing.
    virtual AcapellaConvertUpdatePermissionTask *createUpdateVTPermissionTask() = 0;
};
