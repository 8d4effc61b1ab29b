/*
 * Checks how the progress node counts samples and reports time. While the beat is on, each
 * processed block advances the position by its length and passes the new time in seconds to the
 * registered handler. A later change of sample rate converts the position so that the time stays
 * the same, unless the shared device manager says that resampling happens in real time.
 */
#include "process/ProgressAudioProcessor.h"

#include "device/AudioDeviceManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ProgressAudioProcessor, ReportsTheTimeAtTheEndOfEveryBlockItPlays)
{
    qov::ProgressAudioProcessor progress;
    std::vector<double> reports;
    progress.registerProgressHandler([&](double seconds) { reports.push_back(seconds); });
    progress.prepareToPlay(48000.0, 480);
    juce::AudioBuffer<float> buffer(2, 480);
    juce::MidiBuffer midi;

    progress.processBlock(buffer, midi); // stopped: no report, no movement
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(progress.getPosition(), 0);

    progress.setPosition(4800);
    progress.setBeatOn(true);
    progress.processBlock(buffer, midi);
    progress.processBlock(buffer, midi);
    EXPECT_EQ(progress.getPosition(), 5760);
    // The reports are end times: (4800 + 480) / 48000 = 0.11, then 5760 / 48000 = 0.12.
    EXPECT_EQ(reports, (std::vector<double> {0.11, 0.12}));

    progress.setBeatOn(false);
    progress.processBlock(buffer, midi);
    EXPECT_EQ(reports.size(), 2u);
}

struct RateCase
{
    bool realTimeResampling;
    std::int64_t expected;
};

TEST(ProgressAudioProcessor, KeepsItsTimeAcrossARateChangeUnlessResamplingInRealTime)
{
    qov::AudioDeviceManager *devices = qov::AudioDeviceManager::sharedManager();
    // The manager is shared by the whole process, so its setting is put back at the end for the
    // tests that follow.
    const bool saved = devices->getIsRealTimeResampling();
    // 44100 samples at 44100 Hz are one second, which is sample 48000 at the new rate; with
    // real-time resampling the sample number stays as it is.
    for (const RateCase &c : {RateCase {false, 48000}, RateCase {true, 44100}}) {
        devices->setIsRealTimeResampling(c.realTimeResampling);
        qov::ProgressAudioProcessor progress;
        progress.setPosition(44100);
        progress.prepareToPlay(44100.0, 512); // the first preparation changes nothing
        EXPECT_EQ(progress.getPosition(), 44100);
        progress.prepareToPlay(48000.0, 512);
        EXPECT_EQ(progress.getPosition(), c.expected) << c.realTimeResampling;
    }
    devices->setIsRealTimeResampling(saved);
}

} // namespace
