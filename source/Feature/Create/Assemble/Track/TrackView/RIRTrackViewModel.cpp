#include "Feature/Create/Assemble/Track/TrackView/RIRTrackViewModel.h"

#include <QLayout>
#include <QWidget>

#include "Base/Core/Log/QOVLog.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

RIRTrackViewModel::RIRTrackViewModel(QWidget *container)
    : RIRAsembleElementModel(container)
{
    // The studio's one arrangement state: it exists even where no view can be built.
    m_state = new TrackViewState(this);
    if (!container || !container->layout()) {
        QOV_LOG_WARN << "create failed.";
        return;
    }
    QOV_LOG_INFO << "building the arrangement view";
    m_view = new TrackView(m_state, container);
    container->layout()->addWidget(m_view);
}

RIRTrackViewModel::~RIRTrackViewModel()
{
    // The view goes first: it and its scene still talk to the state while they are taken
    // apart.
    delete m_view;
    m_view = nullptr;
}

bool RIRTrackViewModel::reloadModule()
{
    emit m_state->reloadModuleAsked();
    return true;
}
