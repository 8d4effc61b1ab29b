#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Tab/FacePTabsArea.h"

#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Tab/FacePTabFoldControl.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

// Skeleton bodies; the tabs slice replaces them.

FacePTabsArea::FacePTabsArea(SingPatternEditState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    m_foldControl = new FacePTabFoldControl(this);
    connect(m_foldControl, &QAbstractButton::clicked, this, &FacePTabsArea::collapseAsked);
}

FacePTabsArea::~FacePTabsArea() = default;

FaceP::Category FacePTabsArea::currParameter() const { return FaceP::PA_Breath; }
FaceP::Category FacePTabsArea::watchingParameter() const { return FaceP::PA_None; }
bool FacePTabsArea::isParameterChanged(FaceP::Category) const { return false; }
void FacePTabsArea::updateDirtyParam() { }
FacePTabControl *FacePTabsArea::tabOf(FaceP::Category) const { return nullptr; }
void FacePTabsArea::setCurrParameter(FaceP::Category) { }
void FacePTabsArea::setWatchingParamter(FaceP::Category) { }
void FacePTabsArea::clearWatchingParameter() { }
void FacePTabsArea::setParameterChanged(FaceP::Category, bool) { }
void FacePTabsArea::paintEvent(QPaintEvent *) { }
void FacePTabsArea::makeCheckExclusive(bool) { }
void FacePTabsArea::makeWatchingExclusive(bool) { }
void FacePTabsArea::noticeCurrParameterChange(bool) { }
void FacePTabsArea::noticeCurrWatchingParameterChange() { }
void FacePTabsArea::updateDirty(SVSDirtyType) { }
