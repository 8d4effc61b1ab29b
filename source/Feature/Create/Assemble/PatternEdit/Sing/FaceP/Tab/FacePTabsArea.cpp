/*
 * Lays out the row of tabs with the fold button and keeps at most one tab checked and one watched.
 * A tab's signal first clears its rivals and is then passed on as a category; changes in the edit
 * state come in the other way and are applied through the same setters. Categories are matched to
 * tabs by displayed name, in both directions. The dots follow the dirty level of the current
 * pattern's synthesis group, whose change signals trigger updateDirtyParam.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Tab/FacePTabsArea.h"

#include <QHBoxLayout>

#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/WidgetDprChangeDetector/PanelBackground.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Tab/FacePTabControl.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Tab/FacePTabFoldControl.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Tab/FacePTabSeparator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

// The curve levels whose dots the row shows: air down to energy.
static constexpr SVSDirtyType kTopDotLevel = 5;
static constexpr SVSDirtyType kBottomDotLevel = 2;

FacePTabsArea::FacePTabsArea(SingPatternEditState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // Has no parent until addLayout below, so the tabs and separators are given this widget as
    // their parent explicitly.
    auto *tabsLayout = new QHBoxLayout();
    tabsLayout->setContentsMargins(0, 0, 0, 8);
    tabsLayout->setSpacing(4);
    tabsLayout->addStretch(1);
    addTab(FaceP::PA_Breath, tabsLayout);
    tabsLayout->addWidget(new FacePTabSeparator(this));
    for (FaceP::Category param :
        {FaceP::PA_Air, FaceP::PA_Falsetto, FaceP::PA_Tension, FaceP::PA_Energy})
        addTab(param, tabsLayout);
    tabsLayout->addWidget(new FacePTabSeparator(this));
    addTab(FaceP::PA_Formant, tabsLayout);
    tabsLayout->addStretch(1);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(tabsLayout);
    m_foldControl = new FacePTabFoldControl(this);
    m_foldControl->setExpand(false);
    layout->addWidget(m_foldControl);
    connect(m_foldControl, &QAbstractButton::clicked, this, &FacePTabsArea::collapseAsked);

    // Runs after all tabs exist and before any outside listener can connect, so this first choice
    // reaches only the row itself.
    setCurrParameter(FaceP::PA_Breath);

    if (SVSManager *svs = SVSManager::instance()) {
        connect(svs, &SVSManager::dirtyTypeChanged, this,
            [this](const std::shared_ptr<SingPattern> &pattern) {
                // The manager reports changes for any pattern, and only the one being edited may
                // touch the dots.
                if (m_state && pattern && pattern == m_state->currPattern())
                    updateDirtyParam();
            });
    }
    m_windowWatcher = WidgetDprChangeDetector::get(this);
    if (m_windowWatcher) {
        connect(m_windowWatcher, &WidgetDprChangeDetector::windowStateChanged, this,
            qOverload<>(&QWidget::update));
    }
    if (state) {
        connect(state, &SingPatternEditState::paramsFrontChanged, this, [this] {
            if (m_state && m_state->paramsFront() != currParameter())
                setCurrParameter(m_state->paramsFront());
        });
        connect(state, &SingPatternEditState::paramsBackChanged, this, [this] {
            if (!m_state || m_state->paramsBack() == watchingParameter())
                return;
            // PA_None has no tab to switch on, so ending the watch needs its own call.
            if (m_state->paramsBack() != FaceP::PA_None)
                setWatchingParamter(m_state->paramsBack());
            else
                clearWatchingParameter();
        });
    }
}

FacePTabsArea::~FacePTabsArea() = default;

FacePTabControl *FacePTabsArea::addTab(FaceP::Category param, QHBoxLayout *layout)
{
    auto *tab = new FacePTabControl(
        FaceP::getParameterName(param), FaceP::getParameterWatchable(param), this);
    layout->addWidget(tab, 0, Qt::AlignTop);
    m_tabs.append(tab);
    // The order of these two connections matters, as slots run in the order they were connected.
    // The other tabs must be unchecked before the change is announced; otherwise, on going from
    // breath to air, a listener calling currParameter would still find breath, the earlier tab in
    // the list.
    connect(tab, &FacePTabControl::toggled, this, &FacePTabsArea::makeCheckExclusive);
    connect(tab, &FacePTabControl::toggled, this, &FacePTabsArea::noticeCurrParameterChange);
    connect(tab, &FacePTabControl::watchingStateToggled, this,
        [this, tab](bool shouldWatch) { onWatchingStateToggled(tab, shouldWatch); });
    return tab;
}

FaceP::Category FacePTabsArea::currParameter() const
{
    for (FacePTabControl *tab : m_tabs) {
        if (tab->isChecked())
            return FaceP::getParameterFromName(tab->parameterName());
    }
    return FaceP::PA_None;
}

FaceP::Category FacePTabsArea::watchingParameter() const
{
    for (FacePTabControl *tab : m_tabs) {
        if (tab->isWatching())
            return FaceP::getParameterFromName(tab->parameterName());
    }
    return FaceP::PA_None;
}

// An empty name is rejected first, as it would otherwise match a tab whose label is empty. The
// callers treat null as nothing to do.
FacePTabControl *FacePTabsArea::tabOf(FaceP::Category param) const
{
    const QString name = FaceP::getParameterName(param);
    if (name.isEmpty())
        return nullptr;
    for (FacePTabControl *tab : m_tabs) {
        if (tab->parameterName() == name)
            return tab;
    }
    return nullptr;
}

bool FacePTabsArea::isParameterChanged(FaceP::Category param) const
{
    const FacePTabControl *tab = tabOf(param);
    return tab && tab->isChanged();
}

// If the state, pattern, manager or group is missing, the dots stay as they are and are not
// cleared.
void FacePTabsArea::updateDirtyParam()
{
    if (!m_state)
        return;
    const std::shared_ptr<SingPattern> pattern = m_state->currPattern();
    if (!pattern)
        return;
    SVSManager *svs = SVSManager::instance();
    SVSGroup *group = svs ? svs->getGroup(pattern) : nullptr;
    if (!group)
        return;
    updateDirty(group->dirtyType());
}

// Checking the tab starts the whole chain: toggled unchecks the others and then emits
// currParameterChanged. If the tab is already checked, or the category has none, nothing is
// emitted.
void FacePTabsArea::setCurrParameter(FaceP::Category param)
{
    if (FacePTabControl *tab = tabOf(param))
        tab->setChecked(true);
}

void FacePTabsArea::setWatchingParamter(FaceP::Category param)
{
    // A category that cannot be watched is ignored, and whatever was being watched stays on.
    if (!FaceP::getParameterWatchable(param))
        return;
    if (FacePTabControl *tab = tabOf(param))
        tab->setWatching(true);
}

void FacePTabsArea::clearWatchingParameter()
{
    QOV_LOG_DEBUG;
    for (FacePTabControl *tab : std::as_const(m_tabs)) {
        if (tab->isWatchable())
            tab->setWatching(false);
    }
}

void FacePTabsArea::setParameterChanged(FaceP::Category param, bool value)
{
    if (FacePTabControl *tab = tabOf(param))
        tab->setChanged(value);
}

void FacePTabsArea::paintEvent(QPaintEvent *)
{
    paintPanelBackground(this, m_windowWatcher, QColor(0x1A, 0x1B, 0x1F));
}

void FacePTabsArea::makeCheckExclusive(bool checked)
{
    auto *sendingTab = qobject_cast<FacePTabControl *>(sender());
    // Unchecking the others makes each previously checked one emit toggled(false), which comes
    // back to this slot and stops here. sender() is null when the method is called directly, so it
    // works only as a slot.
    if (!checked || !sendingTab)
        return;
    for (FacePTabControl *tab : std::as_const(m_tabs)) {
        if (tab != sendingTab)
            tab->setChecked(false);
    }
}

void FacePTabsArea::makeWatchingExclusive(bool checked)
{
    auto *sendingTab = qobject_cast<FacePTabControl *>(sender());
    if (checked && sendingTab)
        unwatchAllBut(sendingTab);
}

void FacePTabsArea::unwatchAllBut(FacePTabControl *kept)
{
    for (FacePTabControl *tab : std::as_const(m_tabs)) {
        if (tab != kept)
            tab->setWatching(false);
    }
}

void FacePTabsArea::noticeCurrParameterChange(bool checked)
{
    auto *sendingTab = qobject_cast<FacePTabControl *>(sender());
    if (!checked || !sendingTab)
        return;
    emit currParameterChanged(FaceP::getParameterFromName(sendingTab->parameterName()));
}

void FacePTabsArea::noticeCurrWatchingParameterChange()
{
    emit watchingParameterChanged(watchingParameter());
}

// Switching the watch from air to tension emits watchingParameterChanged twice: once when air is
// switched off inside unwatchAllBut, and once below. Both carry tension, because its eye is
// already on by then, so listeners see no moment with nothing watched but must accept a repeated
// value.
void FacePTabsArea::onWatchingStateToggled(FacePTabControl *sendingTab, bool shouldWatch)
{
    if (shouldWatch)
        unwatchAllBut(sendingTab);
    noticeCurrWatchingParameterChange();
}

void FacePTabsArea::updateDirty(SVSDirtyType param)
{
    QOV_LOG_DEBUG << "updateFacePTabs:" << param;
    const auto setDot = [this](SVSDirtyType level, bool shown) {
        setParameterChanged(FaceP::getTypeFromDirty(level), shown);
    };
    // Levels above the top one mean every dot. They need this separate branch because the last
    // loop below would otherwise begin at a level beyond the row's range, such as 6 for a param of
    // 7.
    if (param > kTopDotLevel) {
        for (SVSDirtyType level = kTopDotLevel; level >= kBottomDotLevel; --level)
            setDot(level, true);
        return;
    }
    // Clean (or a nonsense negative level) hides every dot; formant's is hidden at level 1
    // and never shown.
    const SVSDirtyType lowestHidden = param >= 1 ? param : kBottomDotLevel;
    // Dots from the top down to the given level go off and those below it come on. For param 4,
    // levels 5 and 4 are hidden while 3 and 2 are shown; for 0, levels 5 to 2 are hidden and the
    // second loop, starting at 1, does not run.
    for (SVSDirtyType level = kTopDotLevel; level >= lowestHidden; --level)
        setDot(level, false);
    for (SVSDirtyType level = lowestHidden - 1; level >= kBottomDotLevel; --level)
        setDot(level, true);
}

// Out of line: the guarded pointer needs the state's full type, which the header only declares.
SingPatternEditState *FacePTabsArea::state() const
{
    return m_state;
}
