// Tracks and patterns of the project mirrored into the engine, on the fake engine.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "QOVAudioSDK/ContextBridge.h"
#include "RIRAudioGraphModelMirrorFixture.h"
#include "support/LogCapture.h"

namespace {

using RIRAudioGraphModelMirrorTest = RIRAudioGraphModelMirrorFixture;

// The calls that change the engine, without the context queries.
QStringList changingCalls()
{
    // The names keep the order of the calls, which tests compare by position or as a whole list.
    // Dropping each context query leaves those comparisons independent of how often the model asks
    // whether its context exists.
    QStringList names = FakeEngine::callNames();
    names.removeAll(QStringLiteral("existsAudioContext"));
    return names;
}

// Counts captured messages that contain the assertion text as a plain substring. The expression
// has to be spelled exactly as in the asserting code, spaces included: a count of zero means
// something only while both texts agree.
int assertions(const LogCapture &capture, const QString &expression)
{
    return capture.messages()
        .filter(QStringLiteral("A_ASSERT failed: \"%1\"").arg(expression))
        .size();
}

// The mixer values are set before the node exists and nothing is applied by hand afterwards, so
// whatever the engine reports was sent by addTrack itself.
TEST_F(RIRAudioGraphModelMirrorTest, ATrackGetsANodeWithItsMixerState)
{
    const auto track = singTrack();
    track->setGain(-6.0f);
    track->setPan(3.0f);
    track->setMute(true);

    ASSERT_TRUE(m_model->addTrack(track));
    const qint64 tNodeID = m_model->getTrackNodeID(track);
    ASSERT_NE(tNodeID, 0);
    EXPECT_TRUE(FakeEngine::trackExists(tNodeID));
    // Gain is in dB on the track and a linear factor in the engine: 10^(-6/20) is about 0.501. Pan
    // is passed on unscaled.
    EXPECT_NEAR(qov::ContextBridge::getTrackVolume(tNodeID), 0.501, 1e-3);
    EXPECT_FLOAT_EQ(qov::ContextBridge::getPanorama(tNodeID), 3.0f);
    EXPECT_TRUE(qov::ContextBridge::getTrackMute(tNodeID));
    // The node has to be made first, since the volume, pan and mute calls need its ID. value(0)
    // yields an empty string on an empty list, so a missing call fails the comparison instead of
    // reading out of range.
    EXPECT_EQ(changingCalls().value(0), QStringLiteral("addTrack"));
}

TEST_F(RIRAudioGraphModelMirrorTest, AnEmptyTrackOrNoContextAddsNothing)
{
    LogCapture capture;
    const auto empty = emptyTrack();
    EXPECT_FALSE(m_model->addTrack(empty));
    EXPECT_TRUE(capture.contains(QStringLiteral("Ignore addition of empty type track")));
    EXPECT_FALSE(m_model->hasTrackNode(empty));

    // Without a context the add has to stop at its available() check. Exactly one failed assertion
    // and no addTrack call show that it returned there and did not go on to the engine.
    m_model->releaseAudioContext();
    const auto sing = singTrack();
    EXPECT_FALSE(m_model->addTrack(sing));
    EXPECT_EQ(assertions(capture, QStringLiteral("available()")), 1);
    // SetUp cleared the calls, so this zero covers both attempts: the empty track and the one
    // without a context.
    EXPECT_EQ(FakeEngine::count(QStringLiteral("addTrack")), 0);
}

TEST_F(RIRAudioGraphModelMirrorTest, ARefusedNodeIsReported)
{
    LogCapture capture;
    // Scripts 0 as the ID of the next node. The model takes 0 as "no node", so addTrack returns
    // false and must not keep a mapping to it.
    FakeEngine::configure([](FakeEngine::Script &s) { s.nextNodeIds = {0}; });
    const auto track = singTrack();
    EXPECT_FALSE(m_model->addTrack(track));
    EXPECT_FALSE(m_model->hasTrackNode(track));

    // A pattern on a track without a node is refused by the engine.
    const auto pattern = singPattern(0, 960);
    EXPECT_FALSE(m_model->addPattern(track, pattern));
    EXPECT_TRUE(capture.contains(QStringLiteral("Failed to add pattern node for")));
    EXPECT_FALSE(m_model->hasPatternNode(pattern));
}

TEST_F(RIRAudioGraphModelMirrorTest, APatternGetsItsRangeAndEnabledState)
{
    const auto track = singTrack();
    ASSERT_TRUE(m_model->addTrack(track));
    // The second argument is a length, not an end: the pattern starts at 960 / 960 = 1 s and ends
    // at (960 + 1920) / 960 = 3 s.
    const auto pattern = singPattern(960, 1920); // 1 s to 3 s
    pattern->setEnabled(false);
    track->appendPattern(pattern);

    ASSERT_TRUE(m_model->addPattern(track, pattern));
    // A pattern node is addressed by a pair, its track's node ID and its own, because the engine
    // calls for patterns take both.
    const auto [tNodeID, pNodeID] = m_model->getPatternNodeIDPath(pattern);
    ASSERT_EQ(tNodeID, m_model->getTrackNodeID(track));
    const auto range = FakeEngine::patternRange(tNodeID, pNodeID);
    ASSERT_TRUE(range.has_value());
    EXPECT_DOUBLE_EQ(range->realStartSec, 1.0);
    EXPECT_DOUBLE_EQ(range->realEndSec, 3.0);
    // For this pattern the play range equals the real range; both are set when the pattern is
    // added.
    EXPECT_DOUBLE_EQ(range->playStartSec, 1.0);
    EXPECT_DOUBLE_EQ(range->playEndSec, 3.0);
    // The engine stores a mute while the project stores an enabled flag, so the value is inverted
    // on the way.
    EXPECT_TRUE(qov::ContextBridge::getPatternMute(tNodeID, pNodeID));

    pattern->setEnabled(true);
    m_model->updatePatternEnabledState(pattern);
    EXPECT_FALSE(qov::ContextBridge::getPatternMute(tNodeID, pNodeID));
    // The override sends the argument and not the pattern's own flag, which is still true here;
    // the node falls silent although the pattern counts as enabled.
    m_model->overridePatternEnabledState(pattern, false);
    EXPECT_TRUE(qov::ContextBridge::getPatternMute(tNodeID, pNodeID));
}

// Every pattern is tried and the engine node goes too, even after a pattern failed.
TEST_F(RIRAudioGraphModelMirrorTest, RemovingATrackTriesEveryPattern)
{
    LogCapture capture;
    const auto track = singTrack();
    ASSERT_TRUE(m_model->addTrack(track));
    // The orphan is appended before the mirrored pattern, so its failure comes first. A removal
    // that stopped at the first failure would leave the second pattern's node behind.
    const auto orphan = singPattern(0, 960); // on the track, never mirrored
    const auto kept = singPattern(960, 960);
    track->appendPattern(orphan);
    track->appendPattern(kept);
    ASSERT_TRUE(m_model->addPattern(track, kept));
    const qint64 tNodeID = m_model->getTrackNodeID(track);
    const qint64 pNodeID = m_model->getPatternNodeID(kept);
    FakeEngine::clearCalls();

    EXPECT_FALSE(m_model->removeTrack(track));
    // The orphan has no node and so causes no engine call: one removePattern for the mirrored
    // pattern, then removeTrack. The exact list also fixes the order, patterns before their track.
    EXPECT_EQ(changingCalls(),
        (QStringList {QStringLiteral("removePattern"), QStringLiteral("removeTrack")}));
    EXPECT_FALSE(FakeEngine::patternExists(tNodeID, pNodeID));
    EXPECT_FALSE(m_model->hasPatternNode(kept));
    EXPECT_TRUE(capture.contains(QStringLiteral("Failed to remove track")));
    EXPECT_TRUE(m_model->hasTrackNode(track)) << "a failed removal keeps the track mapped";

    // The counterpart: with each pattern on the track mirrored, the removal succeeds and the
    // mappings of both the track and its pattern are dropped.
    const auto clean = singTrack();
    ASSERT_TRUE(m_model->addTrack(clean));
    const auto pattern = singPattern(0, 960);
    clean->appendPattern(pattern);
    ASSERT_TRUE(m_model->addPattern(clean, pattern));
    const qint64 cleanNode = m_model->getTrackNodeID(clean);
    EXPECT_TRUE(m_model->removeTrack(clean));
    EXPECT_FALSE(m_model->hasTrackNode(clean));
    EXPECT_FALSE(m_model->hasPatternNode(pattern));
    EXPECT_FALSE(FakeEngine::trackExists(cleanNode));
    EXPECT_TRUE(capture.contains(QStringLiteral("Removed track")));
}

TEST_F(RIRAudioGraphModelMirrorTest, RemovingTheLastSoloedTrackRestoresTheOthers)
{
    const auto soloed = singTrack();
    const auto other = singTrack();
    soloed->setSolo(true);
    ASSERT_TRUE(m_model->addTrack(soloed));
    ASSERT_TRUE(m_model->addTrack(other));
    const qint64 otherNode = m_model->getTrackNodeID(other);
    // The second track has no mute of its own. It is silent because adding it already takes the
    // other track's solo into account.
    EXPECT_TRUE(qov::ContextBridge::getTrackMute(otherNode));

    // The track leaves the project before its node goes. The mutes are then worked out from the
    // tracks that remain, none of which is soloed here; with the soloed track still in the
    // project, the other one would stay silent.
    Project::instance()->deleteTrack(soloed);
    EXPECT_TRUE(m_model->removeTrack(soloed));
    EXPECT_FALSE(qov::ContextBridge::getTrackMute(otherNode));
    EXPECT_FALSE(m_model->isTrackActuallyMuted(other));
}

// The arrangement state's announcements reach the engine; dry runs change nothing.
TEST_F(RIRAudioGraphModelMirrorTest, TheArrangementStateDrivesTheEngine)
{
    LogCapture capture;
    const auto track = singTrack();
    // The second argument marks a dry run. The track is already in the project at this point, so
    // an empty call list also shows that adding it there does not reach the engine by itself.
    emit m_state->trackAdded(track, true);
    EXPECT_TRUE(capture.contains(QStringLiteral("dryRun add, ignored.")));
    EXPECT_TRUE(changingCalls().isEmpty());

    emit m_state->trackAdded(track, false);
    ASSERT_TRUE(m_model->hasTrackNode(track));
    const qint64 tNodeID = m_model->getTrackNodeID(track);

    const auto pattern = singPattern(0, 960);
    // The project is changed first and the signal sent afterwards, here and in the steps below:
    // the handlers read the new state from the track or pattern they are given.
    track->appendPattern(pattern);
    emit m_state->patternAdded(track, pattern);
    ASSERT_TRUE(m_model->hasPatternNode(pattern));
    const qint64 pNodeID = m_model->getPatternNodeID(pattern);

    pattern->setEnabled(false);
    emit m_state->patternEnabledChanged(track, pattern);
    EXPECT_TRUE(qov::ContextBridge::getPatternMute(tNodeID, pNodeID));

    // 1920 ticks at 960 ticks a second put the new start at 2 s.
    pattern->setPos(1920);
    emit m_state->patternGeometryModified(track, pattern, false);
    EXPECT_DOUBLE_EQ(FakeEngine::patternRange(tNodeID, pNodeID)->realStartSec, 2.0);

    track->setGain(-6.0f);
    emit m_state->trackGainChanged(track);
    EXPECT_NEAR(qov::ContextBridge::getTrackVolume(tNodeID), 0.501, 1e-3);
    track->setPan(-4.0f);
    emit m_state->trackPanChanged(track);
    EXPECT_FLOAT_EQ(qov::ContextBridge::getPanorama(tNodeID), -4.0f);
    track->setMute(true);
    emit m_state->trackMuteChanged(track);
    EXPECT_TRUE(qov::ContextBridge::getTrackMute(tNodeID));

    // A null track is the master.
    Project::instance()->master().setGain(-6.0f);
    // A context being created sends a master volume too. Clearing the calls makes sure that the
    // one found below belongs to this announcement.
    FakeEngine::clearCalls();
    emit m_state->trackGainChanged(nullptr);
    // lastCall returns an optional, so the fatal check has to come before the next line
    // dereferences it.
    ASSERT_TRUE(FakeEngine::lastCall(QStringLiteral("setMasterVolume")).has_value());
    EXPECT_NEAR(FakeEngine::lastCall(QStringLiteral("setMasterVolume"))->args.value(0).toDouble(),
        0.501, 1e-3);

    FakeEngine::clearCalls();
    emit m_state->trackRemoved(track, 0, true);
    EXPECT_TRUE(capture.contains(QStringLiteral("dryRun remove, ignored.")));
    EXPECT_TRUE(changingCalls().isEmpty());
    EXPECT_TRUE(m_model->hasTrackNode(track));

    emit m_state->patternRemoved(track, pattern);
    EXPECT_FALSE(m_model->hasPatternNode(pattern));
    // A pattern that is on the track but has no node makes removeTrack fail and keep the track
    // mapped. With its node gone, the pattern therefore has to leave the track before the track's
    // removal is announced.
    track->deletePattern(pattern);
    emit m_state->trackRemoved(track, 0, false);
    EXPECT_FALSE(m_model->hasTrackNode(track));
    EXPECT_FALSE(FakeEngine::trackExists(tNodeID));
}

// A loaded project is announced in full and a new context takes the project's master gain, so
// it sounds without any edit.
TEST_F(RIRAudioGraphModelMirrorTest, TheProjectContentIsAnnounced)
{
    const auto sing = singTrack();
    const auto empty = emptyTrack();
    const auto first = singPattern(0, 960);
    const auto second = singPattern(960, 960);
    sing->appendPattern(first);
    sing->appendPattern(second);
    Project::instance()->master().setGain(-6.0f);
    // The gain was changed without telling the model. Releasing and creating the context again
    // shows that creation reads the project's gain, with no applyMasterGain call from the test.
    m_model->releaseAudioContext();
    FakeEngine::clearCalls();
    m_model->createAudioContext();
    ASSERT_TRUE(FakeEngine::lastCall(QStringLiteral("setMasterVolume")).has_value());
    EXPECT_NEAR(FakeEngine::lastCall(QStringLiteral("setMasterVolume"))->args.value(0).toDouble(),
        0.501, 1e-3);
    QSignalSpy tracks(m_state.get(), &TrackViewState::trackAdded);

    m_state->announceProjectContent();
    // A lower bound, because the live project may hold tracks other than the two added here.
    EXPECT_GE(tracks.size(), 2);
    EXPECT_TRUE(m_model->hasTrackNode(sing));
    // An empty track gets no node by this route either, just as when it is added directly.
    EXPECT_FALSE(m_model->hasTrackNode(empty));
    // The patterns were appended without any patternAdded from the test, so their nodes exist
    // because the announcement covers patterns as well as tracks. The first half of the path shows
    // that the node sits under the right track.
    EXPECT_EQ(m_model->getPatternNodeIDPath(first).first, m_model->getTrackNodeID(sing));
    EXPECT_TRUE(m_model->hasPatternNode(second));
}

// A project loaded again without an unload is mirrored already; after an unload it is
// announced anew.
TEST_F(RIRAudioGraphModelMirrorTest, AProjectIsAnnouncedOncePerLoad)
{
    const auto sing = singTrack();
    sing->appendPattern(singPattern(0, 960));
    QSignalSpy tracks(m_state.get(), &TrackViewState::trackAdded);
    RIRProjectIO *projectIO = RIRProjectIO::instance();

    emit projectIO->projectLoaded();
    // The number of tracks in the live project is not fixed, so the first load serves as the
    // yardstick for the later counts.
    const qsizetype announced = tracks.size();
    ASSERT_GE(announced, 1);
    ASSERT_TRUE(m_model->hasTrackNode(sing));
    const qint64 tNodeID = m_model->getTrackNodeID(sing);
    FakeEngine::clearCalls();

    emit projectIO->projectLoaded();
    // The repeated load adds no announcement and no node, and the old node ID stays valid.
    // Announcing again would risk a second node for the same track.
    EXPECT_EQ(tracks.size(), announced);
    EXPECT_EQ(FakeEngine::count(QStringLiteral("addTrack")), 0);
    EXPECT_EQ(m_model->getTrackNodeID(sing), tNodeID);

    emit projectIO->projectUnloaded();
    emit projectIO->projectLoaded();
    // With one track in the project the running totals are 1 after the first load, 1 after the
    // repeated one and 2 after the unload and reload.
    EXPECT_EQ(tracks.size(), 2 * announced);
}

TEST_F(RIRAudioGraphModelMirrorTest, SingRangesFollowATempoChange)
{
    const auto track = singTrack();
    ASSERT_TRUE(m_model->addTrack(track));
    const auto pattern = singPattern(960, 960);
    track->appendPattern(pattern);
    ASSERT_TRUE(m_model->addPattern(track, pattern));
    const auto [tNodeID, pNodeID] = m_model->getPatternNodeIDPath(pattern);
    EXPECT_DOUBLE_EQ(FakeEngine::patternRange(tNodeID, pNodeID)->realStartSec, 1.0);

    // Halving the tempo from 120 to 60 bpm leaves 480 ticks a second. The pattern keeps its ticks,
    // 960 to 1920, while its range moves from 1 s to 2 s into 2 s to 4 s.
    Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 60.0, false)});
    // Cleared after the tempo is set and before the signal, so the single range call counted below
    // is the answer to tempoChanged.
    FakeEngine::clearCalls();
    Q_EMIT TimelineGlobalState::instance()->tempoChanged();
    EXPECT_EQ(FakeEngine::count(QStringLiteral("setPatternRange")), 1);
    const auto range = FakeEngine::patternRange(tNodeID, pNodeID);
    EXPECT_DOUBLE_EQ(range->realStartSec, 2.0);
    EXPECT_DOUBLE_EQ(range->realEndSec, 4.0);
}

