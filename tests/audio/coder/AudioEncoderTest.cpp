/*
 * Encodes generated tones to wav, flac, mp3, m4a and ogg files and reads them back through ffmpeg
 * and ffprobe helpers to compare length, level, pitch and stream properties. A normal run keeps
 * one order: getOutputAudioProperties picks the settings, open settles them and makes the file,
 * writeAudioBuffer takes the blocks, a last call with its flush argument set drains what is held
 * back, and close ends the file. Errors during writing are read from hasFailed. Other tests break
 * that order or its arguments and watch the log lines, the failure flag and what is left on disk.
 */
#include "coder/AudioEncoder.h"

#include "support/AudioCliTools.h"
#include "support/AudioFixtures.h"
#include "support/StdoutCapture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Peak of the generated tones. Half of full scale leaves room for the overshoot of lossy codecs,
// and its RMS of about 0.354 is the level they are checked against.
constexpr double kAmplitude = 0.5;

// Channel c carries a sine of 1000 + 500·c Hz, so a swapped or lost channel shows.
double toneFrequency(int channel)
{
    return 1000.0 + 500.0 * channel;
}

// Interleaves the channels: frame i of channel c lands at i · channels + c, so in stereo frame 3
// fills samples 6 and 7. The index is widened to size_t before the multiplication, so a long tone
// cannot overflow int.
std::vector<float> makeTone(int frames, int channels, double sampleRate)
{
    std::vector<float> samples(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<std::size_t>(i) * channels + c] = static_cast<float>(
                kAmplitude * std::sin(2.0 * M_PI * toneFrequency(c) * i / sampleRate));
    return samples;
}

// Feeds interleaved samples in blocks that match no codec's frame size, then flushes.
void encodeAll(qov::AudioEncoder &encoder, const std::vector<float> &samples, int channels,
    int blockFrames = 1000)
{
    const int frames = static_cast<int>(samples.size() / channels);
    // The last block holds what remains: 22050 frames in blocks of 1000 make 22 full blocks and
    // one of 50.
    for (int first = 0; first < frames; first += blockFrames) {
        const float *block = samples.data() + static_cast<std::size_t>(first) * channels;
        // Interleaved input has one pointer whatever the channel count, so the address of block is
        // the whole pointer array.
        encoder.writeAudioBuffer(&block, channels, std::min(blockFrames, frames - first), false);
    }
    // The flush brings no samples of its own. It has to come before close, or frames still waiting
    // for a full codec block would be missing from the file.
    encoder.writeAudioBuffer(nullptr, 0, 0, true);
    encoder.close();
}

qov::AudioProperties floatInput(int channels, double sampleRate)
{
    qov::AudioProperties input;
    input.channelCount = channels;
    input.sampleRate = sampleRate;
    // 3 is interleaved float, the layout makeTone produces.
    input.sampleFormat = 3;
    return input;
}

// --- getOutputAudioProperties ------------------------------------------------------------

struct PropertiesCase
{
    const char *extension;
    int channels;
    double rate;
    int bits;
    int expectedChannels;
    double expectedRate;
    // 1 is 16-bit, 2 is 32-bit integer, 3 is interleaved float and 8 is planar float. A depth of
    // 24 expects 2, because the samples travel in 32-bit integers.
    int expectedFormat;
};

class OutputPropertiesTest : public ::testing::TestWithParam<PropertiesCase>
{
};

TEST_P(OutputPropertiesTest, MapsExtensionAndDepth)
{
    const PropertiesCase &c = GetParam();
    qov::AudioProperties properties;
    // None of the rows expects these values, so a field that the call leaves untouched shows as a
    // mismatch.
    properties.channelCount = 7;
    properties.sampleRate = 1.0;
    properties.sampleFormat = 0;
    properties.getOutputAudioProperties(c.extension, c.channels, c.rate, c.bits);
    EXPECT_EQ(properties.channelCount, c.expectedChannels);
    EXPECT_EQ(properties.sampleRate, c.expectedRate);
    EXPECT_EQ(properties.sampleFormat, c.expectedFormat);
}

