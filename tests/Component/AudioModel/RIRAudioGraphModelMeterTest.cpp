// Level meters, the project sample rate and the engine's reload, on the fake engine.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Track/SingTrack.h"
#include "QOVAudioSDK/ContextBridge.h"
#include "support/FakeEngine.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

using RIRAudioGraphModelUtils::RMSLevel;
using RIRAudioGraphModelUtils::SegmentIdentifier;

namespace {

// A model whose meter clock the test moves by hand.
class RIRAudioGraphModelMeterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_model = std::make_unique<RIRAudioGraphModel>();
        m_model->setLevelClockForTest([this] { return m_start.addMSecs(m_nowMs); });
    }
    void TearDown() override { m_model.reset(); }

    QDateTime m_start = QDateTime::fromMSecsSinceEpoch(1'000'000, Qt::UTC);
    std::atomic<qint64> m_nowMs {0}; // read on the fake's thread
    std::unique_ptr<RIRAudioGraphModel> m_model;
};

TEST_F(RIRAudioGraphModelMeterTest, EmitsAtMostOnceIn9MsAndOnlyOnChange)
{
    const struct
    {
        qint64 atMs;
        RMSLevel level;
        bool emits;
        const char *why;
    } steps[] = {
        {0, {0.0f, 0.0f}, false, "the first reading of silence equals the stored zero"},
        {0, {0.5f, 0.25f}, true, "the first reading that is not silence"},
        {5, {0.6f, 0.25f}, false, "5 ms after the last emission"},
        {8, {0.6f, 0.25f}, false, "8 whole ms"},
        {9, {0.6f, 0.25f}, true, "9 ms and a different level"},
        {20, {0.6000001f, 0.25f}, false, "an equal level; its time is not renewed"},
        {21, {0.1f, 0.1f}, true, "12 ms after the last emission"},
    };
    const auto track = std::make_shared<SingTrack>(
        std::make_shared<SingTrackInfo>(QStringLiteral("#B17EF3"), SingerMixInfo()));
    m_model->insertTrackNodeID(track, 7);
    QSignalSpy trackSpy(m_model.get(), &RIRAudioGraphModel::trackLevelUpdated);
    QSignalSpy masterSpy(m_model.get(), &RIRAudioGraphModel::masterLevelUpdated);
    int emitted = 0;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.why);
        m_nowMs = step.atMs;
        ASSERT_TRUE(FakeEngine::fireTrackRMS(7, step.level.left, step.level.right));
        ASSERT_TRUE(FakeEngine::fireMasterRMS(step.level.left, step.level.right));
        emitted += step.emits ? 1 : 0;
        ASSERT_EQ(trackSpy.size(), emitted);
        ASSERT_EQ(masterSpy.size(), emitted);
        if (step.emits) {
            EXPECT_EQ(trackSpy.last().at(0).value<std::shared_ptr<BaseTrack>>(), track);
            EXPECT_EQ(trackSpy.last().at(1).value<RMSLevel>(), step.level);
            EXPECT_EQ(masterSpy.last().at(0).value<RMSLevel>(), step.level);
            EXPECT_EQ(m_model->getTrackLevel(track), step.level);
            EXPECT_EQ(m_model->getMasterLevel(), step.level);
        }
    }
}

TEST_F(RIRAudioGraphModelMeterTest, LevelsOfUnknownNodesAndAfterARelease)
{
    const auto loose = std::make_shared<SingTrack>(
        std::make_shared<SingTrackInfo>(QStringLiteral("#B17EF3"), SingerMixInfo()));
    EXPECT_EQ(m_model->getTrackLevel(loose), RMSLevel());
    QSignalSpy trackSpy(m_model.get(), &RIRAudioGraphModel::trackLevelUpdated);
    QSignalSpy masterSpy(m_model.get(), &RIRAudioGraphModel::masterLevelUpdated);

    // A node without a track still reports, with a null track.
    ASSERT_TRUE(FakeEngine::fireTrackRMS(99, 0.5f, 0.5f));
    ASSERT_EQ(trackSpy.size(), 1);
    EXPECT_EQ(trackSpy.last().at(0).value<std::shared_ptr<BaseTrack>>(), nullptr);

    ASSERT_TRUE(FakeEngine::fireMasterRMS(0.5f, 0.5f));
    m_model->createAudioContext();
    m_model->releaseAudioContext();
    EXPECT_EQ(m_model->getMasterLevel(), RMSLevel());
    // Both meters start again: the same level at the same time emits once more.
    ASSERT_TRUE(FakeEngine::fireTrackRMS(99, 0.5f, 0.5f));
    ASSERT_TRUE(FakeEngine::fireMasterRMS(0.5f, 0.5f));
    EXPECT_EQ(trackSpy.size(), 2);
    EXPECT_EQ(masterSpy.size(), 2);
}

