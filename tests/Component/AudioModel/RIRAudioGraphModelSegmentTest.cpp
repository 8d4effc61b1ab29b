// Sing segments and their gain automation on the fake engine, and the value records they use.
#include <gtest/gtest.h>

#include <memory>

#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "QOVAudioSDK/ContextBridge.h"
#include "support/FakeEngine.h"
#include "support/LogCapture.h"

using RIRAudioGraphModelUtils::RMSLevel;
using RIRAudioGraphModelUtils::SegmentAutomationInterpolationMethod;
using RIRAudioGraphModelUtils::SegmentAutomationPoint;
using RIRAudioGraphModelUtils::SegmentAutomationPointMap;
using RIRAudioGraphModelUtils::SegmentIdentifier;

namespace {

// The points carry their interpolation method as an integer, so the enum values are cast once here
// and used both to build points and to compare them.
constexpr qint32 kLerp = qint32(SegmentAutomationInterpolationMethod::Lerp);
constexpr qint32 kNearest = qint32(SegmentAutomationInterpolationMethod::Nearest);

// Three seconds of audio at 48 kHz for "three.wav".
void scriptThreeSecondFile()
{
    // A constant level is enough, since the segment tests look at length and range; 3 * 48000
    // samples give the 3.0 seconds that the expected end times below are built on.
    FakeEngine::configure([](FakeEngine::Script &s) {
        s.files["three.wav"] = FakeEngine::Audio {{std::vector<float>(3 * 48000, 0.25f)}};
    });
}

// Blocks until the future is done. A future that finishes without exactly one result yields
// identifier -1, so result() is never asked for a value that is not there.
SegmentIdentifier resultOf(QFuture<SegmentIdentifier> future)
{
    future.waitForFinished();
    return future.resultCount() == 1 ? future.result() : SegmentIdentifier(-1);
}

// The singleton, since identifiers ask it whether they are valid; a context with one track
// and one pattern node.
class RIRAudioGraphModelSegmentTest : public ::testing::Test
{
protected:
    // The order matters: the track and pattern nodes are made in a context that must exist, and
    // their identifiers are needed before the model can be told about them.
    void SetUp() override
    {
        m_model = RIRAudioGraphModel::instance();
        m_model->createAudioContext();
        m_tNodeID = qov::ContextBridge::addTrack();
        m_pNodeID = qov::ContextBridge::addPattern(m_tNodeID);
        m_pattern = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(0, 1920));
        // The nodes were added straight through the bridge, so the model learns of them here.
        // Without this entry setSingSegment would answer as it does for the loose pattern below.
        m_model->insertPatternNodeID(m_tNodeID, m_pattern, m_pNodeID);
        scriptThreeSecondFile();
    }
    // The singleton outlives each test, so its nodes and registrations are dropped here, or the
    // next test would start with them.
    void TearDown() override { m_model->clear(); }

    // Reads the engine's side instead of the model's, so a test sees what really arrived there. It
    // is empty once the segment has been removed.
    std::optional<FakeEngine::Segment> engineSegment(const SegmentIdentifier &id) const
    {
        return FakeEngine::segment(m_tNodeID, m_pNodeID, id.id());
    }

    RIRAudioGraphModel *m_model = nullptr;
    qint64 m_tNodeID = 0;
    qint64 m_pNodeID = 0;
    std::shared_ptr<SingPattern> m_pattern;
};

