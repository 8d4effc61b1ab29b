/*
 * Mirrors the project's tracks and patterns as nodes in the audio engine. TrackViewState signals
 * drive it: an added object gets an engine node, its node ID is stored in the model's maps, and
 * later changes look that ID up to push range, volume, mute or record settings. A track needs its
 * node before its patterns can get theirs, and a node ID must be stored before an update method is
 * called for it. While a recording runs, m_recordTargetTrack keeps the patterns of the target
 * track muted, whatever their own enabled state.
 */
#include "Component/AudioModel/RIRAudioGraphModel.h"

#include <QMutexLocker>
#include <QWriteLocker>

#include <utility>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/Pattern/PatternSecGlobalGeometry.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Component/Project/Track/PatternTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "QOVAudioSDK/ContextBridge.h"

namespace {

const void *addressOf(const std::shared_ptr<BaseTrack> &track)
{
    return track.get();
}

const void *addressOf(const std::shared_ptr<BasePattern> &pattern)
{
    return pattern.get();
}

} // namespace

// ---- tracks ----------------------------------------------------------------------------

bool RIRAudioGraphModel::addTrack(const std::shared_ptr<BaseTrack> &track)
{
    // Without an available engine context there is nothing to mirror into. The assertion reports
    // the misuse, and the return keeps builds without assertions from calling the engine.
    if (!available()) {
        A_ASSERT(available());
        return false;
    }
    A_ASSERT(!hasTrackNode(track));
    if (!track || track->type() == TrackTypeNS::Empty) {
        QOV_LOG_DEBUG << "Ignore addition of empty type track" << addressOf(track);
        return false;
    }
    const qint64 tNodeID = qov::ContextBridge::addTrack();
    if (tNodeID == kNullNodeID) {
        A_ASSERT(tNodeID != kNullNodeID);
        return false;
    }
    // The ID goes into the map first, because updateTrack and the methods it calls find the node
    // through it. Only the track node is made here; pattern nodes come from addPattern.
    insertTrackNodeID(track, tNodeID);
    updateTrack(track);
    return true;
}

void RIRAudioGraphModel::updateTrack(const std::shared_ptr<BaseTrack> &track)
{
    if (!available()) {
        A_ASSERT(available());
        return;
    }
    if (!track || track->type() == TrackTypeNS::Empty) {
        QOV_LOG_DEBUG << "Ignore update of empty track" << addressOf(track);
        return;
    }
    A_ASSERT(hasTrackNode(track));
    applyVolumePanState(track);
    // Solo works across tracks, so one new or changed track can alter the mute of the others. The
    // whole table is therefore rebuilt instead of one entry.
    applyAllTrackSoloMuteState();
    applyTracksRecordSetting(track);
}

bool RIRAudioGraphModel::removeTrack(const std::shared_ptr<BaseTrack> &track)
{
    if (!available()) {
        A_ASSERT(available());
        return false;
    }
    if (!track || track->type() == TrackTypeNS::Empty) {
        QOV_LOG_DEBUG << "Ignore update of empty track" << addressOf(track);
        return false;
    }
    A_ASSERT(hasTrackNode(track));
    // Read before anything is removed: the engine call and the level tables below still need the
    // ID after the pattern nodes are gone.
    const qint64 tNodeID = getTrackNodeID(track);

    bool ok = true;
    if (const auto patternTrack = std::dynamic_pointer_cast<PatternTrack>(track)) {
        // Every pattern is tried: one that fails must not keep the others in the engine.
        patternTrack->foreachPattern([this, &ok](std::shared_ptr<BasePattern> pattern) {
            // removePattern stands on the left of && so that it runs even when ok is already
            // false. Swapped, the first failure would short-circuit the remaining removals.
            ok = removePattern(pattern) && ok;
        });
    }
    ok = qov::ContextBridge::removeTrack(tNodeID) && ok;

    if (ok) {
        {
            // Levels and their times are keyed by node ID, so they go together, under one write
            // lock, before the ID itself is forgotten.
            QWriteLocker locker(&m_trackLevelLock);
            m_trackLevels.remove(tNodeID);
            m_trackLevelTimes.remove(tNodeID);
        }
        removeTrackNodeID(track);
        QOV_LOG_INFO << "Removed track" << addressOf(track) << ", whose nodeID before =" << tNodeID;
        // If the removed track was the only soloed one, the remaining tracks fall back to their
        // own mute flags.
        applyAllTrackSoloMuteState();
    } else {
        QOV_LOG_WARN << "Failed to remove track" << addressOf(track);
    }
    return ok;
}

