#pragma once

#include "Platform/Midifile/MidiMessage.h"

// Any thread; one object is not safe for concurrent writes.
namespace smf {

// A message at a tick of one track. The tick is absolute or delta according to the mode of
// the file holding the event (absolute after reading and after MidiFile::makeAbsoluteTicks).
//
// A note-on and its note-off may be linked to each other (MidiFile::linkNotePairs). Links
// point at events of the same event list; they stay valid while that list exists, through
// sorting and appending. A copied event keeps pointing at the original partner; a copied
// MidiEventList links its own copies.
class MidiEvent : public MidiMessage
{
public:
    MidiEvent() = default;
    MidiEvent(int tick, std::vector<std::uint8_t> bytes);

    int getTick() const { return m_tick; }
    void setTick(int tick) { m_tick = tick; }

    // The partner of a linked note-on or note-off; nullptr when unlinked.
    MidiEvent *getLinkedEvent() { return m_linked; }
    const MidiEvent *getLinkedEvent() const { return m_linked; }
    bool isLinked() const { return m_linked != nullptr; }

    // Ticks between a linked note-on and its note-off, never negative; 0 when unlinked.
    // Meaningful in absolute-tick mode.
    int getTickDuration() const;

    // Links this event and other to each other, dropping any earlier links of both.
    void linkEvent(MidiEvent &other);
    // Drops the link on both sides.
    void unlinkEvent();

private:
    int m_tick = 0;
    MidiEvent *m_linked = nullptr;
};

} // namespace smf
