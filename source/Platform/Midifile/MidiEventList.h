#pragma once

#include "Platform/Midifile/MidiEvent.h"

#include <memory>
#include <vector>

// Any thread; one object is not safe for concurrent use when one caller writes.
namespace smf {

// The events of one track in stored order. Events live at stable addresses (links and
// references stay valid when events are appended or the list is sorted).
class MidiEventList
{
public:
    MidiEventList() = default;
    // Copies the events; note links are re-made between the copies.
    MidiEventList(const MidiEventList &other);
    MidiEventList &operator=(const MidiEventList &other);
    MidiEventList(MidiEventList &&other) noexcept = default;
    MidiEventList &operator=(MidiEventList &&other) noexcept = default;
    ~MidiEventList() = default;

    int getEventCount() const { return static_cast<int>(m_events.size()); }
    int size() const { return getEventCount(); }
    // index must lie in [0, getEventCount()).
    MidiEvent &operator[](int index);
    const MidiEvent &operator[](int index) const;

    // Appends an event and returns it.
    MidiEvent &append(int tick, std::vector<std::uint8_t> bytes);
    void clear() { m_events.clear(); }

    // Orders events by tick; events of the same tick keep their stored order.
    void sort();

    // Pairs every note-on with the next unpaired note-off of the same channel and key, first
    // on with first off when notes of one key overlap. Earlier links are dropped; note-ons
    // without a note-off stay unlinked. Expects absolute ticks in stored order. Returns the
    // number of pairs.
    int linkNotePairs();
    void clearLinks();

private:
    std::vector<std::unique_ptr<MidiEvent>> m_events;
};

} // namespace smf