// ---- patterns --------------------------------------------------------------------------

bool RIRAudioGraphModel::addPattern(
    const std::shared_ptr<PatternTrack> &track, const std::shared_ptr<BasePattern> &pattern)
{
    const qint64 tNodeID = getTrackNodeID(track);
    A_ASSERT(tNodeID != kNullNodeID);
    A_ASSERT(!hasPatternNode(pattern));
    const qint64 pNodeID = qov::ContextBridge::addPattern(tNodeID);
    if (pNodeID == kNullNodeID) {
        QOV_LOG_CRITICAL << "Failed to add pattern node for" << addressOf(pattern) << "on track"
                         << addressOf(track);
        return false;
    }
    // Stored before updatePattern, which resolves the track and pattern IDs from the map and would
    // otherwise assert and do nothing.
    insertPatternNodeID(tNodeID, pattern, pNodeID);
    updatePattern(pattern);
    // The audio is loaded last, when the node already has its range, volume and mute state. Other
    // kinds of pattern have no file to load at this point.
    if (const auto audioPattern = std::dynamic_pointer_cast<AudioPattern>(pattern))
        loadAudioPattern(std::dynamic_pointer_cast<AudioTrack>(track), audioPattern);
    return true;
}

void RIRAudioGraphModel::updatePattern(const std::shared_ptr<BasePattern> &pattern)
{
    updatePatternRange(pattern);
    if (const auto audioPattern = std::dynamic_pointer_cast<AudioPattern>(pattern))
        updateAudioPatternVolume(audioPattern);
    updatePatternEnabledState(pattern);
}

bool RIRAudioGraphModel::removePattern(const std::shared_ptr<BasePattern> &pattern)
{
    // The pattern's track is found through the ID map, so callers need not pass it. A null ID in
    // either place means the pattern was not mirrored, and nothing is touched.
    const auto [tNodeID, pNodeID] = getPatternNodeIDPath(pattern);
    if (tNodeID == kNullNodeID || pNodeID == kNullNodeID) {
        A_ASSERT(tNodeID != kNullNodeID && pNodeID != kNullNodeID);
        return false;
    }
    const auto audioPattern = std::dynamic_pointer_cast<AudioPattern>(pattern);
    if (audioPattern) {
        bool loading = false;
        {
            // Held just for the lookup and released before the engine call. The answer only
            // decides whether a warning is logged; the removal goes ahead either way.
            QMutexLocker locker(&m_loadingAudioPatternsMutex);
            loading = m_loadingAudioPatterns.contains(audioPattern);
        }
        if (loading) {
            QOV_LOG_WARN << "called when the audio pattern" << addressOf(pattern)
                         << "is still loading. It will still be removed, though.";
        }
    }
    bool removed = false;
    {
        // The engine frees decoded audio that no other segment uses: no sample read may be
        // copying out of it meanwhile.
        QWriteLocker samples(&m_sampleAccessLock);
        removed = qov::ContextBridge::removePattern(tNodeID, pNodeID);
    }
    // The engine is asked first. If it refuses, the IDs, the load status and the waveform stay as
    // they were, so the pattern can still be addressed.
    if (!removed)
        return false;
    // Segments belong to the pattern node, so their IDs are dropped with it. They are collected
    // before removePatternNodeID, while the pattern can still be looked up.
    const QSet<qint64> segments = getAllSegmentNodeIDForPattern(pattern);
    for (const qint64 segment : segments)
        removeSegmentNodeID(segment);
    removePatternNodeID(pattern);
    if (audioPattern) {
        audioPattern->setLoadStatus(false, false);
        QMutexLocker locker(&m_audioPatternWaveformsMutex);
        m_audioPatternWaveforms.remove(audioPattern);
    }
    return true;
}