TEST_F(RIRAudioGraphModelSegmentTest, ChoosesTheEndOfTheRange)
{
    const struct
    {
        const char *name;
        std::optional<double> end;
        double expectedEnd;
    } cases[] = {
        {"no end: the audio's length", std::nullopt, 5.0},
        {"end at the start", 2.0, 5.0},
        {"end before the start", 1.0, 5.0},
        {"end after the start, shorter than the audio", 3.5, 3.5},
        {"end after the start, longer than the audio", 9.0, 9.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is removed between cases, so the pattern gathers one more segment each time; the
        // checks go by the new identifier and not by position.
        const SegmentIdentifier id
            = resultOf(m_model->setSingSegment(m_pattern, "three.wav", 2.0, c.end));
        ASSERT_FALSE(id.isNull());
        EXPECT_TRUE(id.isValid());
        const auto segment = engineSegment(id);
        ASSERT_TRUE(segment);
        EXPECT_EQ(segment->path, "three.wav");
        EXPECT_DOUBLE_EQ(segment->startSec, 2.0);
        EXPECT_DOUBLE_EQ(segment->endSec, c.expectedEnd);
        // The reverse lookup from segment node to pattern must be filled by the same call.
        EXPECT_EQ(m_model->findPatternContainsSegmentNodeID(id.id()), m_pattern);
    }
}

TEST_F(RIRAudioGraphModelSegmentTest, APatternWithoutANodeGetsANullIdentifier)
{
    // Deliberately not passed to insertPatternNodeID, so the model has no node for it.
    const auto loose = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(0, 480));
    LogCapture capture;
    QFuture<SegmentIdentifier> future = m_model->setSingSegment(loose, "three.wav", 0.0);
    // Finished, not cancelled: the caller's continuation runs and sees the null identifier.
    EXPECT_TRUE(future.isFinished());
    EXPECT_FALSE(future.isCanceled());
    EXPECT_TRUE(resultOf(future).isNull());
    EXPECT_TRUE(
        capture.contains("setSingSegment called on pattern who has no pattern node, ignore"));
    EXPECT_TRUE(capture.contains("A_ASSERT failed: \"hasPatternNode(pattern)\""));
    // The model turns the pattern away before it touches the engine, so there is no half-made
    // segment to take back.
    EXPECT_EQ(FakeEngine::count("addSegment"), 0);
}

// The node is added first and the file is set on it afterwards, so a refused file leaves a node
// behind that the model must remove again: one addSegment, one failed file, one removeSegment, and
// no entry under the pattern.
TEST_F(RIRAudioGraphModelSegmentTest, AFileTheEngineRefusesLeavesNoSegment)
{
    FakeEngine::configure([](FakeEngine::Script &s) { s.failingSegmentPaths = {"broken.wav"}; });
    LogCapture capture;
    const SegmentIdentifier id = resultOf(m_model->setSingSegment(m_pattern, "broken.wav", 0.0));
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(
        capture.messages(QtCriticalMsg).filter("Failed to set broken.wav to segment").size(), 1);
    // Proves that a node really was added, so that the removal counted next is the clean-up and
    // not a stray call.
    const auto added = FakeEngine::lastCall("addSegment");
    ASSERT_TRUE(added);
    EXPECT_EQ(FakeEngine::count("removeSegment"), 1);
    EXPECT_TRUE(m_model->getAllSegmentNodeIDForPattern(m_pattern).isEmpty());
}

TEST_F(RIRAudioGraphModelSegmentTest, AnEngineWithoutRoomGivesANullIdentifier)
{
    // The engine hands out 0 as the next node identifier. The model takes that as no node: it
    // gives up before setting a file, and without a critical message, unlike the refused file
    // above.
    FakeEngine::configure([](FakeEngine::Script &s) { s.nextNodeIds = {0}; });
    LogCapture capture;
    EXPECT_TRUE(resultOf(m_model->setSingSegment(m_pattern, "three.wav", 0.0)).isNull());
    EXPECT_EQ(FakeEngine::count("setSegment"), 0);
    EXPECT_EQ(capture.count(QtCriticalMsg), 0);
}

