#pragma once

#include "Feature/Launch/LaunchBaseTask.h"

// The first launch step: brings up the process-wide components (voice-mix avatars, the
// create manager, the animation clock, the API client). Finishes inside start(); never
// fails. GUI thread only.
class LaunchComponentInitTask : public LaunchBaseTask
{
    Q_OBJECT

public:
    explicit LaunchComponentInitTask(QObject *parent = nullptr);

public Q_SLOTS:
    void start() override;
    void retry() override;
};
