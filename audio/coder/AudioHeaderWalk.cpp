#include "coder/AudioHeaderWalk.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <system_error>
#include <vector>

namespace qov {

namespace {

enum class Form { riff, rifx, rf64, bw64 };

constexpr std::uint32_t kSizeUnknown = 0xFFFFFFFF;
constexpr std::size_t kWindowBytes = 64 * 1024;

// Reads through a window of the stream, so that a run of small chunks costs no seek each.
class WindowReader
{
public:
    WindowReader(std::istream &in, std::uint64_t byteCount)
        : m_in(in)
        , m_size(byteCount)
    { }

    std::uint64_t size() const { return m_size; }

    // False when the stream ends before offset + count.
    bool read(std::uint64_t offset, unsigned char *out, std::size_t count)
    {
        if (offset > m_size || count > m_size - offset)
            return false;
        if (offset < m_windowStart || offset + count > m_windowStart + m_window.size()) {
            const auto length = static_cast<std::size_t>(
                std::min<std::uint64_t>(std::max(count, kWindowBytes), m_size - offset));
            m_window.resize(length);
            m_in.clear();
            m_in.seekg(static_cast<std::streamoff>(offset));
            m_in.read(
                reinterpret_cast<char *>(m_window.data()), static_cast<std::streamsize>(length));
            m_window.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, m_in.gcount())));
            m_windowStart = offset;
            if (m_window.size() < count)
                return false;
        }
        std::memcpy(out, m_window.data() + (offset - m_windowStart), count);
        return true;
    }

private:
    std::istream &m_in;
    std::uint64_t m_size;
    std::uint64_t m_windowStart = 0;
    std::vector<unsigned char> m_window;
};

std::uint32_t littleEndian32(const unsigned char *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
        | std::uint32_t(p[3]) << 24;
}

std::uint32_t bigEndian32(const unsigned char *p)
{
    return std::uint32_t(p[3]) | std::uint32_t(p[2]) << 8 | std::uint32_t(p[1]) << 16
        | std::uint32_t(p[0]) << 24;
}

std::uint64_t littleEndian64(const unsigned char *p)
{
    return std::uint64_t(littleEndian32(p)) | std::uint64_t(littleEndian32(p + 4)) << 32;
}

bool isTag(const unsigned char *p, const char *tag)
{
    return std::memcmp(p, tag, 4) == 0;
}

std::string printableTag(const unsigned char *p)
{
    std::string tag(4, '?');
    for (int i = 0; i < 4; ++i) {
        if (p[i] >= 0x20 && p[i] < 0x7F)
            tag[static_cast<std::size_t>(i)] = static_cast<char>(p[i]);
    }
    return tag;
}

// ID3v2 tags one after another from offset, as FFmpeg reads them; a footer counts only in
// version 4, as there.
struct Id3v2Tags
{
    std::uint64_t end = 0; // where the last one ends
    bool pastEnd = false; // the one at end states more bytes than the file holds
    std::uint64_t statedBytes = 0; // what that one states
};

Id3v2Tags readId3v2Tags(WindowReader &reader, std::uint64_t offset)
{
    Id3v2Tags tags;
    tags.end = offset;
    unsigned char h[10];
    while (reader.read(tags.end, h, sizeof h)) {
        const bool tag = h[0] == 'I' && h[1] == 'D' && h[2] == '3' && h[3] != 0xFF && h[4] != 0xFF
            && ((h[6] | h[7] | h[8] | h[9]) & 0x80) == 0;
        if (!tag)
            break;
        std::uint64_t bytes = 10
            + (std::uint64_t(h[6]) << 21 | std::uint64_t(h[7]) << 14 | std::uint64_t(h[8]) << 7
                | std::uint64_t(h[9]));
        if (h[3] == 4 && (h[5] & 0x10) != 0)
            bytes += 10;
        if (bytes > reader.size() - tags.end) {
            tags.pastEnd = true;
            tags.statedBytes = bytes;
            break;
        }
        tags.end += bytes;
    }
    return tags;
}

} // namespace

std::string AudioHeaderWalk::message() const
{
    switch (verdict) {
    case Verdict::truncatedHeader:
        return "Refused WAV file: it ends at byte " + std::to_string(fileBytes)
            + ", inside its header";
    case Verdict::tagPastEnd:
        return "Refused audio file: ID3v2 tag at byte " + std::to_string(chunkOffset) + " states "
            + std::to_string(chunkBytes) + " bytes, but the file ends at byte "
            + std::to_string(fileBytes);
    case Verdict::chunkPastEnd:
        return "Refused WAV file: chunk \"" + chunkTag + "\" at byte " + std::to_string(chunkOffset)
            + " states " + std::to_string(chunkBytes) + " bytes, but the file ends at byte "
            + std::to_string(fileBytes);
    case Verdict::notWave:
    case Verdict::sound:
        break;
    }
    return {};
}

