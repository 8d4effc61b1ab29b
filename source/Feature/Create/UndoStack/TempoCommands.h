#pragma once

#include <QList>

#include <memory>

#include "Component/Project/TempoInfo.h"
#include "Component/Project/TempoManager.h"
#include "Feature/Create/UndoStack/MergeableUndoCommand.h"

// The tempo command family (merge id 0) acting on the project's tempo map. A tempo edit is
// one undo step: TempoEditStartCommand (a key command) absorbs the change commands pushed
// after it and closes when it absorbs a TempoEditEndCommand. The changes live in the
// functions each constructor installs, so they survive the merge.
// GUI thread only.

constexpr int kTempoCommandMergeId = 0;

class TempoEditStartCommand : public MergeableUndoCommand
{
public:
    // Announces the user tempo edit (when none is open). Redo: tempoAboutToChange; undo:
    // tempoChanged.
    explicit TempoEditStartCommand(QUndoCommand *parent = nullptr);

    int id() const override { return kTempoCommandMergeId; }
    bool isOpen() const { return m_open; }
    // A closed step takes nothing more.
    bool mergeWith(const QUndoCommand *other) override;

private:
    bool m_open = true;
};

class TempoEditEndCommand : public MergeableUndoCommand
{
public:
    // Ends the user tempo edit (when one is open) before it is pushed, so that commands
    // pushed in reaction still join the open step. Redo: tempoChanged; undo:
    // tempoAboutToChange.
    explicit TempoEditEndCommand(QUndoCommand *parent = nullptr);

    int id() const override { return kTempoCommandMergeId; }
};

class TempoAddCommand : public MergeableUndoCommand
{
public:
    // A point that the new one replaced (same tick, or the first point) comes back on undo.
    TempoAddCommand(int tick, double bpm, bool ramp, QUndoCommand *parent = nullptr);

    int id() const override { return kTempoCommandMergeId; }
};

class TempoBpmCommand : public MergeableUndoCommand
{
public:
    TempoBpmCommand(int index, double oldBpm, double newBpm, QUndoCommand *parent = nullptr);

    int id() const override { return kTempoCommandMergeId; }
};

class TempoLerpCommand : public MergeableUndoCommand
{
public:
    TempoLerpCommand(int index, bool oldRamp, bool newRamp, QUndoCommand *parent = nullptr);

    int id() const override { return kTempoCommandMergeId; }
};

class TempoDeleteCommand : public MergeableUndoCommand
{
public:
    // The first point (index 0) is never deleted: the map must begin at tick 0.
    explicit TempoDeleteCommand(int index, QUndoCommand *parent = nullptr);

    int id() const override { return kTempoCommandMergeId; }
};

class TempoFullChangeCommand : public MergeableUndoCommand
{
public:
    // The records are copied.
    TempoFullChangeCommand(const QList<std::shared_ptr<TempoInfo>> &oldTempos,
        const QList<std::shared_ptr<TempoInfo>> &newTempos, QUndoCommand *parent = nullptr);

    int id() const override { return kTempoCommandMergeId; }
};

// Not part of a tempo step: pushed alone, never merged.
class TempoBeatsPerBarCommand : public QUndoCommand
{
public:
    // Sets the project's beats per bar; both directions emit beatsPerBarChanged.
    TempoBeatsPerBarCommand(int oldBeatsPerBar, int newBeatsPerBar, QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;

private:
    int m_oldBeatsPerBar;
    int m_newBeatsPerBar;
};
