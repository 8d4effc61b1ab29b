#include "QOVAudioSDK/AudioTool.h"

#include "coder/GeneratedAudio.h"
#include "support/AudioCliTools.h"
#include "support/AudioFixtures.h"
#include "support/StdoutCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using qovtest::makeAudioFile;

// Sample n of the ramp is mod(n, 4800) / 4800 - 0.5: neighbouring frames differ by far more
// than 24-bit quantisation, so the first exported sample names its frame.
constexpr const char *kRampSource = "aevalsrc=mod(n\\,4800)/4800-0.5:s=48000:d=2";
constexpr double kRampStep = 1.0 / 4800.0;

bool hasFile(const std::string &path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

TEST(AudioTool, LoadsTheWholeFileAndReportsIt)
{
    qovtest::TempFolder folder;
    const std::string path = folder.file("two.wav");
    ASSERT_TRUE(makeAudioFile(path,
        {"aevalsrc=0.5*sin(2*PI*440*t)|0.25*sin(2*PI*660*t):s=44100:d=2"}, {"-c:a", "pcm_s16le"}));
    const std::vector<float> expected = qovtest::decodeWithFfmpeg(path);
    ASSERT_EQ(expected.size(), 2u * 88200u);

    qov::AudioTool tool;
    const qov::AudioInfo none = tool.getAudioInfo();
    EXPECT_EQ(none.data, nullptr);
    EXPECT_EQ(none.frameCount, 0);
    EXPECT_EQ(none.numChannels, 2);
    EXPECT_EQ(none.sampleRate, 48000.0);

    ASSERT_TRUE(tool.setInputAudioFile(path));
    const qov::AudioInfo info = tool.getAudioInfo();
    ASSERT_NE(info.data, nullptr);
    EXPECT_EQ(info.frameCount, 88200);
    EXPECT_EQ(info.numChannels, 2);
    EXPECT_EQ(info.sampleRate, 44100.0);
    double largest = 0.0;
    for (std::int64_t i = 0; i < info.frameCount; ++i) {
        largest = std::max(largest, std::fabs(double(info.data[0][i]) - expected[2 * i]));
        largest = std::max(largest, std::fabs(double(info.data[1][i]) - expected[2 * i + 1]));
    }
    EXPECT_LE(largest, 1e-6);
}

// The three lines of a refused path, and one for a file that decodes to nothing; every
// failed load keeps the file loaded before.
TEST(AudioTool, RefusedFilesLogTheirLineAndKeepThePreviousFile)
{
    qovtest::TempFolder folder;
    const std::string good = folder.file("good.wav");
    ASSERT_TRUE(makeAudioFile(good, {"sine=r=44100:d=1"}, {"-c:a", "pcm_s16le"}));
    const std::string text = folder.file("text.wav");
    ASSERT_TRUE(qovtest::writeTextFile(text, "this is not audio at all, just some words\n"));
    const std::string empty = folder.file("empty.wav");
    ASSERT_TRUE(
        makeAudioFile(empty, {"sine=r=44100:d=1"}, {"-c:a", "pcm_s16le", "-frames:a", "0"}));

    qov::AudioTool tool;
    ASSERT_TRUE(tool.setInputAudioFile(good));
    const struct
    {
        std::string path;
        const char *line;
    } cases[] = {
        {"", "input file can not empty..."},
        {folder.file("missing.wav"), "file note exists..."},
        {text, "audio decoder open failed"},
        {empty, "audio decoder decoded no samples"},
    };
    for (const auto &refused : cases) {
        SCOPED_TRACE(refused.line);
        StdoutCapture capture;
        EXPECT_FALSE(tool.setInputAudioFile(refused.path));
        const std::string &output = capture.text();
        const std::size_t at = output.find("[AudioTool.cpp][setInputAudioFile:");
        ASSERT_NE(at, std::string::npos) << output;
        EXPECT_NE(output.find(std::string("] ") + refused.line + "\n", at), std::string::npos)
            << output;
        EXPECT_EQ(tool.getAudioInfo().frameCount, 44100);
        EXPECT_EQ(tool.getAudioInfo().sampleRate, 44100.0);
    }
}

struct RangeCase
{
    const char *name;
    bool whole; // the one-argument form
    double startSec;
    double lengthSec;
    std::int64_t firstFrame;
    std::int64_t frameCount;
};

void PrintTo(const RangeCase &range, std::ostream *out)
{
    *out << range.name;
}

class AudioToolRange : public ::testing::TestWithParam<RangeCase>
{
};

// At the source's own rate the export is sample for sample: it begins on the asked frame and
// holds exactly the asked frames, clipped to the file. A ".wav" path gives 24-bit PCM.
TEST_P(AudioToolRange, WavExportStartsOnTheExactFrame)
{
    const RangeCase &range = GetParam();
    qovtest::TempFolder folder;
    const std::string source = folder.file("ramp.wav");
    ASSERT_TRUE(makeAudioFile(source, {kRampSource}, {"-c:a", "pcm_f32le"}));
    const std::vector<float> ramp = qovtest::decodeWithFfmpeg(source);
    ASSERT_EQ(ramp.size(), 96000u);

    qov::AudioTool tool;
    ASSERT_TRUE(tool.setInputAudioFile(source));
    const std::string out = folder.file("range.wav");
    ASSERT_TRUE(range.whole ? tool.exportAudioMP3(out)
                            : tool.exportAudioMP3(out, range.startSec, range.lengthSec));

    const qovtest::ProbedAudio probed = qovtest::probeAudio(out);
    EXPECT_EQ(probed.codecName, "pcm_s24le");
    EXPECT_EQ(probed.sampleRate, 48000);
    EXPECT_EQ(probed.channelCount, 1);
    const std::vector<float> written = qovtest::decodeWithFfmpeg(out);
    ASSERT_EQ(static_cast<std::int64_t>(written.size()), range.frameCount);
    double largest = 0.0;
    for (std::int64_t i = 0; i < range.frameCount; ++i)
        largest = std::max(largest, std::fabs(double(written[i]) - ramp[range.firstFrame + i]));
    EXPECT_LT(largest, kRampStep / 100.0);
}

INSTANTIATE_TEST_SUITE_P(Ranges, AudioToolRange,
    ::testing::Values(RangeCase {"half_second_in", false, 0.5, 0.25, 24000, 12000},
        // 0.29 × 48000 is 13919.999…: truncating would start one frame early.
        RangeCase {"start_just_below_a_whole_frame", false, 0.29, 0.5, 13920, 24000},
        RangeCase {"past_the_end_stops_at_the_last_frame", false, 1.5, 1.0, 72000, 24000},
        RangeCase {"before_the_start_begins_at_zero", false, -0.1, 0.2, 0, 4800},
        RangeCase {"whole_file", true, 0.0, 0.0, 0, 96000}),
    [](const ::testing::TestParamInfo<RangeCase> &info) { return info.param.name; });

struct ShapeCase
{
    const char *name;
    int sourceChannels;
    int sourceRate;
    bool ogg;
    const char *codec;
    int channels;
};

void PrintTo(const ShapeCase &shape, std::ostream *out)
{
    *out << shape.name;
}

class AudioToolShape : public ::testing::TestWithParam<ShapeCase>
{
};

// MP3 keeps mono or stereo and folds more channels to stereo; Ogg is always mono; both at
// 48000 Hz, whatever the source's rate, and as long as the source.
TEST_P(AudioToolShape, ExportHasTheRightShape)
{
    const ShapeCase &shape = GetParam();
    qovtest::TempFolder folder;
    const std::string source = folder.file("source.wav");
    ASSERT_TRUE(makeAudioFile(source, {"sine=f=440:d=1.5:r=" + std::to_string(shape.sourceRate)},
        {"-ac", std::to_string(shape.sourceChannels), "-c:a", "pcm_s16le"}));
    qov::AudioTool tool;
    ASSERT_TRUE(tool.setInputAudioFile(source));
    ASSERT_EQ(tool.getAudioInfo().numChannels, shape.sourceChannels);

    const std::string out = folder.file(shape.ogg ? "out.ogg" : "out.mp3");
    ASSERT_TRUE(shape.ogg ? tool.exportAudioOgg(out) : tool.exportAudioMP3(out));
    const qovtest::ProbedAudio probed = qovtest::probeAudio(out);
    EXPECT_EQ(probed.codecName, shape.codec);
    EXPECT_EQ(probed.channelCount, shape.channels);
    EXPECT_EQ(probed.sampleRate, 48000);
    const std::vector<float> decoded = qovtest::decodeWithFfmpeg(out, 0, 48000);
    ASSERT_FALSE(decoded.empty());
    // Within a few codec frames of 1.5 s (MP3 without gapless data keeps its delay).
    EXPECT_NEAR(decoded.size() / double(shape.channels) / 48000.0, 1.5, 0.06);
    EXPECT_GT(qovtest::rmsOf(decoded, 0, decoded.size()), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Shapes, AudioToolShape,
    ::testing::Values(ShapeCase {"mono_44100_mp3", 1, 44100, false, "mp3", 1},
        ShapeCase {"stereo_48000_mp3", 2, 48000, false, "mp3", 2},
        ShapeCase {"six_channels_mp3_is_stereo", 6, 48000, false, "mp3", 2},
        ShapeCase {"stereo_44100_ogg_is_mono_opus", 2, 44100, true, "opus", 1}),
    [](const ::testing::TestParamInfo<ShapeCase> &info) { return info.param.name; });

// Nothing is written without a file, for a range that is no number, or where the file cannot
// be created or filled; the MP3 form says why it could not open.
TEST(AudioTool, RefusedExportsWriteNothing)
{
    qovtest::TempFolder folder;
    const std::string source = folder.file("source.wav");
    ASSERT_TRUE(makeAudioFile(source, {"sine=r=48000:d=0.5"}, {"-c:a", "pcm_s16le"}));
    const std::string out = folder.file("out.mp3");

    qov::AudioTool empty;
    EXPECT_FALSE(empty.exportAudioMP3(out));
    EXPECT_FALSE(empty.exportAudioOgg(folder.file("out.ogg"), 0.0, 1.0));
    EXPECT_FALSE(hasFile(out));
    EXPECT_FALSE(hasFile(folder.file("out.ogg")));

    qov::AudioTool tool;
    ASSERT_TRUE(tool.setInputAudioFile(source));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(tool.exportAudioMP3(out, nan, 1.0));
    EXPECT_FALSE(tool.exportAudioOgg(out, 0.0, std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(hasFile(out));

    const std::string unreachable = folder.file("no-such-folder/out.mp3");
    StdoutCapture capture;
    EXPECT_FALSE(tool.exportAudioMP3(unreachable, 0.0, 0.5));
    const std::string &output = capture.text();
    EXPECT_NE(output.find("[AudioTool.cpp][exportAudioMP3:"), std::string::npos) << output;
    EXPECT_NE(output.find("] open file failed: " + unreachable + "\n"), std::string::npos)
        << output;
    EXPECT_FALSE(tool.exportAudioOgg(folder.file("no-such-folder/out.ogg"), 0.0, 0.5));

    // A disk that fills up during the export: a failure, and no partial file.
    for (const char *name : {"full.wav", "full.mp3", "full.ogg"}) {
        SCOPED_TRACE(name);
        const std::string full = folder.file(name);
        std::filesystem::create_symlink("/dev/full", full);
        const bool mp3 = std::string(name) != "full.ogg";
        EXPECT_FALSE(mp3 ? tool.exportAudioMP3(full) : tool.exportAudioOgg(full));
        EXPECT_FALSE(std::filesystem::is_symlink(full));
        EXPECT_TRUE(std::filesystem::exists("/dev/full"));
    }
}

// The duration the container states, read without decoding: the VBR MP3 without its info
// frame states far less than the six seconds a decode finds.
TEST(AudioTool, FileDurationIsTheStatedOneWithoutDecoding)
{
    qovtest::TempFolder folder;
    const std::string long_ = folder.file("three-minutes.wav");
    ASSERT_TRUE(makeAudioFile(long_, {"sine=r=8000:d=180"}, {"-c:a", "pcm_s16le"}));
    EXPECT_NEAR(qov::AudioTool::getAudioFileDuration(long_), 180.0, 1e-3);

    const std::string vbr = folder.file("vbr.mp3");
    ASSERT_TRUE(
        makeAudioFile(vbr, {"anoisesrc=d=2:c=white:r=44100:a=0.5", "sine=f=440:d=4:r=44100"},
            {"-ac", "2", "-c:a", "libmp3lame", "-q:a", "2", "-write_xing", "0"}));
    const double stated = qov::AudioTool::getAudioFileDuration(vbr);
    EXPECT_NEAR(stated, qovtest::probeStatedDuration(vbr), 1e-3);
    EXPECT_LT(stated, 5.0);
    qov::AudioTool tool;
    ASSERT_TRUE(tool.setInputAudioFile(vbr));
    EXPECT_GE(tool.getAudioInfo().frameCount, 6 * 44100);

    StdoutCapture capture;
    EXPECT_EQ(qov::AudioTool::getAudioFileDuration(folder.file("missing.mp3")), 0.0);
    const std::string &output = capture.text();
    EXPECT_NE(output.find("[AudioTool.cpp][getAudioFileDuration:"), std::string::npos) << output;
    EXPECT_NE(output.find("] audio decoder open failed\n"), std::string::npos) << output;
}

} // namespace
