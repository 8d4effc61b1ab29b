/*
 * Captures the arrangement's selection as values and puts it back on undo or redo. A pattern
 * snapshot restores the ranges first, lets the scene mark its items from them, moves the caret and
 * only then chooses the current pattern, because that choice may depend on which items are
 * selected. The select commands hold an old and a new snapshot and apply one of them per
 * direction. Track selections follow the same scheme with a plain list of indexes.
 */
#include "Feature/Create/UndoStack/PatternSelectionCommands.h"

#include <algorithm>
#include <cmath>

#include "Base/Core/Assert/QOVAssert.h"
#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/PatternTrack.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/CaretRange.h"

// ---- PatternSelectionSnapshot ------------------------------------------------------------

namespace {

// The commands of a step may have left the current pattern and the items' places for its
// end; a selection is taken or applied on what they would be by now.
void finishPendingStepWork(TrackViewState *state)
{
    if (TrackGraphicsScene *scene = state ? state->scene() : nullptr)
        scene->flushStepEndWork();
}

} // namespace

// A null state gives the default snapshot. Without a valid current pattern, trackIndex stays -1
// and pattern stays null, but both ranges are still recorded.
PatternSelectionSnapshot PatternSelectionSnapshot::takeSnapshot(TrackViewState *state)
{
    PatternSelectionSnapshot snapshot;
    A_ASSERT(state);
    if (!state)
        return snapshot;
    finishPendingStepWork(state);
    const auto [trackIndex, patternIndex] = state->currentPatternIdx();
    const Project *project = Project::instance();
    // The index pair is checked against the project before use, as it can be -1 or lie past the
    // end. The track index and the pattern are stored together, so a snapshot never has one
    // without the other.
    if (trackIndex >= 0 && trackIndex < project->trackCount()) {
        const auto track = std::dynamic_pointer_cast<PatternTrack>(project->getTrackAt(trackIndex));
        if (track && patternIndex >= 0 && patternIndex < track->patternCount()) {
            if (auto pattern = track->getPatternAt(patternIndex)) {
                snapshot.trackIndex = trackIndex;
                snapshot.pattern = std::move(pattern);
            }
        }
    }
    snapshot.horizontalRange = state->horizontalSelectionRange();
    snapshot.verticalRange = state->verticalSelection();
    return snapshot;
}

void PatternSelectionSnapshot::apply(TrackViewState *state, bool force) const
{
    A_ASSERT(state);
    if (!state)
        return;
    finishPendingStepWork(state);
    TrackGraphicsScene *scene = state->scene();
    // The old item selection and any half-finished preview ranges go first, so that they don't mix
    // with the ranges set below.
    if (scene) {
        scene->clearSelection();
        scene->discardPreviewHorizontalSelectionRange();
        scene->discardPreviewVerticalSelection();
    }
    state->setHorizontalSelectionRange(horizontalRange, 0);
    state->setVerticalSelection(verticalRange);
    // Must follow the two range setters, since it derives the items' selected state from them.
    // applyCurrentPatternIndex later asks for exactly that state.
    if (scene)
        scene->syncPatternSelectedStateWithSelectionRange();
    // The caret goes to the row of the pattern current before this selection applies.
    const int caretTrack
        = state->currentPattern() ? state->currentPatternIdx().first : verticalRange.first;
    // The cast drops the fraction: a range starting at 480.7 puts the caret on tick 480.
    const int caretTick = int(horizontalRange.first);
    // The caret lives in the scene's ticks; without a scene there is no caret to move.
    if (scene)
        state->askCaretChange(caretTrack, caretTick, false);
    state->tryChangePlaybackPositionToCaret(false);
    applyCurrentPatternIndex(state, force);
    emit state->patternSelectionChanged();
}