void RIRAudioGraphModel::updatePatternRange(const std::shared_ptr<BasePattern> &pattern)
{
    const auto [tNodeID, pNodeID] = getPatternNodeIDPath(pattern);
    if (tNodeID == kNullNodeID || pNodeID == kNullNodeID) {
        A_ASSERT(tNodeID != kNullNodeID && pNodeID != kNullNodeID);
        return;
    }
    // Four positions in seconds are sent: the begin and end of the whole pattern and those of its
    // clip. They are calculated from the pattern's present geometry, so this must run again after
    // a move, a trim or a tempo change.
    const PatternSecGlobalGeometry geometry = PatternSecGlobalGeometry::calc(pattern);
    qov::ContextBridge::setPatternRange(tNodeID, pNodeID, geometry.patternBegin,
        geometry.patternEnd, geometry.clipBegin, geometry.clipEnd);
}

void RIRAudioGraphModel::updatePatternEnabledState(const std::shared_ptr<BasePattern> &pattern)
{
    const auto [tNodeID, pNodeID] = getPatternNodeIDPath(pattern);
    if (tNodeID == kNullNodeID || pNodeID == kNullNodeID) {
        A_ASSERT(tNodeID != kNullNodeID && pNodeID != kNullNodeID);
        return;
    }
    // The track being recorded into stays silent until the recording ends, also for a
    // pattern that is added, enabled or finishes loading meanwhile.
    const bool recordingInto
        = m_recordTargetTrack && getTrackNodeID(m_recordTargetTrack) == tNodeID;
    // Muted when disabled or when its track is being recorded into. An enabled pattern on the
    // record target is thus sent as muted, and becomes audible when this runs again after
    // m_recordTargetTrack has been cleared.
    qov::ContextBridge::setPatternMute(tNodeID, pNodeID, !pattern->isEnabled() || recordingInto);
}

void RIRAudioGraphModel::overridePatternEnabledState(
    const std::shared_ptr<BasePattern> &pattern, bool enabled)
{
    const auto [tNodeID, pNodeID] = getPatternNodeIDPath(pattern);
    if (tNodeID == kNullNodeID || pNodeID == kNullNodeID) {
        A_ASSERT(tNodeID != kNullNodeID && pNodeID != kNullNodeID);
        return;
    }
    // Sends the given state without changing the pattern's own flag. It lasts until
    // updatePatternEnabledState next runs for this pattern.
    qov::ContextBridge::setPatternMute(tNodeID, pNodeID, !enabled);
}

// ---- the arrangement state, tempo and recordings ----------------------------------------

