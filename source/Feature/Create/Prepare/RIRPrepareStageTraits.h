#pragma once

#include "Feature/Create/Prepare/RIRPrepareBaseTask.h"
#include "Feature/Launch/Stage/StagePipelineSupport.h"

// What sets the prepare pipeline apart from the other stage pipelines: no failure event, and
// its end event carries "time_cost" (the manager's end properties).
struct RIRPrepareStageTraits
{
    using Task = RIRPrepareBaseTask;
    using ErrorInfo = RIRPrepareTaskErrorInfo;
    using FinishInfo = RIRPrepareTaskFinishInfo;
    using ProgressInfo = RIRPrepareTaskProgressInfo;
    static constexpr const char *kTranslationContext = "RIRPrepareModel";
    static constexpr const char *kFailEvent = nullptr;
    static constexpr const char *kEndEvent = "AfterCreateEnd";
    static constexpr StageAlertPlacement kAlertPlacement = StageAlertPlacement::CursorScreen;
};
