#pragma once

#include <QList>
#include <QPointer>
#include <QUndoCommand>

#include <memory>
#include <utility>

class BasePattern;
class TrackViewState;

constexpr int kPatternSelectionMergeId = 2;

// The arrangement's time-range and track-range selection with its current pattern, as a
// value. The pattern is held by its shared pointer, so a snapshot keeps a removed pattern
// alive and can find it again when it comes back, also on another track.
struct PatternSelectionSnapshot
{
    int trackIndex = -1;
    std::shared_ptr<BasePattern> pattern;
    // Scene ticks, as TimelineState::horizontalSelectionRange gives them.
    std::pair<double, double> horizontalRange {0.0, 0.0};
    std::pair<int, int> verticalRange {-1, -1};

    static PatternSelectionSnapshot takeSnapshot(TrackViewState *state);
    // Makes the state show the snapshot. force makes the snapshot's pattern current even
    // when nothing on screen is selected.
    void apply(TrackViewState *state, bool force) const;
    void applyCurrentPatternIndex(TrackViewState *state, bool force) const;
    bool isSelectionRangeValid() const;

    // The current pattern becomes the first on screen of the partially selected items,
    // preferring those that start at or after the selection; none without such items.
    static void resetCurrentPatternIndexByCurrentSelection(TrackViewState *state);
};

// Switches the arrangement's selection between two snapshots. In a parent command with model
// edits the two sides are separate children (constructUndoOnlySide first,
// constructRedoOnlySide last), so the selection is always applied after the model changed.
// A run of caret moves on the same track range is one undo step.
class PatternSelectCommand : public QUndoCommand
{
public:
    PatternSelectCommand(TrackViewState *state, const PatternSelectionSnapshot &oldSnapshot,
        const PatternSelectionSnapshot &newSnapshot, QUndoCommand *parent = nullptr,
        bool forceCurrentPattern = false);

    void undo() override;
    // Only the first redo forces the current pattern.
    void redo() override;
    int id() const override { return kPatternSelectionMergeId; }
    bool mergeWith(const QUndoCommand *other) override;

    bool doUndo() const { return m_doUndo; }
    bool doRedo() const { return m_doRedo; }
    void setDoUndo(bool doUndo) { m_doUndo = doUndo; }
    void setDoRedo(bool doRedo) { m_doRedo = doRedo; }

    const PatternSelectionSnapshot &oldSnapshot() const { return m_old; }
    const PatternSelectionSnapshot &newSnapshot() const { return m_new; }
    bool forceCurrentPattern() const { return m_forceCurrentPattern; }

    // Same state, snapshots and flags, without forcing the current pattern.
    PatternSelectCommand *clone(QUndoCommand *parent) const;
    static PatternSelectCommand *constructUndoOnlySide(
        TrackViewState *state, const PatternSelectionSnapshot &snapshot, QUndoCommand *parent);
    static PatternSelectCommand *constructRedoOnlySide(TrackViewState *state,
        const PatternSelectionSnapshot &snapshot, QUndoCommand *parent, bool force);

private:
    QPointer<TrackViewState> m_state;
    PatternSelectionSnapshot m_old;
    PatternSelectionSnapshot m_new;
    bool m_doUndo = true;
    bool m_doRedo = true;
    bool m_forceCurrentPattern;
};

// The selected tracks of the track headers: their indexes, ascending.
struct TrackSelectionSnapshot
{
    QList<int> selectedTrackIDs;

    static TrackSelectionSnapshot takeSnapshot(TrackViewState *state);
    // The largest selected index becomes the anchor of shift selection (-1 for none).
    void apply(TrackViewState *state) const;
};

class TrackSelectCommand : public QUndoCommand
{
public:
    TrackSelectCommand(TrackViewState *state, const TrackSelectionSnapshot &oldSnapshot,
        const TrackSelectionSnapshot &newSnapshot, QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;

private:
    QPointer<TrackViewState> m_state;
    TrackSelectionSnapshot m_old;
    TrackSelectionSnapshot m_new;
};
