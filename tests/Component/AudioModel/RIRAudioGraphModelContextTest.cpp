// The audio graph model's context life and its node-ID maps, on the fake engine.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <atomic>
#include <memory>
#include <thread>

#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "QOVAudioSDK/ContextBridge.h"
#include "support/FakeEngine.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

using RIRAudioGraphModelUtils::SegmentIdentifier;

namespace {

const QString kAlreadyExists
    = QStringLiteral("Called when there already exists an audio context. It will be no-op.");
const QString kNoContext
    = QStringLiteral("Called when there is no audio context. It will be no-op.");

std::shared_ptr<SingTrack> makeTrack()
{
    return std::make_shared<SingTrack>(
        std::make_shared<SingTrackInfo>(QStringLiteral("#B17EF3"), SingerMixInfo()));
}

std::shared_ptr<SingPattern> makePattern()
{
    return std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(0, 1920));
}

int assertions(const LogCapture &capture, const QString &expression)
{
    return capture.messages()
        .filter(QStringLiteral("A_ASSERT failed: \"%1\"").arg(expression))
        .size();
}

TEST(RIRAudioGraphModelContextTest, CreatesAndReleasesTheContextOnce)
{
    RIRAudioGraphModel model;
    QSignalSpy ready(&model, &RIRAudioGraphModel::newAudioContextReady);
    QSignalSpy failed(&model, &RIRAudioGraphModel::failedToCreateAudioContext);
    QSignalSpy aboutToGo(&model, &RIRAudioGraphModel::audioContextAboutToBeDestroyed);
    LogCapture capture;

    // Without a context: clear is silent, a release warns.
    model.clear();
    EXPECT_FALSE(capture.contains(kNoContext));
    model.releaseAudioContext();
    EXPECT_TRUE(capture.contains(kNoContext));
    EXPECT_EQ(FakeEngine::count("releaseAudioContext"), 0);

    model.createAudioContext();
    EXPECT_TRUE(model.available());
    EXPECT_EQ(ready.size(), 1);
    model.createAudioContext();
    EXPECT_TRUE(capture.contains(kAlreadyExists));
    EXPECT_EQ(ready.size(), 1);
    EXPECT_EQ(FakeEngine::contextsCreated(), 1);

    model.clear();
    EXPECT_FALSE(model.available());
    EXPECT_EQ(aboutToGo.size(), 1);
    EXPECT_EQ(failed.size(), 0);
}

TEST(RIRAudioGraphModelContextTest, AFailedCreationIsReported)
{
    FakeEngine::configure([](FakeEngine::Script &s) { s.createContextSucceeds = false; });
    RIRAudioGraphModel model;
    QSignalSpy ready(&model, &RIRAudioGraphModel::newAudioContextReady);
    QSignalSpy failed(&model, &RIRAudioGraphModel::failedToCreateAudioContext);
    LogCapture capture;
    model.createAudioContext();
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(ready.size(), 0);
    EXPECT_EQ(capture.messages(QtCriticalMsg).filter("Failed to create audio context!!").size(), 1);
}

TEST(RIRAudioGraphModelContextTest, FollowsTheProjectIOSignals)
{
    RIRAudioGraphModel model;
    QSignalSpy aboutToGo(&model, &RIRAudioGraphModel::audioContextAboutToBeDestroyed);
    {
        // Unloading with no context neither releases nor logs.
        LogCapture capture;
        emit RIRProjectIO::instance()->projectUnloaded();
        EXPECT_FALSE(capture.contains(kNoContext));
        EXPECT_EQ(aboutToGo.size(), 0);
    }
    emit RIRProjectIO::instance()->projectLoaded();
    EXPECT_TRUE(FakeEngine::contextExists());
    emit RIRProjectIO::instance()->projectUnloaded();
    EXPECT_FALSE(FakeEngine::contextExists());
}

