#pragma once

#include <QString>

#include "Base/Core/Task/Task.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertConfig.h"

class IVTPermissionProvider;

// Asks the acapella-conversion router for its configuration. Runs behind the token check:
// an invalid record fails at once with "合成签名过期！" and sends nothing. Finishes once with
// the configuration and an empty text, or a default configuration and the failure text.
// GUI thread only.
class AcapellaConvertConfigTask : public Task<AcapellaConvertConfig, QString>
{
    Q_OBJECT

public:
    static constexpr int kDefaultTimeoutMs = 30000;

    // provider is not owned and must outlive the task.
    explicit AcapellaConvertConfigTask(const IVTPermissionProvider *provider);

    void handle() override;

    // The transfer time-out of the queries made from now on; tests shorten it.
    static void setTimeoutMs(int timeoutMs);
    static int timeoutMs();

private:
    const IVTPermissionProvider *m_provider = nullptr;
};
