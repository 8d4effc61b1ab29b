#include "Platform/Midifile/MidiFile.h"

#include "Base/Core/Assert/QOVAssert.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

namespace smf {

namespace {

constexpr std::uint32_t kMaxVariableLength = 0x0FFFFFFF; // four bytes of seven bits
constexpr int kDefaultTempoMicroseconds = 500000; // 120 quarter notes per minute

// Bounds-checked cursor over the bytes of a file; every read fails instead of passing the end.
class ByteReader
{
public:
    ByteReader(const std::uint8_t *data, std::size_t size)
        : m_data(data)
        , m_size(size)
    { }

    std::size_t remaining() const { return m_size - m_pos; }
    bool atEnd() const { return m_pos == m_size; }
    const std::uint8_t *current() const { return m_data + m_pos; }

    bool byte(std::uint8_t &value)
    {
        if (atEnd())
            return false;
        value = m_data[m_pos++];
        return true;
    }

    bool bigEndian(int count, std::uint32_t &value)
    {
        if (remaining() < static_cast<std::size_t>(count))
            return false;
        value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 8) | m_data[m_pos++];
        return true;
    }

    // A variable-length quantity: at most four bytes, the last without the high bit.
    bool variableLength(std::uint32_t &value)
    {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b = 0;
            if (!byte(b))
                return false;
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        return false;
    }

    bool skip(std::size_t count)
    {
        if (remaining() < count)
            return false;
        m_pos += count;
        return true;
    }