TEST(RIRAudioGraphModelContextTest, TrackMapsKeepBothDirections)
{
    RIRAudioGraphModel model;
    const auto track = makeTrack();
    const auto other = makeTrack();
    EXPECT_EQ(model.getTrackNodeID(track), RIRAudioGraphModel::kNullNodeID);
    EXPECT_FALSE(model.hasTrackNode(track));

    model.insertTrackNodeID(track, 5);
    EXPECT_TRUE(model.hasTrackNode(track));
    EXPECT_EQ(model.getTrackNodeID(track), 5);
    EXPECT_EQ(model.findTrackForTrackNode(5), track);
    EXPECT_EQ(model.findTrackForTrackNode(6), nullptr);
    model.insertTrackNodeID(track, 6);
    EXPECT_EQ(model.findTrackForTrackNode(5), nullptr);
    model.insertTrackNodeID(track, 5);

    LogCapture capture;
    EXPECT_FALSE(model.removeTrackNodeID(other));
    EXPECT_EQ(assertions(capture, "tNodeID != kNullNodeID"), 1);
    EXPECT_EQ(model.getTrackNodeID(track), 5);

    EXPECT_TRUE(model.removeTrackNodeID(track));
    EXPECT_FALSE(model.hasTrackNode(track));
    EXPECT_EQ(model.findTrackForTrackNode(5), nullptr);
}

TEST(RIRAudioGraphModelContextTest, PatternMapsNameOneOwner)
{
    RIRAudioGraphModel model;
    const auto pattern = makePattern();
    EXPECT_EQ(model.getPatternNodeIDPath(pattern), std::make_pair(qint64(0), qint64(0)));
    EXPECT_FALSE(model.removePatternNodeID(pattern));

    model.insertPatternNodeID(3, pattern, 7);
    EXPECT_TRUE(model.hasPatternNode(pattern));
    EXPECT_EQ(model.getPatternNodeIDPath(pattern), std::make_pair(qint64(3), qint64(7)));
    EXPECT_EQ(model.findTrackNodeIDForPatternNode(7), 3);

    // A second insert is a fault of the caller: logged, and the newer node wins without
    // leaving the older one an owner.
    LogCapture capture;
    model.insertPatternNodeID(4, pattern, 8);
    EXPECT_EQ(assertions(capture, "!m_patternNodeIDMap.contains(pattern)"), 1);
    EXPECT_EQ(model.getPatternNodeIDPath(pattern), std::make_pair(qint64(4), qint64(8)));
    EXPECT_EQ(model.findTrackNodeIDForPatternNode(7), 0);

    EXPECT_TRUE(model.removePatternNodeID(pattern));
    EXPECT_FALSE(model.hasPatternNode(pattern));
    EXPECT_EQ(model.findTrackNodeIDForPatternNode(8), 0);
}

TEST(RIRAudioGraphModelContextTest, SegmentMapsDropEmptyPatterns)
{
    RIRAudioGraphModel model;
    const auto pattern = makePattern();
    model.insertPatternNodeID(3, pattern, 7);
    model.insertSegmentNodeID(pattern, 11);
    model.insertSegmentNodeID(pattern, 12);
    EXPECT_EQ(model.getAllSegmentNodeIDForPattern(pattern), (QSet<qint64> {11, 12}));
    EXPECT_EQ(model.findPatternContainsSegmentNodeID(11), pattern);
    EXPECT_EQ(model.getSegmentNodeIDPath(SegmentIdentifier(12)), std::make_tuple(3, 7, 12));
    EXPECT_EQ(model.getSegmentNodeIDPath(SegmentIdentifier(99)), std::make_tuple(0, 0, 99));

    {
        LogCapture capture;
        model.removeSegmentNodeID(0);
        model.removeSegmentNodeID(99);
        EXPECT_EQ(assertions(capture, "nodeID != kNullNodeID"), 1);
        EXPECT_EQ(assertions(capture, "pattern"), 2);
        EXPECT_EQ(model.getAllSegmentNodeIDForPattern(pattern).size(), 2);
    }

    model.removeSegmentNodeID(11);
    EXPECT_FALSE(model.isSegmentNodeIDValid(11));
    EXPECT_TRUE(model.isSegmentNodeIDValid(12));
    model.removeSegmentNodeID(12);
    EXPECT_TRUE(model.getAllSegmentNodeIDForPattern(pattern).isEmpty());
    EXPECT_EQ(model.findPatternContainsSegmentNodeID(12), nullptr);
}

