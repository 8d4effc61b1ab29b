/*
 * Compile-time settings that turn the shared StagePipeline into the launch one.
 */
#pragma once

#include "Feature/Launch/LaunchBaseTask.h"
#include "Feature/Launch/Stage/StagePipelineSupport.h"

// What sets the launch pipeline apart from the other stage pipelines.
struct LaunchStageTraits
{
    using Task = LaunchBaseTask;
    using ErrorInfo = LaunchTaskErrorInfo;
    using FinishInfo = LaunchTaskFinishInfo;
    using ProgressInfo = LaunchTaskProgressInfo;
    // Must equal a context marked in StagePipelineSupport.cpp, or the alert's texts find no
    // translation and show as written.
    static constexpr const char *kTranslationContext = "LaunchManager";
    static constexpr const char *kFailEvent = "LaunchFail";
    static constexpr const char *kEndEvent = "LaunchEnd";
    static constexpr StageAlertPlacement kAlertPlacement = StageAlertPlacement::CursorScreen;
};
