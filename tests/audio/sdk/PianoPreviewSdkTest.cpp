// Uses only the public headers and libQOVAudioSDK.so, as the program does.
#include "QOVAudioSDK/ContextBridge.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Bridge = qov::ContextBridge;

// The preview works without an audio context.
TEST(PianoPreviewSdk, TheGeneratedSamplesSetUpThePreview)
{
    ASSERT_FALSE(Bridge::existsAudioContext());
    EXPECT_FALSE(Bridge::setupSampler("/nonexistent/piano_asset", "wav", 40, 102));
    EXPECT_TRUE(Bridge::setupSampler(QOV_PIANO_ASSET_DIR, "wav", 40, 102));
    EXPECT_TRUE(Bridge::startNote(40));
    EXPECT_TRUE(Bridge::startNote(102));
    EXPECT_FALSE(Bridge::startNote(39));
    EXPECT_FALSE(Bridge::startNote(103));
    EXPECT_TRUE(Bridge::stopNote(60));

    EXPECT_TRUE(Bridge::setupChordSampler(QOV_PIANO_ASSET_DIR, "wav", 102, 40)); // loads nothing
    Bridge::startChord({});
    Bridge::startChord({60, 64, 67}); // no chord samples: nothing to start, nothing breaks
    Bridge::stopChord({60, 64, 67});
    EXPECT_TRUE(Bridge::setupChordSampler(QOV_PIANO_ASSET_DIR, "wav", 60, 67));
    Bridge::startChord({60, 64, 67});
    Bridge::stopChord({60, 64, 67});
}

} // namespace
