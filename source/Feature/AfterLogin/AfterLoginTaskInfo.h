/*
 * Gives the after-login reports their own types: each struct inherits its base's constructors and
 * adds no fields.
 */
#pragma once

#include <QMetaType>

#include "Feature/Launch/Stage/StageTaskInfo.h"

// The records of the after-login tasks' reports.

struct AfterLoginTaskErrorInfo : StageTaskErrorInfo
{
    using StageTaskErrorInfo::StageTaskErrorInfo;
};

struct AfterLoginTaskFinishInfo : StageTaskFinishInfo
{
    using StageTaskFinishInfo::StageTaskFinishInfo;
};

struct AfterLoginTaskProgressInfo : StageTaskProgressInfo
{
    using StageTaskProgressInfo::StageTaskProgressInfo;
};

// Lets the records travel in a QVariant; the macro needs the complete type, so it follows the
// definitions.
Q_DECLARE_METATYPE(AfterLoginTaskErrorInfo)
Q_DECLARE_METATYPE(AfterLoginTaskFinishInfo)
Q_DECLARE_METATYPE(AfterLoginTaskProgressInfo)
