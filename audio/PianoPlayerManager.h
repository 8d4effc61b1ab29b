#pragma once

#include "PianoNotePlayerManager.h"

namespace qov {

// The process-wide piano preview: the note sampler and the chord sampler.
class PianoPlayerManager
{
public:
    // Any thread.
    static PianoPlayerManager *shared();

    // Application thread.
    PianoNotePlayerManager &getNotePlayerManager() { return m_notePlayerManager; }
    PianoNotePlayerManager &getChordPlayerManager() { return m_chordPlayerManager; }

private:
    PianoNotePlayerManager m_notePlayerManager;
    PianoNotePlayerManager m_chordPlayerManager;
};

} // namespace qov
