/*
 * Holds only type aliases and compile-time constants, so using it takes no object.
 */
#pragma once

#include "Feature/AfterLogin/AfterLoginBaseTask.h"
#include "Feature/Launch/Stage/StagePipelineSupport.h"

// What sets the after-login pipeline apart from the other stage pipelines.
struct AfterLoginStageTraits
{
    using Task = AfterLoginBaseTask;
    using ErrorInfo = AfterLoginTaskErrorInfo;
    using FinishInfo = AfterLoginTaskFinishInfo;
    using ProgressInfo = AfterLoginTaskProgressInfo;
    // The singer fetch task translates under this same context string; the two must stay equal to
    // share their translations.
    static constexpr const char *kTranslationContext = "AfterLoginManager";
    static constexpr const char *kFailEvent = "AfterLoginFail";
    static constexpr const char *kEndEvent = "AfterLoginEnd";
    static constexpr StageAlertPlacement kAlertPlacement = StageAlertPlacement::MainScreen;
};
