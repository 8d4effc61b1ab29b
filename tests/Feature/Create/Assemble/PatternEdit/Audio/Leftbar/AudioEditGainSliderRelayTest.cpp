// A gain drag on the editor's slider reaches the audio engine through the arrangement state's
// relay, and its undo does too.
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

#include "Feature/Create/Assemble/PatternEdit/Audio/Leftbar/Controls/Gain/AudioEditGainSlider.h"
#include "LeftbarFixture.h"
#include "support/FakeEngine.h"
#include "support/QtWaiters.h"

namespace leftbar_test {
namespace {

class AudioEditGainSliderRelayTest : public LeftbarFixture
{
protected:
    AudioEditGainSliderRelayTest()
        : LeftbarFixture(true)
    { }
};

TEST_F(AudioEditGainSliderRelayTest, ADragReachesTheEngineThroughTheArrangement)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("clip.wav"));
    {
        // One byte is enough, as duration and samples come from the fake engine's script, which is
        // keyed by this same path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    FakeEngine::configure([&](FakeEngine::Script &s) {
        s.fileDurations[path.toStdString()] = 2.0;
        // Two channels of 96000 frames at 48000 Hz last 96000 / 48000 = 2 s, in step with the
        // scripted duration and the pattern's 2.0.
        s.files[path.toStdString()] = FakeEngine::Audio {
            std::vector<std::vector<float>>(2, std::vector<float>(96000, 0.5f)), 48000.0};
    });
    model->createAudioContext();
    const auto track = audioTrack();
    const auto pattern = audioPattern(track, 2.0, 0.0f, 0, path);
    // Watches before the pattern is added, so that a completion arriving early is still counted.
    QSignalSpy loaded(model.get(), &RIRAudioGraphModel::audioPatternLoadComplete);
    ASSERT_TRUE(model->addTrack(track));
    ASSERT_TRUE(model->addPattern(track, pattern));
    ASSERT_TRUE(qovtest::waitForSignals(loaded, 1));
    ASSERT_TRUE(pattern->loadSuccess());
    const auto [tNodeID, pNodeID] = model->getPatternNodeIDPath(pattern);
    const qint64 sNodeID = model->getAudioPatternMainSegmentID(pattern);
    // Looks the segment up at each call and so reads the engine's current value. It dereferences
    // the result, hence the null check ahead of its first use.
    const auto volume = [&] { return FakeEngine::segment(tNodeID, pNodeID, sNodeID)->volume; };
    ASSERT_TRUE(FakeEngine::segment(tNodeID, pNodeID, sNodeID));
    EXPECT_FLOAT_EQ(volume(), 1.0f);

    select({{track, pattern}});
    AudioEditGainSlider slider(audioState.get());
    slider.resize(152, 14);
    QSignalSpy relayed(state.get(), &TrackViewState::audioPatternGainChanged);

    // -12 dB lies at x = 76; the engine follows the preview at once.
    send(&slider, QEvent::MouseButtonPress, QPointF(130, 7));
    // The press at x = 130 lies above 0 dB, so the move has to replace a louder level; the
    // expected volume is 10^(-12 / 20), about 0.251.
    send(&slider, QEvent::MouseMove, QPointF(76, 7));
    EXPECT_NEAR(volume(), std::pow(10.0, -12.0 / 20.0), 1e-5);
    send(&slider, QEvent::MouseButtonRelease, QPointF(76, 7));
    ASSERT_FALSE(relayed.isEmpty());
    EXPECT_EQ(relayed.last().at(1).value<std::shared_ptr<AudioPattern>>(), pattern);
    EXPECT_NEAR(volume(), std::pow(10.0, -12.0 / 20.0), 1e-5);

    // The undo has to travel to the engine as well: 0 dB is a volume of 10^0 = 1.
    RIRUndoStack::instance()->undo();
    EXPECT_FLOAT_EQ(volume(), 1.0f);
    model->releaseAudioContext();
}

} // namespace
} // namespace leftbar_test
