#include "Feature/Create/RIRAssembler.h"

#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/RIRPatternEditModel.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/RIRPatternToolbarModel.h"
#include "Feature/Create/Assemble/Topbar/RIRTopbarModel.h"
#include "Feature/Create/Assemble/Track/TrackView/RIRTrackViewModel.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

RIRAssembler::RIRAssembler(QObject *parent, QWidget *patternToolbarContainer,
    QWidget *trackViewContainer, QWidget *patternEditContainer)
    : QObject(parent)
{
    // First of the modules: the others may switch tools through it as they are built.
    m_patternToolbarModel = new RIRPatternToolbarModel(patternToolbarContainer, this);
    // Before the arrangement: its first selection already finds the editors listening.
    m_patternEditModel = new RIRPatternEditModel(patternEditContainer);
    m_trackViewModel = new RIRTrackViewModel(trackViewContainer);
    m_topbarModel = new RIRTopbarModel(this);
}

RIRAssembler::~RIRAssembler()
{
    // The arrangement model lives on its container; it goes here, while the window it was
    // built on is still whole.
    delete m_trackViewModel.data();
    delete m_patternEditModel.data();
}

RIRPatternEditModel *RIRAssembler::patternEditModel() const
{
    return m_patternEditModel.data();
}

RIRTrackViewModel *RIRAssembler::trackViewModel() const
{
    return m_trackViewModel.data();
}

TrackView *RIRAssembler::trackView() const
{
    return m_trackViewModel ? m_trackViewModel->view() : nullptr;
}

void RIRAssembler::reloadModules()
{
    m_patternToolbarModel->reloadModule();
    // A panel without a container has no editors to reload.
    if (m_patternEditModel && m_patternEditModel->singPatternEditModel())
        m_patternEditModel->reloadModule();
    if (m_trackViewModel)
        m_trackViewModel->reloadModule();
    if (TimelineGlobalState *global = TimelineGlobalState::instance())
        global->reset();
    // The load's content goes into the arrangement once everything dropped the last one.
    if (m_trackViewModel)
        m_trackViewModel->state()->announceProjectContentAfterReload();
}