// While a recording runs the record target's patterns are silent, whatever their state;
// afterwards each follows its own enabled state again.
TEST_F(RIRAudioGraphModelMirrorTest, TheRecordTargetIsSilentWhileRecording)
{
    const auto target = audioTrack();
    ASSERT_TRUE(m_model->addTrack(target));
    const qint64 tNodeID = m_model->getTrackNodeID(target);
    // Nodes made by hand: an audio pattern added through the model would start loading.
    QList<std::shared_ptr<AudioPattern>> patterns;
    QList<qint64> nodes;
    // One enabled and one disabled pattern: both must be silent during the recording, but only the
    // first may sound again. Simply unmuting every pattern at the end would fail on the second.
    for (const bool enabled : {true, false}) {
        auto pattern = std::make_shared<AudioPattern>(
            std::make_shared<AudioPatternInfo>(QStringLiteral("take.wav"), 0, 960, 0.0f));
        pattern->setEnabled(enabled);
        target->appendPattern(pattern);
        const qint64 pNodeID = qov::ContextBridge::addPattern(tNodeID);
        // The mapping has to exist before the enabled state is sent, since the update finds the
        // engine node through it.
        m_model->insertPatternNodeID(tNodeID, pattern, pNodeID);
        m_model->updatePatternEnabledState(pattern);
        patterns.append(pattern);
        nodes.append(pNodeID);
    }
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    // The fixture does not make this connection. Without it the record signals below would not
    // reach this model.
    m_model->connectWithAudioEngine(engine);

    // Not armed: nothing is muted.
    FakeEngine::clearCalls();
    emit engine->recordStarted(QStringLiteral("rec.wav"));
    emit engine->recordStopped();
    // Neither the start nor the stop sends a pattern mute when no track is armed, so there is
    // nothing to restore either.
    EXPECT_EQ(FakeEngine::count(QStringLiteral("setPatternMute")), 0);

    target->setRecord(true);
    emit engine->recordStarted(QStringLiteral("rec.wav"));
    EXPECT_TRUE(qov::ContextBridge::getPatternMute(tNodeID, nodes[0]));
    EXPECT_TRUE(qov::ContextBridge::getPatternMute(tNodeID, nodes[1]));
    target->setRecord(false); // the target stays the one armed when the recording began
    emit engine->recordStopped();
    EXPECT_FALSE(qov::ContextBridge::getPatternMute(tNodeID, nodes[0]));
    EXPECT_TRUE(qov::ContextBridge::getPatternMute(tNodeID, nodes[1]));
}

