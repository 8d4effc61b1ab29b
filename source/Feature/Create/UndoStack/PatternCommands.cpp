/*
 * Undo steps that add, delete, rename, enable, move and resize patterns on a track, or replace the
 * whole content of a sing pattern. Each step changes the project model directly and tells the rest
 * of the program through signals of the track view state, while the small helpers keep the
 * matching scene items in line. Scene work is optional: without a state or scene the model still
 * changes. Work that concerns every item, such as relayout and choosing the current pattern, is
 * put off to the end of the undo step when there is a scene. Commands made with a track index look
 * the track up on their first redo and keep it from then on.
 */
#include "Feature/Create/UndoStack/PatternCommands.h"

#include <cstdlib>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/Track/PatternTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternGraphicsObjectFactory.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/PatternSelectionCommands.h"

// Guarantees of the callers: going on would corrupt the project, so a broken one stops.
#define PATTERN_INVARIANT(cond, text)                                                              \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            qov_assert_online(text, __FILE__, __LINE__);                                           \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace {

TrackGraphicsScene *sceneOf(TrackViewState *state)
{
    return state ? state->scene() : nullptr;
}

// Null when there is no scene or when the scene has no item for the pattern, so callers have to
// test the result.
PatternBaseGraphicsObject *itemFor(
    TrackViewState *state, const std::shared_ptr<BasePattern> &pattern)
{
    TrackGraphicsScene *scene = sceneOf(state);
    return scene ? scene->getPatternItemFor(pattern) : nullptr;
}

// Takes the item out of the scene before deleting it. Every pointer to the item is dead
// afterwards, so callers must finish using it first.
void dropItem(TrackGraphicsScene *scene, PatternBaseGraphicsObject *item)
{
    if (!scene || !item)
        return;
    scene->removePatternItem(item);
    delete item;
}

// Creates an item from the scene's current scales. The pattern should already be on the track, as
// both callers arrange, so that the item is built for a pattern in its final place.
void addFreshItem(TrackViewState *state, const std::shared_ptr<PatternTrack> &track,
    const std::shared_ptr<BasePattern> &pattern)
{
    TrackGraphicsScene *scene = sceneOf(state);
    if (!scene)
        return;
    if (PatternBaseGraphicsObject *item = PatternGraphicsObjectFactory::create(
            scene->scaleCalcX(), scene->scaleCalcY(), state, track, pattern, nullptr))
        scene->addPatternItem(item);
}

// Tracks of other kinds are left alone: the cast gives null for them and nothing happens.
void updatePitchCacheIfSing(TrackViewState *state, const std::shared_ptr<PatternTrack> &track)
{
    if (const auto singTrack = std::dynamic_pointer_cast<SingTrack>(track); singTrack && state)
        state->updateTrackMaxMinPitchCache(singTrack);
}

// The pattern's own item goes to its place at once; every other item follows once the undo
// step ends, so a step of many commands re-places the scene once.
void relayout(TrackViewState *state, const std::shared_ptr<BasePattern> &pattern)
{
    TrackGraphicsScene *scene = sceneOf(state);
    if (!scene)
        return;
    if (PatternBaseGraphicsObject *item = scene->getPatternItemFor(pattern))
        item->updatePosition();
    scene->relayoutObjectsAtStepEnd();
}

// The current pattern follows the selection once the undo step ends: each command of a step
// would otherwise look through every item again.
void resetCurrentPattern(TrackViewState *state)
{
    if (!state)
        return;
    // Only a scene can postpone the work to the end of the step; without one the current pattern
    // is worked out at once.
    if (TrackGraphicsScene *scene = sceneOf(state))
        scene->resetCurrentPatternAtStepEnd();
    else
        PatternSelectionSnapshot::resetCurrentPatternIndexByCurrentSelection(state);
}

// Null also when the track at the index exists but is not a pattern track.
std::shared_ptr<PatternTrack> patternTrackAt(int index)
{
    return std::dynamic_pointer_cast<PatternTrack>(Project::instance()->getTrackAt(index));
}

} // namespace

// ---- add and delete ----------------------------------------------------------------------

