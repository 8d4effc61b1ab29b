#pragma once

// The record of a note: start tick (relative to the pattern start), length in ticks and
// MIDI key. Any thread.
struct NoteInfo
{
    NoteInfo() = default;
    NoteInfo(int pos, int dur, int pitch)
        : pos(pos)
        , dur(dur)
        , pitch(pitch)
    { }
    virtual ~NoteInfo() = default;

    int pos = 0;
    int dur = 0;
    int pitch = 0;
};
