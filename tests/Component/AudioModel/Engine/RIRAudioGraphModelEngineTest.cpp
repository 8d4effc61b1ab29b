// The audio graph model on the real engine, rendered in plug-in mode without a sound card.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "LoadedModelFixture.h"
#include "QOVAudioSDK/ContextBridge.h"
#include "support/EngineRender.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/WavWriter.h"

using RIRAudioGraphModelUtils::SegmentAutomationInterpolationMethod;
using RIRAudioGraphModelUtils::SegmentAutomationPointMap;
using RIRAudioGraphModelUtils::SegmentIdentifier;

namespace {

constexpr double kSineRms = 0.5 / 1.4142135623730951; // a sine of amplitude 0.5
constexpr double kSilence = 1e-4;

SegmentIdentifier resultOf(QFuture<SegmentIdentifier> future)
{
    future.waitForFinished();
    return future.resultCount() == 1 ? future.result() : SegmentIdentifier(-1);
}

// The model singleton with a context made from the project IO signal, one track and one
// pattern node (mirroring the project is not the model's yet, so the test adds them), and
// a one-second sine in a temporary folder.
class RIRAudioGraphModelEngineTest : public LoadedModelTest
{
protected:
    void SetUp() override
    {
        LoadedModelTest::SetUp();
        if (HasFatalFailure())
            return;
        m_sine = m_dir.filePath("piece.wav");
        ASSERT_TRUE(writeSineWav(m_sine, SineSpec {440.0, 0.5, 1.0, 48000, 1, WavFormat::Pcm16}));
        m_tNodeID = qov::ContextBridge::addTrack();
        m_pNodeID = qov::ContextBridge::addPattern(m_tNodeID);
        ASSERT_NE(m_pNodeID, 0);
        qov::ContextBridge::setPatternRange(m_tNodeID, m_pNodeID, 0.0, 10.0, 0.0, 10.0);
        m_pattern = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(0, 1920));
        m_model->insertPatternNodeID(m_tNodeID, m_pattern, m_pNodeID);
    }

    RenderedAudio renderFourSeconds() { return m_render->renderSeconds(0.0, 4.0); }

    QString m_sine;
    qint64 m_tNodeID = 0;
    qint64 m_pNodeID = 0;
    std::shared_ptr<SingPattern> m_pattern;
};

// The road of a synthesised piece: a file through setSingSegment plays at its place, the
// fade after its nominal length shapes it, and removing it silences it.
TEST_F(RIRAudioGraphModelEngineTest, APiecePlaysAtItsPlaceWithItsFade)
{
    const SegmentIdentifier id = resultOf(m_model->setSingSegment(m_pattern, m_sine, 2.0));
    ASSERT_FALSE(id.isNull());
    ASSERT_TRUE(id.isValid());
    EXPECT_NEAR(m_model->getSegmentLoadedDuration(id), 1.0, 1e-3);

    const RenderedAudio plain = renderFourSeconds();
    EXPECT_LT(plain.peak(0.0, 1.99), kSilence);
    EXPECT_NEAR(plain.rms(2.05, 2.95), kSineRms, 0.1 * kSineRms);
    EXPECT_LT(plain.peak(3.01, 4.0), kSilence);

    // Nominal length 0.6 s: full gain to 2.6 s, a linear fade to 2.7 s, silence after.
    SegmentAutomationPointMap fade;
    fade.insert({0.6, 1.0f, qint32(SegmentAutomationInterpolationMethod::Lerp)});
    fade.insert({0.7, 0.0f, qint32(SegmentAutomationInterpolationMethod::Lerp)});
    m_model->registerSegmentAutomation(id, fade);
    const RenderedAudio faded = renderFourSeconds();
    EXPECT_NEAR(faded.rms(2.05, 2.55), kSineRms, 0.1 * kSineRms);
    // Over the fade the level falls: its first half louder than its second.
    const double early = faded.rms(2.6, 2.65);
    const double late = faded.rms(2.65, 2.7);
    EXPECT_GT(early, 2.0 * late);
    EXPECT_LT(early, kSineRms);
    EXPECT_LT(faded.peak(2.71, 4.0), kSilence);

    EXPECT_TRUE(m_model->removeSegment(id));
    EXPECT_FALSE(id.isValid());
    EXPECT_LT(renderFourSeconds().peak(0.0, 4.0), kSilence);
}

