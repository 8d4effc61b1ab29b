/*
 * Creates and releases the engine's audio context as projects load and unload, and keeps the
 * tables that translate tracks, patterns and segments into engine node IDs. A new context is
 * announced by a signal, on which the constructor's own slot sends the project's master gain,
 * metronome beats and sample rate again. Releasing runs the other way: listeners are told first,
 * then the engine lets go, then the tables are emptied. Tracks and segments are mapped in both
 * directions, and a pattern's node leads on to its track's node, so each insert or remove changes
 * its pair of tables under one write lock. Look-ups answer an unknown key with a null ID, a null
 * pointer or an empty set.
 */
#include "Component/AudioModel/RIRAudioGraphModel.h"

#include <QThreadPool>

#include <optional>
#include <utility>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/AudioModel/PatternWaveform.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "QOVAudioSDK/ContextBridge.h"

QReadWriteLock RIRAudioGraphModel::s_callbackRunningLock;

RIRAudioGraphModel *RIRAudioGraphModel::instance()
{
    return singletonInstance<RIRAudioGraphModel>();
}

RIRAudioGraphModel::RIRAudioGraphModel(QObject *parent)
    : QObject(parent)
    , m_threadPool(new QThreadPool(this))
    , m_reloadPool(new QThreadPool(this))
    , m_handlerGuard(s_callbackRunningLock, this)
{
    // One thread makes reloads run strictly one after another, in the order they were queued.
    m_reloadPool->setMaxThreadCount(1);

    // Reading the preview's samples is a good part of the after-login steps, and nobody
    // plays a note before the studio shows: they are read once it has, or at a note asked
    // for sooner.
    CreateManager::instance()->runAfterMainStudioWidgetFirstShown(
        this, [this] { ensurePianoAsset(); });

    RIRProjectIO *projectIO = RIRProjectIO::instance();
    connect(projectIO, &RIRProjectIO::projectLoaded, this, &RIRAudioGraphModel::createAudioContext);
    // The check keeps an unload without a context quiet, since releaseAudioContext() logs a
    // warning in that case.
    connect(projectIO, &RIRProjectIO::projectUnloaded, this, [this] {
        if (available())
            releaseAudioContext();
    });
    // createAudioContext() emits this signal, so the three calls run for every context made,
    // including one made later for another project.
    connect(this, &RIRAudioGraphModel::newAudioContextReady, this, [this] {
        // A new context starts at unity; the project's master gain is mixer state too.
        applyMasterGain();
        applyMetronomeBeats();
        applyProjectSampleRate();
    });
    TimelineGlobalState *timeline = TimelineGlobalState::instance();
    connect(timeline, &TimelineGlobalState::beatsPerBarChanged, this,
        &RIRAudioGraphModel::applyMetronomeBeats);
    connect(timeline, &TimelineGlobalState::projectDurationExpanded, this,
        &RIRAudioGraphModel::applyMetronomeBeats);
    connect(timeline, &TimelineGlobalState::tempoChanged, this,
        &RIRAudioGraphModel::applyMetronomeBeats);
    // Pattern ranges reach the engine in seconds, so a tempo change moves them even though the
    // ticks stay the same. A sing pattern starting 4 quarter notes in begins at 2 s at 120 BPM but
    // at 4 s at 60 BPM.
    connect(timeline, &TimelineGlobalState::tempoChanged, this,
        &RIRAudioGraphModel::resendSingPatternRanges);
    // The audio engine front links its recordings here (connectWithAudioEngine): it is
    // built on this model, so the model cannot ask for it while being built.

    CreateManager::instance()->runAfterMainStudioWidgetConstructed(
        this, [this] { connectWithTrackState(); });

    // Comes last, so that a handler the engine calls right away finds the pools and connections
    // already set up.
    registerCallbacks();
}

RIRAudioGraphModel::~RIRAudioGraphModel()
{
    // Releasing before the waits below raises the context generation, so loads still queued in the
    // pool end early instead of working for a context that is going away.
    if (available())
        releaseAudioContext();
    // Workers first, outside the handler lock: an engine call of theirs may wait for the
    // engine's notifier thread, whose handlers take that lock.
    m_reloadPool->waitForDone();
    // The pools are child objects, deleted only by the QObject base destructor, when this class's
    // tables and locks are already gone. Without this wait a worker could still be using them.
    m_threadPool->waitForDone();
    m_handlerGuard.close();
}

