/*
 * Ties an undo command to one pattern and answers whether the editor may still be touched for it.
 * The scene, item and repaint helpers all pass through isShown(), so they give null or do nothing
 * once another pattern is on screen. synthesisGroup() and timeOf() ask the remembered pattern
 * alone.
 */
#include "Feature/Create/UndoStack/SingPatternCommandTarget.h"

#include <utility>

#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Feature/Create/Assemble/Common/RIRGraphicsView.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"

SingPatternCommandTarget::SingPatternCommandTarget(SingPatternEditState *state)
    : m_state(state)
    , m_pattern(state ? state->currPattern() : nullptr)
{ }

// The editor is asked only when the given pattern is null and a state exists; with both null the
// target stays without a pattern.
SingPatternCommandTarget::SingPatternCommandTarget(
    SingPatternEditState *state, std::shared_ptr<SingPattern> pattern)
    : m_state(state)
    , m_pattern(pattern || !state ? std::move(pattern) : state->currPattern())
{ }

SingPatternEditState *SingPatternCommandTarget::state() const
{
    return m_state.data();
}

bool SingPatternCommandTarget::isShown() const
{
    return m_state && m_pattern && m_state->currPattern() == m_pattern;
}

// Unlike isShown(), two nulls match here: a command made while no pattern was shown gets true as
// long as that is still so.
bool SingPatternCommandTarget::showsAsMade() const
{
    return m_state && m_state->currPattern() == m_pattern;
}

SingPatternEditGraphicsScene *SingPatternCommandTarget::shownScene() const
{
    return isShown() ? m_state->scene() : nullptr;
}

SingNoteGraphicsObject *SingPatternCommandTarget::shownItemFor(
    const std::shared_ptr<SingNote> &note) const
{
    const SingPatternEditGraphicsScene *scene = shownScene();
    return scene ? scene->getNoteItemFor(note) : nullptr;
}

SVSGroup *SingPatternCommandTarget::synthesisGroup() const
{
    if (!m_pattern)
        return nullptr;
    SVSManager *manager = SVSManager::instance();
    return manager ? manager->getGroup(m_pattern) : nullptr;
}

double SingPatternCommandTarget::timeOf(double patternTick) const
{
    // Pattern ticks become project ticks first: tick 480 of a pattern at 1920 is looked up as
    // 2400.
    const double tick = (m_pattern ? m_pattern->pos() : 0) + patternTick;
    const Project *project = Project::instance();
    return project ? project->pos2Time(tick) : 0.0;
}

void SingPatternCommandTarget::visionUpdate() const
{
    if (!isShown())
        return;
    if (RIRGraphicsView *view = m_state->view())
        view->visionUpdate();
}
