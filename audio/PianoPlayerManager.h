#pragma once

#include "PianoNotePlayerManager.h"

namespace qov {

// The process-wide piano preview: the note sampler and the chord sampler. The output device
// callback prepares both and adds their sound after the graph; the graph's piano node only
// prepares them when the graph is prepared.
class PianoPlayerManager
{
public:
    // Any thread. Created on first use, destroyed at exit.
    static PianoPlayerManager *shared();

    PianoPlayerManager() = default;
    PianoPlayerManager(const PianoPlayerManager &) = delete;
    PianoPlayerManager &operator=(const PianoPlayerManager &) = delete;

    // Any thread.
    PianoNotePlayerManager &getNotePlayerManager() { return m_notePlayerManager; }
    PianoNotePlayerManager &getChordPlayerManager() { return m_chordPlayerManager; }

    // Any thread (the output device thread before every block). Both samplers.
    static void prepareToPlay(int blockSize, double sampleRate);
    // Output device thread, one caller at a time; never waits. Adds the note sampler's and
    // then the chord sampler's sound to left and right.
    static void audioCallback(float *left, float *right, int numSamples);

private:
    PianoNotePlayerManager m_notePlayerManager;
    PianoNotePlayerManager m_chordPlayerManager;
};

} // namespace qov