// The model forgets a segment after the engine has agreed to remove it. If the engine refuses, the
// identifier stays valid and the automation stays registered, so both sides still agree on what
// exists.
TEST_F(RIRAudioGraphModelSegmentTest, RemovesOnceAndKeepsWhatTheEngineRefuses)
{
    const SegmentIdentifier refused
        = resultOf(m_model->setSingSegment(m_pattern, "three.wav", 0.0));
    const SegmentIdentifier id = resultOf(m_model->setSingSegment(m_pattern, "three.wav", 4.0));
    // Both segments get automation, so that the refused removal can be seen to keep it and the
    // accepted one to drop it.
    m_model->registerSegmentAutomation(refused, [](double) { return 0.5f; });
    m_model->registerSegmentAutomation(id, [](double) { return 0.5f; });

    FakeEngine::configure([](FakeEngine::Script &s) { s.removeSegmentResult = false; });
    EXPECT_FALSE(m_model->removeSegment(refused));
    EXPECT_TRUE(refused.isValid());
    EXPECT_TRUE(m_model->hasSegmentAutomationRegistered(refused));

    // Script settings stay in force from one configure call to the next, so the scripted refusal
    // has to be cleared before a removal can succeed.
    FakeEngine::configure([](FakeEngine::Script &s) { s.removeSegmentResult.reset(); });
    EXPECT_TRUE(m_model->removeSegment(id));
    EXPECT_FALSE(id.isValid());
    EXPECT_FALSE(m_model->hasSegmentAutomationRegistered(id));
    EXPECT_FALSE(engineSegment(id));
    // The segment whose removal was refused is the one left over; its neighbour's removal did not
    // disturb it.
    EXPECT_EQ(m_model->getAllSegmentNodeIDForPattern(m_pattern), QSet<qint64> {refused.id()});
    // The count is taken after the successful removal, so the second attempt has to fail inside
    // the model without asking the engine again.
    const int calls = FakeEngine::count("removeSegment");
    EXPECT_FALSE(m_model->removeSegment(id));
    EXPECT_EQ(FakeEngine::count("removeSegment"), calls);
}

TEST_F(RIRAudioGraphModelSegmentTest, MovesMutesAndScales)
{
    const SegmentIdentifier id
        = resultOf(m_model->setSingSegment(m_pattern, "three.wav", 0.0, 1.0));
    // The loaded duration is that of the file, 3.0 seconds, and not the 1.0 second range the
    // segment was given. A null identifier gives 0.
    EXPECT_DOUBLE_EQ(m_model->getSegmentLoadedDuration(id), 3.0);
    EXPECT_DOUBLE_EQ(m_model->getSegmentLoadedDuration(SegmentIdentifier()), 0.0);

    // An end equal to the start falls back to the loaded length, the same rule as when the segment
    // is made: 2.0 + 3.0 = 5.0. The move to 1.0 with end 1.5 keeps its end.
    m_model->moveSegment(id, 2.0, 2.0);
    EXPECT_DOUBLE_EQ(engineSegment(id)->startSec, 2.0);
    EXPECT_DOUBLE_EQ(engineSegment(id)->endSec, 5.0);
    m_model->moveSegment(id, 1.0, 1.5);
    EXPECT_DOUBLE_EQ(engineSegment(id)->endSec, 1.5);

    m_model->setSegmentMute(id, true);
    EXPECT_TRUE(m_model->isSegmentMute(id));
    m_model->setSegmentVolume(id, 0.25f);
    EXPECT_FLOAT_EQ(m_model->getSegmentVolume(id), 0.25f);

    // An identifier the model does not know moves nothing.
    const int ranges = FakeEngine::count("setSegmentRange");
    // One segment was made in this test, so an identifier 100 higher belongs to none that the
    // model has recorded.
    m_model->moveSegment(SegmentIdentifier(id.id() + 100), 0.0, 1.0);
    EXPECT_EQ(FakeEngine::count("setSegmentRange"), ranges);
}

