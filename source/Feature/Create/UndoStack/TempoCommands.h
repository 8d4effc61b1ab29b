#pragma once

#include <QList>

#include <memory>

#include "Component/Project/TempoInfo.h"
#include "Component/Project/TempoManager.h"
#include "Feature/Create/UndoStack/MergeableUndoCommand.h"

// The tempo command family (merge id 0) acting on the project's tempo map. A tempo edit is
// one undo step: TempoEditStartCommand (a key command) absorbs the change commands pushed
// after it and closes when it absorbs a TempoEditEndCommand.
// GUI thread only.

constexpr int kTempoCommandMergeId = 0;

class TempoEditStartCommand : public MergeableUndoCommand
{
public:
    // Announces the user tempo edit (when none is open).
    explicit TempoEditStartCommand(QUndoCommand *parent = nullptr);

    bool isOpen() const { return m_open; }
    bool canAbsorb(const MergeableUndoCommand *next) const override;

protected:
    // Redo: tempoAboutToChange; undo: tempoChanged.
    void redoSelf() override;
    void undoSelf() override;
    void onAbsorbed(MergeableUndoCommand *next) override;

private:
    bool m_open = true;
};

class TempoEditEndCommand : public MergeableUndoCommand
{
public:
    // Ends the user tempo edit (when one is open) before it is pushed, so that commands
    // pushed in reaction still join the open step.
    explicit TempoEditEndCommand(QUndoCommand *parent = nullptr);

protected:
    // Redo: tempoChanged; undo: tempoAboutToChange.
    void redoSelf() override;
    void undoSelf() override;
};

class TempoAddCommand : public MergeableUndoCommand
{
public:
    TempoAddCommand(int tick, double bpm, bool ramp, QUndoCommand *parent = nullptr);

protected:
    // A point that the new one replaced (same tick, or the first point) comes back on undo.
    void redoSelf() override;
    void undoSelf() override;

private:
    int m_tick;
    double m_bpm;
    bool m_ramp;
    std::shared_ptr<TempoManager::Tempo> m_added;
    std::shared_ptr<TempoManager::Tempo> m_replaced;
};

class TempoBpmCommand : public MergeableUndoCommand
{
public:
    TempoBpmCommand(int index, double oldBpm, double newBpm, QUndoCommand *parent = nullptr);

protected:
    void redoSelf() override;
    void undoSelf() override;

private:
    int m_index;
    double m_oldBpm;
    double m_newBpm;
};

class TempoLerpCommand : public MergeableUndoCommand
{
public:
    TempoLerpCommand(int index, bool oldRamp, bool newRamp, QUndoCommand *parent = nullptr);

protected:
    void redoSelf() override;
    void undoSelf() override;

private:
    int m_index;
    bool m_oldRamp;
    bool m_newRamp;
};

class TempoDeleteCommand : public MergeableUndoCommand
{
public:
    // The first point (index 0) is never deleted: the map must begin at tick 0.
    explicit TempoDeleteCommand(int index, QUndoCommand *parent = nullptr);

protected:
    void redoSelf() override;
    void undoSelf() override;

private:
    int m_index;
    std::shared_ptr<TempoManager::Tempo> m_removed;
};

class TempoFullChangeCommand : public MergeableUndoCommand
{
public:
    // The records are copied.
    TempoFullChangeCommand(const QList<std::shared_ptr<TempoInfo>> &oldTempos,
        const QList<std::shared_ptr<TempoInfo>> &newTempos, QUndoCommand *parent = nullptr);

protected:
    void redoSelf() override;
    void undoSelf() override;

private:
    QList<std::shared_ptr<TempoInfo>> m_oldTempos;
    QList<std::shared_ptr<TempoInfo>> m_newTempos;
};

class TempoBeatsPerBarCommand : public MergeableUndoCommand
{
public:
    // Sets the project's beats per bar; both directions emit beatsPerBarChanged.
    TempoBeatsPerBarCommand(int oldBeatsPerBar, int newBeatsPerBar, QUndoCommand *parent = nullptr);

protected:
    void redoSelf() override;
    void undoSelf() override;

private:
    int m_oldBeatsPerBar;
    int m_newBeatsPerBar;
};
