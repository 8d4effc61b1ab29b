#include "coder/AudioDecoder.h"

#include "AudioData.h"

#include "coder/GeneratedAudio.h"
#include "support/AllocationCounter.h"
#include "support/AudioCliTools.h"
#include "support/AudioFixtures.h"
#include "support/StdoutCapture.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using qovtest::makeAudioFile;

struct DecodedFile
{
    bool opened = false;
    int channelCount = 0;
    double sampleRate = 0.0;
    std::int64_t statedMicroseconds = 0;
    std::vector<float> samples;
};

DecodedFile decode(const std::string &path)
{
    DecodedFile result;
    qov::AudioDecoder decoder;
    result.opened = decoder.open(path, qov::AudioDecoder::kSampleFormatFloat);
    if (!result.opened)
        return result;
    result.channelCount = decoder.getChannelCount();
    result.sampleRate = decoder.getSampleRate();
    result.statedMicroseconds = decoder.getDuration();
    float *samples = nullptr;
    const std::int64_t count = decoder.readAllFrame(&samples);
    if (count > 0 && samples)
        result.samples.assign(samples, samples + count);
    decoder.close();
    return result;
}

double largestDifference(const std::vector<float> &a, const std::vector<float> &b)
{
    double largest = 0.0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, static_cast<double>(std::fabs(a[i] - b[i])));
    return largest;
}

struct FormatCase
{
    const char *name;
    const char *fileName;
    std::vector<std::string> sources;
    std::vector<std::string> outputArguments;
    int channelCount;
    int sampleRate;
    std::int64_t frames; // 0: lossy, compared with ffmpeg's own decode only
};

void PrintTo(const FormatCase &format, std::ostream *out)
{
    *out << format.name;
}

class AudioDecoderFormats : public ::testing::TestWithParam<FormatCase>
{
};

// Every sample ffmpeg decodes, in the same order: the count as the ffmpeg command line gives
// it (encoder delay and padding trimmed the same way), the values the same decode.
TEST_P(AudioDecoderFormats, DecodesWhatFfmpegDecodes)
{
    const FormatCase &format = GetParam();
    qovtest::TempFolder folder;
    const std::string path = folder.file(format.fileName);
    ASSERT_TRUE(makeAudioFile(path, format.sources, format.outputArguments));
    const qovtest::ProbedAudio probed = qovtest::probeAudio(path);
    const std::vector<float> expected = qovtest::decodeWithFfmpeg(path);
    ASSERT_FALSE(expected.empty());

    const DecodedFile decoded = decode(path);
    ASSERT_TRUE(decoded.opened);
    EXPECT_EQ(decoded.channelCount, format.channelCount);
    EXPECT_EQ(decoded.channelCount, probed.channelCount);
    EXPECT_EQ(decoded.sampleRate, format.sampleRate);
    EXPECT_EQ(decoded.sampleRate, probed.sampleRate);
    ASSERT_EQ(decoded.samples.size(), expected.size());
    if (format.frames > 0) {
        EXPECT_EQ(
            static_cast<std::int64_t>(decoded.samples.size()), format.frames * format.channelCount);
    }
    EXPECT_LE(largestDifference(decoded.samples, expected), 1e-6);
    // Not silence: the decode really holds the tone.
    EXPECT_GT(qovtest::rmsOf(decoded.samples, 0, decoded.samples.size()), 0.02);
}

// The engine's decode, one buffer per channel: the same samples as the interleaved one.
TEST_P(AudioDecoderFormats, ReadsTheSameSamplesIntoOneBufferPerChannel)
{
    const FormatCase &format = GetParam();
    qovtest::TempFolder folder;
    const std::string path = folder.file(format.fileName);
    ASSERT_TRUE(makeAudioFile(path, format.sources, format.outputArguments));
    const DecodedFile interleaved = decode(path);
    ASSERT_FALSE(interleaved.samples.empty());

    qov::AudioDecoder decoder;
    ASSERT_TRUE(decoder.open(path, qov::AudioDecoder::kSampleFormatFloat));
    const std::unique_ptr<qov::AudioData> data = decoder.readAudioData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->channelCount, format.channelCount);
    EXPECT_EQ(data->sampleRate, format.sampleRate);
    ASSERT_EQ(data->channels.size(), static_cast<std::size_t>(format.channelCount));
    EXPECT_EQ(data->frameCount * format.channelCount, interleaved.samples.size());
    for (int c = 0; c < format.channelCount; ++c) {
        EXPECT_EQ(data->channels[c], qovtest::channelOf(interleaved.samples, format.channelCount, c))
            << "channel " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, AudioDecoderFormats,
    ::testing::Values(FormatCase {"wav16_stereo_44100", "a.wav", {"sine=f=440:r=44100:d=2"},
                          {"-ac", "2", "-c:a", "pcm_s16le"}, 2, 44100, 88200},
        // Already interleaved float: no conversion at all.
        FormatCase {"wavfloat_mono_48000", "a.wav", {"sine=f=440:r=48000:d=1"},
            {"-c:a", "pcm_f32le"}, 1, 48000, 48000},
        FormatCase {"flac24_6ch_48000", "a.flac", {"sine=f=440:r=48000:d=1"},
            {"-ac", "6", "-c:a", "flac", "-sample_fmt", "s32"}, 6, 48000, 48000},
        FormatCase {"mp3_stereo_44100", "a.mp3", {"sine=f=440:r=44100:d=2"},
            {"-ac", "2", "-c:a", "libmp3lame", "-b:a", "128k"}, 2, 44100, 0},
        FormatCase {"opus_mono_48000", "a.ogg", {"sine=f=440:r=48000:d=2"},
            {"-c:a", "libopus", "-b:a", "64k"}, 1, 48000, 0},
        FormatCase {"aac_stereo_44100", "a.m4a", {"sine=f=440:r=44100:d=2"},
            {"-ac", "2", "-c:a", "aac", "-b:a", "128k"}, 2, 44100, 0}),
    [](const ::testing::TestParamInfo<FormatCase> &info) { return info.param.name; });