// Without force, the snapshot's pattern becomes current only if some item is at least partially
// selected; otherwise the choice falls to resetCurrentPatternIndexByCurrentSelection. With force,
// these checks are skipped and the pattern is looked up directly.
void PatternSelectionSnapshot::applyCurrentPatternIndex(TrackViewState *state, bool force) const
{
    A_ASSERT(state);
    if (!state)
        return;
    if (!force) {
        if (!state->havePartiallyPatternSelection(true)) {
            resetCurrentPatternIndexByCurrentSelection(state);
            return;
        }
        // Items can be selected while a range is invalid. The ranges are then rebuilt from the
        // items, so that the fallback below has a usable start to compare with.
        if (!state->isHorizontalSelectionRangeValid() || !state->isVerticalSelectionValid()) {
            if (TrackGraphicsScene *scene = state->scene())
                scene->buildSelectionRangeFromPatternSelectedState();
        }
        if (!pattern) {
            resetCurrentPatternIndexByCurrentSelection(state);
            return;
        }
    }
    // The pattern is found again by identity, because its index may have changed: one taken at
    // index 2 whose two predecessors were deleted is now found at index 0.
    std::pair<int, int> position {-1, -1};
    if (pattern) {
        const Project *project = Project::instance();
        const auto track = std::dynamic_pointer_cast<PatternTrack>(project->getTrackAt(trackIndex));
        // The pattern may have moved to another track since the snapshot.
        if (track && track->containsPattern(pattern))
            position = {trackIndex, track->getPatternIndex(pattern)};
        else
            position = project->getIndexForPattern(pattern.get());
    }
    // Reached with -1 when a forced snapshot holds no pattern or when the pattern is no longer in
    // the project.
    if (position.first == -1 || position.second == -1)
        resetCurrentPatternIndexByCurrentSelection(state);
    else
        state->setCurrentPatternIdx(position);
}

// Checks signs only, not order or width. Ticks {480, 480} on tracks {2, 2} pass, while a default
// snapshot fails because its vertical range is {-1, -1}.
bool PatternSelectionSnapshot::isSelectionRangeValid() const
{
    return verticalRange.first >= 0 && verticalRange.second >= 0 && horizontalRange.first >= 0
        && horizontalRange.second >= 0;
}

void PatternSelectionSnapshot::resetCurrentPatternIndexByCurrentSelection(TrackViewState *state)
{
    A_ASSERT(state);
    if (!state)
        return;
    TrackGraphicsScene *scene = state->scene();
    if (!scene || !state->havePartiallyPatternSelection(true)) {
        state->resetCurrentPattern();
        return;
    }
    const QList<PatternBaseGraphicsObject *> items = scene->partiallySelectedPatternItems(true);
    const double begin = state->horizontalSelectionRange().first;
    QList<PatternBaseGraphicsObject *> kept;
    for (PatternBaseGraphicsObject *item : items) {
        // One tick of slack absorbs rounding in the item's position: with a selection starting at
        // 960, an item at 959.4 is kept and one at 958.5 is not.
        if (item->viewPos(false) >= begin - 1.0)
            kept.append(item);
    }
    std::pair<int, int> index = TrackUtils::findVisualFirstPatternIn(kept);
    // When no item passed the filter, for example because the selection begins inside a single
    // long pattern, the first among all partially selected items is taken.
    if (index.first < 0)
        index = TrackUtils::findVisualFirstPatternIn(items);
    state->setCurrentPatternIdx(index);
}

// ---- PatternSelectCommand ----------------------------------------------------------------

PatternSelectCommand::PatternSelectCommand(TrackViewState *state,
    const PatternSelectionSnapshot &oldSnapshot, const PatternSelectionSnapshot &newSnapshot,
    QUndoCommand *parent, bool forceCurrentPattern)
    : QUndoCommand(parent)
    , m_state(state)
    , m_old(oldSnapshot)
    , m_new(newSnapshot)
    , m_forceCurrentPattern(forceCurrentPattern)
{ }

void PatternSelectCommand::undo()
{
    if (m_doUndo)
        m_old.apply(m_state, false);
}

