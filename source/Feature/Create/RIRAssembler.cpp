#include "Feature/Create/RIRAssembler.h"

#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/RIRPatternToolbarModel.h"
#include "Feature/Create/Assemble/Topbar/RIRTopbarModel.h"

RIRAssembler::RIRAssembler(QObject *parent)
    : QObject(parent)
    , m_topbarModel(new RIRTopbarModel(this))
    , m_patternToolbarModel(new RIRPatternToolbarModel(this))
{ }

void RIRAssembler::reloadModules()
{
    // The module models reload before this, once there are any.
    if (TimelineGlobalState *global = TimelineGlobalState::instance())
        global->reset();
}
