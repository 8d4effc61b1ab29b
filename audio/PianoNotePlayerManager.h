#pragma once

#include <string>

namespace qov {

// One set of piano samples, one file per MIDI pitch.
//
// Samples are not loaded yet: no pitch has a player.
class PianoNotePlayerManager
{
public:
    // Application thread. Whether folder is a directory.
    bool setupPianoSourcePath(
        const std::string &folder, const std::string &extension, int lowestPitch, int highestPitch);
    // Application thread. Whether a player exists for the pitch.
    bool startNote(int pitch);
    bool stopNote(int pitch);
};

} // namespace qov