TEST_F(RIRAudioGraphModelMeterTest, ListsTheSelectableRates)
{
    EXPECT_EQ(m_model->availableProjectSampleRates(), (QList<qint64> {44100, 48000, 88200, 96000}));
    for (const qint64 rate : {44100, 48000, 88200, 96000})
        EXPECT_TRUE(m_model->isProjectSampleRateAvailable(rate)) << rate;
    for (const qint64 rate : {0, 22050, 192000})
        EXPECT_FALSE(m_model->isProjectSampleRateAvailable(rate)) << rate;
}

TEST_F(RIRAudioGraphModelMeterTest, StoresARateWithoutAContextAndAppliesItToTheNextOne)
{
    QSignalSpy changed(m_model.get(), &RIRAudioGraphModel::projectSampleRateChanged);
    EXPECT_DOUBLE_EQ(m_model->fetchProjectSampleRate(), 0.0);
    m_model->setProjectSampleRate(44100);
    EXPECT_EQ(m_model->projectSampleRate(), 44100);
    EXPECT_EQ(changed.size(), 1);
    m_model->setProjectSampleRate(44100);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(FakeEngine::count("setProjectSampleRate"), 0);

    m_model->createAudioContext();
    ASSERT_TRUE(qovtest::waitUntil([] { return FakeEngine::count("setProjectSampleRate") == 1; }));
    ASSERT_TRUE(qovtest::waitUntil([this] { return !m_model->projectBackendReloading(); }));
    EXPECT_DOUBLE_EQ(m_model->fetchProjectSampleRate(), 44100.0);
    // Bringing a new context to the rate is no change of the rate.
    EXPECT_EQ(changed.size(), 1);
}

TEST_F(RIRAudioGraphModelMeterTest, NeverSendsARateBelowOne)
{
    m_model->createAudioContext();
    QSignalSpy changed(m_model.get(), &RIRAudioGraphModel::projectSampleRateChanged);
    LogCapture capture;
    for (const qint64 rate : {0, -48000}) {
        m_model->setProjectSampleRate(rate);
        EXPECT_EQ(m_model->projectSampleRate(), 0);
    }
    // A context made before any rate was chosen keeps the engine's own.
    m_model->applyProjectSampleRate();
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(FakeEngine::count("setProjectSampleRate"), 0);
}

// The reload runs off the GUI thread: while the engine holds it, the GUI loop runs, the flag
// is up, sample reads give zeros and other rates are refused; one change signal follows.
TEST_F(RIRAudioGraphModelMeterTest, AReloadKeepsTheGuiRunning)
{
    m_model->createAudioContext();
    const qint64 tNodeID = qov::ContextBridge::addTrack();
    const qint64 pNodeID = qov::ContextBridge::addPattern(tNodeID);
    const auto pattern = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(0, 480));
    m_model->insertPatternNodeID(tNodeID, pattern, pNodeID);
    const qint64 sNodeID = qov::ContextBridge::addSegment(tNodeID, pNodeID);
    FakeEngine::configure([](FakeEngine::Script &s) {
        s.files["one.wav"] = FakeEngine::Audio {{std::vector<float>(48000, 0.1f)}};
    });
    ASSERT_TRUE(qov::ContextBridge::setSegment(tNodeID, pNodeID, sNodeID, "one.wav"));
    m_model->insertSegmentNodeID(pattern, sNodeID);
    // The loaded-duration read asks the singleton whether the identifier is valid.
    RIRAudioGraphModel::instance()->insertSegmentNodeID(pattern, sNodeID);
    const SegmentIdentifier segment(sNodeID);
    ASSERT_DOUBLE_EQ(m_model->getSegmentLoadedDuration(segment), 1.0);

    QSignalSpy changed(m_model.get(), &RIRAudioGraphModel::projectSampleRateChanged);
    QSignalSpy flagChanged(m_model.get(), &RIRAudioGraphModel::projectBackendReloadStateChanged);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(1);

    FakeEngine::holdNext("setProjectSampleRate");
    m_model->setProjectSampleRate(96000);
    EXPECT_TRUE(m_model->projectBackendReloading());
    ASSERT_TRUE(FakeEngine::waitUntilHeld());
    ASSERT_TRUE(qovtest::waitUntil([&ticks] { return ticks >= 3; }));
    EXPECT_TRUE(m_model->projectBackendReloading());
    EXPECT_DOUBLE_EQ(m_model->getSegmentLoadedDuration(segment), 0.0);
    m_model->setProjectSampleRate(44100);
    EXPECT_EQ(m_model->projectSampleRate(), 96000);
    EXPECT_EQ(changed.size(), 0);

    FakeEngine::release();
    ASSERT_TRUE(qovtest::waitForSignals(changed));
    // The engine's own reload reports may come after the call returned.
    FakeEngine::waitIdle();
    ASSERT_TRUE(qovtest::waitUntil([this] { return !m_model->projectBackendReloading(); }));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_GE(flagChanged.size(), 2);
    EXPECT_DOUBLE_EQ(m_model->fetchProjectSampleRate(), 96000.0);
    EXPECT_DOUBLE_EQ(m_model->getSegmentLoadedDuration(segment), 1.0);
    EXPECT_EQ(FakeEngine::count("setProjectSampleRate"), 1);
    RIRAudioGraphModel::instance()->removeSegmentNodeID(sNodeID);
}

