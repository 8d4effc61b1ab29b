#pragma once

#include "Platform/IMKit/V2TIMString.h"

enum V2TIMLogLevel : int {
    V2TIM_LOG_NONE = 0,
    V2TIM_LOG_DEBUG = 3,
    V2TIM_LOG_INFO = 4,
    V2TIM_LOG_WARN = 5,
    V2TIM_LOG_ERROR = 6,
};

// What InitSDK needs besides the application id: two absolute folders the kit makes
// owner-only (0700) and the level of its own log lines.
struct V2TIMSDKConfig
{
    V2TIMString initPath;
    V2TIMString logPath;
    V2TIMLogLevel logLevel = V2TIM_LOG_INFO;
};