// Qt calls this on push as well, so the force flag is used up there. Later redos choose the
// current pattern by the selection on screen.
void PatternSelectCommand::redo()
{
    if (!m_doRedo)
        return;
    m_new.apply(m_state, m_forceCurrentPattern);
    m_forceCurrentPattern = false;
}

// Keeps this command's old snapshot and takes over the newer target: a caret move from 480 to 960
// followed by one from 960 to 1440 becomes 480 to 1440. Qt has already run the newer command's
// redo by then, so nothing is applied here.
bool PatternSelectCommand::mergeWith(const QUndoCommand *other)
{
    if (!other || other->id() != kPatternSelectionMergeId)
        return false;
    const auto *next = dynamic_cast<const PatternSelectCommand *>(other);
    if (!next)
        return false;
    // One-sided commands stay separate, since merging would lose a side or fill one that is
    // switched off.
    if (!m_doRedo || !m_doUndo || !next->m_doUndo || !next->m_doRedo)
        return false;
    if (!isCaretRange(m_new.horizontalRange) || !isCaretRange(next->m_new.horizontalRange))
        return false;
    if (m_new.verticalRange != next->m_new.verticalRange)
        return false;
    m_new = next->m_new;
    return true;
}

PatternSelectCommand *PatternSelectCommand::clone(QUndoCommand *parent) const
{
    auto *copy = new PatternSelectCommand(m_state, m_old, m_new, parent, false);
    // The constructor switches both sides on, so the flags have to be copied afterwards.
    copy->m_doUndo = m_doUndo;
    copy->m_doRedo = m_doRedo;
    return copy;
}

// Qt undoes children in reverse order, so as first child this one is undone last, when the sibling
// edits are already taken back. The empty new snapshot is never applied while m_doRedo is false.
PatternSelectCommand *PatternSelectCommand::constructUndoOnlySide(
    TrackViewState *state, const PatternSelectionSnapshot &snapshot, QUndoCommand *parent)
{
    auto *command = new PatternSelectCommand(state, snapshot, {}, parent, false);
    command->m_doRedo = false;
    return command;
}

// Qt redoes children from first to last, so as last child this one selects on the finished model.
PatternSelectCommand *PatternSelectCommand::constructRedoOnlySide(TrackViewState *state,
    const PatternSelectionSnapshot &snapshot, QUndoCommand *parent, bool force)
{
    auto *command = new PatternSelectCommand(state, {}, snapshot, parent, force);
    command->m_doUndo = false;
    return command;
}

// ---- track selection ---------------------------------------------------------------------

TrackSelectionSnapshot TrackSelectionSnapshot::takeSnapshot(TrackViewState *state)
{
    A_ASSERT(state);
    // A null state yields an empty list; applying that deselects all tracks.
    return {state ? state->selectedTrackIDs() : QList<int>()};
}

void TrackSelectionSnapshot::apply(TrackViewState *state) const
{
    A_ASSERT(state);
    if (!state)
        return;
    state->setSelectedTrackIDs(selectedTrackIDs);
    // Takes the maximum instead of the last entry, so the result doesn't depend on the list's
    // order: {1, 4, 2} gives 4, an empty list -1.
    int anchor = -1;
    for (const int index : selectedTrackIDs)
        anchor = std::max(anchor, index);
    state->setLastSingleSelectTriggeredTrackID(anchor);
}

// The class overrides neither id nor mergeWith, so Qt's default id of -1 keeps each track
// selection a step of its own.
TrackSelectCommand::TrackSelectCommand(TrackViewState *state,
    const TrackSelectionSnapshot &oldSnapshot, const TrackSelectionSnapshot &newSnapshot,
    QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_state(state)
    , m_old(oldSnapshot)
    , m_new(newSnapshot)
{ }

void TrackSelectCommand::undo()
{
    m_old.apply(m_state);
}

void TrackSelectCommand::redo()
{
    m_new.apply(m_state);
}
