// Only regular files are opened as audio. A FIFO, a link to one and a device are missing
// files to every entry of the engine that opens audio, and none of them is opened: an open of
// a FIFO would wait for a writer, its reads for bytes.
#include "FilePath.h"
#include "QOVAudioSDK/AudioTool.h"
#include "coder/AudioDecoder.h"
#include "process/AudioContext.h"
#include "support/AudioFixtures.h"
#include "support/FifoWatchdog.h"
#include "support/StdoutCapture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

TEST(FilePath, EveryEngineEntryTakesAFifoOrADeviceForAMissingFile)
{
    qovtest::TempFolder folder;
    const std::string fifo = folder.file("pipe.wav");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string fifoLink = folder.file("link-to-pipe.wav");
    std::filesystem::create_symlink(fifo, fifoLink);
    const std::string wav = folder.file("tone.wav");
    ASSERT_TRUE(qovtest::writeSineWav(wav, 440.0, 48000.0, 0.5));
    const std::string wavLink = folder.file("link-to-tone.wav");
    std::filesystem::create_symlink(wav, wavLink);

    qov::AudioContext context;
    const std::int64_t track = context.addTrack();
    const std::int64_t pattern = context.addPattern(track);
    const std::int64_t segment = context.addSegment(track, pattern);

    const struct
    {
        const char *name;
        std::string path;
        bool audio;
    } cases[] = {
        {"fifo", fifo, false},
        {"link to a fifo", fifoLink, false},
        {"device", "/dev/null", false},
        // Links are followed: a sample linked into a project folder still plays.
        {"link to a file", wavLink, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bool decoderOpened = false;
        double probed = 0.0;
        bool toolLoaded = false;
        double toolSeconds = 0.0;
        bool segmentLoaded = false;
        StdoutCapture log;
        const bool keptOff = qovtest::keepsOffFifo(fifo, [&] {
            qov::AudioDecoder decoder;
            decoderOpened = decoder.open(c.path, qov::AudioDecoder::kSampleFormatFloat);
            decoder.close();
            probed = qov::AudioDecoder::probeStatedDuration(c.path);
            qov::AudioTool tool;
            toolLoaded = tool.setInputAudioFile(c.path);
            toolSeconds = qov::AudioTool::getAudioFileDuration(c.path);
            segmentLoaded = context.setSegment(track, pattern, segment, c.path);
        });
        const std::string &text = log.text();
        EXPECT_TRUE(keptOff) << "waited on the FIFO";

        EXPECT_EQ(qov::isRegularFile(c.path), c.audio);
        EXPECT_EQ(decoderOpened, c.audio);
        EXPECT_EQ(toolLoaded, c.audio);
        EXPECT_EQ(segmentLoaded, c.audio);
        if (c.audio) {
            EXPECT_NEAR(probed, 0.5, 1e-3);
            EXPECT_NEAR(toolSeconds, 0.5, 1e-3);
            continue;
        }
        EXPECT_EQ(probed, 0.0);
        EXPECT_EQ(toolSeconds, 0.0);
        EXPECT_EQ(context.getLoadedResourceCount(), 0u);
        // The lines of a missing file, each entry its own.
        EXPECT_TRUE(contains(text, "Could not open source file\n")) << text;
        EXPECT_TRUE(contains(text, "] file note exists...\n")) << text;
        EXPECT_TRUE(contains(text, "] file not exists...\n")) << text;
        EXPECT_FALSE(contains(text, "ffmpeg audio decoder open failed")) << text;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

} // namespace
