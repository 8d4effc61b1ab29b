/*
 * Follows stored audio preferences from the settings plugin through the engine front to the fake
 * engine. They are applied while no device is set up, so the project sample rate and the record
 * delay take effect at once and the device choices wait. The device's change signal then triggers
 * the first setup, and the recorded engine calls show which choices were made and in what order.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Component/AudioModel/RIRAudioEngineFixture.h"
#include "Component/Plugin/Settings/SettingsAudioDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "support/TempHome.h"

namespace {

using SettingsPluginAudioPreferenceTest = RIRAudioEngineFixture;

// The stored preferences reach the engine front before the device exists and are applied,
// in the pending order, by its first setup.
TEST_F(SettingsPluginAudioPreferenceTest, StoredPreferencesWaitForTheDeviceThenApply)
{
    // Declared before the plugin, so it is in place when the plugin is constructed and outlives
    // it.
    TempHome home;
    SettingsPlugin plugin;
    SettingsAudioDataGroup *audio = plugin.audio();
    audio->setDeviceType("Virtual");
    audio->setInputDevice("Mic 2");
    audio->setOutputDevice("Speakers");
    audio->setOutputDeviceChannel("Out 3/4");
    audio->setBufferSize(256);
    audio->setLatencyCompensation(12);
    audio->setSampleRate(44100);
    // The current type, output channel and block size differ from the stored ones, so applying
    // them has to show up as calls.
    FakeEngine::configure([](FakeEngine::Script &s) {
        s.deviceTypes = {"ALSA", "Virtual"};
        s.currentDeviceType = "ALSA";
        s.outputDeviceNames = {"Headphones", "Speakers"};
        s.inputDeviceNames = {"Mic 1", "Mic 2"};
        s.outputChannelNames = {"Out 1/2", "Out 3/4"};
        s.currentOutputChannelsIndex = 0;
        s.samplesPerBlockList = {256, 512};
        s.samplesPerBlock = 512;
    });
    FakeEngine::setContextExists(true);
    FakeEngine::clearCalls();

    plugin.applyUserAudioPreference(m_engine.get(), m_model.get());
    EXPECT_EQ(m_model->projectSampleRate(), 44100);
    EXPECT_EQ(FakeEngine::lastCall("setFixedRecordDelayTime")->args.value(0).toInt(), 12);
    EXPECT_EQ(FakeEngine::count("setCurrentAudioDeviceType"), 0) << "no device yet";

    // Drops the earlier calls, so the list below holds those of the setup alone.
    FakeEngine::clearCalls();
    QSignalSpy setuped(m_engine.get(), &RIRAudioEngine::deviceSetuped);
    Q_EMIT m_device->deviceMayChanged();
    ASSERT_EQ(setuped.count(), 1);
    QStringList applied;
    for (const FakeEngine::Call &call : FakeEngine::calls()) {
        if (call.name.startsWith("setCurrent") || call.name == "setSamplesPerBlock")
            applied.append(call.name + " " + call.args.value(0).toString());
    }
    // The stored names become what the engine expects: "Out 3/4" is the second channel name, hence
    // index 1.
    EXPECT_EQ(applied,
        (QStringList {"setCurrentAudioDeviceType Virtual", "setCurrentOutputAudioDevice Speakers",
            "setCurrentInputAudioDevice Mic 2", "setCurrentOutputChannelsIndex 1",
            "setSamplesPerBlock 256"}));
}

} // namespace