// A VBR MP3 without its info frame states a duration from its first (noisy, large) frames,
// far shorter than the quiet sine after them: every decoded sample is kept all the same.
TEST(AudioDecoder, KeepsAudioBeyondTheStatedDuration)
{
    qovtest::TempFolder folder;
    const std::string path = folder.file("vbr.mp3");
    ASSERT_TRUE(
        makeAudioFile(path, {"anoisesrc=d=2:c=white:r=44100:a=0.5", "sine=f=440:d=4:r=44100"},
            {"-ac", "2", "-c:a", "libmp3lame", "-q:a", "2", "-write_xing", "0"}));
    const std::vector<float> expected = qovtest::decodeWithFfmpeg(path);

    const DecodedFile decoded = decode(path);
    ASSERT_TRUE(decoded.opened);
    const double statedSec = decoded.statedMicroseconds / 1e6;
    EXPECT_LT(statedSec, 5.0); // the fixture really understates
    EXPECT_NEAR(statedSec, qovtest::probeStatedDuration(path), 1e-3);
    ASSERT_EQ(decoded.samples.size(), expected.size());
    EXPECT_GE(decoded.samples.size(), 6u * 44100u * 2u);
    EXPECT_LE(largestDifference(decoded.samples, expected), 1e-6);
    // The sine's last second is there, not zeros.
    const std::size_t end = decoded.samples.size();
    EXPECT_GT(qovtest::rmsOf(decoded.samples, end - 2 * 44100 - 4096, end - 4096), 0.03);
}

// A FLAC file cut short still states its full length (its header counts the samples): the
// result is what it holds, with no zeros made up for the rest.
TEST(AudioDecoder, TruncatedFileGivesWhatItHolds)
{
    qovtest::TempFolder folder;
    const std::string path = folder.file("cut.flac");
    ASSERT_TRUE(makeAudioFile(path, {"sine=f=440:r=44100:d=1"}, {"-c:a", "flac"}));
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    const std::vector<float> expected = qovtest::decodeWithFfmpeg(path);

    const DecodedFile decoded = decode(path);
    ASSERT_TRUE(decoded.opened);
    EXPECT_NEAR(decoded.statedMicroseconds / 1e6, 1.0, 1e-3);
    EXPECT_LT(decoded.samples.size(), 44100u * 3 / 4);
    EXPECT_EQ(decoded.samples.size(), expected.size());
    EXPECT_GT(
        qovtest::rmsOf(decoded.samples, decoded.samples.size() - 1024, decoded.samples.size()),
        0.05);
}

struct JoinedCase
{
    const char *name;
    int firstRate;
    int firstChannels;
    int secondRate;
    int secondChannels;
};

void PrintTo(const JoinedCase &joined, std::ostream *out)
{
    *out << joined.name;
}

class AudioDecoderJoined : public ::testing::TestWithParam<JoinedCase>
{
};