void RIRAudioGraphModel::connectWithTrackState()
{
    TrackViewState *state = TrackViewState::aliveObject();
    if (!state)
        return;
    // Passing this as context ends the connections when the model is destroyed. Lambda connections
    // are not checked for duplicates, so connecting twice to the same state would add each track
    // twice.
    connect(state, &TrackViewState::trackAdded, this,
        [this](std::shared_ptr<BaseTrack> track, bool dryRun) {
            // A dry run leaves the node maps alone; acting on it would give the track a node here
            // and trip the assertion in addTrack at the real addition.
            if (dryRun) {
                QOV_LOG_INFO << "dryRun add, ignored.";
                return;
            }
            addTrack(track);
        });
    connect(state, &TrackViewState::trackRemoved, this,
        [this](std::shared_ptr<BaseTrack> track, int indexBefore, bool dryRun) {
            Q_UNUSED(indexBefore);
            if (dryRun) {
                QOV_LOG_INFO << "dryRun remove, ignored.";
                return;
            }
            removeTrack(track);
        });
    connect(
        state, &TrackViewState::trackGainChanged, this, [this](std::shared_ptr<BaseTrack> track) {
            // A null track in this signal stands for the master, whose gain is kept in the project
            // and not on a track.
            if (!track)
                applyMasterGain();
            else
                applyVolumePanState(track);
        });
    connect(state, &TrackViewState::trackPanChanged, this,
        [this](std::shared_ptr<BaseTrack> track) { applyVolumePanState(track); });
    // Mute and solo changes share one full rebuild, because the effective mute of a track depends
    // on the solo flags of the others.
    connect(state, &TrackViewState::trackMuteChanged, this,
        [this](std::shared_ptr<BaseTrack>) { applyAllTrackSoloMuteState(); });
    connect(state, &TrackViewState::trackSoloChanged, this,
        [this](std::shared_ptr<BaseTrack>) { applyAllTrackSoloMuteState(); });
    // Arming, channel and listening changes share one handler: together they decide which track
    // feeds the input and which one is monitored.
    const auto recordSetting
        = [this](std::shared_ptr<BaseTrack> track) { applyTracksRecordSetting(track); };
    connect(state, &TrackViewState::trackRecordChanged, this, recordSetting);
    connect(state, &TrackViewState::trackChannelChanged, this, recordSetting);
    connect(state, &TrackViewState::trackListenChanged, this, recordSetting);
    connect(state, &TrackViewState::patternAdded, this,
        [this](std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern) {
            addPattern(track, pattern);
        });
    connect(state, &TrackViewState::patternRemoved, this,
        [this](std::shared_ptr<PatternTrack>, std::shared_ptr<BasePattern> pattern) {
            removePattern(pattern);
        });
    // Geometry changes resend the range alone; volume, mute and loaded audio do not depend on
    // where the pattern sits.
    connect(state, &TrackViewState::patternGeometryModified, this,
        [this](std::shared_ptr<PatternTrack>, std::shared_ptr<BasePattern> pattern, bool) {
            updatePatternRange(pattern);
        });
    connect(state, &TrackViewState::audioPatternGainChanged, this,
        [this](std::shared_ptr<AudioTrack>, std::shared_ptr<AudioPattern> pattern) {
            updateAudioPatternVolume(pattern);
        });
    connect(state, &TrackViewState::patternEnabledChanged, this,
        [this](std::shared_ptr<PatternTrack>, std::shared_ptr<BasePattern> pattern) {
            updatePatternEnabledState(pattern);
        });
}

void RIRAudioGraphModel::resendSingPatternRanges()
{
    // A sing pattern sits at fixed ticks, so its place in seconds follows the tempo map.
    Project::instance()->foreachSingTrack([this](std::shared_ptr<SingTrack> track) {
        track->foreachPattern([this](std::shared_ptr<SingPattern> pattern) {
            // updatePatternRange asserts on a pattern without a node, so patterns not mirrored in
            // the engine are skipped here.
            if (hasPatternNode(pattern))
                updatePatternRange(pattern);
        });
    });
}

void RIRAudioGraphModel::muteRecordTargetPatterns(const QString &recordPath)
{
    Q_UNUSED(recordPath);
    TrackViewState *state = TrackViewState::aliveObject();
    // Set before the patterns are muted, so that an updatePatternEnabledState call from here on
    // already sees the record target. Without a living state object the target is null and nothing
    // is muted.
    m_recordTargetTrack = state ? state->recordTargetTrack() : nullptr;
    if (m_recordTargetTrack) {
        m_recordTargetTrack->foreachPattern([this](std::shared_ptr<AudioPattern> pattern) {
            if (hasPatternNode(pattern))
                overridePatternEnabledState(pattern, false);
        });
    }
}

void RIRAudioGraphModel::restoreRecordTargetPatterns()
{
    // Cleared first: the patterns follow their own state again. Patterns without a node (the
    // track or the context went during the recording) have nothing to restore.
    const std::shared_ptr<AudioTrack> target = std::exchange(m_recordTargetTrack, nullptr);
    if (target) {
        // Each pattern gets the mute that its own enabled flag asks for, so one that was disabled
        // before or during the recording stays silent.
        target->foreachPattern([this](std::shared_ptr<AudioPattern> pattern) {
            if (hasPatternNode(pattern))
                updatePatternEnabledState(pattern);
        });
    }
}
