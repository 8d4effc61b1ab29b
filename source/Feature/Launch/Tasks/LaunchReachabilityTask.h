#pragma once

#include "Base/Core/Network/NetworkReachability.h"
#include "Feature/Launch/LaunchBaseTask.h"

// Asks whether the machine is online. Both answers finish the task (an offline machine only
// shows it in the dialog); it finishes inside start(). GUI thread only.
class LaunchReachabilityTask : public LaunchBaseTask
{
    Q_OBJECT

public:
    explicit LaunchReachabilityTask(QObject *parent = nullptr);

public Q_SLOTS:
    void start() override;
    void retry() override;
    void checkReachabilityDidFinish(NetworkReachability::State state);
};