PatternAddCommand::PatternAddCommand(TrackViewState *state, std::shared_ptr<PatternTrack> track,
    std::shared_ptr<BasePattern> pattern, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_state(state)
    , m_track(std::move(track))
    , m_pattern(std::move(pattern))
{
    A_ASSERT(state);
}

// Only the index is kept here, so the track does not have to exist yet; it has to by the first
// redo, for instance because an earlier command of the same step adds it.
PatternAddCommand::PatternAddCommand(TrackViewState *state, int trackIndex,
    std::shared_ptr<BasePattern> pattern, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_state(state)
    , m_trackIndex(trackIndex)
    , m_pattern(std::move(pattern))
{
    A_ASSERT(state);
}

// The model is changed before the item is built and before the signal, so listeners find the
// pattern already on its track.
void PatternAddCommand::redo()
{
    // Looked up once. Later redos reuse the pointer, so tracks that have since changed their index
    // do not lead the command to another track.
    if (!m_track)
        m_track = patternTrackAt(m_trackIndex);
    PATTERN_INVARIANT(m_track, "m_track");
    TrackGraphicsScene *scene = sceneOf(m_state);
    PatternBaseGraphicsObject *item = itemFor(m_state, m_pattern);
    // Tested before anything is changed, since a second append would put the same pattern on the
    // track twice.
    PATTERN_INVARIANT(!m_track->containsPattern(m_pattern), "!m_track->containsPattern(m_pattern)");
    // An item may still be there from another track, as undo() leaves such items alone. It is
    // dropped so that the pattern does not end up with two.
    dropItem(scene, item);
    m_track->appendPattern(m_pattern);
    addFreshItem(m_state, m_track, m_pattern);
    if (m_state)
        emit m_state->patternAdded(m_track, m_pattern);
    updatePitchCacheIfSing(m_state, m_track);
    relayout(m_state, m_pattern);
}

// Relies on redo() having run, because with the index constructor that is what sets m_track.
void PatternAddCommand::undo()
{
    // Fetched before the pattern leaves the track and before listeners are told. The item is
    // deleted only after the signal, so it still exists while they run.
    PatternBaseGraphicsObject *item = itemFor(m_state, m_pattern);
    m_track->deletePattern(m_pattern);
    if (m_state)
        emit m_state->patternRemoved(m_track, m_pattern);
    // An item on another track belongs to a later add of the same pattern there.
    if (item && item->track() == m_track)
        dropItem(sceneOf(m_state), item);
    resetCurrentPattern(m_state);
}

PatternDeleteCommand::PatternDeleteCommand(TrackViewState *state,
    std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_state(state)
    , m_track(std::move(track))
    , m_pattern(std::move(pattern))
{
    A_ASSERT(state);
    A_ASSERT(m_track);
}

// Does nothing without a track, and undo() tests the same, so the two stay paired.
void PatternDeleteCommand::redo()
{
    if (!m_track)
        return;
    PatternBaseGraphicsObject *item = itemFor(m_state, m_pattern);
    // Must be read before the deletion, after which the pattern has no index. It is read again on
    // each redo, so it matches the track's order at that time.
    m_removedIndex = m_track->getPatternIndex(m_pattern);
    m_track->deletePattern(m_pattern);
    if (m_state)
        emit m_state->patternRemoved(m_track, m_pattern);
    if (item && item->track() == m_track)
        dropItem(sceneOf(m_state), item);
    updatePitchCacheIfSing(m_state, m_track);
}

// With patterns A, B, C and B deleted, the stored index is 1 and two patterns remain; inserting at
// 1 gives A, B, C again. An index past the end, such as 3 with two patterns left, falls back to
// appending, as does a negative one.
void PatternDeleteCommand::undo()
{
    if (!m_track)
        return;
    TrackGraphicsScene *scene = sceneOf(m_state);
    PatternBaseGraphicsObject *item = itemFor(m_state, m_pattern);
    PATTERN_INVARIANT(!m_track->containsPattern(m_pattern), "!m_track->containsPattern(m_pattern)");
    dropItem(scene, item);
    // Back at its old index: the pattern order is what stored files and pattern names follow.
    if (m_removedIndex >= 0 && m_removedIndex <= m_track->patternCount())
        m_track->insertPattern(m_removedIndex, m_pattern);
    else
        m_track->appendPattern(m_pattern);
    addFreshItem(m_state, m_track, m_pattern);
    if (m_state)
        emit m_state->patternAdded(m_track, m_pattern);
    relayout(m_state, m_pattern);
    updatePitchCacheIfSing(m_state, m_track);
    // Comes after the fresh item is in the scene, because the current pattern is chosen from the
    // selection.
    resetCurrentPattern(m_state);
}

// ---- enabled and name --------------------------------------------------------------------

PatternEnabledCommand::PatternEnabledCommand(TrackViewState *state,
    std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern, bool oldEnabled,
    bool newEnabled, QUndoCommand *parent)
    : PatternValueCommand(state, std::move(track), std::move(pattern), oldEnabled, newEnabled,
        parent)
{ }

// The value is set before the signal, so a listener that reads the pattern back gets the new one.
// PatternNameCommand::apply keeps the same order.
void PatternEnabledCommand::apply(const bool &enabled)
{
    m_pattern->setEnabled(enabled);
    if (m_state)
        emit m_state->patternEnabledChanged(m_track, m_pattern);
}

PatternNameCommand::PatternNameCommand(TrackViewState *state, std::shared_ptr<PatternTrack> track,
    std::shared_ptr<BasePattern> pattern, const QString &oldName, const QString &newName,
    QUndoCommand *parent)
    : PatternValueCommand(state, std::move(track), std::move(pattern), oldName, newName, parent)
{ }

void PatternNameCommand::apply(const QString &name)
{
    m_pattern->setName(name);
    if (m_state)
        emit m_state->patternNameChanged(m_track, m_pattern);
}

// ---- geometry ----------------------------------------------------------------------------

PatternGeometryCommand::PatternGeometryCommand(TrackViewState *state,
    std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern,
    const PatternGeometry &from, const PatternGeometry &to, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_state(state)
    , m_track(std::move(track))
    , m_pattern(std::move(pattern))
    , m_from(from)
    , m_to(to)
{ }

// The track is found on the first redo, as in PatternAddCommand, so an undo() before that would
// send its signals with a null track.
PatternGeometryCommand::PatternGeometryCommand(TrackViewState *state, int trackIndex,
    std::shared_ptr<BasePattern> pattern, const PatternGeometry &from, const PatternGeometry &to,
    QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_state(state)
    , m_trackIndex(trackIndex)
    , m_pattern(std::move(pattern))
    , m_from(from)
    , m_to(to)
{ }

void PatternGeometryCommand::redo()
{
    if (!m_track)
        m_track = patternTrackAt(m_trackIndex);
    PATTERN_INVARIANT(m_track, "m_track");
    redoImpl(m_state, m_track, m_pattern, m_to);
}

void PatternGeometryCommand::undo()
{
    undoImpl(m_state, m_track, m_pattern, m_from);
}

// Static like its counterpart, so it works purely on its arguments. It restores position and clip
// but not the full duration: a pattern that redo lengthened stays that long, which is why the
// signal's last argument is false.
void PatternGeometryCommand::undoImpl(TrackViewState *state,
    const std::shared_ptr<PatternTrack> &track, const std::shared_ptr<BasePattern> &pattern,
    const PatternGeometry &geometry)
{
    A_ASSERT(state);
    A_ASSERT(pattern);
    if (!pattern)
        return;
    // Qt needs to hear of a geometry change while the item still has its old bounds, or the
    // scene's index may keep outdated ones. Hence this comes before the setters, as does the
    // about-to-modify signal, whose listeners can still read the old values.
    if (PatternBaseGraphicsObject *item = itemFor(state, pattern))
        item->callPrepareGeometryChange();
    if (state)
        emit state->patternGeometryAboutToModified(track, pattern);
    pattern->setPos(geometry.pos);
    pattern->setClipPos(geometry.clipPos);
    pattern->setClipDur(geometry.clipDur);
    if (state)
        emit state->patternGeometryModified(track, pattern, false);
    relayout(state, pattern);
}

void PatternGeometryCommand::redoImpl(TrackViewState *state,
    const std::shared_ptr<PatternTrack> &track, const std::shared_ptr<BasePattern> &pattern,
    const PatternGeometry &to)
{
    A_ASSERT(state);
    A_ASSERT(pattern);
    if (!pattern)
        return;
    if (PatternBaseGraphicsObject *item = itemFor(state, pattern))
        item->callPrepareGeometryChange();
    // The visible clip cannot be longer than the pattern behind it: a duration of 1920 with a clip
    // of 960 holds, the reverse does not.
    A_ASSERT(to.dur >= to.clipDur);
    if (state)
        emit state->patternGeometryAboutToModified(track, pattern);
    pattern->setPos(to.pos);
    pattern->setClipPos(to.clipPos);
    pattern->setClipDur(to.clipDur);
    // The duration only ever grows here. With a pattern of 1920, a target of 2400 sets it and
    // reports true, while a target of 960 leaves it at 1920 and reports false. It is compared
    // before setDur(), after which the two would be equal.
    const bool isDurExpanding = to.dur > pattern->dur();
    if (isDurExpanding)
        pattern->setDur(to.dur);
    if (state)
        emit state->patternGeometryModified(track, pattern, isDurExpanding);
    relayout(state, pattern);
}

// ---- full change of a sing pattern -------------------------------------------------------

SingPatternFullChangeCommand::SingPatternFullChangeCommand(TrackViewState *state,
    std::shared_ptr<PatternTrack> track, std::shared_ptr<SingPattern> pattern,
    std::shared_ptr<SingPatternInfo> oldInfo, std::shared_ptr<SingPatternInfo> newInfo,
    QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_state(state)
    , m_track(std::move(track))
    , m_pattern(std::move(pattern))
    , m_oldInfo(std::move(oldInfo))
    , m_newInfo(std::move(newInfo))
{
    A_ASSERT(state);
}

// The first redo is the last moment at which the original note objects are still in the pattern,
// so they are saved before the new record replaces them. Later redos skip this, keeping the first
// list. m_newNotes starts empty and is filled by apply().
void SingPatternFullChangeCommand::redo()
{
    if (!m_redone && m_pattern)
        m_oldNotes = m_pattern->notes();
    m_redone = true;
    apply(m_newInfo, m_newNotes);
}

void SingPatternFullChangeCommand::undo()
{
    apply(m_oldInfo, m_oldNotes);
}

// The notes argument is read and written: an empty list is filled with the objects the record
// produced, and a filled one is put back into the pattern. This way each direction shows the same
// note objects every time, which matters because other undo steps, such as selection and vibrato
// ones, hold pointers to notes.
void SingPatternFullChangeCommand::apply(
    const std::shared_ptr<SingPatternInfo> &info, QList<std::shared_ptr<SingNote>> &notes)
{
    A_ASSERT(m_pattern);
    A_ASSERT(info);
    if (!m_pattern || !info)
        return;
    // Announced before applyInfo(), which may change the pattern's extent and so the item's
    // bounds.
    if (PatternBaseGraphicsObject *item = itemFor(m_state, m_pattern))
        item->callPrepareGeometryChange();
    m_pattern->applyInfo(info);
    // Empty on the first pass in a direction, or when that side has no notes, in which case
    // copying the list again changes nothing.
    if (notes.isEmpty()) {
        notes = m_pattern->notes();
    } else if (notes.size() == m_pattern->notes().size()) {
        // The record was taken from these very notes, so they equal what it rebuilt.
        while (!m_pattern->notes().isEmpty())
            m_pattern->deleteNote(int(m_pattern->notes().size()) - 1);
        // Inserting at index i into the emptied pattern restores the saved order exactly.
        for (int i = 0; i < notes.size(); ++i)
            m_pattern->insertNote(i, notes.at(i));
    } else {
        QOV_LOG_WARN << "full change: the record has" << m_pattern->notes().size()
                     << "notes where the pattern had" << notes.size()
                     << "; keeping the new objects";
        // The saved list gives way to the present objects, so the next pass in this direction
        // compares against a list that fits the record.
        notes = m_pattern->notes();
    }
    // The pattern stays on its track throughout; it is reported as removed and added so that
    // listeners drop what they kept about the old content and take it in anew. The edit scene is
    // asked to rebuild last, when the final note objects are in place.
    if (m_state) {
        emit m_state->patternRemoved(m_track, m_pattern);
        emit m_state->patternAdded(m_track, m_pattern);
        emit m_state->patternEditSceneRebuildAsked(m_track, m_pattern);
    }
    relayout(m_state, m_pattern);
}