bool RIRAudioGraphModel::available() const
{
    // Asks the engine each time instead of keeping a flag here, so the answer cannot drift from
    // the engine's real state.
    return qov::ContextBridge::existsAudioContext();
}

void RIRAudioGraphModel::createAudioContext()
{
    QOV_LOG_DEBUG;
    if (available()) {
        QOV_LOG_WARN << "Called when there already exists an audio context. It will be no-op.";
        return;
    }
    {
        QWriteLocker engineCalls(&m_engineCallLock);
        qov::ContextBridge::createAudioContext();
    }
    // The engine is asked again to learn whether creation worked. Both signals go out after the
    // write lock is released: m_engineCallLock is not recursive, so a slot that needs it on this
    // thread would otherwise block forever.
    if (available()) {
        emit newAudioContextReady();
    } else {
        QOV_LOG_CRITICAL << "Failed to create audio context!!";
        emit failedToCreateAudioContext();
    }
}

void RIRAudioGraphModel::releaseAudioContext()
{
    if (!available()) {
        QOV_LOG_WARN << "Called when there is no audio context. It will be no-op.";
        return;
    }
    // Sent while the context and all tables are still intact, so directly connected slots can
    // still resolve node IDs. Moving it below the release would leave them with empty look-ups.
    emit audioContextAboutToBeDestroyed();
    {
        // Waits for worker calls already inside the engine; loads that start later see the
        // new generation and leave the engine alone.
        QWriteLocker engineCalls(&m_engineCallLock);
        // Sample reads from other threads copy out of the audio the release frees.
        QWriteLocker samples(&m_sampleAccessLock);
        // Raised while the write lock is held, so no worker can see the old number and then enter
        // the engine after the release. A load queued under generation 4 finds 5 once it gets the
        // lock.
        m_contextGeneration.fetch_add(1, std::memory_order_acq_rel);
        qov::ContextBridge::releaseAudioContext();
    }
    {
        // From here each group of tables is emptied in a block of its own, so no two of these
        // locks are held together and no lock order arises between them. A reader on another
        // thread may meanwhile see some groups empty and others not: a segment can still resolve
        // to its pattern while the pattern's node IDs already read as 0.
        QWriteLocker locker(&m_trackLevelLock);
        m_trackNodeIDMap.clear();
        // Both directions: a stale node ID must neither resolve nor keep its track alive.
        m_nodeIDTrackMap.clear();
        m_trackLevels.clear();
        m_trackLevelTimes.clear();
    }
    {
        QWriteLocker locker(&m_masterLevelLock);
        m_masterLevel = RIRAudioGraphModelUtils::RMSLevel();
        m_masterLevelTime = QDateTime();
    }
    {
        QWriteLocker locker(&m_patternLock);
        m_patternNodeIDMap.clear();
        m_patternTrackNodeIDMap.clear();
    }
    {
        QWriteLocker locker(&m_segmentLock);
        m_patternSegmentNodeIDsMap.clear();
        m_segmentPatternMap.clear();
    }
    {
        // An entry may be a stored function, so clearing also frees whatever that function
        // captured.
        QMutexLocker locker(&m_segmentAutomationMutex);
        m_segmentAutomations.clear();
    }
    {
        QMutexLocker locker(&m_loadingAudioPatternsMutex);
        m_loadingAudioPatterns.clear();
    }
    {
        // Drops the model's references only; a caller still holding a waveform keeps its own
        // shared pointer to it.
        QMutexLocker locker(&m_audioPatternWaveformsMutex);
        m_audioPatternWaveforms.clear();
    }
    {
        // No closed project's track stays alive through the mixer tables.
        QMutexLocker locker(&m_trackMuteMutex);
        m_trackActuallyMutedMap.clear();
    }
    // The shared pointer would otherwise keep a track of the closed project alive.
    m_recordTargetTrack.reset();
}

void RIRAudioGraphModel::connectWithAudioEngine(RIRAudioEngine *engine)
{
    // With Qt::UniqueConnection a second call for the same engine adds nothing, so a recording
    // mutes the patterns once. Qt can compare only member function slots, so replacing these with
    // lambdas would lose that protection.
    connect(engine, &RIRAudioEngine::recordStarted, this,
        &RIRAudioGraphModel::muteRecordTargetPatterns, Qt::UniqueConnection);
    connect(engine, &RIRAudioEngine::recordStopped, this,
        &RIRAudioGraphModel::restoreRecordTargetPatterns, Qt::UniqueConnection);
}

