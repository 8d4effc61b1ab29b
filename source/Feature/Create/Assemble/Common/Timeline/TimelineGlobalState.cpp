#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"

#include "Base/SingletonDefine/SingletonHelper.h"

TimelineGlobalState *TimelineGlobalState::instance()
{
    return singletonInstance<TimelineGlobalState>();
}

TimelineGlobalState::TimelineGlobalState(QObject *parent)
    : QObject(parent)
{ }

void TimelineGlobalState::cleanUp()
{
    // The state runs no animation yet.
}