TEST(RIRAudioGraphModelContextTest, ReleaseForgetsEveryNodeAndFreesOldObjects)
{
    RIRAudioGraphModel model;
    model.createAudioContext();
    auto track = makeTrack();
    auto pattern = makePattern();
    const std::weak_ptr<SingTrack> weakTrack = track;
    const std::weak_ptr<SingPattern> weakPattern = pattern;
    model.insertTrackNodeID(track, 5);
    model.insertPatternNodeID(5, pattern, 7);
    model.insertSegmentNodeID(pattern, 9);
    model.registerSegmentAutomation(SegmentIdentifier(9), [](double) { return 0.5f; });
    track.reset();
    pattern.reset();
    ASSERT_FALSE(weakTrack.expired());

    model.releaseAudioContext();
    EXPECT_TRUE(weakTrack.expired());
    EXPECT_TRUE(weakPattern.expired());
    EXPECT_EQ(model.findTrackForTrackNode(5), nullptr);
    EXPECT_EQ(model.findTrackNodeIDForPatternNode(7), 0);
    EXPECT_FALSE(model.isSegmentNodeIDValid(9));
    EXPECT_FALSE(model.hasSegmentAutomationRegistered(SegmentIdentifier(9)));

    // A new context starts without nodes; a track added then gets one of the new context.
    model.createAudioContext();
    const auto fresh = makeTrack();
    EXPECT_FALSE(model.hasTrackNode(fresh));
    model.insertTrackNodeID(fresh, qov::ContextBridge::addTrack());
    EXPECT_TRUE(FakeEngine::trackExists(model.getTrackNodeID(fresh)));
}

// A release while a load is inside the engine waits for that call only: no facade call
// overlaps it, and a load queued meanwhile finishes with no segment and no engine call.
TEST(RIRAudioGraphModelContextTest, ReleaseWaitsForLoadsInsideTheEngineOnly)
{
    RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
    model->createAudioContext();
    const auto track = makeTrack();
    const auto pattern = makePattern();
    const qint64 tNodeID = qov::ContextBridge::addTrack();
    const qint64 pNodeID = qov::ContextBridge::addPattern(tNodeID);
    model->insertTrackNodeID(track, tNodeID);
    model->insertPatternNodeID(tNodeID, pattern, pNodeID);

    FakeEngine::holdNext("setSegment");
    QFuture<SegmentIdentifier> inside = model->setSingSegment(pattern, "inside.wav", 1.0, 2.0);
    ASSERT_TRUE(FakeEngine::waitUntilHeld());

    QFuture<SegmentIdentifier> queued;
    std::atomic<int> releasesBeforeLetGo {-1};
    std::thread helper;
    const auto connection
        = QObject::connect(model, &RIRAudioGraphModel::audioContextAboutToBeDestroyed, model, [&] {
              helper = std::thread([&] {
                  // The GUI thread is about to wait for the held load: a load asked for now
                  // is queued behind the release.
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
                  queued = model->setSingSegment(pattern, "queued.wav", 1.0, 2.0);
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
                  releasesBeforeLetGo = FakeEngine::contextsReleased();
                  FakeEngine::release();
              });
          });
    model->releaseAudioContext();
    helper.join();
    QObject::disconnect(connection);

    EXPECT_EQ(releasesBeforeLetGo, 0);
    EXPECT_EQ(FakeEngine::contextsReleased(), 1);
    EXPECT_EQ(FakeEngine::overlaps(), 0);
    inside.waitForFinished();
    queued.waitForFinished();
    ASSERT_EQ(queued.resultCount(), 1);
    EXPECT_TRUE(queued.result().isNull());
    EXPECT_EQ(FakeEngine::count("addSegment"), 1);
    ASSERT_EQ(inside.resultCount(), 1);
    EXPECT_FALSE(inside.result().isValid());
}

TEST(RIRAudioGraphModelContextTest, DestructionWaitsForARunningLoad)
{
    auto model = std::make_unique<RIRAudioGraphModel>();
    model->createAudioContext();
    const auto pattern = makePattern();
    const qint64 tNodeID = qov::ContextBridge::addTrack();
    model->insertPatternNodeID(tNodeID, pattern, qov::ContextBridge::addPattern(tNodeID));
    FakeEngine::configure([](FakeEngine::Script &s) {
        s.files["a.wav"] = FakeEngine::Audio {{std::vector<float>(4800, 0.1f)}};
    });

    FakeEngine::holdNext("addSegment");
    QFuture<SegmentIdentifier> load = model->setSingSegment(pattern, "a.wav", 0.0);
    ASSERT_TRUE(FakeEngine::waitUntilHeld());
    std::thread helper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        FakeEngine::release();
    });
    model.reset();
    // The load was done when the destructor returned.
    EXPECT_TRUE(load.isFinished());
    helper.join();
}

} // namespace