// An upper-case or unlisted extension, or flac at 20 bits, falls back to format 3 but keeps the
// requested channels and rate: aiff at 22050 stays at 22050. The last three rows lose the whole
// request instead and end at 2 channels and 48000.
INSTANTIATE_TEST_SUITE_P(Extensions, OutputPropertiesTest,
    ::testing::Values(PropertiesCase {"wav", 1, 44100, 16, 1, 44100, 1},
        PropertiesCase {"wav", 2, 48000, 24, 2, 48000, 2},
        PropertiesCase {"wav", 2, 48000, 32, 2, 48000, 3},
        PropertiesCase {"flac", 2, 96000, 20, 2, 96000, 3},
        PropertiesCase {"flac", 1, 44100, 24, 1, 44100, 2},
        PropertiesCase {"mp3", 2, 44100, 16, 2, 44100, 8},
        PropertiesCase {"m4a", 1, 48000, 24, 1, 48000, 8},
        PropertiesCase {"ogg", 2, 44100, 32, 2, 44100, 8},
        PropertiesCase {"aiff", 2, 22050, 16, 2, 22050, 3},
        PropertiesCase {"WAV", 2, 44100, 16, 2, 44100, 3},
        // Beyond stereo or outside 16 to 32 bits: the defaults.
        PropertiesCase {"wav", 6, 44100, 16, 2, 48000, 3},
        PropertiesCase {"wav", 2, 44100, 8, 2, 48000, 3},
        PropertiesCase {"wav", 2, 44100, 64, 2, 48000, 3}));

TEST(OutputPropertiesTest, InvalidRequestKeepsDefaultsAndLogs)
{
    StdoutCapture capture;
    qov::AudioProperties properties;
    // Zero channels make the request invalid, not just unmapped. The number printed after
    // sampleFormat is the depth that was passed in, 16.
    properties.getOutputAudioProperties("wav", 0, 44100, 16);
    const std::string text = capture.text();
    EXPECT_NE(
        text.find("invalid AudioProperties, channelCount 0, sampleRate 44100, sampleFormat 16"),
        std::string::npos)
        << text;
    EXPECT_EQ(properties.channelCount, 2);
    EXPECT_EQ(properties.sampleRate, 48000.0);
    EXPECT_EQ(properties.sampleFormat, 3);

    // Six channels also end in the defaults, but without the log line. A capture of its own keeps
    // the earlier line out of this search.
    StdoutCapture quiet;
    properties.getOutputAudioProperties("wav", 6, 44100, 16);
    EXPECT_EQ(quiet.text().find("invalid AudioProperties"), std::string::npos);
}

// --- the coders, end to end --------------------------------------------------------------

struct CoderCase
{
    const char *extension;
    int bits;
    const char *codecName; // as ffprobe names it
    bool lossless;
    double quantisation; // largest expected sample error for lossless files
    int channels;
    int rate;
};

// gtest allows only letters, digits and underscores in these names and needs each to be unique.
// The depth is included because wav and flac occur with several: wav16_mono_44100,
// wav24_mono_44100.
std::string coderCaseName(const ::testing::TestParamInfo<CoderCase> &info)
{
    const CoderCase &c = info.param;
    return std::string(c.extension) + std::to_string(c.bits) + "_"
        + (c.channels == 1 ? "mono" : "stereo") + "_" + std::to_string(c.rate);
}

