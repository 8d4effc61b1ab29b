/*
 * Passes each prepare and render call to the note sampler and then the chord sampler of one shared
 * instance.
 */
#include "PianoPlayerManager.h"

namespace qov {

PianoPlayerManager *PianoPlayerManager::shared()
{
    // C++ guards this first construction, so threads arriving together get the same instance.
    static PianoPlayerManager manager;
    return &manager;
}

void PianoPlayerManager::prepareToPlay(int blockSize, double sampleRate)
{
    PianoPlayerManager *manager = shared();
    manager->m_notePlayerManager.prepareToPlay(blockSize, sampleRate);
    manager->m_chordPlayerManager.prepareToPlay(blockSize, sampleRate);
}

void PianoPlayerManager::audioCallback(float *left, float *right, int numSamples)
{
    PianoPlayerManager *manager = shared();
    manager->m_notePlayerManager.addToOutput(left, right, numSamples);
    manager->m_chordPlayerManager.addToOutput(left, right, numSamples);
}

} // namespace qov