    bool tag(const char *expected)
    {
        if (remaining() < 4 || !std::equal(expected, expected + 4, m_data + m_pos))
            return false;
        m_pos += 4;
        return true;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

int channelDataLength(std::uint8_t status)
{
    const int kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

// The bytes of one "MTrk" chunk into events at absolute ticks.
bool parseTrack(ByteReader reader, MidiEventList &track)
{
    std::int64_t tick = 0;
    std::uint8_t runningStatus = 0;
    while (!reader.atEnd()) {
        std::uint32_t delta = 0;
        if (!reader.variableLength(delta))
            return false;
        tick += delta;
        if (tick > INT_MAX)
            return false;
        std::uint8_t status = 0;
        if (!reader.byte(status))
            return false;

        if (status == 0xFF || status == 0xF0 || status == 0xF7) {
            std::vector<std::uint8_t> bytes {status};
            if (status == 0xFF) {
                std::uint8_t type = 0;
                if (!reader.byte(type))
                    return false;
                bytes.push_back(type);
            }
            std::uint32_t length = 0;
            if (!reader.variableLength(length) || length > reader.remaining())
                return false;
            bytes.insert(bytes.end(), reader.current(), reader.current() + length);
            reader.skip(length);
            runningStatus = 0;
            if (status == 0xFF && bytes[1] == 0x2F)
                return true; // end of track; anything after it in the chunk is not music
            track.append(static_cast<int>(tick), std::move(bytes));
            continue;
        }

        std::vector<std::uint8_t> bytes;
        if (status >= 0xF0) {
            return false; // system common and real-time messages do not belong in a file
        } else if (status >= 0x80) {
            runningStatus = status;
            bytes.push_back(status);
        } else {
            if (!runningStatus)
                return false;
            bytes.push_back(runningStatus);
            bytes.push_back(status);
        }
        while (static_cast<int>(bytes.size()) < 1 + channelDataLength(bytes[0])) {
            std::uint8_t data = 0;
            if (!reader.byte(data) || data >= 0x80)
                return false;
            bytes.push_back(data);
        }
        track.append(static_cast<int>(tick), std::move(bytes));
    }
    return true;
}

void appendBigEndian(std::string &out, std::uint32_t value, int count)
{
    for (int shift = (count - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

bool appendVariableLength(std::string &out, std::int64_t value)
{
    if (value < 0 || value > kMaxVariableLength)
        return false;
    char groups[4];
    int count = 0;
    do {
        groups[count++] = static_cast<char>(value & 0x7F);
        value >>= 7;
    } while (value > 0);
    while (count > 1)
        out.push_back(static_cast<char>(groups[--count] | 0x80));
    out.push_back(groups[0]);
    return true;
}

// One message as file bytes (without its delta time); false when it is no valid message.
bool appendMessage(std::string &out, const std::vector<std::uint8_t> &bytes)
{
    if (bytes.empty())
        return false;
    const std::uint8_t status = bytes[0];
    if (status == 0xFF || status == 0xF0 || status == 0xF7) {
        const std::size_t head = status == 0xFF ? 2 : 1;
        if (bytes.size() < head)
            return false;
        out.append(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(head));
        if (!appendVariableLength(out, static_cast<std::int64_t>(bytes.size() - head)))
            return false;
        out.append(bytes.begin() + static_cast<std::ptrdiff_t>(head), bytes.end());
        return true;
    }
    if (status < 0x80 || status >= 0xF0)
        return false;
    if (bytes.size() != static_cast<std::size_t>(1 + channelDataLength(status)))
        return false;
    if (std::any_of(bytes.begin() + 1, bytes.end(), [](std::uint8_t b) { return b >= 0x80; }))
        return false;
    out.append(bytes.begin(), bytes.end());
    return true;
}

bool isEndOfTrack(const MidiEvent &event)
{
    return event.getMetaType() == 0x2F;
}

bool appendTrack(std::string &out, const MidiEventList &track, bool absoluteTicks)
{
    struct Placed
    {
        std::int64_t tick;
        const MidiEvent *event;
    };
    std::vector<Placed> placed;
    placed.reserve(static_cast<std::size_t>(track.getEventCount()));
    std::int64_t tick = 0;
    for (int i = 0; i < track.getEventCount(); ++i) {
        const MidiEvent &event = track[i];
        tick = absoluteTicks ? event.getTick() : tick + event.getTick();
        placed.push_back({std::max<std::int64_t>(tick, 0), &event});
    }
    std::stable_sort(placed.begin(), placed.end(),
        [](const Placed &a, const Placed &b) { return a.tick < b.tick; });

    std::string body;
    std::int64_t previous = 0;
    for (const Placed &p : placed) {
        if (isEndOfTrack(*p.event))
            continue; // written once, at the end
        if (!appendVariableLength(body, p.tick - previous)
            || !appendMessage(body, p.event->getBytes()))
            return false;
        previous = p.tick;
    }
    const std::int64_t end = placed.empty() ? 0 : placed.back().tick;
    if (!appendVariableLength(body, end - previous))
        return false;
    body.append("\xFF\x2F\x00", 3);
    if (body.size() > UINT32_MAX)
        return false;

    out.append("MTrk");
    appendBigEndian(out, static_cast<std::uint32_t>(body.size()), 4);
    out.append(body);
    return true;
}

int clampInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

} // namespace

MidiFile::MidiFile()
    : m_tracks(1)
{ }

MidiFile::MidiFile(std::istream &input)
{
    read(input);
}

bool MidiFile::read(std::istream &input)
{
    m_tracks.clear();
    m_ticksPerQuarterNote = 480;
    m_absoluteTicks = true;
    m_status = false;

    std::vector<std::uint8_t> data;
    char block[65536];
    while (input) {
        input.read(block, sizeof block);
        data.insert(data.end(), block, block + input.gcount());
    }
    if (input.bad())
        return false;

    ByteReader reader(data.data(), data.size());
    std::uint32_t headerLength = 0;
    std::uint32_t format = 0;
    std::uint32_t trackCount = 0;
    std::uint32_t division = 0;
    if (!reader.tag("MThd") || !reader.bigEndian(4, headerLength) || headerLength < 6
        || headerLength > reader.remaining() || !reader.bigEndian(2, format)
        || !reader.bigEndian(2, trackCount) || !reader.bigEndian(2, division)
        || !reader.skip(headerLength - 6))
        return false;
    // Format 2 holds independent sequences, which one timeline cannot represent; a time-code
    // division has no ticks per quarter note.
    if (format > 1 || division == 0 || (division & 0x8000))
        return false;

    std::vector<MidiEventList> tracks;
    while (tracks.size() < trackCount) {
        std::uint32_t length = 0;
        if (reader.remaining() < 8)
            return false;
        const bool isTrack = reader.tag("MTrk");
        if (!isTrack)
            reader.skip(4);
        if (!reader.bigEndian(4, length) || length > reader.remaining())
            return false;
        if (isTrack) {
            tracks.emplace_back();
            if (!parseTrack(ByteReader(reader.current(), length), tracks.back()))
                return false;
        }
        reader.skip(length);
    }

    m_tracks = std::move(tracks);
    m_ticksPerQuarterNote = static_cast<int>(division);
    m_status = true;
    return true;
}

bool MidiFile::write(std::ostream &output) const
{
    if (m_tracks.size() > 0xFFFF)
        return false;
    std::string out("MThd\0\0\0\x06\0\x01", 10);
    appendBigEndian(out, static_cast<std::uint32_t>(m_tracks.size()), 2);
    appendBigEndian(out, static_cast<std::uint32_t>(m_ticksPerQuarterNote), 2);
    for (const MidiEventList &track : m_tracks) {
        if (!appendTrack(out, track, m_absoluteTicks))
            return false;
    }
    output.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(output);
}

MidiEventList &MidiFile::operator[](int track)
{
    A_ASSERT(track >= 0 && track < getTrackCount());
    return m_tracks[static_cast<std::size_t>(track)];
}

const MidiEventList &MidiFile::operator[](int track) const
{
    A_ASSERT(track >= 0 && track < getTrackCount());
    return m_tracks[static_cast<std::size_t>(track)];
}

void MidiFile::setTicksPerQuarterNote(int ticks)
{
    m_ticksPerQuarterNote = std::clamp(ticks, 1, 0x7FFF);
}

void MidiFile::makeAbsoluteTicks()
{
    if (m_absoluteTicks)
        return;
    for (MidiEventList &track : m_tracks) {
        std::int64_t tick = 0;
        for (int i = 0; i < track.getEventCount(); ++i) {
            tick += track[i].getTick();
            track[i].setTick(clampInt(tick));
        }
    }
    m_absoluteTicks = true;
}

void MidiFile::makeDeltaTicks()
{
    if (!m_absoluteTicks)
        return;
    for (MidiEventList &track : m_tracks) {
        int previous = 0;
        for (int i = 0; i < track.getEventCount(); ++i) {
            const int tick = track[i].getTick();
            track[i].setTick(clampInt(static_cast<std::int64_t>(tick) - previous));
            previous = tick;
        }
    }
    m_absoluteTicks = false;
}

void MidiFile::sortTracks()
{
    const bool wasDelta = !m_absoluteTicks;
    makeAbsoluteTicks();
    for (MidiEventList &track : m_tracks)
        track.sort();
    if (wasDelta)
        makeDeltaTicks();
}

int MidiFile::linkNotePairs()
{
    int pairs = 0;
    for (MidiEventList &track : m_tracks)
        pairs += track.linkNotePairs();
    return pairs;
}

int MidiFile::addTrack()
{
    m_tracks.emplace_back();
    return getTrackCount() - 1;
}

MidiEvent *MidiFile::addEvent(int track, int tick, std::vector<std::uint8_t> bytes)
{
    if (track < 0 || track >= getTrackCount())
        return nullptr;
    return &m_tracks[static_cast<std::size_t>(track)].append(tick, std::move(bytes));
}

MidiEvent *MidiFile::addTrackName(int track, int tick, const std::string &text)
{
    std::vector<std::uint8_t> bytes {0xFF, 0x03};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return addEvent(track, tick, std::move(bytes));
}

MidiEvent *MidiFile::addLyric(int track, int tick, const std::string &text)
{
    std::vector<std::uint8_t> bytes {0xFF, 0x05};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return addEvent(track, tick, std::move(bytes));
}

MidiEvent *MidiFile::addTempo(int track, int tick, double bpm)
{
    int micros = kDefaultTempoMicroseconds;
    if (std::isfinite(bpm) && bpm > 0.0)
        micros = static_cast<int>(std::lround(std::clamp(60000000.0 / bpm, 1.0, 16777215.0)));
    const auto value = static_cast<std::uint32_t>(micros);
    return addEvent(track, tick,
        {0xFF, 0x51, static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value)});
}

MidiEvent *MidiFile::addTimeSignature(
    int track, int tick, int top, int bottom, int clocksPerClick, int thirtySecondsPerQuarter)
{
    std::uint8_t power = 0;
    while (power < 30 && (1 << (power + 1)) <= bottom)
        ++power;
    const auto byte
        = [](int value) { return static_cast<std::uint8_t>(std::clamp(value, 1, 255)); };
    return addEvent(track, tick,
        {0xFF, 0x58, byte(top), power, byte(clocksPerClick), byte(thirtySecondsPerQuarter)});
}

MidiEvent *MidiFile::addNoteOn(int track, int tick, int channel, int key, int velocity)
{
    return addEvent(track, tick,
        {static_cast<std::uint8_t>(0x90 | std::clamp(channel, 0, 15)),
            static_cast<std::uint8_t>(std::clamp(key, 0, 127)),
            static_cast<std::uint8_t>(std::clamp(velocity, 0, 127))});
}

MidiEvent *MidiFile::addNoteOff(int track, int tick, int channel, int key)
{
    return addEvent(track, tick,
        {static_cast<std::uint8_t>(0x80 | std::clamp(channel, 0, 15)),
            static_cast<std::uint8_t>(std::clamp(key, 0, 127)), 0x40});
}

} // namespace smf
