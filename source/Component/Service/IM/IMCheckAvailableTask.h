#pragma once

#include "Base/Core/Task/Task.h"

// A queue stage that finishes with true once the IM service is connected: at once when it
// already is, else at the service's next start result (its value), else when the time-out
// runs out (whether the service is connected by then). GUI thread.
class IMCheckAvailableTask : public Task<bool>
{
    Q_OBJECT

public:
    explicit IMCheckAvailableTask(qint64 timeoutMs = 30000, QObject *parent = nullptr);

    void handle() override;

private:
    qint64 m_timeoutMs;
};