TEST_F(RIRAudioGraphModelMeterTest, TheEngineReloadHandlersRaiseAndLowerTheFlag)
{
    QSignalSpy flagChanged(m_model.get(), &RIRAudioGraphModel::projectBackendReloadStateChanged);
    ASSERT_TRUE(FakeEngine::fireReloadStarted());
    EXPECT_TRUE(m_model->projectBackendReloading());
    ASSERT_TRUE(FakeEngine::fireReloadStarted());
    EXPECT_EQ(flagChanged.size(), 1);
    // A rate change meanwhile is dropped.
    m_model->setProjectSampleRate(48000);
    EXPECT_EQ(m_model->projectSampleRate(), 0);
    ASSERT_TRUE(FakeEngine::fireReloadFinished());
    EXPECT_FALSE(m_model->projectBackendReloading());
    EXPECT_EQ(flagChanged.size(), 2);
}

// A new context that comes while only the engine reports a reload (its reports may come
// after its call returned) still gets the project rate once that reload ends.
TEST_F(RIRAudioGraphModelMeterTest, AnApplyPutOffByTheEnginesReloadRunsWhenItEnds)
{
    m_model->setProjectSampleRate(44100);
    ASSERT_TRUE(FakeEngine::fireReloadStarted());
    LogCapture capture;
    m_model->createAudioContext();
    EXPECT_TRUE(capture.contains("A_ASSERT failed: \"!projectBackendReloading()\""));
    EXPECT_EQ(FakeEngine::count("setProjectSampleRate"), 0);

    ASSERT_TRUE(FakeEngine::fireReloadFinished());
    ASSERT_TRUE(qovtest::waitUntil([] { return FakeEngine::count("setProjectSampleRate") == 1; }));
    FakeEngine::waitIdle();
    ASSERT_TRUE(qovtest::waitUntil([this] { return !m_model->projectBackendReloading(); }));
    EXPECT_DOUBLE_EQ(m_model->fetchProjectSampleRate(), 44100.0);
}

TEST(RIRAudioGraphModelGuardTest, HandlersAfterDestructionDoNothing)
{
    auto model = std::make_unique<RIRAudioGraphModel>();
    QSignalSpy spy(model.get(), &RIRAudioGraphModel::masterLevelUpdated);
    model.reset();
    // The fake still holds the handlers of the destroyed model.
    EXPECT_TRUE(FakeEngine::fireMasterRMS(0.5f, 0.5f));
    EXPECT_TRUE(FakeEngine::fireTrackRMS(1, 0.5f, 0.5f));
    EXPECT_TRUE(FakeEngine::fireReloadStarted());
}

TEST(RIRAudioGraphModelGuardTest, DestructionWaitsForARunningHandler)
{
    auto model = std::make_unique<RIRAudioGraphModel>();
    std::atomic<bool> inHandler {false};
    std::atomic<bool> handlerDone {false};
    QObject::connect(
        model.get(), &RIRAudioGraphModel::masterLevelUpdated, model.get(),
        [&](RMSLevel) {
            inHandler = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            handlerDone = true;
        },
        Qt::DirectConnection);
    ASSERT_TRUE(FakeEngine::fireMasterRMS(0.5f, 0.5f, FakeEngine::Wait::No));
    ASSERT_TRUE(qovtest::waitUntil([&] { return inHandler.load(); }));
    model.reset();
    EXPECT_TRUE(handlerDone);
}

} // namespace
