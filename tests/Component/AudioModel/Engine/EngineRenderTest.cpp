/*
 * Places generated sine files in an engine context and judges the rendered frames by their level,
 * expecting silence around the segment, the sine inside it and no frames when there is no context.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

#include "QOVAudioSDK/ContextBridge.h"
#include "support/EngineRender.h"
#include "support/WavWriter.h"

using qov::ContextBridge;

TEST(EngineRenderTest, RendersASegmentOnlyAtItsPlace)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct
    {
        const char *name;
        int channels;
        WavFormat format;
    } files[] = {
        {"mono 16-bit", 1, WavFormat::Pcm16},
        {"stereo float", 2, WavFormat::Float32},
    };
    for (const auto &file : files) {
        SCOPED_TRACE(file.name);
        const QString sine = dir.filePath(QString::fromLatin1(file.name) + ".wav");
        ASSERT_TRUE(
            writeSineWav(sine, SineSpec {440.0, 0.5, 1.0, 48000, file.channels, file.format}));

        EngineRender render;
        ASSERT_TRUE(render.hasContext());
        // The one-second file fills the span from 2 s to 3 s exactly; 0 would mean that nothing
        // was placed.
        ASSERT_NE(EngineRender::placeFile(sine, 2.0, 3.0), 0);

        const RenderedAudio audio = render.renderSeconds(0.0, 4.0);
        ASSERT_EQ(audio.frames(), 4 * 48000);
        // A little room at the edges for the engine's own smoothing.
        EXPECT_LT(audio.peak(0.0, 1.99), 1e-4);
        EXPECT_GT(audio.peak(2.01, 2.99), 0.3f);
        // A sine of amplitude 0.5 has an RMS of about 0.354, so 0.254 to 0.454 passes.
        EXPECT_NEAR(audio.rms(2.1, 2.9), 0.5 / std::sqrt(2.0), 0.1);
        EXPECT_LT(audio.peak(3.01, 4.0), 1e-4);
    }
}

TEST(EngineRenderTest, RendersNothingWithoutAContext)
{
    EngineRender render(false);
    ASSERT_FALSE(render.hasContext());
    EXPECT_EQ(render.render(0, 1024).frames(), 0);
}
