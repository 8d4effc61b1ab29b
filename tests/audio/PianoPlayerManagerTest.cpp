/*
 * Drives the shared PianoPlayerManager through its static device entry points, first with both
 * samplers loaded but at rest, then with one note started on each. The buffers begin at plus and
 * minus one, so a callback that overwrote them instead of adding would show.
 */
#include "PianoPlayerManager.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The device callback's view: both samplers are added on top of what the graph rendered.
TEST(PianoPlayerManager, AddsBothSamplersToTheDeviceOutput)
{
    qov::PianoPlayerManager *piano = qov::PianoPlayerManager::shared();
    ASSERT_TRUE(
        piano->getNotePlayerManager().setupPianoSourcePath(QOV_PIANO_ASSET_DIR, "wav", 40, 102));
    ASSERT_TRUE(
        piano->getChordPlayerManager().setupPianoSourcePath(QOV_PIANO_ASSET_DIR, "wav", 40, 102));

    std::vector<float> left(512, 1.0f);
    std::vector<float> right(512, -1.0f);
    qov::PianoPlayerManager::prepareToPlay(512, 48000.0);
    qov::PianoPlayerManager::audioCallback(left.data(), right.data(), 512);
    EXPECT_EQ(left[300], 1.0f); // nothing sounds: the output stays as it was
    EXPECT_EQ(right[300], -1.0f);

    ASSERT_TRUE(piano->getNotePlayerManager().startNote(60));
    ASSERT_TRUE(piano->getChordPlayerManager().startNote(67));
    float moved = 0.0f;
    // Four blocks are about 43 ms at 48000 Hz. Only left is set back to 1.0 each time, because
    // only its distance from 1.0 is measured.
    for (int block = 0; block < 4; ++block) {
        std::fill(left.begin(), left.end(), 1.0f);
        qov::PianoPlayerManager::prepareToPlay(512, 48000.0);
        qov::PianoPlayerManager::audioCallback(left.data(), right.data(), 512);
        for (float sample : left)
            moved = std::max(moved, std::abs(sample - 1.0f));
    }
    EXPECT_GT(moved, 0.2f);
}

} // namespace
