// The project's mixer and record settings sent to the engine, on the fake engine.
#include <gtest/gtest.h>

#include "Component/AudioModel/AudioDeviceWrapper.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "QOVAudioSDK/AudioDevice.h"
#include "QOVAudioSDK/ContextBridge.h"
#include "RIRAudioGraphModelMirrorFixture.h"
#include "support/LogCapture.h"

namespace {

using RIRAudioGraphModelMixerTest = RIRAudioGraphModelMirrorFixture;

// The rule under test: once any track is soloed, a track is muted exactly when it is not soloed
// and its own mute is ignored; with no solo, its own mute decides.
TEST_F(RIRAudioGraphModelMixerTest, SoloWinsOverMute)
{
    const auto a = singTrack();
    const auto b = singTrack();
    const auto unmapped = singTrack(); // in the project, without a node
    ASSERT_TRUE(m_model->addTrack(a));
    ASSERT_TRUE(m_model->addTrack(b));
    const qint64 aNode = m_model->getTrackNodeID(a);
    const qint64 bNode = m_model->getTrackNodeID(b);

    const struct
    {
        const char *name;
        bool aSolo, aMute, bSolo, bMute;
        // The outcome expected for each track; the four flags above are the switches that lead to
        // it.
        bool aMuted, bMuted;
    } cases[] = {
        {"nothing set: all play", false, false, false, false, false, false},
        {"A soloed, B muted", true, false, false, true, false, true},
        {"A un-soloed: B keeps its mute", false, false, false, true, false, true},
        {"A soloed and muted plays", true, true, false, false, false, true},
        {"both soloed", true, false, true, true, false, false},
        {"only own mutes", false, true, false, false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets all four switches, so nothing carries over from the case before and the
        // order of the table does not matter.
        a->setSolo(c.aSolo);
        a->setMute(c.aMute);
        b->setSolo(c.bSolo);
        b->setMute(c.bMute);
        // The setters change the project alone. This call works out the mutes, sends them to the
        // nodes and records them in the table that isTrackActuallyMuted reads.
        m_model->applyAllTrackSoloMuteState();
        EXPECT_EQ(qov::ContextBridge::getTrackMute(aNode), c.aMuted);
        EXPECT_EQ(qov::ContextBridge::getTrackMute(bNode), c.bMuted);
        EXPECT_EQ(m_model->isTrackActuallyMuted(a), c.aMuted);
        EXPECT_EQ(m_model->isTrackActuallyMuted(b), c.bMuted);
        // A track without a node is recorded too.
        EXPECT_TRUE(m_model->trackActuallyMutedSnapshot().contains(unmapped));
        // This track has neither switch set, so it is muted exactly when one of the other two is
        // soloed.
        EXPECT_EQ(m_model->isTrackActuallyMuted(unmapped), c.aSolo || c.bSolo);
    }
}

// The table answers as last applied, not from the track's current switches.
TEST_F(RIRAudioGraphModelMixerTest, MutesInEffectAreThoseLastApplied)
{
    const auto a = singTrack();
    ASSERT_TRUE(m_model->addTrack(a));
    // Adding the track has already recorded its state, so the table holds an entry of "not muted".
    // That entry still answers after the switch is changed below.
    EXPECT_FALSE(m_model->isTrackActuallyMuted(a));
    a->setMute(true);
    EXPECT_FALSE(m_model->isTrackActuallyMuted(a));
    m_model->applyAllTrackSoloMuteState();
    EXPECT_TRUE(m_model->isTrackActuallyMuted(a));

    // Made directly and not through singTrack(), so it is neither in the project nor in the table.
    // With no recorded entry, the answer falls back to the track's own mute.
    const auto never = std::make_shared<SingTrack>(
        std::make_shared<SingTrackInfo>(QStringLiteral("#B17EF3"), SingerMixInfo()));
    never->setMute(true);
    EXPECT_TRUE(m_model->isTrackActuallyMuted(never)) << "unknown: its own mute";
}

TEST_F(RIRAudioGraphModelMixerTest, GainsAreSentAsLinearFactors)
{
    const auto track = singTrack();
    ASSERT_TRUE(m_model->addTrack(track));
    const qint64 tNodeID = m_model->getTrackNodeID(track);
    // The factor is 10^(dB/20): 0 dB gives 1, 6 dB gives 1.995262 and -12 dB gives 0.251189. Pan
    // has no such conversion and arrives as it was set.
    const struct
    {
        float gainDb;
        float pan;
        double factor;
    } cases[] = {{0.0f, 0.0f, 1.0}, {-6.0f, -10.0f, 0.501187}, {6.0f, 10.0f, 1.995262},
        {-12.0f, 2.5f, 0.251189}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gainDb);
        track->setGain(c.gainDb);
        track->setPan(c.pan);
        m_model->applyVolumePanState(track);
        EXPECT_NEAR(qov::ContextBridge::getTrackVolume(tNodeID), c.factor, 1e-5);
        EXPECT_FLOAT_EQ(qov::ContextBridge::getPanorama(tNodeID), c.pan);
    }

    // An override leaves the project alone.
    m_model->overrideTrackGainPanState(track, -6.0, 0.0);
    // The override takes dB as well and converts it the same way. The track keeps the -12 dB of
    // the last case, so the next applyVolumePanState would bring that value back.
    EXPECT_NEAR(qov::ContextBridge::getTrackVolume(tNodeID), 0.501187, 1e-5);
    EXPECT_FLOAT_EQ(track->gain(), -12.0f);

    // An empty track has no node and gets nothing.
    const auto empty = emptyTrack();
    // The cases above sent volumes already; without clearing them the zero below could not hold.
    FakeEngine::clearCalls();
    m_model->applyVolumePanState(empty);
    EXPECT_EQ(FakeEngine::count(QStringLiteral("setTrackVolume")), 0);
}

TEST_F(RIRAudioGraphModelMixerTest, TheMasterGainIsSentAndLogged)
{
    LogCapture capture;
    Project::instance()->master().setGain(-6.0f);
    m_model->applyMasterGain();
    ASSERT_TRUE(FakeEngine::lastCall(QStringLiteral("setMasterVolume")).has_value());
    EXPECT_NEAR(FakeEngine::lastCall(QStringLiteral("setMasterVolume"))->args.value(0).toDouble(),
        0.501187, 1e-5);
    // The message carries both the linear factor and the dB value, and the test compares the text
    // literally, so changing the wording or the number format breaks it.
    EXPECT_TRUE(capture.contains(QStringLiteral("updating master gain to 0.501187 (-6 dB).")));

    // The engine gets 10^(-12/20) = 0.251189, while the project stays at -6 dB, as the last check
    // of this block shows.
    m_model->overrideMasterGain(-12.0);
    EXPECT_NEAR(FakeEngine::lastCall(QStringLiteral("setMasterVolume"))->args.value(0).toDouble(),
        0.251189, 1e-5);
    EXPECT_TRUE(capture.contains(QStringLiteral("overriding master gain to 0.251189 (-12 dB).")));
    EXPECT_FLOAT_EQ(Project::instance()->master().gain(), -6.0f);

    Project::instance()->master().setGain(0.0f);
    // updateMaster reads the gain from the project again, so the override is replaced: 0 dB is a
    // factor of 1.
    m_model->updateMaster();
    EXPECT_NEAR(FakeEngine::lastCall(QStringLiteral("setMasterVolume"))->args.value(0).toDouble(),
        1.0, 1e-6);
}

TEST_F(RIRAudioGraphModelMixerTest, AnEnableOverrideMutesAllButTheChosen)
{
    const auto a = singTrack();
    const auto b = singTrack();
    const auto unmapped = singTrack();
    unmapped->setMute(true);
    a->setMute(true); // ignored by the override
    b->setSolo(true);
    ASSERT_TRUE(m_model->addTrack(a));
    ASSERT_TRUE(m_model->addTrack(b));

    // The list alone decides: the chosen track plays despite its own mute, and the other is silent
    // despite its solo. The result goes into the table too, so isTrackActuallyMuted agrees with
    // the engine.
    m_model->overrideTrackEnableState({a});
    EXPECT_FALSE(qov::ContextBridge::getTrackMute(m_model->getTrackNodeID(a)));
    EXPECT_TRUE(qov::ContextBridge::getTrackMute(m_model->getTrackNodeID(b)));
    EXPECT_FALSE(m_model->isTrackActuallyMuted(a));
    EXPECT_TRUE(m_model->isTrackActuallyMuted(b));
    // Unlike applyAllTrackSoloMuteState, the override leaves no entry for a project track without
    // a node.
    EXPECT_FALSE(m_model->trackActuallyMutedSnapshot().contains(unmapped));

    // Applying the project's own switches ends the override and turns the result around: the
    // second track is soloed, so it plays and the first is muted.
    m_model->applyAllTrackSoloMuteState();
    EXPECT_TRUE(qov::ContextBridge::getTrackMute(m_model->getTrackNodeID(a)));
    EXPECT_FALSE(qov::ContextBridge::getTrackMute(m_model->getTrackNodeID(b)));
}

// Record settings: the input device's state decides whether anything changes at all.
class RIRAudioGraphModelRecordSettingTest : public RIRAudioGraphModelMirrorFixture
{
protected:
    // Call this before the record settings are applied. A failed ASSERT in here returns from this
    // helper alone and the test goes on, so its own checks may then fail as a consequence.
    void withInputDevice(bool available)
    {
        FakeEngine::configure([available](FakeEngine::Script &s) {
            s.inputDeviceNames
                = available ? std::vector<std::string> {"Mic"} : std::vector<std::string> {};
            s.currentInputDeviceName = available ? "Mic" : "";
            // Three channels, so that a track can be set to channel 3 and the device index 2
            // exists.
            s.inputChannelNames = available ? std::vector<std::string> {"In 1", "In 2", "In 3"}
                                            : std::vector<std::string> {};
            s.currentInputChannelsIndex = 0;
        });
        // Sent after the script is in place, so that the new device list is read; the check below
        // confirms that the audio engine has noticed the change.
        Q_EMIT AudioDeviceWrapper::instance()->deviceMayChanged();
        ASSERT_EQ(RIRAudioEngine::instance()->isInputDeviceAvailable(), available);
    }
};

TEST_F(RIRAudioGraphModelRecordSettingTest, WithoutAnInputDeviceNothingChanges)
{
    withInputDevice(false);
    const auto track = audioTrack();
    // Armed, with a channel and listening: the track asks for everything, so the missing device is
    // the one reason left for sending nothing.
    track->setRecord(true);
    track->setChannel(2);
    track->setListen(true);
    ASSERT_TRUE(m_model->addTrack(track));
    m_model->applyTracksRecordSetting(track);
    // The calls were last cleared in SetUp, so these zeros cover adding the track as well as
    // applying its settings.
    EXPECT_EQ(FakeEngine::count(QStringLiteral("setInputListeningIsOn")), 0);
    EXPECT_EQ(FakeEngine::count(QStringLiteral("setCurrentInputChannelsIndex")), 0);
}

TEST_F(RIRAudioGraphModelRecordSettingTest, OnlyTheListeningTargetMonitors)
{
    withInputDevice(true);
    const auto first = audioTrack();
    const auto second = audioTrack();
    const auto plain = singTrack();
    ASSERT_TRUE(m_model->addTrack(first));
    ASSERT_TRUE(m_model->addTrack(second));
    ASSERT_TRUE(m_model->addTrack(plain));
    const qint64 firstNode = m_model->getTrackNodeID(first);
    const qint64 secondNode = m_model->getTrackNodeID(second);
    const qint64 plainNode = m_model->getTrackNodeID(plain);

    // Armed on channel 3 and listening: only its node monitors, device channel index 2.
    second->setRecord(true);
    // Channels count from 1 on the track and from 0 on the device, so channel 3 becomes index 2.
    // Channel 0 stands for none.
    second->setChannel(3);
    second->setListen(true);
    m_model->applyTracksRecordSetting(second);
    EXPECT_TRUE(qov::ContextBridge::getInputListeningIsOn(secondNode));
    EXPECT_FALSE(qov::ContextBridge::getInputListeningIsOn(firstNode));
    EXPECT_FALSE(qov::ContextBridge::getInputListeningIsOn(plainNode));
    EXPECT_EQ(qov::AudioDevice::getCurrentInputChannelsIndex(), 2);

    // Two armed: the changed one is the target; a change elsewhere picks the topmost.
    first->setRecord(true);
    first->setChannel(2);
    // The track passed in becomes the target because it is armed itself. Its channel 2 selects
    // index 1, and as it does not listen, monitoring stops on the former target as well.
    m_model->applyTracksRecordSetting(first);
    EXPECT_FALSE(qov::ContextBridge::getInputListeningIsOn(secondNode)) << "first does not listen";
    EXPECT_EQ(qov::AudioDevice::getCurrentInputChannelsIndex(), 1);
    // This track is not armed, so the target is the topmost armed one, which is the first: the
    // index stays 1. Taking the last armed track instead would give 2.
    m_model->applyTracksRecordSetting(plain);
    EXPECT_EQ(qov::AudioDevice::getCurrentInputChannelsIndex(), 1);
    // The settings of both armed tracks are unchanged; passing the other one is enough to move the
    // target, its monitoring and index 2 back to it.
    m_model->applyTracksRecordSetting(second);
    EXPECT_TRUE(qov::ContextBridge::getInputListeningIsOn(secondNode));
    EXPECT_EQ(qov::AudioDevice::getCurrentInputChannelsIndex(), 2);

    // Armed without a channel is not armed; none left: no monitoring, channel -1.
    first->setRecord(false);
    // The record switch of this track is still on. Channel 0 alone takes it out of the choice, and
    // with the first track disarmed no target remains.
    second->setChannel(0);
    m_model->applyTracksRecordSetting(second);
    EXPECT_FALSE(qov::ContextBridge::getInputListeningIsOn(secondNode));
    EXPECT_EQ(qov::AudioDevice::getCurrentInputChannelsIndex(), -1);
}

} // namespace
