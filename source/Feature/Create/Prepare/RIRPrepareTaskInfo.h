/*
 * Gives the three kinds of task report distinct types that add nothing to the shared stage records
 * but take over their constructors, and declares them as metatypes so that a QVariant can hold
 * them.
 */
#pragma once

#include <QMetaType>

#include "Feature/Launch/Stage/StageTaskInfo.h"

// The records of the prepare tasks' reports.

struct RIRPrepareTaskErrorInfo : StageTaskErrorInfo
{
    using StageTaskErrorInfo::StageTaskErrorInfo;
};

struct RIRPrepareTaskFinishInfo : StageTaskFinishInfo
{
    using StageTaskFinishInfo::StageTaskFinishInfo;
};

struct RIRPrepareTaskProgressInfo : StageTaskProgressInfo
{
    using StageTaskProgressInfo::StageTaskProgressInfo;
};

Q_DECLARE_METATYPE(RIRPrepareTaskErrorInfo)
Q_DECLARE_METATYPE(RIRPrepareTaskFinishInfo)
Q_DECLARE_METATYPE(RIRPrepareTaskProgressInfo)
