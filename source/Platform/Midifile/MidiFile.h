#pragma once

#include "Platform/Midifile/MidiEventList.h"

#include <istream>
#include <ostream>
#include <string>
#include <vector>

// Any thread; one object is not safe for concurrent use when one caller writes.
namespace smf {

// A Standard MIDI File in memory: ticks per quarter note and a list of tracks.
//
// Reading accepts format 0 and 1 files with a ticks-per-quarter division, running status,
// meta and system-exclusive events (kept as events; end-of-track is not kept, the writer
// adds it). Anything else, or damaged data (truncated chunks, lengths beyond the data,
// variable-length numbers over four bytes, ticks beyond int), leaves status() false and no
// tracks. After a successful read the file is in absolute-tick mode.
//
// Writing always produces a format 1 file: one "MTrk" chunk per track, events ordered by
// tick, delta times, and an end-of-track event at each track's last tick.
class MidiFile
{
public:
    // An empty file in absolute-tick mode with one empty track and 480 ticks per quarter.
    MidiFile();
    // Reads the whole stream; check status().
    explicit MidiFile(std::istream &input);

    // Replaces the contents by the file read from the rest of the stream. Returns status().
    bool read(std::istream &input);
    // Whether the last read understood the data (true for a file not read from a stream).
    bool status() const { return m_status; }

    // Serialises the file. Writes nothing and returns false when the file cannot be stored
    // in the format (a delta time or content length over 0x0FFFFFFF, more than 0xFFFF
    // tracks, a message that is no valid MIDI message); false also when the stream fails.
    // Ticks below 0 are written as 0. End-of-track events in a track are not written as
    // such: the track ends at the latest of its events.
    bool write(std::ostream &output) const;

    int getTrackCount() const { return static_cast<int>(m_tracks.size()); }
    // track must lie in [0, getTrackCount()).
    MidiEventList &operator[](int track);
    const MidiEventList &operator[](int track) const;

    int getTicksPerQuarterNote() const { return m_ticksPerQuarterNote; }
    // Clamped to 1..0x7FFF.
    void setTicksPerQuarterNote(int ticks);

    // Switch how event ticks are stored: absolute within the file, or relative to the
    // previous event of the track (in stored order). Switching to the current mode does
    // nothing.
    void makeAbsoluteTicks();
    void makeDeltaTicks();
    bool isAbsoluteTicks() const { return m_absoluteTicks; }

    // Orders each track by tick, keeping stored order within a tick (works in either mode).
    void sortTracks();
    // Pairs note-ons with note-offs in every track (see MidiEventList::linkNotePairs);
    // expects absolute-tick mode. Returns the number of pairs.
    int linkNotePairs();

    // Appends an empty track and returns its index.
    int addTrack();

    // The add functions append one event at tick (in the current tick mode) to track and
    // return it, or return nullptr when track does not exist. Out-of-range values are
    // clamped: channel 0..15, key and velocity 0..127.
    MidiEvent *addTrackName(int track, int tick, const std::string &text);
    MidiEvent *addLyric(int track, int tick, const std::string &text);
    // bpm quarter notes per minute, stored as microseconds per quarter (1..0xFFFFFF);
    // a bpm that is not a positive number gives the format's default of 120.
    MidiEvent *addTempo(int track, int tick, double bpm);
    // bottom is a power of two (the nearest lower one is used otherwise, at least 1);
    // top, clocksPerClick and thirtySecondsPerQuarter are clamped to 1..255.
    MidiEvent *addTimeSignature(int track, int tick, int top, int bottom, int clocksPerClick = 24,
        int thirtySecondsPerQuarter = 8);
    MidiEvent *addNoteOn(int track, int tick, int channel, int key, int velocity);
    // A 0x8n message with release velocity 64.
    MidiEvent *addNoteOff(int track, int tick, int channel, int key);

private:
    MidiEvent *addEvent(int track, int tick, std::vector<std::uint8_t> bytes);

    std::vector<MidiEventList> m_tracks;
    int m_ticksPerQuarterNote = 480;
    bool m_absoluteTicks = true;
    bool m_status = true;
};

} // namespace smf
