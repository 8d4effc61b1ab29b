#include "Platform/Midifile/MidiEvent.h"

#include <climits>
#include <cstdint>
#include <utility>

namespace smf {

MidiEvent::MidiEvent(int tick, std::vector<std::uint8_t> bytes)
    : MidiMessage(std::move(bytes))
    , m_tick(tick)
{ }

int MidiEvent::getTickDuration() const
{
    if (!m_linked)
        return 0;
    std::int64_t ticks = static_cast<std::int64_t>(m_linked->m_tick) - m_tick;
    if (ticks < 0)
        ticks = -ticks;
    return ticks > INT_MAX ? INT_MAX : static_cast<int>(ticks);
}

void MidiEvent::linkEvent(MidiEvent &other)
{
    if (&other == this)
        return;
    unlinkEvent();
    other.unlinkEvent();
    m_linked = &other;
    other.m_linked = this;
}

void MidiEvent::unlinkEvent()
{
    // A copied event points at its original's partner, which does not point back at the copy.
    if (m_linked && m_linked->m_linked == this)
        m_linked->m_linked = nullptr;
    m_linked = nullptr;
}

} // namespace smf
