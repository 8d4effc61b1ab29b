#pragma once

#include "PianoNotePlayer.h"
#include "RealtimeSnapshot.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace qov {

// One set of piano samples, one file per MIDI pitch, and the players that sound them.
//
// The render thread reads the player map as a published snapshot and never waits for a
// set-up; a set-up publishes a new map and frees the replaced players on its own thread once
// the render thread has let go of them.
class PianoNotePlayerManager
{
public:
    using PlayerMap = std::map<int, std::shared_ptr<PianoNotePlayer>>;

    PianoNotePlayerManager();
    ~PianoNotePlayerManager();
    PianoNotePlayerManager(const PianoNotePlayerManager &) = delete;
    PianoNotePlayerManager &operator=(const PianoNotePlayerManager &) = delete;

    // Application thread. Loads "<pitch>.<extension>" from folder for every pitch from lowest
    // to highest (MIDI pitches 0 to 127) that has a readable file, replacing the players of
    // those pitches; other pitches keep theirs. Returns whether folder is a directory.
    bool setupPianoSourcePath(
        const std::string &folder, const std::string &extension, int lowestPitch, int highestPitch);
    // Any thread. Plays the pitch's sample from its beginning; whether the pitch has a player.
    bool startNote(int pitch);
    // Any thread. Whether the pitch has a player; a sounding sample rings to its end.
    bool stopNote(int pitch);

    // Any thread (the output device thread before every block). Prepares every player for
    // the rate; nothing when the rate is the one they have.
    void prepareToPlay(int blockSize, double sampleRate);

    // Application thread. A copy of the players by pitch.
    PlayerMap getPlayerMap() const;

    // Output device thread, one caller at a time; never waits, never allocates. Adds every
    // sounding sample, at unity gain, to left and right (either may be null).
    void addToOutput(float *left, float *right, int numSamples);

private:
    static constexpr int kChunk = 512;

    RealtimeSnapshot<PlayerMap> m_players;
    std::atomic<int> m_preparedBlockSize {0};
    std::atomic<double> m_preparedRate {0.0};
    // Starts so far; the render thread looks at the players again only after a new one, or
    // while one of them still sounds.
    std::atomic<std::uint64_t> m_starts {0};
    std::uint64_t m_startsSeenSilent = 0; // render thread
    bool m_allSilent = false; // render thread: at m_startsSeenSilent every player was silent
    float m_mix[2][kChunk] = {};
    float m_voice[2][kChunk] = {};
};

} // namespace qov
