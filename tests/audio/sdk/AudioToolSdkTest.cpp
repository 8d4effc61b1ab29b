// The audio file tool through libQOVAudioSDK.so, as the program uses it.
#include "QOVAudioSDK/AudioTool.h"

#include "coder/GeneratedAudio.h"
#include "support/AudioCliTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Makes a one-second stereo WAV, measures it through the static duration call and through a tool
// instance, then exports part of it as MP3 and probes the written file.
TEST(AudioToolSdk, LoadsMeasuresAndExports)
{
    // The test main points TMPDIR at this run's private folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "audio-tool-sdk";
    std::filesystem::create_directories(folder);
    const std::string source = (folder / "source.wav").string();
    ASSERT_TRUE(qovtest::makeAudioFile(
        source, {"sine=f=440:r=44100:d=1"}, {"-ac", "2", "-c:a", "pcm_s16le"}));

    EXPECT_NEAR(qov::AudioTool::getAudioFileDuration(source), 1.0, 1e-3);
    qov::AudioTool tool;
    ASSERT_TRUE(tool.setInputAudioFile(source));
    const qov::AudioInfo info = tool.getAudioInfo();
    // One second at the file's own 44100 Hz gives 44100 frames, so the tool reports the source
    // unresampled; at 48000 Hz the count would be 48000.
    EXPECT_EQ(info.frameCount, 44100);
    EXPECT_EQ(info.numChannels, 2);
    EXPECT_EQ(info.sampleRate, 44100.0);
    ASSERT_NE(info.data, nullptr);

    const std::string mp3 = (folder / "out.mp3").string();
    ASSERT_TRUE(tool.exportAudioMP3(mp3, 0.25, 0.5));
    const qovtest::ProbedAudio probed = qovtest::probeAudio(mp3);
    EXPECT_EQ(probed.codecName, "mp3");
    EXPECT_EQ(probed.channelCount, 2);
    // The export does not keep the source's rate: 44100 Hz goes in and the MP3 comes out at 48000
    // Hz.
    EXPECT_EQ(probed.sampleRate, 48000);
    std::filesystem::remove_all(folder);
}

} // namespace