// Crosses the formats with channel counts and rates: 8 × 2 × 2 = 32 cases.
std::vector<CoderCase> coderCases()
{
    struct Format
    {
        const char *extension;
        int bits;
        const char *codecName;
        bool lossless;
        double quantisation;
    };
    // The tolerance is one whole step at the file's depth, 1 / 32768 for 16 bits, so it holds
    // whether a sample is rounded or cut off. Float wav has no such step and gets only a tiny
    // allowance; for lossy formats the value is not used.
    const Format formats[] = {
        {"wav", 16, "pcm_s16le", true, 1.0 / 32768.0},
        {"wav", 24, "pcm_s24le", true, 1.0 / 8388608.0},
        {"wav", 32, "pcm_f32le", true, 1e-7},
        {"flac", 16, "flac", true, 1.0 / 32768.0},
        {"flac", 24, "flac", true, 1.0 / 8388608.0},
        {"mp3", 16, "mp3", false, 0.0},
        {"m4a", 16, "aac", false, 0.0},
        {"ogg", 16, "opus", false, 0.0},
    };
    std::vector<CoderCase> cases;
    for (const Format &format : formats)
        for (int channels : {1, 2})
            for (int rate : {44100, 48000})
                cases.push_back({format.extension, format.bits, format.codecName, format.lossless,
                    format.quantisation, channels, rate});
    return cases;
}

class CoderTest : public ::testing::TestWithParam<CoderCase>
{
};

