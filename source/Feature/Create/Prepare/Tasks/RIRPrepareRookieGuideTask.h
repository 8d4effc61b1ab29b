#pragma once

#include "Feature/Create/Prepare/RIRPrepareBaseTask.h"

// Lets the step-by-step guide offer its tour when it is due, and finishes at once without
// waiting for the user. GUI thread only.
class RIRPrepareRookieGuideTask : public RIRPrepareBaseTask
{
    Q_OBJECT

public:
    explicit RIRPrepareRookieGuideTask(QObject *parent = nullptr);

public Q_SLOTS:
    void start() override;
    void retry() override;
};
