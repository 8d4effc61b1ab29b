#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

#include "Feature/Create/Assemble/Track/TrackView/RIRTrackViewModel.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/RIRAssembler.h"

// ---- loading a project into the view ---------------------------------------------------

bool TrackViewState::studioReloadsAfterLoad() const
{
    // The create manager reloads the studio's modules on every load once it has built the
    // studio; a state of its own making has nobody reloading for it.
    CreateManager *create = CreateManager::instance();
    MainStudioWidget *studio = create ? create->getMainStudioWidget() : nullptr;
    RIRAssembler *assembler = studio ? studio->assembler() : nullptr;
    RIRTrackViewModel *model = assembler ? assembler->trackViewModel() : nullptr;
    return model && model->state() == this;
}

void TrackViewState::announceProjectContentAfterReload()
{
    if (!m_projectContentAwaitsReload)
        return;
    m_projectContentAwaitsReload = false;
    announceProjectContent();
}
