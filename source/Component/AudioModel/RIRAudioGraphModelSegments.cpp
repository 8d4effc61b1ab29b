/*
 * Loads rendered singing audio into engine segments on a worker thread and manages their range,
 * mute, volume and gain automation. A load yields a SegmentIdentifier, which the other methods
 * resolve to the track, pattern and segment IDs the engine wants; a null identifier means that no
 * segment was made. Automations are stored per segment ID under m_segmentAutomationMutex, and the
 * engine's handler reads them from there. A replaceable backend can take over loading, removal and
 * point automation.
 */
#include "Component/AudioModel/RIRAudioGraphModel.h"

#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QString/QStringHelper.h"
#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "QOVAudioSDK/ContextBridge.h"

using RIRAudioGraphModelUtils::SegmentAutomationPointMap;
using RIRAudioGraphModelUtils::SegmentIdentifier;

namespace {

QFuture<SegmentIdentifier> finishedWith(const SegmentIdentifier &identifier)
{
    QPromise<SegmentIdentifier> promise;
    QFuture<SegmentIdentifier> future = promise.future();
    // A QPromise destroyed before finish() cancels its future, so the full sequence of start,
    // result and finish is needed for the caller to receive the identifier.
    promise.start();
    promise.addResult(identifier);
    promise.finish();
    return future;
}

double loadedSeconds(const qov::AudioInfo &info)
{
    // Written as !(rate > 0.0) so that a NaN rate is rejected along with zero and negative ones.
    // For valid input, 66150 frames at 44100 Hz give 1.5 seconds.
    if (info.frameCount <= 0 || !(info.sampleRate > 0.0))
        return 0.0;
    return static_cast<double>(info.frameCount) / info.sampleRate;
}

} // namespace

QFuture<SegmentIdentifier> RIRAudioGraphModel::setSingSegment(
    const std::shared_ptr<SingPattern> &pattern, const QString &path, double startSec,
    std::optional<double> endSec)
{
    // Each backend function is tested separately, so a backend may replace some operations and
    // leave the rest to the engine.
    if (m_singSegmentBackend.setSegment)
        return m_singSegmentBackend.setSegment(pattern, path, startSec, endSec);
    return loadSingSegment(pattern, path, startSec, endSec);
}

QFuture<SegmentIdentifier> RIRAudioGraphModel::loadSingSegment(
    const std::shared_ptr<SingPattern> &pattern, const QString &path, double startSec,
    std::optional<double> endSec)
{
    A_ASSERT(hasPatternNode(pattern));
    if (!hasPatternNode(pattern)) {
        QOV_LOG_WARN << "setSingSegment called on pattern who has no pattern node, ignore";
        // Finished with a null identifier, not cancelled: the caller's continuation must run
        // to learn that no segment was made.
        return finishedWith(SegmentIdentifier());
    }
    // Taken on the calling thread when the load is queued. The worker compares it later to learn
    // whether the context it was meant for is still the current one.
    const quint64 generation = m_contextGeneration.load(std::memory_order_acquire);
    return QtConcurrent::run(m_threadPool,
        [this, pattern, path = QStringHelper::toAudioBackendStr(path), startSec, endSec,
            generation] {
            return runSingSegmentLoad(pattern, path, startSec, endSec, generation);
        });
}

SegmentIdentifier RIRAudioGraphModel::runSingSegmentLoad(
    const std::shared_ptr<SingPattern> &pattern, const std::string &path, double startSec,
    std::optional<double> endSec, quint64 generation)
{
    // Held for the whole load: a release waits for it, and a load queued for a context that
    // was released meanwhile leaves the engine alone.
    QReadLocker engineCalls(&m_engineCallLock);
    // Compared after the lock is taken. Checked earlier, the context could be released between the
    // comparison and the engine calls.
    if (m_contextGeneration.load(std::memory_order_acquire) != generation)
        return SegmentIdentifier();
    const std::shared_ptr<BasePattern> base = pattern;
    const auto [tNodeID, pNodeID] = getPatternNodeIDPath(base);
    A_ASSERT(tNodeID != kNullNodeID && pNodeID != kNullNodeID);
    if (tNodeID == kNullNodeID || pNodeID == kNullNodeID)
        return SegmentIdentifier();
    const qint64 nodeID = qov::ContextBridge::addSegment(tNodeID, pNodeID);
    if (nodeID == kNullNodeID)
        return SegmentIdentifier();
    if (!qov::ContextBridge::setSegment(tNodeID, pNodeID, nodeID, path)) {
        QOV_LOG_CRITICAL << "Failed to set" << QString::fromStdString(path) << "to segment";
        // The segment node already exists at this point. Without this call a failed file would
        // leave an empty segment in the pattern, with no ID stored to remove it by.
        qov::ContextBridge::removeSegment(tNodeID, pNodeID, nodeID);
        return SegmentIdentifier();
    }
    insertSegmentNodeID(base, nodeID);
    // A missing end becomes the start, so it takes the same branch as an end that is not after the
    // start: the loaded length decides. Start 12.0 with 96000 frames at 48000 Hz ends at 14.0.
    double end = endSec.value_or(startSec);
    if (!(end > startSec)) {
        // A reload resamples the audio under the info: wait for it to end.
        QReadLocker samples(&m_sampleAccessLock);
        end = startSec
            + loadedSeconds(qov::ContextBridge::getSegmentAudioInfo(tNodeID, pNodeID, nodeID));
    }
    qov::ContextBridge::setSegmentRange(tNodeID, pNodeID, nodeID, startSec, end);
    return SegmentIdentifier(nodeID);
}

