#pragma once

#include <QUndoCommand>

#include <memory>
#include <vector>

// An undo command that can take later commands of its family into its own undo step.
// RIRUndoStack runs a pushed command's redo and hands it to the top command (absorb) when
// both share the merge id, the new one is no key command and the top accepts it
// (canAbsorb). Undo undoes the absorbed commands in reverse order and then this one; redo
// redoes this one and then the absorbed ones in order. Subclasses implement redoSelf and
// undoSelf. QUndoStack's own merging is never used (mergeWith is false).
class MergeableUndoCommand : public QUndoCommand
{
public:
    MergeableUndoCommand(int mergeId, bool isKeyCommand, QUndoCommand *parent = nullptr);
    ~MergeableUndoCommand() override;

    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand *) final { return false; }
    void redo() final;
    void undo() final;

    int mergeId() const { return m_mergeId; }
    bool isKeyCommand() const { return m_isKeyCommand; }
    // Whether the command accepts next into its step; next has the same merge id.
    virtual bool canAbsorb(const MergeableUndoCommand *next) const;
    // Takes next, already redone, into this command's step.
    void absorb(std::unique_ptr<MergeableUndoCommand> next);
    int absorbedCount() const { return int(m_absorbed.size()); }

protected:
    // By default the children's redo and undo, as QUndoCommand does.
    virtual void redoSelf();
    virtual void undoSelf();
    // Called after next joined the step.
    virtual void onAbsorbed(MergeableUndoCommand *next);

private:
    int m_mergeId;
    bool m_isKeyCommand;
    std::vector<std::unique_ptr<MergeableUndoCommand>> m_absorbed;
};
