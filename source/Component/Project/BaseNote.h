#pragma once

#include <memory>

#include "Component/Project/NoteInfo.h"

// A note: start tick relative to its pattern, length in ticks and MIDI key. Nothing is
// validated. GUI thread only.
class BaseNote
{
public:
    explicit BaseNote(const std::shared_ptr<NoteInfo> &info);
    virtual ~BaseNote() = default;

    // Copies pos, dur and pitch.
    void setInfo(const std::shared_ptr<NoteInfo> &info);

    int pos() const { return m_pos; }
    void setPos(int pos) { m_pos = pos; }
    int dur() const { return m_dur; }
    void setDur(int dur) { m_dur = dur; }
    int pitch() const { return m_pitch; }
    void setPitch(int pitch) { m_pitch = pitch; }
    int endPos() const { return m_pos + m_dur; }

private:
    int m_pos = 0;
    int m_dur = 0;
    int m_pitch = 0;
};
