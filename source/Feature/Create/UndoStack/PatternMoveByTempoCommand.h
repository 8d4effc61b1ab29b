#pragma once

#include <memory>

#include "Component/Project/Pattern/PatternGeometry.h"
#include "Feature/Create/UndoStack/MergeableUndoCommand.h"

class BasePattern;
class PatternTrack;
class TrackViewState;

// Keeps an audio pattern at its place in seconds across a tempo edit: joins the edit's undo
// step (the tempo family's merge id, never a key command). Geometry as
// PatternGeometryCommand changes it; the item's waveform picture is redrawn afterwards.
// GUI thread only.
class PatternMoveByTempoCommand : public MergeableUndoCommand
{
public:
    PatternMoveByTempoCommand(TrackViewState *state, std::shared_ptr<PatternTrack> track,
        std::shared_ptr<BasePattern> pattern, const PatternGeometry &oldGeometry,
        const PatternGeometry &newGeometry, QUndoCommand *parent = nullptr);

    int id() const override;
};