// Two MP3 files joined byte for byte, as people glue recordings: the stream changes rate or
// channels at the seam. Every frame lands in the one buffer at the rate and channel count
// the decoder reports, so the tone keeps its pitch on both sides and nothing is cut.
TEST_P(AudioDecoderJoined, ConvertsEveryFrameToTheReportedFormat)
{
    const JoinedCase &joined = GetParam();
    qovtest::TempFolder folder;
    const std::string first = folder.file("first.mp3");
    const std::string second = folder.file("second.mp3");
    const std::string path = folder.file("joined.mp3");
    const auto makePart = [](const std::string &part, int rate, int channels) {
        return makeAudioFile(part, {"sine=f=440:d=1:r=" + std::to_string(rate)},
            {"-ac", std::to_string(channels), "-c:a", "libmp3lame", "-write_xing", "0"});
    };
    ASSERT_TRUE(makePart(first, joined.firstRate, joined.firstChannels));
    ASSERT_TRUE(makePart(second, joined.secondRate, joined.secondChannels));
    {
        std::ofstream out(path, std::ios::binary);
        out << std::ifstream(first, std::ios::binary).rdbuf()
            << std::ifstream(second, std::ios::binary).rdbuf();
        ASSERT_TRUE(static_cast<bool>(out));
    }

    const DecodedFile decoded = decode(path);
    ASSERT_TRUE(decoded.opened);
    const int channels = decoded.channelCount;
    const double rate = decoded.sampleRate;
    // ffmpeg converts the same way when asked for that format.
    const std::vector<float> expected
        = qovtest::decodeWithFfmpeg(path, channels, static_cast<int>(rate));
    ASSERT_FALSE(expected.empty());
    EXPECT_NEAR(static_cast<double>(decoded.samples.size()), static_cast<double>(expected.size()),
        0.002 * expected.size());
    const std::vector<float> left = qovtest::channelOf(decoded.samples, channels, 0);
    const auto oneSecond = static_cast<std::size_t>(rate); // the seam is near 1 s
    const auto part = [&](std::size_t begin, std::size_t end) {
        return std::vector<float>(left.begin() + begin, left.begin() + std::min(end, left.size()));
    };
    ASSERT_GT(left.size(), oneSecond + oneSecond / 2);
    EXPECT_NEAR(qovtest::estimateFrequency(part(oneSecond / 10, oneSecond * 8 / 10), rate, 440.0),
        440.0, 2.0);
    EXPECT_NEAR(qovtest::estimateFrequency(
                    part(oneSecond + oneSecond / 5, oneSecond + oneSecond * 8 / 10), rate, 440.0),
        440.0, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Seams, AudioDecoderJoined,
    ::testing::Values(JoinedCase {"rate_44100_then_48000", 44100, 1, 48000, 1},
        JoinedCase {"mono_then_stereo", 44100, 1, 44100, 2},
        JoinedCase {"stereo_then_mono", 48000, 2, 48000, 1}),
    [](const ::testing::TestParamInfo<JoinedCase> &info) { return info.param.name; });

struct BadFileCase
{
    const char *name;
    const char *line; // what the decoder writes
    bool opens; // the file opens but yields nothing
};

void PrintTo(const BadFileCase &bad, std::ostream *out)
{
    *out << bad.name;
}

class AudioDecoderBadFiles : public ::testing::TestWithParam<BadFileCase>
{
};

TEST_P(AudioDecoderBadFiles, FailsWithItsLine)
{
    const BadFileCase &bad = GetParam();
    qovtest::TempFolder folder;
    const std::string name = bad.name;
    std::string path = folder.file("x.wav");
    if (name == "text_named_wav") {
        ASSERT_TRUE(qovtest::writeTextFile(path, "this is not audio at all, just some words\n"));
    } else if (name == "header_without_samples") {
        ASSERT_TRUE(
            makeAudioFile(path, {"sine=r=44100:d=1"}, {"-c:a", "pcm_s16le", "-frames:a", "0"}));
    } else if (name == "folder") {
        path = folder.path();
    } // "missing": nothing there

    StdoutCapture capture;
    qov::AudioDecoder decoder;
    const bool opened = decoder.open(path, qov::AudioDecoder::kSampleFormatFloat);
    float *samples = reinterpret_cast<float *>(&capture); // must be reset
    const std::int64_t count = opened ? decoder.readAllFrame(&samples) : 0;
    decoder.close();
    const std::string &text = capture.text();

    EXPECT_EQ(opened, bad.opens);
    EXPECT_EQ(count, 0);
    if (opened) {
        EXPECT_EQ(samples, nullptr);
    }
    EXPECT_NE(text.find(std::string(bad.line) + "\n"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Files, AudioDecoderBadFiles,
    ::testing::Values(BadFileCase {"missing", "Could not open source file", false},
        BadFileCase {"text_named_wav", "Could not open source file", false},
        BadFileCase {"folder", "Could not open source file", false},
        BadFileCase {"header_without_samples", "No audio decoded", true}),
    [](const ::testing::TestParamInfo<BadFileCase> &info) { return info.param.name; });

struct PastEndCase {
    const char *name;
    std::vector<unsigned char> bytes;
    const char *line; // what the decoder and the probe each write
};

void PrintTo(const PastEndCase &bad, std::ostream *out)
{
    *out << bad.name;
}

class AudioDecoderPastEnd : public ::testing::TestWithParam<PastEndCase>
{
};

// LIST chunks stating tags of gigabytes, which FFmpeg allocated before it found the file
// short: the decoder and the length probe refuse them before FFmpeg reads them.
TEST_P(AudioDecoderPastEnd, RefusesWavChunksPastTheEndBeforeFfmpegSizesThem)
{
    const PastEndCase &bad = GetParam();
    qovtest::TempFolder folder;
    const std::string path = folder.file("list.wav");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bad.bytes.data()),
            static_cast<std::streamsize>(bad.bytes.size()));
    const std::string line = std::string(bad.line) + "\n";

    StdoutCapture capture;
    bool opened = true;
    double seconds = -1.0;
    unsigned long long largest = 0;
    {
        qovtest::ScopedAllocationCount count;
        qov::AudioDecoder decoder;
        opened = decoder.open(path, qov::AudioDecoder::kSampleFormatFloat);
        seconds = qov::AudioDecoder::probeStatedDuration(path);
        largest = count.largestRequest();
    }
    const std::string &text = capture.text();

    EXPECT_FALSE(opened);
    EXPECT_EQ(seconds, 0.0);
    EXPECT_EQ(text, line + line);
    if (qovtest::AllocationCounter::isAvailable()) {
        EXPECT_LT(largest, 1u << 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, AudioDecoderPastEnd,
    ::testing::Values(
        PastEndCase {"isft_tag_1_78_gb",
            {0x52, 0x49, 0x46, 0x46, 0x68, 0x00, 0x00, 0x00, 0x57, 0x41, 0x56, 0x45, 0x4c, 0x49,
                0x53, 0x54, 0x0f, 0x77, 0x61, 0x76, 0x49, 0x4e, 0x46, 0x4f, 0x49, 0x53, 0x46, 0x54,
                0x03, 0x00, 0x00, 0x6a, 0x61, 0x04, 0x00, 0x00, 0x66, 0x6d, 0x74, 0x20, 0x13, 0x00,
                0x00, 0x00, 0x00, 0x0d, 0x23, 0x20, 0x56, 0x6f, 0x00, 0x00, 0x80, 0x70, 0x00, 0x00,
                0x02, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x64, 0x61, 0x74, 0x61, 0x73, 0x74,
                0x32, 0x28, 0x3b, 0x10, 0x10, 0x50, 0xd1},
            "Refused WAV file: chunk \"LIST\" at byte 12 states 1986098959 bytes, but the file "
            "ends at byte 77"},
        // 34 bytes, no format chunk at all.
        PastEndCase {"list_chunk_2_gb",
            {0x52, 0x49, 0x46, 0x46, 0x1a, 0x00, 0x00, 0x00, 0x57, 0x41, 0x56, 0x45, 0x4c, 0x49,
                0x53, 0x54, 0x00, 0xff, 0xff, 0x7f, 0x49, 0x4e, 0x46, 0x4f, 0x49, 0x53, 0x46, 0x54,
                0x03, 0x00, 0x00, 0x6a, 0x61, 0x62},
            "Refused WAV file: chunk \"LIST\" at byte 12 states 2147483392 bytes, but the file "
            "ends at byte 34"}),
    [](const ::testing::TestParamInfo<PastEndCase> &info) { return info.param.name; });

// Beside the header walk, no single FFmpeg buffer may grow past what audio ever needs, so a
// length the walk does not know cannot size one either.
TEST(AudioDecoder, CapsFfmpegAllocationsOnceOpened)
{
    qovtest::TempFolder folder;
    const std::string path = folder.file("a.wav");
    ASSERT_TRUE(makeAudioFile(path, {"sine=r=44100:d=0.1"}, {"-c:a", "pcm_s16le"}));
    qov::AudioDecoder decoder;
    ASSERT_TRUE(decoder.open(path, qov::AudioDecoder::kSampleFormatFloat));

    void *large = av_malloc(size_t {129} << 20);
    EXPECT_EQ(large, nullptr);
    av_free(large);
    void *usual = av_malloc(size_t {1} << 20);
    EXPECT_NE(usual, nullptr);
    av_free(usual);
}

// The result is a float buffer: other formats are refused rather than packed into it.
TEST(AudioDecoder, RefusesFormatsOtherThanFloat)
{
    qovtest::TempFolder folder;
    const std::string path = folder.file("a.wav");
    ASSERT_TRUE(makeAudioFile(path, {"sine=r=44100:d=0.1"}, {"-c:a", "pcm_s16le"}));
    qov::AudioDecoder decoder;
    EXPECT_FALSE(decoder.open(path, 1));
    EXPECT_TRUE(decoder.open(path, qov::AudioDecoder::kSampleFormatFloat));
}

} // namespace
