/*
 * Checks that the audio settings start from their defaults, survive a restart and ignore unusable
 * stored values. Setters write a changed value to the preference file at once, and load() reads it
 * back into a new group, so no separate save step appears. The tests look at the file directly
 * through store(), stored() and UserDefaults to tell what is in memory from what is on disk.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Component/Plugin/Settings/SettingsAudioDataGroup.h"
#include "Component/Plugin/Settings/SettingsTestFiles.h"
#include "support/TempHome.h"

using namespace settingstest;

class SettingsAudioDataGroupTest : public TempHomeTest
{
};

TEST_F(SettingsAudioDataGroupTest, FirstStartHoldsTheDefaultsAndWritesNothing)
{
    SettingsAudioDataGroup group;
    group.load();
    EXPECT_TRUE(group.deviceType().isEmpty());
    EXPECT_TRUE(group.inputDevice().isEmpty());
    EXPECT_TRUE(group.outputDevice().isEmpty());
    EXPECT_TRUE(group.outputDeviceChannel().isEmpty());
    EXPECT_TRUE(group.shouldNoticeForNewDevice());
    EXPECT_EQ(group.sampleRate(), 48000);
    EXPECT_EQ(group.bufferSize(), 0);
    EXPECT_EQ(group.latencyCompensation(), 50);
    EXPECT_EQ(group.preBeatsLength(), 1);
    // Loading defaults must not write them, so a group in the file means that something was really
    // stored.
    EXPECT_FALSE(UserDefaults::hasGroup(preferencePath(), "Audio"));
}

TEST_F(SettingsAudioDataGroupTest, ValuesRoundTripThroughTheSettingsFile)
{
    {
        // This group is destroyed before the second one loads, so the values below can only have
        // come through the file.
        SettingsAudioDataGroup group;
        group.load();
        group.setDeviceType("ALSA");
        // The names contain a comma, non-ASCII text and a plus sign, which the file format must
        // not split or alter.
        group.setInputDevice("Mic, 1");
        group.setOutputDevice("音声出力");
        group.setOutputDeviceChannel("Out 1 + 2");
        group.setShouldNoticeForNewDevice(false);
        group.setSampleRate(44100);
        group.setBufferSize(256);
        // Zero differs from the default of 50, so a stored 0 must be read as a value and not as
        // missing; the same goes for false above.
        group.setLatencyCompensation(0);
        group.setPreBeatsLength(2);
    }
    SettingsAudioDataGroup group;
    group.load();
    EXPECT_EQ(group.deviceType(), "ALSA");
    EXPECT_EQ(group.inputDevice(), "Mic, 1");
    EXPECT_EQ(group.outputDevice(), "音声出力");
    EXPECT_EQ(group.outputDeviceChannel(), "Out 1 + 2");
    EXPECT_FALSE(group.shouldNoticeForNewDevice());
    EXPECT_EQ(group.sampleRate(), 44100);
    EXPECT_EQ(group.bufferSize(), 256);
    EXPECT_EQ(group.latencyCompensation(), 0);
    EXPECT_EQ(group.preBeatsLength(), 2);
}

TEST_F(SettingsAudioDataGroupTest, EmptyNamesAndValuesThatDoNotConvertKeepTheDefaults)
{
    store("Audio", "OutputDeviceChannel", "");
    store("Audio", "SampleRate", "fast");
    store("Audio", "ShouldNoticeForNewDevice", "sometimes");
    SettingsAudioDataGroup group;
    // The spies are attached before load(), so they would catch a bad value being set and then
    // corrected.
    QSignalSpy channelChanged(&group, &SettingsAudioDataGroup::outputDeviceChannelChanged);
    QSignalSpy rateChanged(&group, &SettingsAudioDataGroup::sampleRateChanged);
    group.load();
    EXPECT_TRUE(group.outputDeviceChannel().isEmpty());
    EXPECT_EQ(group.sampleRate(), 48000);
    EXPECT_TRUE(group.shouldNoticeForNewDevice());
    EXPECT_EQ(channelChanged.count(), 0);
    EXPECT_EQ(rateChanged.count(), 0);
    // The unusable text stays in the file: load() falls back in memory only and repairs nothing on
    // disk.
    EXPECT_EQ(stored("Audio", "SampleRate").toString(), "fast");
}

TEST_F(SettingsAudioDataGroupTest, SettersWriteAndSignalOnlyChanges)
{
    SettingsAudioDataGroup group;
    QSignalSpy changed(&group, &SettingsAudioDataGroup::sampleRateChanged);
    // 48000 is already the default, so nothing changes and no key is written, even though load()
    // was not called.
    group.setSampleRate(48000);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(UserDefaults::exist(preferencePath(), "Audio", "SampleRate"));
    group.setSampleRate(96000);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(stored("Audio", "SampleRate").toInt(), 96000);
}
