#include "Platform/Midifile/MidiEventList.h"

#include "Base/Core/Assert/QOVAssert.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace smf {

MidiEventList::MidiEventList(const MidiEventList &other)
{
    *this = other;
}

MidiEventList &MidiEventList::operator=(const MidiEventList &other)
{
    if (&other == this)
        return *this;
    std::vector<std::unique_ptr<MidiEvent>> events;
    events.reserve(other.m_events.size());
    std::unordered_map<const MidiEvent *, MidiEvent *> copies;
    for (const auto &event : other.m_events) {
        events.push_back(std::make_unique<MidiEvent>(*event));
        copies.emplace(event.get(), events.back().get());
    }
    // The copies still point at the originals' partners; link them to each other instead.
    for (auto &event : events)
        event->unlinkEvent();
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto found = copies.find(other.m_events[i]->getLinkedEvent());
        if (found != copies.end() && !events[i]->isLinked())
            events[i]->linkEvent(*found->second);
    }
    m_events = std::move(events);
    return *this;
}

MidiEvent &MidiEventList::operator[](int index)
{
    A_ASSERT(index >= 0 && index < getEventCount());
    return *m_events[static_cast<std::size_t>(index)];
}

const MidiEvent &MidiEventList::operator[](int index) const
{
    A_ASSERT(index >= 0 && index < getEventCount());
    return *m_events[static_cast<std::size_t>(index)];
}

MidiEvent &MidiEventList::append(int tick, std::vector<std::uint8_t> bytes)
{
    m_events.push_back(std::make_unique<MidiEvent>(tick, std::move(bytes)));
    return *m_events.back();
}

void MidiEventList::sort()
{
    std::stable_sort(m_events.begin(), m_events.end(),
        [](const std::unique_ptr<MidiEvent> &a, const std::unique_ptr<MidiEvent> &b) {
            return a->getTick() < b->getTick();
        });
}

int MidiEventList::linkNotePairs()
{
    clearLinks();
    // Per channel and key, the note-ons still waiting for their note-off, oldest first.
    constexpr std::size_t kSlots = 16 * 128;
    std::vector<std::vector<MidiEvent *>> waiting(kSlots);
    std::vector<std::size_t> oldest(kSlots, 0);
    int pairs = 0;
    for (auto &event : m_events) {
        const bool on = event->isNoteOn();
        if (!on && !event->isNoteOff())
            continue;
        const std::size_t slot
            = static_cast<std::size_t>(event->getChannel() * 128 + event->getKeyNumber());
        auto &queue = waiting[slot];
        if (on) {
            queue.push_back(event.get());
            continue;
        }
        if (oldest[slot] == queue.size())
            continue; // a note-off without a note-on
        queue[oldest[slot]++]->linkEvent(*event);
        ++pairs;
        if (oldest[slot] == queue.size()) {
            queue.clear();
            oldest[slot] = 0;
        }
    }
    return pairs;
}

void MidiEventList::clearLinks()
{
    for (auto &event : m_events)
        event->unlinkEvent();
}

} // namespace smf