void RIRAudioGraphModel::clear()
{
    if (available())
        releaseAudioContext();
}

// ---- track maps ----------------------------------------------------------------------

void RIRAudioGraphModel::insertTrackNodeID(const std::shared_ptr<BaseTrack> &track, qint64 tNodeID)
{
    QWriteLocker locker(&m_trackLevelLock);
    // A replaced node must not resolve to the track any more.
    const auto old = m_trackNodeIDMap.constFind(track);
    // If a track moves from node 5 to node 9, the entry for 5 is removed here, and the two inserts
    // below then map the track to 9 and 9 to the track.
    if (old != m_trackNodeIDMap.constEnd() && old.value() != tNodeID)
        m_nodeIDTrackMap.remove(old.value());
    m_trackNodeIDMap.insert(track, tNodeID);
    m_nodeIDTrackMap.insert(tNodeID, track);
}

bool RIRAudioGraphModel::removeTrackNodeID(const std::shared_ptr<BaseTrack> &track)
{
    QWriteLocker locker(&m_trackLevelLock);
    // take() gives a default value, 0, for a track that is not in the table, which equals
    // kNullNodeID; one call thus both removes the entry and tells whether there was one.
    const qint64 tNodeID = m_trackNodeIDMap.take(track);
    A_ASSERT(tNodeID != kNullNodeID);
    if (tNodeID == kNullNodeID)
        return false;
    return m_nodeIDTrackMap.remove(tNodeID) > 0;
}

bool RIRAudioGraphModel::hasTrackNode(const std::shared_ptr<BaseTrack> &track) const
{
    // Takes no lock, as do the two look-ups after it. Callers off the GUI thread already hold
    // m_trackLevelLock, which is not recursive, so locking here could block them.
    return m_trackNodeIDMap.contains(track);
}

qint64 RIRAudioGraphModel::getTrackNodeID(const std::shared_ptr<BaseTrack> &track) const
{
    return m_trackNodeIDMap.value(track, kNullNodeID);
}

std::shared_ptr<BaseTrack> RIRAudioGraphModel::findTrackForTrackNode(qint64 tNodeID) const
{
    return m_nodeIDTrackMap.value(tNodeID);
}

// ---- pattern maps --------------------------------------------------------------------

void RIRAudioGraphModel::insertPatternNodeID(
    qint64 tNodeID, const std::shared_ptr<BasePattern> &pattern, qint64 pNodeID)
{
    QWriteLocker locker(&m_patternLock);
    // Callers are expected to remove a pattern before inserting it again; the code below still
    // copes with a pattern that is already mapped.
    A_ASSERT(!m_patternNodeIDMap.contains(pattern));
    // A replaced node must not keep an owner entry of its own.
    const auto old = m_patternNodeIDMap.constFind(pattern);
    if (old != m_patternNodeIDMap.constEnd() && old.value() != pNodeID)
        m_patternTrackNodeIDMap.remove(old.value());
    m_patternNodeIDMap.insert(pattern, pNodeID);
    m_patternTrackNodeIDMap.insert(pNodeID, tNodeID);
}

bool RIRAudioGraphModel::removePatternNodeID(const std::shared_ptr<BasePattern> &pattern)
{
    QWriteLocker locker(&m_patternLock);
    const auto found = m_patternNodeIDMap.constFind(pattern);
    if (found == m_patternNodeIDMap.constEnd())
        return false;
    // The ID is copied out first because erase() invalidates the iterator, and the owner table
    // below is keyed by that ID.
    const qint64 pNodeID = found.value();
    m_patternNodeIDMap.erase(found);
    return m_patternTrackNodeIDMap.remove(pNodeID) > 0;
}

bool RIRAudioGraphModel::hasPatternNode(const std::shared_ptr<BasePattern> &pattern) const
{
    QReadLocker locker(&m_patternLock);
    return m_patternNodeIDMap.contains(pattern);
}

qint64 RIRAudioGraphModel::getPatternNodeID(const std::shared_ptr<BasePattern> &pattern) const
{
    QReadLocker locker(&m_patternLock);
    return m_patternNodeIDMap.value(pattern, kNullNodeID);
}