TEST_P(CoderTest, EncodesAToneThatFfmpegReadsBack)
{
    const CoderCase &c = GetParam();
    qovtest::TempFolder folder;
    const std::string path = folder.file(std::string("tone.") + c.extension);
    // Half a second is 22050 or 24000 frames. Neither is a multiple of 1024, so PCM and AAC end on
    // a partial block that needs the flush.
    const int frames = c.rate / 2;
    const std::vector<float> input = makeTone(frames, c.channels, c.rate);

    qov::AudioProperties output;
    output.getOutputAudioProperties(c.extension, c.channels, c.rate, c.bits);
    qov::AudioEncoder encoder;
    ASSERT_TRUE(encoder.open(path, floatInput(c.channels, c.rate), output));
    // Opus runs at 48/24/16/12/8 kHz only: 44100 becomes the nearest.
    const int fileRate = std::string(c.extension) == "ogg" ? 48000 : c.rate;
    // open may settle on another rate than the one requested, so the encoder's answer is checked
    // before the file's.
    EXPECT_EQ(encoder.getOutputProperties().sampleRate, fileRate);
    encodeAll(encoder, input, c.channels);
    EXPECT_FALSE(encoder.hasFailed());

    const qovtest::ProbedAudio probed = qovtest::probeAudio(path);
    ASSERT_TRUE(probed.found) << "ffprobe finds no audio in " << path;
    EXPECT_EQ(probed.codecName, c.codecName);
    EXPECT_EQ(probed.sampleRate, fileRate);
    EXPECT_EQ(probed.channelCount, c.channels);

    const std::vector<float> decoded = qovtest::decodeWithFfmpeg(path);
    const long long decodedFrames = static_cast<long long>(decoded.size()) / c.channels;
    // Only Opus changes the length: 22050 frames at 44100 become 24000 at 48000. Elsewhere the
    // ratio is 1.
    const long long expectedFrames = std::llround(static_cast<double>(frames) * fileRate / c.rate);
    if (std::string(c.extension) == "m4a") {
        // The edit list states the exact length, but ffmpeg decodes whole AAC frames past its
        // end: up to one frame more.
        EXPECT_EQ(probed.timeBase, "1/" + std::to_string(fileRate));
        // One tick of the time base checked above is one frame, so the duration compares directly
        // with a frame count.
        EXPECT_EQ(probed.durationTs, expectedFrames);
        EXPECT_GE(decodedFrames, expectedFrames);
        EXPECT_LE(decodedFrames, expectedFrames + 1024);
    } else {
        EXPECT_EQ(decodedFrames, expectedFrames);
    }

    if (c.lossless) {
        // This has to stop the test on a mismatch: the loop below indexes decoded by the size of
        // input and would run past a shorter decode.
        ASSERT_EQ(decoded.size(), input.size());
        double worst = 0.0;
        for (std::size_t i = 0; i < input.size(); ++i)
            worst = std::max(worst, std::fabs(static_cast<double>(decoded[i]) - input[i]));
        EXPECT_LE(worst, c.quantisation) << "largest sample error";
        // Level and pitch need no check once each sample matches within one step.
        return;
    }

    // Lossy: the middle of each channel keeps the tone's level and pitch.
    for (int channel = 0; channel < c.channels; ++channel) {
        const std::vector<float> samples = qovtest::channelOf(decoded, c.channels, channel);
        // A fifth goes at either end, where codec delay and the abrupt start and stop of the tone
        // disturb the signal: of 24000 samples, 4800 to 19200 are measured.
        const std::size_t begin = samples.size() / 5;
        const std::size_t end = samples.size() - samples.size() / 5;
        const double rms = qovtest::rmsOf(samples, begin, end);
        // Allows 0.05 either way around 0.354.
        EXPECT_NEAR(rms, kAmplitude / std::sqrt(2.0), 0.1 * kAmplitude) << "channel " << channel;
        const std::vector<float> middle(samples.begin() + begin, samples.begin() + end);
        // One percent is 10 Hz at 1000 Hz and 15 Hz at 1500 Hz, far less than the 500 Hz between
        // the channels, so swapped channels fail.
        EXPECT_NEAR(qovtest::estimateFrequency(middle, fileRate, toneFrequency(channel)),
            toneFrequency(channel), 0.01 * toneFrequency(channel))
            << "channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, CoderTest, ::testing::ValuesIn(coderCases()), coderCaseName);

TEST(AudioEncoderTest, ThousandPcmFramesGiveThousand)
{
    // Less than one 1024-sample block: only the flush writes them.
    qovtest::TempFolder folder;
    const std::string path = folder.file("short.wav");
    const std::vector<float> input = makeTone(1000, 2, 48000);
    qov::AudioProperties output;
    output.getOutputAudioProperties("wav", 2, 48000, 32);
    qov::AudioEncoder encoder;
    ASSERT_TRUE(encoder.open(path, floatInput(2, 48000), output));
    encodeAll(encoder, input, 2, 1000);
    EXPECT_FALSE(encoder.hasFailed());
    // Exact equality is fair here: float goes in and float is stored, with the same rate and
    // channels, so nothing is rounded.
    EXPECT_EQ(qovtest::decodeWithFfmpeg(path), input);
}

struct RateCase
{
    const char *extension;
    int inputRate;
    int outputRate;
    int frames;
};

class RateConversionTest : public ::testing::TestWithParam<RateCase>
{
};

TEST_P(RateConversionTest, FileHoldsTheRoundedLength)
{
    const RateCase &c = GetParam();
    qovtest::TempFolder folder;
    const std::string path = folder.file(std::string("converted.") + c.extension);
    qov::AudioProperties output;
    output.getOutputAudioProperties(c.extension, 2, c.outputRate, 16);
    qov::AudioEncoder encoder;
    ASSERT_TRUE(encoder.open(path, floatInput(2, c.inputRate), output));
    encodeAll(encoder, makeTone(c.frames, 2, c.inputRate), 2, 512);
    EXPECT_FALSE(encoder.hasFailed());

    const std::vector<float> decoded = qovtest::decodeWithFfmpeg(path);
    // Half the interleaved stereo size is the frame count. For the flac row, 20001 × 44100 ÷ 96000
    // = 9187.96 gives 9188 frames.
    EXPECT_EQ(static_cast<long long>(decoded.size() / 2),
        std::llround(static_cast<double>(c.frames) * c.outputRate / c.inputRate));
    // The tone keeps its pitch through the conversion.
    const std::vector<float> left = qovtest::channelOf(decoded, 2, 0);
    // Cuts off the start and end of the conversion filter. Even the shortest result, 1090 frames,
    // keeps 654, more than 13 periods of the 1000 Hz tone.
    const std::vector<float> middle(left.begin() + left.size() / 5, left.end() - left.size() / 5);
    EXPECT_NEAR(qovtest::estimateFrequency(middle, c.outputRate, toneFrequency(0)),
        toneFrequency(0), 0.01 * toneFrequency(0));
}

INSTANTIATE_TEST_SUITE_P(Rates, RateConversionTest,
    ::testing::Values(RateCase {"wav", 44100, 48000, 22050},
        RateCase {"wav", 44100, 48000, 1001}, // 1089.52 rounds up
        RateCase {"wav", 48000, 44100, 12345}, // 11342.3 rounds down
        RateCase {"flac", 96000, 44100, 20001}, RateCase {"mp3", 48000, 44100, 24000}));

TEST(AudioEncoderTest, MixesSixChannelsDownToStereo)
{
    qovtest::TempFolder folder;
    const std::string path = folder.file("six.wav");
    qov::AudioProperties output;
    output.getOutputAudioProperties("wav", 2, 48000, 32);
    qov::AudioEncoder encoder;
    ASSERT_TRUE(encoder.open(path, floatInput(6, 48000), output));
    // A block that claims another channel count than the input's is refused, not misread.
    const std::vector<float> stereo = makeTone(100, 2, 48000);
    const float *data = stereo.data();
    StdoutCapture capture;
    encoder.writeAudioBuffer(&data, 2, 100, false);
    EXPECT_NE(capture.text().find("Error while converting, ret "), std::string::npos);
    // The failure is reported, yet the encoder stays usable: the blocks written below must all
    // arrive, and the 100 refused frames must not be among them.
    EXPECT_TRUE(encoder.hasFailed());

    // Tones on front left and front right only; the other four channels are silent.
    std::vector<float> six = makeTone(4800, 6, 48000);
    // i % 6 is the channel. Left in, the tones of channels 2 to 5 could be mixed into both sides
    // and blur the frequency check.
    for (std::size_t i = 0; i < six.size(); ++i)
        if (i % 6 >= 2)
            six[i] = 0.0f;
    encodeAll(encoder, six, 6);
    const qovtest::ProbedAudio probed = qovtest::probeAudio(path);
    EXPECT_EQ(probed.channelCount, 2);
    const std::vector<float> decoded = qovtest::decodeWithFfmpeg(path);
    ASSERT_EQ(decoded.size(), 4800u * 2u);
    // Front left reaches the left channel, front right the right one.
    const std::vector<float> left = qovtest::channelOf(decoded, 2, 0);
    const std::vector<float> right = qovtest::channelOf(decoded, 2, 1);
    for (int channel = 0; channel < 2; ++channel) {
        const std::vector<float> &samples = channel == 0 ? left : right;
        // A downmix may scale the front channels down, so this asks for a clearly audible tone and
        // not for the full 0.354.
        EXPECT_GT(qovtest::rmsOf(samples, 0, samples.size()), 0.1) << "channel " << channel;
        EXPECT_NEAR(qovtest::estimateFrequency(samples, 48000, toneFrequency(channel)),
            toneFrequency(channel), 0.01 * toneFrequency(channel))
            << "channel " << channel;
    }
}

TEST(AudioEncoderTest, MissingChannelPointerIsRefused)
{
    struct PointerCase
    {
        int inputFormat; // 3 interleaved: one pointer; 8 planar: one per channel
        int missingChannel;
    };
    const std::vector<float> left(480, 0.25f);
    // Interleaved input is read through the first pointer, so that is the one missing. The planar
    // case leaves out the second, which a check of the first alone would miss.
    for (const PointerCase c : {PointerCase {3, 0}, PointerCase {8, 1}}) {
        SCOPED_TRACE(c.inputFormat);
        qovtest::TempFolder folder;
        const std::string path = folder.file("pointers.wav");
        qov::AudioProperties input = floatInput(2, 48000);
        input.sampleFormat = c.inputFormat;
        qov::AudioProperties output;
        output.getOutputAudioProperties("wav", 2, 48000, 32);
        qov::AudioEncoder encoder;
        ASSERT_TRUE(encoder.open(path, input, output));
        const float *channels[2] = {left.data(), left.data()};
        channels[c.missingChannel] = nullptr;
        StdoutCapture capture;
        encoder.writeAudioBuffer(channels, 2, 480, false);
        EXPECT_NE(capture.text().find("Error while converting, ret "), std::string::npos);
        EXPECT_TRUE(encoder.hasFailed());
        encoder.writeAudioBuffer(nullptr, 0, 0, true);
        encoder.close();
        // Nothing half-read reached the file.
        EXPECT_TRUE(qovtest::decodeWithFfmpeg(path).empty());
    }
}

TEST(AudioEncoderTest, SupportedSampleFormatIsCheckedForEveryCodec)
{
    struct FormatCase
    {
        const char *extension;
        int sampleFormat;
        const char *line;
        int settledFormat;
    };
    const FormatCase cases[] = {
        {"mp3", 8, "sampleFormat 8", 8},
        {"mp3", 1, "Could not support sampleFormat 1", 6}, // 16-bit, planar
        {"wav", 8, "Could not support sampleFormat 8", 3}, // float, interleaved
        {"flac", 3, "Could not support sampleFormat 3", 2}, // float → 32-bit, not 16
        {"ogg", 8, "Could not support sampleFormat 8", 3},
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(std::string(c.extension) + " " + std::to_string(c.sampleFormat));
        qovtest::TempFolder folder;
        const std::string path = folder.file(std::string("format.") + c.extension);
        qov::AudioProperties output;
        // Filled in by hand because getOutputAudioProperties derives the format from extension and
        // depth: mp3 at 16 bits would give 8, not the 1 tried here.
        output.channelCount = 2;
        output.sampleRate = 48000;
        output.sampleFormat = c.sampleFormat;
        qov::AudioEncoder encoder;
        StdoutCapture capture;
        const bool opened = encoder.open(path, floatInput(2, 48000), output);
        const std::string text = capture.text();
        ASSERT_TRUE(opened) << text;
        EXPECT_NE(text.find(std::string(c.line) + "\n"), std::string::npos) << text;
        // An unsupported format does not make open fail; it is replaced by one the codec takes.
        // For mp3, 1 becomes 6: still 16-bit, but with one buffer per channel.
        EXPECT_EQ(encoder.getOutputProperties().sampleFormat, c.settledFormat);
        encodeAll(encoder, makeTone(4800, 2, 48000), 2);
        EXPECT_FALSE(encoder.hasFailed());
        // 48000 is a rate Opus runs at, so no row changes the length and one count serves them
        // all.
        EXPECT_EQ(qovtest::decodeWithFfmpeg(path).size(), 4800u * 2u);
    }
}

TEST(AudioEncoderTest, FloatFlacKeepsTwentyFourBits)
{
    qovtest::TempFolder folder;
    const std::string path = folder.file("float.flac");
    qov::AudioProperties output;
    output.getOutputAudioProperties("flac", 1, 48000, 32);
    qov::AudioEncoder encoder;
    ASSERT_TRUE(encoder.open(path, floatInput(1, 48000), output));
    encodeAll(encoder, makeTone(4800, 1, 48000), 1);
    // The samples travel as 32-bit integers, of which the file keeps 24 bits. A fallback to 16-bit
    // samples would show as 16 here.
    EXPECT_EQ(qovtest::probeAudio(path).bitsPerRawSample, 24);
}

struct OpenFailureCase
{
    const char *name;
    const char *line; // what open prints; empty: no particular line
};

class OpenFailureTest : public ::testing::TestWithParam<OpenFailureCase>
{
};

TEST_P(OpenFailureTest, FailsAndLeavesNoFile)
{
    const OpenFailureCase &c = GetParam();
    qovtest::TempFolder folder;
    const std::string path = folder.file(c.name);
    qov::AudioEncoder encoder;
    StdoutCapture capture;
    // Only the path differs between the rows, so its extension or folder decides which step of
    // open fails.
    const bool opened = encoder.open(path, floatInput(2, 48000), qov::AudioProperties());
    const std::string text = capture.text();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(encoder.isOpen());
    EXPECT_NE(text.find(c.line), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(path));
    // Writing to and closing a failed encoder is harmless.
    const std::vector<float> block = makeTone(100, 2, 48000);
    const float *data = block.data();
    encoder.writeAudioBuffer(&data, 2, 100, false);
    encoder.writeAudioBuffer(nullptr, 0, 0, true);
    encoder.close();
    // Neither the late writes nor close may create the file after all.
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The rows fail at different steps: the first two pass the container lookup and find no codec, the
// third fails in the lookup, and the last has a good extension but no folder to create its file
// in.
INSTANTIATE_TEST_SUITE_P(Paths, OpenFailureTest,
    ::testing::Values(
        // A container FFmpeg knows, but none of the five: no codec.
        OpenFailureCase {"tone.aiff", "Could not open output codec, error -22"},
        // Extensions are compared case-sensitively.
        OpenFailureCase {"tone.WAV", "Could not open output codec, error -22"},
        OpenFailureCase {"tone.nosuchformat", "Could not find output file format"},
        OpenFailureCase {"missing-folder/tone.wav", "Could not open output file "}),
    [](const ::testing::TestParamInfo<OpenFailureCase> &info) {
        // The paths hold dots, dashes and a slash, which gtest does not allow in test names, so
        // the index stands in for them.
        return "case" + std::to_string(info.index);
    });

TEST(AudioEncoderTest, FailedOpenKeepsAPipeThatWasThere)
{
    // Only what open made may go: a device or pipe already at the path is not its file.
    qovtest::TempFolder folder;
    const std::string path = folder.file("pipe.aiff");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // A reader, so that opening the pipe for writing does not wait.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    // O_NONBLOCK lets the open above return at once although nothing writes to the pipe yet.
    ASSERT_GE(reader, 0);
    qov::AudioEncoder encoder;
    StdoutCapture capture;
    EXPECT_FALSE(encoder.open(path, floatInput(2, 48000), qov::AudioProperties()));
    EXPECT_NE(capture.text().find("Could not open output codec"), std::string::npos);
    ::close(reader);
    // The type is checked, not just existence: a regular file put in the pipe's place would also
    // exist.
    EXPECT_TRUE(std::filesystem::is_fifo(path));
}

TEST(AudioEncoderTest, RefusedRequestLeavesAnExistingFileAsItWas)
{
    // Exporting over a file with an extension no codec serves must not cost the file.
    for (const char *name : {"song.aiff", "song.WAV", "song.nosuchformat"}) {
        qovtest::TempFolder folder;
        const std::string path = folder.file(name);
        {
            // The inner scope closes the stream, so the text is on disk before the encoder sees
            // the path.
            std::ofstream existing(path, std::ios::binary);
            existing << "the user's file";
        }
        qov::AudioEncoder encoder;
        StdoutCapture capture;
        EXPECT_FALSE(encoder.open(path, floatInput(2, 48000), qov::AudioProperties())) << name;
        // Comparing the whole content catches a file cut to nothing as well as one partly
        // overwritten by a header.
        std::ifstream kept(path, std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(kept)), {});
        EXPECT_EQ(content, "the user's file") << name;
    }
}

TEST(AudioEncoderTest, InvalidPropertiesFailBeforeAnyFile)
{
    qovtest::TempFolder folder;
    const std::string path = folder.file("invalid.wav");
    qov::AudioProperties input = floatInput(0, 48000);
    qov::AudioEncoder encoder;
    StdoutCapture capture;
    EXPECT_FALSE(encoder.open(path, input, qov::AudioProperties()));
    EXPECT_NE(capture.text().find("invalid AudioProperties, channelCount 0"), std::string::npos);
    // The same encoder and path are used again with a zero rate, so the check for a file covers
    // both refusals.
    input = floatInput(2, 0.0);
    EXPECT_FALSE(encoder.open(path, input, qov::AudioProperties()));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(AudioEncoderTest, WriteErrorIsReported)
{
    // Writes to this device fail as if the disk were full, which gives a real write error without
    // filling one. Systems without it skip the test.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    for (const char *extension : {"wav", "flac", "mp3", "m4a", "ogg"}) {
        SCOPED_TRACE(extension);
        qovtest::TempFolder folder;
        const std::string path = folder.file(std::string("full.") + extension);
        // The link supplies the extension that selects container and codec, while the bytes go to
        // the device.
        std::filesystem::create_symlink("/dev/full", path);
        qov::AudioProperties output;
        output.getOutputAudioProperties(extension, 2, 48000, 16);
        qov::AudioEncoder encoder;
        // Both outcomes count as reported: an error on the header makes open fail, a later one
        // shows in hasFailed. The path is checked with symlink_status, which looks at the link
        // itself; following it would find the device, which still exists.
        if (!encoder.open(path, floatInput(2, 48000), output)) {
            // The header already hit the full device: the link is gone with the failed open.
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
            continue;
        }
        // Far more than FFmpeg's write buffer, so the full device is reached before the
        // trailer.
        encodeAll(encoder, makeTone(48000, 2, 48000), 2, 4096);
        // Read after close, so an error that only appears when buffered data is written out counts
        // too.
        EXPECT_TRUE(encoder.hasFailed());
    }
}

TEST(AudioEncoderTest, CancelledCloseLeavesTheTrailerOutOnce)
{
    // The RIFF size (bytes 4 to 7) is written by the trailer; the header holds a placeholder.
    const auto riffSizeMatches = [](const std::string &path) {
        std::ifstream file(path, std::ios::binary);
        unsigned char header[8] = {};
        file.read(reinterpret_cast<char *>(header), sizeof header);
        // The size is stored lowest byte first. The top byte is made unsigned before the shift by
        // 24, because in a plain int it could reach the sign bit.
        const std::uint32_t riffSize = header[4] | header[5] << 8 | header[6] << 16
            | static_cast<std::uint32_t>(header[7]) << 24;
        // The stated size leaves out the 8 bytes of the tag and the size field themselves: a
        // finished file of 1000 bytes states 992.
        return riffSize + 8 == std::filesystem::file_size(path);
    };
    qovtest::TempFolder folder;
    qov::AudioProperties output;
    output.getOutputAudioProperties("wav", 2, 48000, 16);
    qov::AudioEncoder encoder;

    ASSERT_TRUE(encoder.open(folder.file("cancelled.wav"), floatInput(2, 48000), output));
    const std::vector<float> tone = makeTone(4800, 2, 48000);
    const float *data = tone.data();
    encoder.writeAudioBuffer(&data, 2, 4800, false);
    // Set after the last write, so the samples are already handed over and only the ending of the
    // file is affected.
    encoder.isCancelled = true;
    encoder.close();
    // close has to clear the flag, or the next file from this encoder would lose its trailer as
    // well.
    EXPECT_FALSE(encoder.isCancelled);
    EXPECT_FALSE(riffSizeMatches(folder.file("cancelled.wav")));

    // The same encoder is opened again, which shows that a cancelled run leaves nothing behind
    // that spoils the next.
    ASSERT_TRUE(encoder.open(folder.file("finished.wav"), floatInput(2, 48000), output));
    encodeAll(encoder, tone, 2);
    EXPECT_TRUE(riffSizeMatches(folder.file("finished.wav")));
    // Both sizes count the values of both channels: 4800 frames × 2 = 9600.
    EXPECT_EQ(qovtest::decodeWithFfmpeg(folder.file("finished.wav")).size(), tone.size());
}

} // namespace
