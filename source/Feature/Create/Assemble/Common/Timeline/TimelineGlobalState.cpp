#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Project/Project.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"

namespace {

double currentProjectSecDuration()
{
    const Project *project = Project::instance();
    return project ? project->pos2Time(project->duration()) : 0.0;
}

} // namespace

TimelineGlobalState *TimelineGlobalState::instance()
{
    return singletonInstance<TimelineGlobalState>();
}

TimelineGlobalState::TimelineGlobalState(QObject *parent)
    : QObject(parent)
{
    if (RIRProjectIO *projectIO = RIRProjectIO::instance()) {
        connect(projectIO, &RIRProjectIO::projectUnloaded, this,
            [this] { m_projectDurationCache = -1.0; });
        connect(projectIO, &RIRProjectIO::projectLoaded, this,
            &TimelineGlobalState::updateProjectDurationCache);
    }
    connect(this, &TimelineGlobalState::tempoChanged, this,
        &TimelineGlobalState::updateProjectDurationCache);
    connect(this, &TimelineGlobalState::projectDurationExpanded, this,
        &TimelineGlobalState::updateProjectDurationCache);
}

double TimelineGlobalState::projectSecDuration() const
{
    if (m_projectDurationCache >= 0)
        return m_projectDurationCache;
    QOV_LOG_WARN << "projectDurationCache not ready";
    return currentProjectSecDuration();
}

void TimelineGlobalState::updateProjectDurationCache()
{
    m_projectDurationCache = currentProjectSecDuration();
}

void TimelineGlobalState::cleanUp()
{
    // The state runs no animation yet.
}