TEST_F(RIRAudioGraphModelSegmentTest, AutomationIsLookedUpWhenTheEngineEvaluatesIt)
{
    const SegmentIdentifier id = resultOf(m_model->setSingSegment(m_pattern, "three.wav", 0.0));
    SegmentAutomationPointMap points;
    points.insert({1.0, 1.0f, kLerp});
    points.insert({1.1, 0.0f, kLerp});
    m_model->registerSegmentAutomation(id, points);
    EXPECT_TRUE(m_model->hasSegmentAutomationRegistered(id));
    // 0.5 lies before the first point at 1.0, so that point's value holds. 1.05 is halfway between
    // 1.0 and 1.1 and gives 0.5, and 2.0 lies after the last point and keeps its 0.0.
    EXPECT_FLOAT_EQ(*FakeEngine::automationAt(m_tNodeID, m_pNodeID, id.id(), 0.5), 1.0f);
    EXPECT_NEAR(*FakeEngine::automationAt(m_tNodeID, m_pNodeID, id.id(), 1.05), 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(*FakeEngine::automationAt(m_tNodeID, m_pNodeID, id.id(), 2.0), 0.0f);

    // Later edits of the caller's map do not reach the engine; a new registration does,
    // without a new engine call being needed for the function itself.
    points.insert({0.0, 0.0f, kLerp});
    // The edited map would answer 0.0 here. The registered copy still begins at 1.0 and so answers
    // 1.0.
    EXPECT_FLOAT_EQ(*FakeEngine::automationAt(m_tNodeID, m_pNodeID, id.id(), 0.0), 1.0f);
    m_model->registerSegmentAutomation(id, [](double t) { return float(t); });
    EXPECT_FLOAT_EQ(*FakeEngine::automationAt(m_tNodeID, m_pNodeID, id.id(), 0.25), 0.25f);

    m_model->unregisterSegmentAutomation(id);
    EXPECT_FALSE(m_model->hasSegmentAutomationRegistered(id));
    // Empty, not 1.0: unregistering takes the function out of the engine instead of leaving one
    // that answers with full gain.
    EXPECT_FALSE(FakeEngine::automationAt(m_tNodeID, m_pNodeID, id.id(), 0.25));
    // Nothing registered: no engine call.
    const int calls = FakeEngine::count("setSegmentAutomationFunc");
    m_model->unregisterSegmentAutomation(id);
    EXPECT_EQ(FakeEngine::count("setSegmentAutomationFunc"), calls);
}

// The engine can evaluate a gain function after the model that registered it is gone. The function
// must notice this and answer 1.0 instead of reaching into the destroyed model.
TEST(RIRAudioGraphModelSegmentGuardTest, AutomationOfADestroyedModelGivesFullGain)
{
    // A separate instance instead of the singleton, because the test has to destroy it.
    auto model = std::make_unique<RIRAudioGraphModel>();
    model->createAudioContext();
    const qint64 tNodeID = qov::ContextBridge::addTrack();
    const qint64 pNodeID = qov::ContextBridge::addPattern(tNodeID);
    const qint64 sNodeID = qov::ContextBridge::addSegment(tNodeID, pNodeID);
    const auto pattern = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(0, 480));
    model->insertPatternNodeID(tNodeID, pattern, pNodeID);
    // The segment is entered by hand, so no audio file has to be loaded for a test that is about
    // the gain function alone.
    model->insertSegmentNodeID(pattern, sNodeID);
    LogCapture capture; // this model is not the one identifiers ask
    model->registerSegmentAutomation(SegmentIdentifier(sNodeID), [](double) { return 0.25f; });
    // Shows 0.25 while the model lives, so the 1.0 at the end can come from nothing but the
    // model's absence.
    EXPECT_FLOAT_EQ(*FakeEngine::automationAt(tNodeID, pNodeID, sNodeID, 0.0), 0.25f);

    // The engine's copy of the function outlives the model.
    const auto gain = FakeEngine::segment(tNodeID, pNodeID, sNodeID)->automation;
    model.reset();
    ASSERT_TRUE(gain);
    EXPECT_FLOAT_EQ(gain(0.0), 1.0f);
}