bool RIRAudioGraphModel::removeSegment(const SegmentIdentifier &segment)
{
    // An installed backend sees the identifier first, even an invalid one, since its segments need
    // not exist in the engine.
    if (m_singSegmentBackend.removeSegment)
        return m_singSegmentBackend.removeSegment(segment);
    if (!segment.isValid())
        return false;
    const auto [tNodeID, pNodeID, nodeID] = getSegmentNodeIDPath(segment);
    if (!qov::ContextBridge::removeSegment(tNodeID, pNodeID, nodeID))
        return false;
    // The ID and the automation are dropped only after the engine has let go of the segment; on a
    // refusal both remain usable.
    removeSegmentNodeID(nodeID);
    QMutexLocker locker(&m_segmentAutomationMutex);
    m_segmentAutomations.remove(nodeID);
    return true;
}

void RIRAudioGraphModel::moveSegment(const SegmentIdentifier &segment, double start, double end)
{
    if (!segment.isValid())
        return;
    // An end that is not after the start means "keep the loaded length": a segment of 2.0 seconds
    // moved to start 5.0 ends at 7.0.
    if (!(end > start))
        end = start + getSegmentLoadedDuration(segment);
    const auto [tNodeID, pNodeID, nodeID] = getSegmentNodeIDPath(segment);
    qov::ContextBridge::setSegmentRange(tNodeID, pNodeID, nodeID, start, end);
}

bool RIRAudioGraphModel::isSegmentMute(const SegmentIdentifier &segment) const
{
    A_ASSERT(segment.isValid());
    const auto [tNodeID, pNodeID, nodeID] = getSegmentNodeIDPath(segment);
    // Read from the engine on each call, so the result reflects what the engine holds for this
    // segment.
    return qov::ContextBridge::getSegmentMute(tNodeID, pNodeID, nodeID);
}

void RIRAudioGraphModel::setSegmentMute(const SegmentIdentifier &segment, bool mute)
{
    A_ASSERT(segment.isValid());
    const auto [tNodeID, pNodeID, nodeID] = getSegmentNodeIDPath(segment);
    qov::ContextBridge::setSegmentMute(tNodeID, pNodeID, nodeID, mute);
}

float RIRAudioGraphModel::getSegmentVolume(const SegmentIdentifier &segment) const
{
    A_ASSERT(segment.isValid());
    const auto [tNodeID, pNodeID, nodeID] = getSegmentNodeIDPath(segment);
    return qov::ContextBridge::getSegmentVolume(tNodeID, pNodeID, nodeID);
}

void RIRAudioGraphModel::setSegmentVolume(const SegmentIdentifier &segment, float volume)
{
    A_ASSERT(segment.isValid());
    const auto [tNodeID, pNodeID, nodeID] = getSegmentNodeIDPath(segment);
    qov::ContextBridge::setSegmentVolume(tNodeID, pNodeID, nodeID, volume);
}

double RIRAudioGraphModel::getSegmentLoadedDuration(const SegmentIdentifier &segment) const
{
    if (!segment.isValid())
        return 0.0;
    // A reload resamples the audio under the info; the GUI thread does not wait for it.
    if (!m_sampleAccessLock.tryLockForRead())
        return 0.0;
    const auto [tNodeID, pNodeID, nodeID] = getSegmentNodeIDPath(segment);
    const double seconds
        = loadedSeconds(qov::ContextBridge::getSegmentAudioInfo(tNodeID, pNodeID, nodeID));
    m_sampleAccessLock.unlock();
    return seconds;
}

