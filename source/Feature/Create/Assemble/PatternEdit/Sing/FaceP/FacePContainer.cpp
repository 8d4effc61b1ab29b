#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePContainer.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "Base/UIKit/WidgetDprChangeDetector/PanelBackground.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePView.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Leftbar/Draw/FacePDrawToolArea.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Leftbar/FacePBreathToolArea.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Tab/FacePTabsArea.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

namespace {
// As wide as the piano key column above, so that the view starts where the roll's viewport
// starts.
constexpr int kToolStackWidth = 83;
constexpr int kBreathPage = 0;
constexpr int kCurvePage = 1;
constexpr qreal kCornerRadius = 8;
const QColor kBackground(0x29, 0x2C, 0x32);
} // namespace

FacePContainer::FacePContainer(SingPatternEditState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);

    m_view = new FacePView(this, state);
    if (state)
        state->setFacePView(m_view);
    m_tabsArea = new FacePTabsArea(state, this);
    m_toolStack = new QStackedWidget(this);
    m_toolStack->setFixedWidth(kToolStackWidth);
    m_drawToolArea = new FacePDrawToolArea(m_toolStack);
    m_breathToolArea = new FacePBreathToolArea(m_toolStack);
    m_toolStack->addWidget(m_breathToolArea);
    m_toolStack->addWidget(m_drawToolArea);
    m_toolStack->setCurrentIndex(kBreathPage);
    m_windowWatcher = WidgetDprChangeDetector::get(this);

    auto *top = new QHBoxLayout();
    top->setContentsMargins(0, 0, 0, 4);
    top->setSpacing(0);
    top->addWidget(m_toolStack);
    top->addWidget(m_view);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(m_tabsArea);

    // The order counts where one signal has several receivers: the state takes the new
    // category before the tool area re-announces its tool and before the fetch is judged.
    connect(m_tabsArea, &FacePTabsArea::currParameterChanged, this,
        [this](FaceP::Category category) {
            if (m_state)
                m_state->setParamsFront(category);
            // Only a category without a tab has no mode; the tool area needs one at least.
            const FaceP::FacePEditModes modes = FaceP::getSupportedEditModesFor(category);
            if (modes)
                m_drawToolArea->setSupportedEditModes(modes);
            m_toolStack->setCurrentIndex(category == FaceP::PA_Breath ? kBreathPage : kCurvePage);
            m_view->update();
        });
    connect(m_tabsArea, &FacePTabsArea::watchingParameterChanged, this,
        [this](FaceP::Category category) {
            if (m_state)
                m_state->setParamsBack(category);
            m_view->update();
        });
    connect(m_tabsArea, &FacePTabsArea::collapseAsked, this, &FacePContainer::collapseAsked);
    connect(m_drawToolArea, &FacePDrawToolArea::editToolChanged, m_view,
        qOverload<>(&QWidget::update));
    connect(m_drawToolArea, &FacePDrawToolArea::editToolChanged, this, [this] {
        if (!m_state)
            return;
        m_state->setParamsEditMode(m_drawToolArea->editMode());
        m_state->setParamsEditTool(m_drawToolArea->editTool());
    });
    connect(m_breathToolArea, &FacePBreathToolArea::autoAddBreathAsked, this,
        [this] { FacePBreathToolArea::autoAddBreath(m_state); });
    connect(m_drawToolArea, &FacePDrawToolArea::editToolChanged, this,
        &FacePContainer::updateDirtyParamsIfNeeded);
    connect(m_tabsArea, &FacePTabsArea::currParameterChanged, this,
        &FacePContainer::updateDirtyParamsIfNeeded);
    connect(m_tabsArea, &FacePTabsArea::watchingParameterChanged, this,
        &FacePContainer::updateDirtyParamsIfNeeded);
    if (state) {
        connect(state, &SingPatternEditState::currPatternChanged, m_tabsArea,
            &FacePTabsArea::updateDirtyParam);
    }
    if (m_windowWatcher) {
        connect(m_windowWatcher, &WidgetDprChangeDetector::windowStateChanged, this,
            qOverload<>(&QWidget::update));
    }
}

void FacePContainer::updateDirtyParamsIfNeeded()
{
    if (!m_state)
        return;
    // Only curves with predictions count: a watched formant must not hide a stale front.
    const auto predicted = [](FaceP::Category c) {
        return c >= FaceP::PA_Air && c <= FaceP::PA_Energy;
    };
    FaceP::Category shown = FaceP::PA_None;
    for (FaceP::Category c : {m_tabsArea->currParameter(), m_tabsArea->watchingParameter()}) {
        if (predicted(c) && c > shown)
            shown = c;
    }
    if (shown == FaceP::PA_None)
        return;
    const std::shared_ptr<SingPattern> pattern = m_state->currPattern();
    SVSManager *svs = SVSManager::instance();
    if (!pattern || !svs)
        return;
    const SVSGroup *group = svs->getGroup(pattern);
    if (!group)
        return;
    // A larger category goes stale at a lower level, so the larger shown one decides.
    if (group->dirtyType() > FaceP::getDirtyType(shown)) {
        if (SingPatternEditState *alive = SingPatternEditState::aliveObject())
            alive->updateDirtyParamsIfNeeded();
    }
}

void FacePContainer::paintEvent(QPaintEvent *)
{
    paintPanelBackground(this, m_windowWatcher, kBackground, kCornerRadius);
}

// Out of line: the guarded pointer needs the state's full type, which the header only declares.
SingPatternEditState *FacePContainer::state() const
{
    return m_state;
}
