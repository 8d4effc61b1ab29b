#pragma once

#include <QString>

#include "Base/Core/Task/Task.h"

class IAIPermissionProvider;

// Makes sure the AI-service token is usable before a request: nothing when it is, else a
// new one is fetched. Finishes with an empty text on success, the failure text otherwise.
// GUI thread only.
class SVSCheckPermissionTask : public Task<QString>
{
public:
    explicit SVSCheckPermissionTask(IAIPermissionProvider *provider);

    void handle() override;

private:
    IAIPermissionProvider *m_provider = nullptr;
};