void RIRAudioGraphModel::registerSegmentAutomation(
    const SegmentIdentifier &segment, const SegmentAutomationPointMap &points)
{
    // Only this overload asks the backend; the one that takes a function goes straight to the
    // engine.
    if (m_singSegmentBackend.registerAutomation) {
        m_singSegmentBackend.registerAutomation(segment, points);
        return;
    }
    A_ASSERT(segment.isValid());
    {
        QMutexLocker locker(&m_segmentAutomationMutex);
        // Alternative 0 holds points and alternative 1 a function; evaluateSegmentAutomation
        // relies on the same numbering. Registering again replaces the earlier automation of the
        // segment, whichever kind it was.
        m_segmentAutomations.insert(
            segment.id(), SegmentAutomation(std::in_place_index<0>, points));
    }
    registerSegmentAutomationToBackend(segment);
}

void RIRAudioGraphModel::registerSegmentAutomation(
    const SegmentIdentifier &segment, const std::function<float(double)> &gainAt)
{
    A_ASSERT(segment.isValid());
    {
        QMutexLocker locker(&m_segmentAutomationMutex);
        m_segmentAutomations.insert(
            segment.id(), SegmentAutomation(std::in_place_index<1>, gainAt));
    }
    // Called after the mutex is released, since the handler installed here takes the same mutex.
    // The entry is stored first, so the handler finds it from its first call.
    registerSegmentAutomationToBackend(segment);
}

bool RIRAudioGraphModel::hasSegmentAutomationRegistered(const SegmentIdentifier &segment) const
{
    QMutexLocker locker(&m_segmentAutomationMutex);
    return m_segmentAutomations.contains(segment.id());
}

void RIRAudioGraphModel::unregisterSegmentAutomation(const SegmentIdentifier &segment)
{
    {
        QMutexLocker locker(&m_segmentAutomationMutex);
        // Without an entry there is no handler to clear, so a repeated call, or one for a segment
        // never registered, ends here before the validity assertion.
        if (!m_segmentAutomations.contains(segment.id()))
            return;
    }
    A_ASSERT(segment.isValid());
    const auto [tNodeID, pNodeID, nodeID] = getSegmentNodeIDPath(segment);
    // The handler is cleared in the engine before the entry is erased, so that a call still
    // arriving in between gets the registered gain and not the 1.0 fallback. The mutex is not held
    // across the engine call.
    qov::ContextBridge::setSegmentAutomationFunc(tNodeID, pNodeID, nodeID, {});
    QMutexLocker locker(&m_segmentAutomationMutex);
    m_segmentAutomations.remove(segment.id());
}

void RIRAudioGraphModel::registerSegmentAutomationToBackend(const SegmentIdentifier &segment)
{
    A_ASSERT(segment.isValid());
    const auto [tNodeID, pNodeID, nodeID] = getSegmentNodeIDPath(segment);
    // The handler captures the segment ID instead of the points or the function. A later
    // registration therefore takes effect through the map, and 1.0 is the same fallback that
    // evaluateSegmentAutomation uses.
    qov::ContextBridge::setSegmentAutomationFunc(tNodeID, pNodeID, nodeID,
        m_handlerGuard.wrapOr(1.0f, [nodeID = nodeID](RIRAudioGraphModel *model, double seconds) {
            return model->evaluateSegmentAutomation(nodeID, seconds);
        }));
}

float RIRAudioGraphModel::evaluateSegmentAutomation(qint64 nodeID, double seconds)
{
    // Held until the value is computed, because points and function refer into the map.
    // Registering or removing an automation from another thread waits meanwhile, so a stored
    // function should return quickly.
    QMutexLocker locker(&m_segmentAutomationMutex);
    const auto found = m_segmentAutomations.constFind(nodeID);
    if (found == m_segmentAutomations.constEnd())
        return 1.0f;
    if (const auto *points = std::get_if<0>(&found.value()))
        return points->valueAt(seconds);
    const auto &function = std::get<1>(found.value());
    // An empty std::function throws when called, so it is treated like a missing automation and
    // gives a gain of 1.0.
    return function ? function(seconds) : 1.0f;
}

RIRAudioGraphModel::SingSegmentBackend RIRAudioGraphModel::setSingSegmentBackend(
    SingSegmentBackend backend)
{
    // The previous backend is returned so that the caller can put it back later. A
    // default-constructed function in the new one sends that operation to the engine again.
    return std::exchange(m_singSegmentBackend, std::move(backend));
}