// Changes to the record target during a recording: its patterns stay silent whatever
// reaches them; a track removed meanwhile has nothing left to restore.
TEST_F(RIRAudioGraphModelMirrorTest, TheRecordTargetStaysSilentThroughChanges)
{
    LogCapture capture;
    const auto target = audioTrack();
    const auto other = audioTrack();
    ASSERT_TRUE(m_model->addTrack(target));
    ASSERT_TRUE(m_model->addTrack(other));
    // Puts a pattern on the track with a node made by hand, so that no loading starts, and then
    // sends its enabled state. That last call is what a finished load repeats, and during a
    // recording it must not make the pattern audible.
    const auto mirrored = [this](const std::shared_ptr<AudioTrack> &track) {
        auto pattern = std::make_shared<AudioPattern>(
            std::make_shared<AudioPatternInfo>(QStringLiteral("take.wav"), 0, 960, 0.0f));
        track->appendPattern(pattern);
        const qint64 tNodeID = m_model->getTrackNodeID(track);
        m_model->insertPatternNodeID(tNodeID, pattern, qov::ContextBridge::addPattern(tNodeID));
        m_model->updatePatternEnabledState(pattern);
        return pattern;
    };
    const auto existing = mirrored(target);
    const auto elsewhere = mirrored(other);
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    m_model->connectWithAudioEngine(engine);
    // The node path is looked up at each call, so the helper also works for patterns added after
    // it was defined.
    const auto muted = [this](const std::shared_ptr<AudioPattern> &pattern) {
        const auto [tNodeID, pNodeID] = m_model->getPatternNodeIDPath(pattern);
        return qov::ContextBridge::getPatternMute(tNodeID, pNodeID);
    };

    target->setRecord(true);
    emit engine->recordStarted(QStringLiteral("rec.wav"));
    ASSERT_TRUE(muted(existing));
    // Added, or re-applied as a finished load does: still silent.
    const auto added = mirrored(target);
    EXPECT_TRUE(muted(added));
    // The pattern itself is enabled. Passing its own flag straight to the engine would unmute it
    // in the middle of the recording.
    emit m_state->patternEnabledChanged(target, existing);
    EXPECT_TRUE(muted(existing));
    m_model->updatePatternEnabledState(elsewhere);
    EXPECT_FALSE(muted(elsewhere)) << "only the record target is silenced";
    emit engine->recordStopped();
    EXPECT_FALSE(muted(existing));
    // This pattern was added after the recording began and is released as well, so the restore
    // works on the patterns the track has at the stop, not on a list taken at the start.
    EXPECT_FALSE(muted(added));

    // The track is still armed and becomes the target again, this time to be removed before the
    // recording stops.
    emit engine->recordStarted(QStringLiteral("rec.wav"));
    Project::instance()->deleteTrack(target);
    EXPECT_TRUE(m_model->removeTrack(target));
    emit engine->recordStopped();
    // The capture spans the whole test. Zero means that the stop did not try to restore patterns
    // whose nodes went away with the track.
    EXPECT_EQ(
        assertions(capture, QStringLiteral("tNodeID != kNullNodeID && pNodeID != kNullNodeID")), 0);
    // The next update after the recording still works on a track that was not involved, so no
    // silencing lingers from the removed target.
    m_model->updatePatternEnabledState(elsewhere);
    EXPECT_FALSE(muted(elsewhere));
}