TEST(RIRAudioGraphModelUtilsTest, ValueAtFollowsThePoints)
{
    // Falls from 1 to 0 between 1.0 and 2.0, so the gain in between is 2 - t: 0.75 at 1.25 and 0.5
    // at 1.5.
    SegmentAutomationPointMap lerp;
    lerp.insert({1.0, 1.0f, kLerp});
    lerp.insert({2.0, 0.0f, kLerp});
    SegmentAutomationPointMap nearest;
    nearest.insert({1.0, 0.2f, kNearest});
    nearest.insert({2.0, 0.8f, kNearest});
    SegmentAutomationPointMap loud; // values beyond 0..1: clamped only at and beyond the ends
    // A quarter of the way from 2.0 to -1.0 is 2.0 - 3.0 * 0.25 = 1.25, which is returned as it is
    // although it exceeds 1.
    loud.insert({0.0, 2.0f, kLerp});
    // At 1.0 - 1e-13 plain interpolation would give about -1. The expected 0.0 shows that the time
    // is taken as lying on this last point, where the value is clamped.
    loud.insert({1.0, -1.0f, kLerp});
    const struct
    {
        const char *name;
        const SegmentAutomationPointMap *map;
        double t;
        float expected;
    } cases[] = {
        {"empty", nullptr, 3.0, 1.0f},
        {"before the first point", &lerp, 0.0, 1.0f},
        {"on the first point", &lerp, 1.0, 1.0f},
        {"lerp halfway", &lerp, 1.5, 0.5f},
        {"lerp a quarter", &lerp, 1.25, 0.75f},
        {"on the last point", &lerp, 2.0, 0.0f},
        {"after the last point", &lerp, 9.0, 0.0f},
        {"nearest, closer to the earlier", &nearest, 1.4, 0.2f},
        {"nearest, closer to the later", &nearest, 1.6, 0.8f},
        {"nearest, a tie takes the later", &nearest, 1.5, 0.8f},
        {"clamped before the first", &loud, -1.0, 1.0f},
        {"clamped after the last", &loud, 5.0, 0.0f},
        {"not clamped in between", &loud, 0.25, 1.25f},
        {"a hair before a point counts as on it", &loud, 1.0 - 1e-13, 0.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The case without a map asks a default-constructed one: no points means full gain, not
        // silence.
        const float value = c.map ? c.map->valueAt(c.t) : SegmentAutomationPointMap().valueAt(c.t);
        EXPECT_NEAR(value, c.expected, 1e-6);
    }
}

TEST(RIRAudioGraphModelUtilsTest, APointAtTheSameTimeReplacesTheOld)
{
    SegmentAutomationPointMap points;
    points.insert({1.0, 0.5f, kLerp});
    // Taken between the two inserts at time 1.0, so it would show the later value if the copies
    // shared their points.
    const SegmentAutomationPointMap copy = points;
    points.insert({1.0, 0.25f, kNearest});
    // Inserted last but with the earlier time, it must come out first: the points are ordered by
    // time, not by insertion.
    points.insert({0.5, 1.0f, kLerp});
    ASSERT_EQ(points.points().size(), 2);
    EXPECT_DOUBLE_EQ(points.points().at(0).time, 0.5);
    EXPECT_FLOAT_EQ(points.points().at(1).value, 0.25f);
    EXPECT_EQ(points.points().at(1).method, kNearest);
    // Copies are values.
    ASSERT_EQ(copy.points().size(), 1);
    EXPECT_FLOAT_EQ(copy.points().at(0).value, 0.5f);
}

TEST(RIRAudioGraphModelUtilsTest, ValuesCompareAndPrint)
{
    // Levels compare with a tolerance: a difference of about 1e-7 counts as equal, one of 0.01
    // does not.
    EXPECT_EQ((RMSLevel {0.5f, 0.25f}), (RMSLevel {0.5000001f, 0.25f}));
    EXPECT_NE((RMSLevel {0.5f, 0.25f}), (RMSLevel {0.5f, 0.26f}));
    EXPECT_EQ((RMSLevel {0.0f, 0.0f}), RMSLevel());

    QString text;
    // The temporary QDebug is destroyed at the end of this statement, so the text is complete when
    // it is compared. The expected spaces show that printing an identifier leaves the automatic
    // spacing on for what follows.
    QDebug(&text) << SegmentIdentifier(42) << "next";
    EXPECT_EQ(text, "SegmentIdentifier(42) next ");
    EXPECT_FALSE(SegmentIdentifier().isValid());
    EXPECT_FALSE(SegmentIdentifier(123456).isValid());
    // Pins the number 1 to Lerp and needs the enum to be known to Qt's meta-object system.
    EXPECT_EQ(QMetaEnum::fromType<SegmentAutomationInterpolationMethod>().valueToKey(1),
        QByteArray("Lerp"));
}

} // namespace
