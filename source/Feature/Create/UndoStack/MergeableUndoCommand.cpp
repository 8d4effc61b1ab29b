/*
 * An undo step built from two functions that can absorb later steps with the same id. Absorbed
 * functions collect in two parallel lists, which redo() runs forwards after its own function and
 * undo() runs backwards before its own. If A absorbs B and then C, redo runs A, B, C and undo runs
 * C, B, A.
 */
#include "Feature/Create/UndoStack/MergeableUndoCommand.h"

#include <utility>

#include "Base/Core/Log/QOVLog.h"

MergeableUndoCommand::MergeableUndoCommand(
    std::function<void()> undo, std::function<void()> redo, bool isKey, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_undoImpl(std::move(undo))
    , m_redoImpl(std::move(redo))
    , m_isKey(isKey)
{ }

MergeableUndoCommand::MergeableUndoCommand(int mergeId, bool isKey, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_isKey(isKey)
    , m_mergeId(mergeId)
{ }

MergeableUndoCommand::~MergeableUndoCommand() = default;

void MergeableUndoCommand::undo()
{
    for (auto it = m_mergedUndos.crbegin(); it != m_mergedUndos.crend(); ++it) {
        if (*it)
            (*it)();
    }
    if (m_undoImpl)
        m_undoImpl();
}

void MergeableUndoCommand::redo()
{
    if (m_redoImpl)
        m_redoImpl();
    for (const auto &redo : std::as_const(m_mergedRedos)) {
        if (redo)
            redo();
    }
}

bool MergeableUndoCommand::mergeWith(const QUndoCommand *other)
{
    if (!other || other->id() != id())
        return false;
    // Only the later command's key flag blocks merging, so a key command starts a new step yet
    // still absorbs the plain ones after it.
    const auto *next = dynamic_cast<const MergeableUndoCommand *>(other);
    if (!next || next->m_isKey)
        return false;
    QOV_LOG_DEBUG << "merging... id=" << id();
    // The absorbed command's own functions come before what it absorbed, on both lists, so
    // undo stays the exact reverse of redo.
    m_mergedUndos.append(next->m_undoImpl);
    // The functions are copied, as QUndoStack deletes a command once it is merged.
    m_mergedUndos.append(next->m_mergedUndos);
    m_mergedRedos.append(next->m_redoImpl);
    m_mergedRedos.append(next->m_mergedRedos);
    return true;
}