TEST_F(RIRAudioGraphModelEngineTest, TheEndDecidesWhereThePieceStops)
{
    const struct
    {
        const char *name;
        std::optional<double> end;
        double stopsAt;
    } cases[] = {
        {"no end: the audio's end", std::nullopt, 3.0},
        {"end at the start", 2.0, 3.0},
        {"end before the start", 1.5, 3.0},
        {"end after the start", 2.5, 2.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SegmentIdentifier id
            = resultOf(m_model->setSingSegment(m_pattern, m_sine, 2.0, c.end));
        ASSERT_TRUE(id.isValid());
        const RenderedAudio audio = renderFourSeconds();
        EXPECT_LT(audio.peak(0.0, 1.99), kSilence);
        EXPECT_NEAR(audio.rms(2.05, c.stopsAt - 0.05), kSineRms, 0.1 * kSineRms);
        EXPECT_LT(audio.peak(c.stopsAt + 0.01, 4.0), kSilence);
        EXPECT_TRUE(m_model->removeSegment(id));
    }
}

TEST_F(RIRAudioGraphModelEngineTest, AMissingFileMakesNoSegment)
{
    LogCapture capture;
    const SegmentIdentifier id
        = resultOf(m_model->setSingSegment(m_pattern, m_dir.filePath("missing.wav"), 0.0));
    EXPECT_TRUE(id.isNull());
    EXPECT_TRUE(capture.contains("Failed to set"));
    EXPECT_TRUE(m_model->getAllSegmentNodeIDForPattern(m_pattern).isEmpty());
}

// A rate change reloads the project off the GUI thread: the GUI loop keeps running, the
// flag shows the reload, and one change signal follows its end; the piece still plays.
TEST_F(RIRAudioGraphModelEngineTest, ARateChangeKeepsTheGuiRunning)
{
    const SegmentIdentifier id = resultOf(m_model->setSingSegment(m_pattern, m_sine, 2.0));
    ASSERT_TRUE(id.isValid());
    const qint64 target = m_model->projectSampleRate() == 44100 ? 48000 : 44100;

    QSignalSpy changed(m_model, &RIRAudioGraphModel::projectSampleRateChanged);
    // Posted before the reload starts, so the loop runs it before the reload's end, which
    // comes back as a later posted call however fast the worker is.
    bool ran = false;
    bool sawReloading = false;
    QObject probe;
    QMetaObject::invokeMethod(
        &probe,
        [&] {
            ran = true;
            sawReloading = m_model->projectBackendReloading();
        },
        Qt::QueuedConnection);
    m_model->setProjectSampleRate(target);
    EXPECT_TRUE(m_model->projectBackendReloading());
    ASSERT_TRUE(qovtest::waitForSignals(changed, 1, 20000));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(sawReloading);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_DOUBLE_EQ(m_model->fetchProjectSampleRate(), double(target));
    ASSERT_TRUE(qovtest::waitUntil([this] { return !m_model->projectBackendReloading(); }));
    EXPECT_NEAR(m_model->getSegmentLoadedDuration(id), 1.0, 1e-3);

    // The piece still plays at its place after the reload.
    EngineRender atRate(false, double(target));
    const RenderedAudio audio = atRate.renderSeconds(0.0, 4.0);
    EXPECT_LT(audio.peak(0.0, 1.99), kSilence);
    EXPECT_NEAR(audio.rms(2.05, 2.95), kSineRms, 0.1 * kSineRms);

    // The other tests render at 48 kHz.
    m_model->setProjectSampleRate(48000);
    EXPECT_TRUE(qovtest::waitUntil([this] { return !m_model->projectBackendReloading(); }));
}

} // namespace
