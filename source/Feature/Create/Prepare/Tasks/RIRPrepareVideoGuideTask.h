#pragma once

#include "Feature/Create/Prepare/RIRPrepareBaseTask.h"

// Lets the video guide show its balloon tip when it is due, and finishes at once without
// waiting for the user. GUI thread only.
class RIRPrepareVideoGuideTask : public RIRPrepareBaseTask
{
    Q_OBJECT

public:
    explicit RIRPrepareVideoGuideTask(QObject *parent = nullptr);

public Q_SLOTS:
    void start() override;
    void retry() override;
};
