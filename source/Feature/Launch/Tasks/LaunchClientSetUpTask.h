#pragma once

#include <QString>

#include "Feature/Launch/LaunchBaseTask.h"

// Fetches the client configuration through ClientSetUpPlugin; the configuration stays in the
// plug-in after the task is gone. GUI thread only.
class LaunchClientSetUpTask : public LaunchBaseTask
{
    Q_OBJECT

public:
    explicit LaunchClientSetUpTask(QObject *parent = nullptr);

public Q_SLOTS:
    void start() override;
    void retry() override;
    // The plug-in's message goes to the log only.
    void onConfigError(const QString &message);
    void onConfigSuccess();
};
