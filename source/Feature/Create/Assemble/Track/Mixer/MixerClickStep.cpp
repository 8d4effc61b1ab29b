/*
 * Remembers a pushed undo step by its stack index and its address, and undoes it later only while
 * both still match.
 */
#include "Feature/Create/Assemble/Track/Mixer/MixerClickStep.h"

#include "Feature/Create/UndoStack/RIRUndoStack.h"

void MixerClickStep::push(QUndoCommand *command)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    if (!stack) {
        delete command;
        forget();
        return;
    }
    stack->push(command);
    m_index = stack->index();
    m_command = stack->command(m_index - 1);
}

void MixerClickStep::forget()
{
    m_command = nullptr;
    m_index = -1;
}

bool MixerClickStep::takeBack()
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    const QUndoCommand *command = m_command;
    const int index = m_index;
    forget();
    // With index 5 the command sits at 4; one undo since the push leaves index 4, and nothing is
    // taken back.
    if (!stack || !command || stack->index() != index || stack->command(index - 1) != command)
        return false;
    stack->undo();
    return true;
}