AudioHeaderWalk AudioHeaderWalk::walk(std::istream &in, std::uint64_t byteCount)
{
    WindowReader reader(in, byteCount);
    AudioHeaderWalk result;
    result.fileBytes = byteCount;
    const auto refuse = [&](Verdict verdict, std::uint64_t offset, const unsigned char *header,
                            std::uint64_t bytes) {
        result.verdict = verdict;
        result.chunkOffset = offset;
        result.chunkTag = printableTag(header);
        result.chunkBytes = bytes;
        return result;
    };
    const auto refuseTag = [&](const Id3v2Tags &tags) {
        result.verdict = Verdict::tagPastEnd;
        result.chunkOffset = tags.end;
        result.chunkBytes = tags.statedBytes;
        return result;
    };

    // FFmpeg reads the ID3v2 tags at the start of any file before the format's own reader, which
    // then begins where they end.
    const Id3v2Tags leading = readId3v2Tags(reader, 0);
    if (leading.pastEnd)
        return refuseTag(leading);
    const std::uint64_t start = leading.end;
    unsigned char header[12];
    if (!reader.read(start, header, 4))
        return result;
    Form form = Form::riff;
    if (isTag(header, "RIFX"))
        form = Form::rifx;
    else if (isTag(header, "RF64"))
        form = Form::rf64;
    else if (isTag(header, "BW64"))
        form = Form::bw64;
    else if (!isTag(header, "RIFF"))
        return result;
    if (!reader.read(start, header, 12))
        return refuse(Verdict::truncatedHeader, start, header, 0);
    if (!isTag(header + 8, "WAVE"))
        return result;
    const auto sizeOf = [form](const unsigned char *chunk) {
        return form == Form::rifx ? bigEndian32(chunk + 4) : littleEndian32(chunk + 4);
    };

    std::uint64_t offset = start + 12;
    unsigned char chunk[8];
    // RF64 and BW64 state the data size in a ds64 chunk first; FFmpeg refuses them without.
    std::uint64_t ds64DataBytes = 0;
    const bool wide = form == Form::rf64 || form == Form::bw64;
    if (wide) {
        if (!reader.read(offset, chunk, sizeof chunk))
            return refuse(Verdict::truncatedHeader, start, header, 0);
        const std::uint32_t bytes = sizeOf(chunk);
        if (!isTag(chunk, "ds64") || bytes < 24)
            return result;
        if (bytes > byteCount - offset - 8)
            return refuse(Verdict::chunkPastEnd, offset, chunk, bytes);
        unsigned char sizes[16];
        if (!reader.read(offset + 8, sizes, sizeof sizes))
            return refuse(Verdict::truncatedHeader, start, header, 0);
        ds64DataBytes = littleEndian64(sizes + 8);
        offset += 8 + bytes; // FFmpeg goes on right after it, unpadded
    }

    // Fewer than eight bytes after the last chunk end the walk, as they end FFmpeg's.
    while (reader.read(offset, chunk, sizeof chunk)) {
        const std::uint32_t stated = sizeOf(chunk);
        const std::uint64_t left = byteCount - offset - 8;
        std::uint64_t bytes = stated;
        if (isTag(chunk, "data")) {
            if (wide)
                bytes = ds64DataBytes;
            // No size (streamed) or a size past the end: the samples run to the end of the
            // file and FFmpeg looks no further.
            if ((stated == 0 && form != Form::rf64) || (stated == kSizeUnknown && !wide)
                || bytes > left)
                break;
        } else if (bytes > left) {
            return refuse(Verdict::chunkPastEnd, offset, chunk, bytes);
        } else if (isTag(chunk, "id3 ") || isTag(chunk, "ID3 ")) {
            // Its tags are read by their own stated lengths, which may reach past the chunk.
            const Id3v2Tags tags = readId3v2Tags(reader, offset + 8);
            if (tags.pastEnd)
                return refuseTag(tags);
        }
        offset += 8 + bytes;
        // Chunks start on even offsets from the RIFF header.
        offset += (offset - start) & 1;
    }
    result.verdict = Verdict::sound;
    return result;
}

AudioHeaderWalk AudioHeaderWalk::walkFile(const std::string &path)
{
    std::error_code error;
    const std::filesystem::path file(path);
    if (!std::filesystem::is_regular_file(file, error))
        return {};
    const std::uintmax_t bytes = std::filesystem::file_size(file, error);
    if (error)
        return {};
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    return walk(in, static_cast<std::uint64_t>(bytes));
}

} // namespace qov
