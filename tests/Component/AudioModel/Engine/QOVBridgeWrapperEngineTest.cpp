/*
 * Drives the plug-in audio callback of QOVBridgeWrapper by hand and looks at what it leaves in the
 * host's buffers. A sine file is placed at 2 s in the engine's context, then the same two buffers
 * go through a call with plug-in mode off, one at position 0 and one at 2.5 s. The order matters:
 * the buffers must still hold their fill value when the first call is checked.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Component/AudioModel/QOVBridgeWrapper.h"
#include "QOVAudioSDK/ContextBridge.h"
#include "support/EngineRender.h"
#include "support/LogCapture.h"
#include "support/WavWriter.h"

using qov::ContextBridge;

namespace {

float peakOf(const std::vector<float> &samples)
{
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    return peak;
}

// The host's blocks reach the engine's graph at the host's position, and only in plug-in mode.
TEST(QOVBridgeWrapperEngineTest, RendersTheHostsBlocksOnlyInPluginMode)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sine = dir.filePath("sine.wav");
    ASSERT_TRUE(writeSineWav(sine, SineSpec {440.0, 0.5, 1.0, 48000, 1, WavFormat::Pcm16}));

    EngineRender render;
    ASSERT_TRUE(render.hasContext());
    ASSERT_NE(EngineRender::placeFile(sine, 2.0, 3.0), 0);

    QOVBridgeWrapper bridge;
    const long long block = 4800;
    // 7.0 lies far outside the sine's amplitude of 0.5, so an untouched buffer is easy to tell
    // from rendered sound or silence.
    std::vector<float> left(block, 7.0f);
    std::vector<float> right(block, 7.0f);
    {
        LogCapture log;
        bridge.setPluginMode(false);
        bridge.pluginAudioCallBack(2.5 * 48000, block, 48000, left.data(), right.data());
        EXPECT_EQ(left, std::vector<float>(block, 7.0f)) << "plug-in mode off leaves them";
        EXPECT_EQ(right, std::vector<float>(block, 7.0f));
        EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join('\n').toStdString();
    }

    bridge.setPluginMode(true);
    ASSERT_TRUE(bridge.isPluginMode());
    bridge.pluginAudioCallBack(0, block, 48000, left.data(), right.data());
    EXPECT_LT(peakOf(left), 1e-4) << "silence before the segment";
    // Positions count samples: 2.5 * 48000 = 120000, and 4800 frames cover 2.5 s to 2.6 s, inside
    // the sine.
    bridge.pluginAudioCallBack(2.5 * 48000, block, 48000, left.data(), right.data());
    EXPECT_GT(peakOf(left), 0.3f) << "the sine at 2.5 s";
    EXPECT_GT(peakOf(right), 0.3f);
}

} // namespace
