#include "Feature/Create/UndoStack/RIRUndoStack.h"

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Feature/Create/UndoStack/MergeableUndoCommand.h"

RIRUndoStack::RIRUndoStack(QObject *parent)
    : QUndoStack(parent)
{ }

RIRUndoStack *RIRUndoStack::instance()
{
    return singletonInstance<RIRUndoStack>();
}

void RIRUndoStack::push(QUndoCommand *command)
{
    if (!command)
        return;
    QOV_LOG_INFO << "push" << command->text() << "id" << command->id();

    auto *next = dynamic_cast<MergeableUndoCommand *>(command);
    // QUndoStack deletes a command it merged, so absorption happens here, keeping it.
    if (next && !next->isKeyCommand() && m_macroDepth == 0 && count() > 0
        && index() == count()) {
        auto *top = dynamic_cast<MergeableUndoCommand *>(
            const_cast<QUndoCommand *>(this->command(count() - 1)));
        if (top && top->mergeId() == next->mergeId() && top->canAbsorb(next)) {
            const bool wasClean = isClean();
            next->redo();
            top->absorb(std::unique_ptr<MergeableUndoCommand>(next));
            // The clean state named the top command as it was.
            if (wasClean)
                resetClean();
            emit indexChanged(index());
            return;
        }
    }
    QUndoStack::push(command);
}

void RIRUndoStack::beginMacro(const QString &text)
{
    ++m_macroDepth;
    QUndoStack::beginMacro(text);
}

void RIRUndoStack::endMacro()
{
    A_ASSERT(m_macroDepth > 0);
    if (m_macroDepth <= 0)
        return;
    --m_macroDepth;
    QUndoStack::endMacro();
}

void RIRUndoStack::makeExtraDirty()
{
    m_extraDirty = true;
    emit cleanChanged(false);
}

void RIRUndoStack::registerShortcutCanUndoPred(QObject *owner, std::function<bool()> pred)
{
    A_ASSERT(owner);
    if (!owner)
        return;
    m_shortcutPreds.append({QPointer<QObject>(owner), std::move(pred)});
}

bool RIRUndoStack::canProcessUndoShortcut()
{
    bool result = true;
    for (qsizetype i = 0; i < m_shortcutPreds.size();) {
        // Copied: a predicate may register another one.
        const ShortcutPred entry = m_shortcutPreds.at(i);
        if (!entry.owner) {
            m_shortcutPreds.removeAt(i);
            continue;
        }
        if (entry.pred && !entry.pred())
            result = false;
        ++i;
    }
    return result;
}
