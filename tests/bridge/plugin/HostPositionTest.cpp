// Where the plug-in takes the host's transport from, in the forms hosts send it: a position
// only on change (also before the studio is there), a speed without a frame, a frame without
// a speed, and a position later in a block than its start.
#include "ConnectedProcessor.h"

using PluginTestSupport::StudioPeer;
using PluginTestSupport::waitUntil;
using namespace std::chrono_literals;

namespace {

enum class Form {
    Rolls, // frame and speed 1
    Stands, // frame and speed 0; JUCE reads a frame without a speed the same way
    SpeedOnly, // a speed, no frame
    Nothing, // no position in this block
};

struct Step
{
    Form form;
    bool rolling; // Rolls / SpeedOnly: whether the speed is 1
    std::int64_t frame;
    // What the block's process_block carries.
    int playState;
    std::int64_t position;
    std::int64_t id;
};

struct FormCase
{
    const char *name;
    std::vector<Step> steps;
};

class FormTable : public ::testing::TestWithParam<FormCase>
{
};

void apply(PluginTestSupport::ScriptedPlayHead &head, const Step &step)
{
    switch (step.form) {
    case Form::Rolls:
        head.set(true, step.frame);
        break;
    case Form::Stands:
        head.set(false, step.frame);
        break;
    case Form::SpeedOnly:
        head.setWithoutFrame(step.rolling);
        break;
    case Form::Nothing:
        head.clear();
        break;
    }
}

} // namespace

// 512-sample blocks, the studio streaming: each block's request, and its audio when it plays.
TEST_P(FormTable, TheStreamFollowsTheHost)
{
    ConnectedProcessor fixture;
    ASSERT_TRUE(fixture.connected);
    fixture.peer.setAutoStream(true);
    std::size_t block = 0;
    for (const Step &step : GetParam().steps) {
        ++block;
        SCOPED_TRACE("block " + std::to_string(block));
        apply(fixture.playHead, step);
        const juce::AudioBuffer<float> buffer = fixture.runBlock(512);
        const qovvst::process_block sent = fixture.processBlockMessage(block);
        EXPECT_EQ(sent.play_state(), step.playState);
        EXPECT_EQ(sent.sample_position(), step.position);
        EXPECT_EQ(sent.id(), step.id);
        const float expected = step.playState == 0 ? 0.0f : StudioPeer::rampValue(step.position);
        EXPECT_FLOAT_EQ(buffer.getSample(0, 0), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FormTable,
    ::testing::Values(
        FormCase {"SpeedWithoutFrameRollsOnFromWhereTheHostStood",
            {{Form::Stands, false, 700, 0, 700, 0}, {Form::SpeedOnly, true, 0, 2, 700, 2},
                {Form::Nothing, false, 0, 2, 1212, 2}, {Form::SpeedOnly, false, 0, 0, 1724, 2},
                {Form::Nothing, false, 0, 0, 1724, 2}}},
        // A host that sends frames and never a speed: frames that move on with the blocks
        // roll, a frame that stays stands.
        FormCase {"FramesWithoutSpeedThatMoveOnRoll",
            {{Form::Stands, false, 1000, 0, 1000, 0}, {Form::Stands, false, 1512, 2, 1512, 2},
                {Form::Stands, false, 2024, 2, 2024, 2}, {Form::Stands, false, 2024, 0, 2536, 2},
                {Form::Stands, false, 2024, 0, 2024, 2}}},
        // Once a host said it rolls, its speed is trusted: a moving frame at speed 0 stands.
        FormCase {"HostThatSentASpeedIsTakenAtItsWord",
            {{Form::Rolls, true, 0, 2, 0, 1}, {Form::Stands, false, 512, 0, 512, 1},
                {Form::Stands, false, 1024, 0, 1024, 1}}},
        // Ardour sends a tempo change at its frame inside the cycle: the block still starts
        // where the last one ended.
        FormCase {"PositionInsideARollingBlockKeepsTheStream",
            {{Form::Rolls, true, 1000, 2, 1000, 1}, {Form::Rolls, true, 1612, 2, 1512, 1},
                {Form::Nothing, false, 0, 2, 2024, 1}, {Form::Rolls, true, 2600, 2, 2536, 1},
                {Form::Rolls, true, 3048, 2, 3048, 1}}},
        // A jump of a block or more is a jump.
        FormCase {"PositionABlockAheadIsAJump",
            {{Form::Rolls, true, 1000, 2, 1000, 1}, {Form::Rolls, true, 2024, 2, 2024, 2}}}),
    [](const ::testing::TestParamInfo<FormCase> &info) { return std::string(info.param.name); });

// A host that sends its position only on change sent it before the studio was there: the
// plug-in keeps it and runs it on, so the stream starts where the host is.
TEST(HostPositionTest, PositionThatCameBeforeTheStudioIsKept)
{
    PluginTestSupport::ScopedHome home;
    PluginTestSupport::ScriptedPlayHead playHead;
    QOVvstAudioProcessor processor;
    processor.setPlayHead(&playHead);
    processor.setRateAndBufferSizeDetails(48000.0, 512);
    juce::AudioBuffer<float> buffer(ConnectedProcessor::kChannels, 512);
    juce::MidiBuffer midi;

    playHead.set(true, 1000);
    processor.processBlock(buffer, midi); // no studio at all
    playHead.clear();
    StudioPeer peer;
    ASSERT_TRUE(peer.connectAndGreet(processor.port.load()));
    ASSERT_TRUE(waitUntil([&] { return processor.isConnected(); }));
    processor.processBlock(buffer, midi); // connected, not prepared
    ASSERT_TRUE(peer.sendTopic("studio_prepared"));
    ASSERT_TRUE(waitUntil([&] { return processor.studioPrepared.load(); }));
    processor.processBlock(buffer, midi);

    ASSERT_TRUE(peer.waitForCount("process_block", 1));
    const auto blocks = peer.messages("process_block");
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].process_block().play_state(), 2);
    EXPECT_EQ(blocks[0].process_block().sample_position(), 2024);
    peer.close();
}
