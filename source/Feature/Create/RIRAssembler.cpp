#include "Feature/Create/RIRAssembler.h"

#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/RIRPatternToolbarModel.h"
#include "Feature/Create/Assemble/Topbar/RIRTopbarModel.h"

RIRAssembler::RIRAssembler(QObject *parent, QWidget *patternToolbarContainer)
    : QObject(parent)
{
    // First of the modules: the others may switch tools through it as they are built.
    m_patternToolbarModel = new RIRPatternToolbarModel(patternToolbarContainer, this);
    m_topbarModel = new RIRTopbarModel(this);
}

void RIRAssembler::reloadModules()
{
    m_patternToolbarModel->reloadModule();
    if (TimelineGlobalState *global = TimelineGlobalState::instance())
        global->reset();
}
