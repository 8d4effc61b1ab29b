#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Any thread; one object is not safe for concurrent writes.
namespace smf {

// One MIDI message as plain bytes, without its delta time.
//
// Layout of the bytes:
// - channel messages: status byte and data bytes (running status already expanded);
// - meta events: 0xFF, the meta type, then the content (no length field);
// - system-exclusive events: 0xF0 or 0xF7, then the content (no length field).
// The length fields of the file format are added back when a file is written.
class MidiMessage
{
public:
    MidiMessage() = default;
    explicit MidiMessage(std::vector<std::uint8_t> bytes);

    const std::vector<std::uint8_t> &getBytes() const { return m_bytes; }
    void setBytes(std::vector<std::uint8_t> bytes);
    int size() const { return static_cast<int>(m_bytes.size()); }

    // Channel messages: -1 when the message is not a channel message.
    int getChannel() const;
    // A 0x9n message with velocity above 0.
    bool isNoteOn() const;
    // A 0x8n message, or a 0x9n message with velocity 0.
    bool isNoteOff() const;
    // Key of a note-on or note-off (0..127); -1 for any other message.
    int getKeyNumber() const;
    // Velocity of a note-on or note-off (0..127); -1 for any other message.
    int getVelocity() const;

    bool isMeta() const;
    // The meta type byte (0x00..0x7F); -1 when the message is not a meta event.
    int getMetaType() const;
    // The content bytes of a meta event (after type and length); empty for other messages.
    std::string getMetaContent() const;

    // Meta 0x51 with a three-byte content above zero microseconds.
    bool isTempo() const;
    // Microseconds per quarter note of a tempo event; 0 for any other message.
    int getTempoMicroseconds() const;
    // Quarter notes per minute of a tempo event; 0.0 for any other message.
    double getTempoBPM() const;
    // Meta 0x58 with a four-byte content.
    bool isTimeSignature() const;
    // Meta 0x05.
    bool isLyricText() const;
    // Meta 0x03 (sequence or track name).
    bool isTrackName() const;

    bool operator==(const MidiMessage &other) const { return m_bytes == other.m_bytes; }
    bool operator!=(const MidiMessage &other) const { return m_bytes != other.m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace smf
