/*
 * Builds small WAV-family and ID3v2 files as byte strings in memory and checks the verdict that
 * AudioHeaderWalk gives each one. The helpers nest: integers become chunk headers, headers and
 * bodies become chunks, and riff() or rf64() wraps the chunks into a file. A table of such files,
 * each with its expected verdict and refusal position, feeds one parameterised test. Two plain
 * tests then cover the exact wording of a refusal and the entry point that takes a path instead of
 * a stream.
 */
#include "coder/AudioHeaderWalk.h"

#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

using Verdict = qov::AudioHeaderWalk::Verdict;

// Shifting takes the lowest byte first whatever the byte order of the machine running the test:
// 8000 is 0x1F40 and gives 40 1F 00 00.
std::string littleEndian32(std::uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// RIFX files store their sizes this way round, so 100 gives 00 00 00 64.
std::string bigEndian32(std::uint32_t value)
{
    const std::string little = littleEndian32(value);
    return std::string(little.rbegin(), little.rend());
}

// A chunk stating its own size, padded to an even length unless asked not to be.
std::string chunk(const std::string &tag, const std::string &body, bool pad = true)
{
    std::string bytes = tag + littleEndian32(static_cast<std::uint32_t>(body.size())) + body;
    // The stated size leaves the pad byte out, as RIFF requires: a body of "x" states 1 but the
    // chunk takes 8 + 1 + 1 = 10 bytes.
    if (pad && body.size() % 2 != 0)
        bytes += '\0';
    return bytes;
}

// A chunk header stating statedBytes, whatever follows it.
std::string header(const std::string &tag, std::uint32_t statedBytes)
{
    // Neither body nor pad is added, so the caller decides how far the statement is from the
    // truth: header("LIST", 5) + "INFO" claims one byte more than is there.
    return tag + littleEndian32(statedBytes);
}

// The size counts "WAVE" and the chunks but not the eight bytes before them: riff(kFmt + kData)
// states 4 + 24 + 48 = 76 in a file of 84 bytes. It is taken from the bytes really present, so in
// a refused case only the inner chunk or tag overstates. The first chunk starts at byte 12.
std::string riff(const std::string &chunks)
{
    return "RIFF" + littleEndian32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// Mono 16-bit PCM at 8 kHz.
const std::string kFmt = chunk("fmt ",
    std::string("\x01\x00\x01\x00", 4) + littleEndian32(8000) + littleEndian32(16000)
        + std::string("\x02\x00\x10\x00", 4));
const std::string kSampleBytes(40, '\x10');
// Must stay below kSampleBytes: these constants are initialised in the order they are written, and
// a later one would be read before it was built.
const std::string kData = chunk("data", kSampleBytes);
// The inner chunk is left unpadded at 8 + 3 = 11 bytes, which makes the LIST body 4 + 11 = 15
// bytes. That is odd, so the outer call adds the pad and the whole takes 24 bytes.
const std::string kInfo = chunk("LIST", "INFO" + chunk("ISFT", std::string("ab\0", 3), false));

// An ID3v2.3 tag of 21 bytes: the RIFF header after it starts on an odd offset.
const std::string kId3(std::string("ID3\x03\x00\x00\x00\x00\x00\x0b", 10) + std::string(11, '\0'));
// An unsynchronised ID3v2.3 tag stating 256 MB, with a title frame of nearly as much: FFmpeg
// allocated a buffer for the frame before reading it.
const std::string kId3PastEnd(std::string("ID3\x03\x00\x80\x7f\x7f\x7f\x7f", 10) + "TIT2"
    + std::string("\x0f\xff\xff\xeb\x00\x00", 6) + "abc");

std::string fromHex(const std::string &hex)
{
    std::string bytes;
    // Two digits make one byte; a single digit left at the end is dropped, and an empty string
    // gives no bytes.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// 77 bytes whose LIST chunk (2 GB) holds an ISFT tag of 1.78 GB, which FFmpeg allocated.
const std::string kListPastEnd
    = fromHex("5249464668000000574156454c4953540f776176494e464f495346540300006a61040000666d7420"
              "13000000000d2320566f000080700000020010000000000064617461737432283b101050d1");

// The 32-bit size fields hold 0xFFFFFFFF and the real length of the samples goes into the ds64
// chunk, low half first: 40 is written as 40, then 0. The ds64 chunk takes 8 + 28 = 36 bytes, so
// the chunks passed in start at byte 48.
std::string rf64(const std::string &chunks, std::uint64_t dataBytes)
{
    const std::string ds64 = chunk("ds64",
        littleEndian32(0xFFFFFFFF) + littleEndian32(0) + littleEndian32(std::uint32_t(dataBytes))
            + littleEndian32(std::uint32_t(dataBytes >> 32)) + std::string(8, '\0')
            + littleEndian32(0));
    return "RF64" + littleEndian32(0xFFFFFFFF) + "WAVE" + ds64 + chunks;
}

struct WalkCase
{
    // Also becomes part of the test's name, so it must be unique and use only letters, digits and
    // underscores.
    const char *name;
    std::string bytes;
    Verdict verdict;
    std::uint64_t chunkOffset = 0; // of a refused chunk or tag
    const char *chunkTag = "";
};

// GoogleTest finds this by argument type, so it must stay in the namespace of WalkCase. Failures
// then show the case's name instead of a dump of the object's bytes.
void PrintTo(const WalkCase &walk, std::ostream *out)
{
    *out << walk.name;
}

class AudioHeaderWalkCases : public ::testing::TestWithParam<WalkCase>
{
};

TEST_P(AudioHeaderWalkCases, JudgesTheHeaders)
{
    const WalkCase &walkCase = GetParam();
    std::istringstream in(walkCase.bytes);
    const qov::AudioHeaderWalk walk = qov::AudioHeaderWalk::walk(in, walkCase.bytes.size());
    EXPECT_EQ(walk.verdict, walkCase.verdict);
    // A message must be present exactly when the file is refused, whichever verdict was given.
    EXPECT_EQ(walk.refused(), !walk.message().empty());
    // Position and tag are compared only for the verdicts that use them, so other rows can leave
    // them at their defaults. A refused ID3v2 tag has a position but no chunk tag to compare.
    if (walk.verdict == Verdict::chunkPastEnd || walk.verdict == Verdict::tagPastEnd) {
        EXPECT_EQ(walk.chunkOffset, walkCase.chunkOffset);
    }
    if (walk.verdict == Verdict::chunkPastEnd) {
        EXPECT_EQ(walk.chunkTag, walkCase.chunkTag);
    }
}

// Offsets count from the first byte of the file, including any ID3v2 tag in front: the LIST after
// kId3 is at 21 + 12 = 33. For a tag inside an "id3 " chunk the offset is that of the tag, 12 + 24
// + 48 + 8 = 92, not of the chunk at 84. The accepted rows with an unknown or zero data size end
// in a LIST stating 1 GiB, which would be refused if the walk went on past the samples. In the
// RF64 row the size 40 from ds64 lets it go on, to a LIST at byte 120.
INSTANTIATE_TEST_SUITE_P(Headers, AudioHeaderWalkCases,
    ::testing::Values(
        // Accepted.
        WalkCase {"plain", riff(kFmt + kData), Verdict::sound},
        WalkCase {"list_before_fmt_odd_padded", riff(kInfo + kFmt + kData), Verdict::sound},
        WalkCase {"list_after_data", riff(kFmt + kData + kInfo), Verdict::sound},
        WalkCase {
            "odd_last_chunk_unpadded", riff(kFmt + chunk("data", "abc", false)), Verdict::sound},
        WalkCase {
            "chunk_ending_at_the_end", riff(kFmt + kData + chunk("JUNK", "abcd")), Verdict::sound},
        // Recordings cut short and files written as a stream: the samples run to the end.
        WalkCase {
            "data_cut_short", riff(kFmt + header("data", 1000) + kSampleBytes), Verdict::sound},
        WalkCase {"data_size_unknown",
            riff(kFmt + header("data", 0xFFFFFFFF) + kSampleBytes + header("LIST", 1u << 30)),
            Verdict::sound},
        WalkCase {"data_size_zero",
            riff(kFmt + header("data", 0) + kSampleBytes + header("LIST", 1u << 30)),
            Verdict::sound},
        WalkCase {"partial_chunk_header_at_the_end",
            riff(kFmt + kData) + std::string("LIST\0\0", 6), Verdict::sound},
        WalkCase {"header_only", riff(""), Verdict::sound},
        WalkCase {"after_id3v2_tag", kId3 + riff(kInfo + kFmt + kData), Verdict::sound},
        WalkCase {"id3_chunk", riff(kFmt + kData + chunk("id3 ", kId3)), Verdict::sound},
        WalkCase {"rifx",
            "RIFX" + bigEndian32(100) + "WAVE" + "data" + bigEndian32(4) + "abcd" + "LIST"
                + bigEndian32(4) + "INFO",
            Verdict::sound},
        WalkCase {"rf64", rf64(kFmt + header("data", 0xFFFFFFFF) + kSampleBytes + kInfo, 40),
            Verdict::sound},
        // Refused.
        WalkCase {"list_info_past_end", kListPastEnd, Verdict::chunkPastEnd, 12, "LIST"},
        WalkCase {"fmt_4gib", riff(header("fmt ", 0xFFFFFFFF)), Verdict::chunkPastEnd, 12, "fmt "},
        WalkCase {"list_past_end_after_data", riff(kFmt + kData + header("LIST", 5) + "INFO"),
            Verdict::chunkPastEnd, 12 + kFmt.size() + kData.size(), "LIST"},
        WalkCase {"bext_past_end", riff(header("bext", 100000) + std::string(602, ' ')),
            Verdict::chunkPastEnd, 12, "bext"},
        // The pad byte after an odd chunk is skipped: the next header is read where it is.
        WalkCase {"past_end_after_odd_chunk",
            riff(chunk("JUNK", "x") + header("LIST", 1u << 30) + "INFO"), Verdict::chunkPastEnd, 22,
            "LIST"},
        WalkCase {"list_info_past_end_after_id3v2_tag", kId3 + kListPastEnd, Verdict::chunkPastEnd,
            kId3.size() + 12, "LIST"},
        WalkCase {"rifx_past_end",
            "RIFX" + bigEndian32(100) + "WAVE" + "LIST" + bigEndian32(5) + "INFO",
            Verdict::chunkPastEnd, 12, "LIST"},
        // The ds64 chunk's data size places the chunks after the samples.
        WalkCase {"rf64_past_end_after_data",
            rf64(kFmt + header("data", 0xFFFFFFFF) + kSampleBytes + header("LIST", 1u << 30), 40),
            Verdict::chunkPastEnd, 12 + 36 + kFmt.size() + 8 + 40, "LIST"},
        WalkCase {"rf64_ds64_past_end", "RF64" + littleEndian32(0) + "WAVE" + header("ds64", 100),
            Verdict::chunkPastEnd, 12, "ds64"},
        WalkCase {"id3v2_tag_past_end", kId3PastEnd, Verdict::tagPastEnd, 0},
        WalkCase {
            "second_id3v2_tag_past_end", kId3 + kId3PastEnd, Verdict::tagPastEnd, kId3.size()},
        WalkCase {"id3_chunk_tag_past_end", riff(kFmt + kData + chunk("id3 ", kId3PastEnd)),
            Verdict::tagPastEnd, 12 + kFmt.size() + kData.size() + 8},
        WalkCase {"truncated_riff_header", std::string("RIFF\x24\x00\x00\x00WA", 10),
            Verdict::truncatedHeader},
        WalkCase {"truncated_ds64", "RF64" + littleEndian32(0) + "WAVE" + "ds64",
            Verdict::truncatedHeader},
        // Not walked: for FFmpeg to judge.
        WalkCase {"empty", "", Verdict::notWave},
        WalkCase {"text", "this is not audio at all\n", Verdict::notWave},
        WalkCase {"riff_other_than_wave",
            "RIFF" + littleEndian32(100) + "AVI " + header("LIST", 1u << 30), Verdict::notWave},
        WalkCase {"mp3_after_id3v2_tag", kId3 + std::string("\xff\xfb\x90\x64", 4) + "abcd",
            Verdict::notWave}),
    [](const ::testing::TestParamInfo<WalkCase> &info) { return info.param.name; });

TEST(AudioHeaderWalk, SaysWhichChunkRunsPastTheEnd)
{
    std::istringstream in(kListPastEnd);
    // The size is the four bytes 0f 77 61 76 after the tag, lowest first: 0x7661770f is
    // 1986098959. The body would start at byte 20, far too late to fit in 77 bytes.
    EXPECT_EQ(qov::AudioHeaderWalk::walk(in, kListPastEnd.size()).message(),
        "Refused WAV file: chunk \"LIST\" at byte 12 states 1986098959 bytes, but the file ends "
        "at byte 77");
}

TEST(AudioHeaderWalk, FilesThatCannotBeReadAreLeftToFfmpeg)
{
    qovtest::TempFolder folder;
    EXPECT_EQ(qov::AudioHeaderWalk::walkFile(folder.file("missing.wav")).verdict, Verdict::notWave);
    // On Linux a folder can be opened like a file and only reading it fails, so this is a
    // different failure from the missing path.
    EXPECT_EQ(qov::AudioHeaderWalk::walkFile(folder.path()).verdict, Verdict::notWave);
    const std::string path = folder.file("a.wav");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before walkFile reads it.
    std::ofstream(path, std::ios::binary) << kListPastEnd;
    EXPECT_EQ(qov::AudioHeaderWalk::walkFile(path).verdict, Verdict::chunkPastEnd);
}

} // namespace
