#include "Feature/Create/UndoStack/MergeableUndoCommand.h"

MergeableUndoCommand::MergeableUndoCommand(int mergeId, bool isKeyCommand, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_mergeId(mergeId)
    , m_isKeyCommand(isKeyCommand)
{ }

MergeableUndoCommand::~MergeableUndoCommand() = default;

void MergeableUndoCommand::redo()
{
    redoSelf();
    for (const auto &command : m_absorbed)
        command->redo();
}

void MergeableUndoCommand::undo()
{
    for (auto it = m_absorbed.rbegin(); it != m_absorbed.rend(); ++it)
        (*it)->undo();
    undoSelf();
}

bool MergeableUndoCommand::canAbsorb(const MergeableUndoCommand *) const
{
    return true;
}

void MergeableUndoCommand::absorb(std::unique_ptr<MergeableUndoCommand> next)
{
    if (!next)
        return;
    MergeableUndoCommand *joined = next.get();
    m_absorbed.push_back(std::move(next));
    onAbsorbed(joined);
}

void MergeableUndoCommand::redoSelf()
{
    QUndoCommand::redo();
}

void MergeableUndoCommand::undoSelf()
{
    QUndoCommand::undo();
}

void MergeableUndoCommand::onAbsorbed(MergeableUndoCommand *) { }
