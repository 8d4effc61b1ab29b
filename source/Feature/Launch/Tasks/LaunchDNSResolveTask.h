#pragma once

#include "Feature/Launch/LaunchBaseTask.h"

// Resolves the host of the current API server: through the resolve center, or through the
// system resolver when the user has turned custom resolving off. The task is the context of
// the look-up, so an answer arriving after it is gone is dropped. GUI thread only.
class LaunchDNSResolveTask : public LaunchBaseTask
{
public:
    explicit LaunchDNSResolveTask(QObject *parent = nullptr);

    void start() override;
    void retry() override;
};
