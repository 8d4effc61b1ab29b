/*
 * Builds an undoable audio pattern move out of two closures handed to the mergeable base class.
 * Each closure first sets the geometry through PatternGeometryCommand's static functions and then
 * drops the cached picture of the pattern's scene item. The closures own the track and pattern
 * through shared pointers but only watch the state.
 */
#include "Feature/Create/UndoStack/PatternMoveByTempoCommand.h"

#include <QPointer>

#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAudioGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/PatternCommands.h"
#include "Feature/Create/UndoStack/TempoCommands.h"

namespace {

// Does nothing when the state or scene is gone, or when the pattern's item is missing or not an
// audio item.
void clearItemCache(TrackViewState *state, const std::shared_ptr<BasePattern> &pattern)
{
    TrackGraphicsScene *scene = state ? state->scene() : nullptr;
    if (!scene)
        return;
    if (auto *item = dynamic_cast<PatternAudioGraphicsObject *>(scene->getPatternItemFor(pattern)))
        item->clearCache();
}

} // namespace

PatternMoveByTempoCommand::PatternMoveByTempoCommand(TrackViewState *state,
    std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern,
    const PatternGeometry &oldGeometry, const PatternGeometry &newGeometry, QUndoCommand *parent)
    : MergeableUndoCommand(kTempoCommandMergeId, false, parent)
{
    // Values only: an absorbed command is gone while its functions still run.
    const QPointer<TrackViewState> guarded(state);
    setUndoImpl([state = guarded, track, pattern, oldGeometry] {
        PatternGeometryCommand::undoImpl(state, track, pattern, oldGeometry);
        clearItemCache(state, pattern);
    });
    setRedoImpl([state = guarded, track, pattern, newGeometry] {
        PatternGeometryCommand::redoImpl(state, track, pattern, newGeometry);
        clearItemCache(state, pattern);
    });
}

int PatternMoveByTempoCommand::id() const
{
    return kTempoCommandMergeId;
}
