#pragma once

#include <QList>
#include <QUndoCommand>

#include <functional>

// An undo command made of an undo and a redo function that can take later commands of its
// id into its own undo step. When a later MergeableUndoCommand of the same id that is no key
// command is pushed while this one is on top of the stack, QUndoStack::push calls mergeWith:
// the later command's functions are appended here and the later command is deleted. So the
// functions must never refer to the command that made them: capture values and shared
// pointers instead. A key command starts a step; it absorbs but is never absorbed.
// Redo runs the own function, then the merged ones in push order; undo is the exact
// reverse. Empty functions are skipped. GUI thread only.
class MergeableUndoCommand : public QUndoCommand
{
public:
    // Subclasses built this way return their merge id from id().
    MergeableUndoCommand(std::function<void()> undo, std::function<void()> redo, bool isKey,
        QUndoCommand *parent = nullptr);
    // id() returns mergeId; the functions start empty (setUndoImpl, setRedoImpl).
    MergeableUndoCommand(int mergeId, bool isKey, QUndoCommand *parent = nullptr);
    ~MergeableUndoCommand() override;

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeId; }
    // Subclasses may refuse more, calling this for the merge itself.
    bool mergeWith(const QUndoCommand *other) override;

    const std::function<void()> &undoImpl() const { return m_undoImpl; }
    const std::function<void()> &redoImpl() const { return m_redoImpl; }
    void setUndoImpl(const std::function<void()> &undo) { m_undoImpl = undo; }
    void setRedoImpl(const std::function<void()> &redo) { m_redoImpl = redo; }
    bool isKey() const { return m_isKey; }
    void setIsKey(bool isKey) { m_isKey = isKey; }
    // Functions of absorbed commands, in push order.
    qsizetype mergedCount() const { return m_mergedRedos.size(); }

private:
    std::function<void()> m_undoImpl;
    std::function<void()> m_redoImpl;
    bool m_isKey = false;
    QList<std::function<void()>> m_mergedUndos;
    QList<std::function<void()>> m_mergedRedos;
    int m_mergeId = -1;
};
