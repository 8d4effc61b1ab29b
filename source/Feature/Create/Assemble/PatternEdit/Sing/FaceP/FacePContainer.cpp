#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePContainer.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePView.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Leftbar/Draw/FacePDrawToolArea.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Leftbar/FacePBreathToolArea.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Tab/FacePTabsArea.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

// Skeleton bodies (plain wiring); the panel slice completes them.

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
    m_toolStack->setFixedWidth(83);
    m_breathToolArea = new FacePBreathToolArea(m_toolStack);
    m_drawToolArea = new FacePDrawToolArea(m_toolStack);
    m_toolStack->addWidget(m_breathToolArea);
    m_toolStack->addWidget(m_drawToolArea);

    auto *top = new QHBoxLayout();
    top->setContentsMargins(0, 0, 0, 4);
    top->setSpacing(0);
    top->addWidget(m_toolStack);
    top->addWidget(m_view);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top, 1);
    layout->addWidget(m_tabsArea);

    connect(m_tabsArea, &FacePTabsArea::collapseAsked, this, &FacePContainer::collapseAsked);
}

void FacePContainer::updateDirtyParamsIfNeeded() { }

void FacePContainer::paintEvent(QPaintEvent *) { }