TEST_F(RIRAudioGraphModelMirrorTest, RemovingAnAudioPatternResetsItsStatus)
{
    const auto track = audioTrack();
    ASSERT_TRUE(m_model->addTrack(track));
    const qint64 tNodeID = m_model->getTrackNodeID(track);
    auto pattern = std::make_shared<AudioPattern>(
        std::make_shared<AudioPatternInfo>(QStringLiteral("take.wav"), 0, 960, 0.0f));
    track->appendPattern(pattern);
    const qint64 pNodeID = qov::ContextBridge::addPattern(tNodeID);
    m_model->insertPatternNodeID(tNodeID, pattern, pNodeID);
    // A segment node hangs below the pattern node and is kept in a mapping of its own. It is added
    // by hand to show that removing the pattern clears that mapping too.
    m_model->insertSegmentNodeID(pattern, qov::ContextBridge::addSegment(tNodeID, pNodeID));
    // Marks the pattern as loaded without loading a file, so the reset has something to undo. A
    // loaded flag that survived would claim audio whose nodes are gone.
    pattern->setLoadStatus(true, true);

    EXPECT_TRUE(m_model->removePattern(pattern));
    EXPECT_FALSE(m_model->hasPatternNode(pattern));
    EXPECT_TRUE(m_model->getAllSegmentNodeIDForPattern(pattern).isEmpty());
    EXPECT_FALSE(pattern->loaded());
    EXPECT_EQ(m_model->getAudioPatternWaveform(pattern), nullptr);
    EXPECT_FALSE(FakeEngine::patternExists(tNodeID, pNodeID));
}

} // namespace