std::pair<qint64, qint64> RIRAudioGraphModel::getPatternNodeIDPath(
    const std::shared_ptr<BasePattern> &pattern) const
{
    // The two look-ups lock one after the other, not nested, so a removal between them on another
    // thread can give {0, pNodeID}. Callers off the GUI thread should check both halves.
    const qint64 pNodeID = getPatternNodeID(pattern);
    if (pNodeID == kNullNodeID)
        return {kNullNodeID, kNullNodeID};
    return {findTrackNodeIDForPatternNode(pNodeID), pNodeID};
}

qint64 RIRAudioGraphModel::findTrackNodeIDForPatternNode(qint64 pNodeID) const
{
    QReadLocker locker(&m_patternLock);
    return m_patternTrackNodeIDMap.value(pNodeID, kNullNodeID);
}

// ---- segment maps --------------------------------------------------------------------

void RIRAudioGraphModel::insertSegmentNodeID(
    const std::shared_ptr<BasePattern> &pattern, qint64 nodeID)
{
    A_ASSERT(nodeID != kNullNodeID);
    QWriteLocker locker(&m_segmentLock);
    // A node ID belongs to one pattern: a re-insert under another pattern moves it.
    const auto previous = m_segmentPatternMap.constFind(nodeID);
    // Say node 12 moves from pattern A to pattern B: it leaves A's set here, then joins B's set
    // below, and the reverse entry is overwritten. Inserting it again under the same pattern skips
    // this block and changes nothing.
    if (previous != m_segmentPatternMap.constEnd() && previous.value() != pattern) {
        auto set = m_patternSegmentNodeIDsMap.find(previous.value());
        if (set != m_patternSegmentNodeIDsMap.end()) {
            set->remove(nodeID);
            // An empty set is dropped with its key, because the key is a shared pointer that would
            // keep the pattern alive.
            if (set->isEmpty())
                m_patternSegmentNodeIDsMap.erase(set);
        }
    }
    m_patternSegmentNodeIDsMap[pattern].insert(nodeID);
    m_segmentPatternMap.insert(nodeID, pattern);
}

void RIRAudioGraphModel::removeSegmentNodeID(qint64 nodeID)
{
    A_ASSERT(nodeID != kNullNodeID);
    QWriteLocker locker(&m_segmentLock);
    // An unknown ID yields a null pointer and ends the call below. For a known one, this local
    // copy keeps the pattern valid as a key while its entry in the other table is edited.
    const std::shared_ptr<BasePattern> pattern = m_segmentPatternMap.take(nodeID);
    A_ASSERT(pattern);
    if (!pattern)
        return;
    auto set = m_patternSegmentNodeIDsMap.find(pattern);
    if (set == m_patternSegmentNodeIDsMap.end())
        return;
    set->remove(nodeID);
    if (set->isEmpty())
        m_patternSegmentNodeIDsMap.erase(set);
}

std::shared_ptr<BasePattern> RIRAudioGraphModel::findPatternContainsSegmentNodeID(
    qint64 nodeID) const
{
    QReadLocker locker(&m_segmentLock);
    return m_segmentPatternMap.value(nodeID);
}

QSet<qint64> RIRAudioGraphModel::getAllSegmentNodeIDForPattern(
    const std::shared_ptr<BasePattern> &pattern) const
{
    QReadLocker locker(&m_segmentLock);
    // Returns a copy, so a caller can loop over it and remove segments as it goes; the removals
    // change the table's set, not the one being walked.
    return m_patternSegmentNodeIDsMap.value(pattern);
}

bool RIRAudioGraphModel::isSegmentNodeIDValid(qint64 nodeID) const
{
    QReadLocker locker(&m_segmentLock);
    return m_segmentPatternMap.contains(nodeID);
}

std::tuple<qint64, qint64, qint64> RIRAudioGraphModel::getSegmentNodeIDPath(
    const RIRAudioGraphModelUtils::SegmentIdentifier &segment) const
{
    const std::shared_ptr<BasePattern> pattern = findPatternContainsSegmentNodeID(segment.id());
    // The segment's own ID is passed back even when nothing else is known. Segment 30 in pattern
    // node 12 on track node 3 gives (3, 12, 30); unmapped, it gives (0, 0, 30).
    if (!pattern)
        return {kNullNodeID, kNullNodeID, segment.id()};
    const auto [tNodeID, pNodeID] = getPatternNodeIDPath(pattern);
    return {tNodeID, pNodeID, segment.id()};
}
