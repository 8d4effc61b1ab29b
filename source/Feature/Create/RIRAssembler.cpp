#include "Feature/Create/RIRAssembler.h"

#include "Base/Core/Log/QOVLog.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/RIRPatternEditModel.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/RIRPatternToolbarModel.h"
#include "Feature/Create/Assemble/Singer/Library/RIRSingerLibModel.h"
#include "Feature/Create/Assemble/Topbar/RIRTopbarModel.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerTrackControlItemWidget.h"
#include "Feature/Create/Assemble/Track/TrackView/RIRTrackViewModel.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/Assemble/TrackConfig/RIRTrackConfigModel.h"
#include "Feature/Create/Assemble/TrackConfig/TrackConfigPanel.h"
#include "Feature/Create/Assemble/VisionBar/RIRVisionbarModel.h"
#include "Feature/Create/MainWindow/StudioEditWidget.h"
#include "MainWindow/ui_MainStudioWidget.h"
#include "MainWindow/ui_StudioEditWidget.h"

RIRAssembler::RIRAssembler(Ui::MainStudioWidget *form, QObject *parent)
    : QObject(parent)
{
    const Ui::StudioEditWidget *edit = form && form->mainPage ? form->mainPage->getUi() : nullptr;
    // First of the modules: the others may switch tools through it as they are built.
    m_patternToolbarModel = new RIRPatternToolbarModel(edit ? edit->toolsWidget : nullptr, this);
    // Before the arrangement: its first selection already finds the editors listening.
    m_patternEditModel = new RIRPatternEditModel(edit ? edit->bottomWidget : nullptr);
    m_trackViewModel = new RIRTrackViewModel(edit ? edit->topWidget : nullptr);
    m_visionbarModel = new RIRVisionbarModel(form ? form->visionBarArea : nullptr);
    m_singerLibModel = new RIRSingerLibModel(form ? form->aiPage : nullptr);
    m_topbarModel = new RIRTopbarModel(form ? static_cast<QWidget *>(form->topBarArea) : nullptr);
    m_trackConfigModel = new RIRTrackConfigModel(form ? form->trackControlWidget : nullptr);
}

RIRAssembler::~RIRAssembler()
{
    // Field order; the singer library, which holds on to the arrangement state, goes before
    // the arrangement, and the toolbar, which the others may still reach, goes last.
    delete m_singerLibModel.data();
    delete m_topbarModel.data();
    delete m_visionbarModel.data();
    delete m_patternEditModel.data();
    delete m_trackViewModel.data();
    delete m_trackConfigModel.data();
    delete m_patternToolbarModel.data();
}

RIRPatternToolbarModel *RIRAssembler::patternToolbarModel() const
{
    return m_patternToolbarModel.data();
}

RIRPatternEditModel *RIRAssembler::patternEditModel() const
{
    return m_patternEditModel.data();
}

RIRTrackViewModel *RIRAssembler::trackViewModel() const
{
    return m_trackViewModel.data();
}

RIRVisionbarModel *RIRAssembler::visionbarModel() const
{
    return m_visionbarModel.data();
}

RIRSingerLibModel *RIRAssembler::singerLibModel() const
{
    return m_singerLibModel.data();
}

RIRTopbarModel *RIRAssembler::topbarModel() const
{
    return m_topbarModel.data();
}

RIRTrackConfigModel *RIRAssembler::trackConfigModel() const
{
    return m_trackConfigModel.data();
}

TrackView *RIRAssembler::trackView() const
{
    return m_trackViewModel ? m_trackViewModel->view() : nullptr;
}

void RIRAssembler::reloadModules()
{
    QOV_LOG_DEBUG << "reload modules";
    // The singer library first: it only clears its filter, before anything else rebuilds.
    if (m_singerLibModel)
        m_singerLibModel->reloadModule();
    if (m_patternToolbarModel)
        m_patternToolbarModel->reloadModule();
    if (m_topbarModel)
        m_topbarModel->reloadModule();
    if (m_visionbarModel)
        m_visionbarModel->reloadModule();
    // A panel without a container has no editors to reload.
    if (m_patternEditModel && m_patternEditModel->singPatternEditModel())
        m_patternEditModel->reloadModule();
    if (m_trackViewModel)
        m_trackViewModel->reloadModule();
    if (TimelineGlobalState *global = TimelineGlobalState::instance())
        global->reset();
    if (m_trackConfigModel)
        m_trackConfigModel->reloadModule();
    // The load's content goes into the arrangement once everything dropped the last one.
    if (m_trackViewModel)
        m_trackViewModel->state()->announceProjectContentAfterReload();
}
