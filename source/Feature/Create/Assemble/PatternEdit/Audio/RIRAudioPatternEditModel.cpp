/*
 * Builds the audio editor's state as a child of the module and, on top of it, a parentless view
 * that passes to the page showing it; a reload is only a signal sent through the state.
 */
#include "Feature/Create/Assemble/PatternEdit/Audio/RIRAudioPatternEditModel.h"

#include <QWidget>

#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditView.h"

RIRAudioPatternEditModel::RIRAudioPatternEditModel(QWidget *parent)
    : RIRAsembleElementModel(parent)
{
    m_state = new AudioPatternEditState(this);
    m_view = new AudioPatternEditView(m_state, nullptr);
}

// This body runs before the base destructors delete child objects.
RIRAudioPatternEditModel::~RIRAudioPatternEditModel()
{
    // A view that no page took would otherwise outlive its state.
    if (m_view && !m_view->parent())
        delete m_view.data();
}

TimelineState *RIRAudioPatternEditModel::state() const
{
    return m_state;
}

bool RIRAudioPatternEditModel::reloadModule()
{
    emit m_state->reloadModuleAsked();
    return true;
}
