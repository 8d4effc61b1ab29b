/*
 * Gives launch reports their own types, with the shared records' fields and constructors.
 */
#pragma once

#include <QMetaType>

#include "Feature/Launch/Stage/StageTaskInfo.h"

// The records of the launch tasks' reports.

struct LaunchTaskErrorInfo : StageTaskErrorInfo
{
    using StageTaskErrorInfo::StageTaskErrorInfo;
};

struct LaunchTaskFinishInfo : StageTaskFinishInfo
{
    using StageTaskFinishInfo::StageTaskFinishInfo;
};

struct LaunchTaskProgressInfo : StageTaskProgressInfo
{
    using StageTaskProgressInfo::StageTaskProgressInfo;
};

// QVariant can hold these types only once they are declared to QMetaType.
Q_DECLARE_METATYPE(LaunchTaskErrorInfo)
Q_DECLARE_METATYPE(LaunchTaskFinishInfo)
Q_DECLARE_METATYPE(LaunchTaskProgressInfo)
