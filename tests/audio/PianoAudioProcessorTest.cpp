/*
 * Shows that preparing the processor passes the device rate on to the players of the shared piano
 * manager, while processing a block only leaves silence in the buffer.
 */
#include "PianoAudioProcessor.h"
#include "TestPaths.h"

#include "PianoPlayerManager.h"

#include <gtest/gtest.h>

namespace {

TEST(PianoAudioProcessor, PreparesTheSamplersAndOutputsSilence)
{
    qov::PianoNotePlayerManager &notes = qov::PianoPlayerManager::shared()->getNotePlayerManager();
    ASSERT_TRUE(notes.setupPianoSourcePath(QOV_PIANO_ASSET_DIR, "wav", 60, 60));

    qov::PianoAudioProcessor node;
    node.prepareToPlay(88200.0, 256);
    EXPECT_EQ(notes.getPlayerMap().at(60)->getPreparedRate(), 88200.0);

    // Filled with 0.5 first, so the silence found below must come from processBlock.
    juce::AudioBuffer<float> buffer(2, 256);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(c), 0.5f, 256);
    juce::MidiBuffer midi;
    node.processBlock(buffer, midi);
    EXPECT_TRUE(buffer.hasBeenCleared());
    EXPECT_EQ(buffer.getMagnitude(0, 256), 0.0f);
}

} // namespace
