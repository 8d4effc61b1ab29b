#include "Feature/Create/RIRAssembler.h"

#include <QLayout>
#include <QWidget>

#include "Base/Core/Log/QOVLog.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/RIRPatternToolbarModel.h"
#include "Feature/Create/Assemble/Topbar/RIRTopbarModel.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"

RIRAssembler::RIRAssembler(
    QObject *parent, QWidget *patternToolbarContainer, QWidget *trackViewContainer)
    : QObject(parent)
    , m_trackViewContainer(trackViewContainer)
{
    // First of the modules: the others may switch tools through it as they are built.
    m_patternToolbarModel = new RIRPatternToolbarModel(patternToolbarContainer, this);
    m_topbarModel = new RIRTopbarModel(this);
    // The arrangement state is made with the studio window, after the window's constructor.
    if (trackViewContainer) {
        if (CreateManager *create = CreateManager::instance())
            create->runAfterMainStudioWidgetConstructed(this, [this] { buildTrackView(); });
    }
}

void RIRAssembler::buildTrackView()
{
    TrackViewState *state = TrackViewState::aliveObjectIfAny();
    // Only the studio's own state: another one belongs to whoever made it.
    if (m_trackView || !m_trackViewContainer || !state || state->parent() != parent())
        return;
    QOV_LOG_INFO << "building the arrangement view";
    m_trackView = new TrackView(state, m_trackViewContainer);
    if (QLayout *layout = m_trackViewContainer->layout())
        layout->addWidget(m_trackView);
}

void RIRAssembler::reloadModules()
{
    m_patternToolbarModel->reloadModule();
    if (TimelineGlobalState *global = TimelineGlobalState::instance())
        global->reset();
}
