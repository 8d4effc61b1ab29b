#pragma once

class QUndoCommand;

// The undo step a fader's or slider's last click pushed, so that the double click that
// follows can take it back and make the whole gesture one step. GUI thread only.
class MixerClickStep
{
public:
    // Pushes the command on the studio's undo stack and remembers it; without a stack the
    // command is deleted.
    void push(QUndoCommand *command);
    void forget();
    // Undoes the remembered step while it is still the newest done step of the stack;
    // forgets it either way.
    bool takeBack();

private:
    const QUndoCommand *m_command = nullptr;
    int m_index = -1;
};
