#include "Platform/Midifile/MidiMessage.h"

#include <utility>

namespace smf {

namespace {

constexpr std::uint8_t kMetaStatus = 0xFF;
constexpr int kMetaTempo = 0x51;
constexpr int kMetaTimeSignature = 0x58;
constexpr int kMetaLyric = 0x05;
constexpr int kMetaTrackName = 0x03;

} // namespace

MidiMessage::MidiMessage(std::vector<std::uint8_t> bytes)
    : m_bytes(std::move(bytes))
{ }

void MidiMessage::setBytes(std::vector<std::uint8_t> bytes)
{
    m_bytes = std::move(bytes);
}

int MidiMessage::getChannel() const
{
    if (m_bytes.empty() || m_bytes[0] < 0x80 || m_bytes[0] >= 0xF0)
        return -1;
    return m_bytes[0] & 0x0F;
}

bool MidiMessage::isNoteOn() const
{
    return m_bytes.size() >= 3 && (m_bytes[0] & 0xF0) == 0x90 && m_bytes[2] > 0;
}

bool MidiMessage::isNoteOff() const
{
    if (m_bytes.size() < 3)
        return false;
    const int kind = m_bytes[0] & 0xF0;
    return kind == 0x80 || (kind == 0x90 && m_bytes[2] == 0);
}

int MidiMessage::getKeyNumber() const
{
    if (!isNoteOn() && !isNoteOff())
        return -1;
    return m_bytes[1] & 0x7F;
}

int MidiMessage::getVelocity() const
{
    if (!isNoteOn() && !isNoteOff())
        return -1;
    return m_bytes[2] & 0x7F;
}

bool MidiMessage::isMeta() const
{
    return m_bytes.size() >= 2 && m_bytes[0] == kMetaStatus;
}

int MidiMessage::getMetaType() const
{
    return isMeta() ? m_bytes[1] : -1;
}

std::string MidiMessage::getMetaContent() const
{
    if (!isMeta())
        return {};
    return std::string(m_bytes.begin() + 2, m_bytes.end());
}

bool MidiMessage::isTempo() const
{
    return getMetaType() == kMetaTempo && m_bytes.size() == 5
        && (m_bytes[2] | m_bytes[3] | m_bytes[4]) != 0;
}

int MidiMessage::getTempoMicroseconds() const
{
    if (!isTempo())
        return 0;
    return (m_bytes[2] << 16) | (m_bytes[3] << 8) | m_bytes[4];
}

double MidiMessage::getTempoBPM() const
{
    const int micros = getTempoMicroseconds();
    return micros > 0 ? 60000000.0 / micros : 0.0;
}

bool MidiMessage::isTimeSignature() const
{
    return getMetaType() == kMetaTimeSignature && m_bytes.size() == 6;
}

bool MidiMessage::isLyricText() const
{
    return getMetaType() == kMetaLyric;
}

bool MidiMessage::isTrackName() const
{
    return getMetaType() == kMetaTrackName;
}

} // namespace smf
