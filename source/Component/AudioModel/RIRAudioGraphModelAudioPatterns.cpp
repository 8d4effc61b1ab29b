#include "Component/AudioModel/RIRAudioGraphModel.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QString/QStringHelper.h"
#include "Component/AudioModel/PatternWaveform.h"
#include "Component/AudioModel/Waveform.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/PatternGeometry.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "QOVAudioSDK/AudioTool.h"
#include "QOVAudioSDK/ContextBridge.h"

namespace {

constexpr int kPatternWaveformBlockSize = 64;
constexpr double kMinRealDurSec = 1e-12;
// A file may be this much shorter than the clip and still cover it (header rounding).
constexpr double kDurationToleranceSec = 0.0005;

// Set while the reload worker rebuilds the peaks: the audio is settled then, although the
// reloading flag is still up until the GUI thread takes it down.
thread_local bool t_rebuildingWaveforms = false;

// Track, pattern and segment node IDs, and the decoded length in seconds.
using LoadedNodes = std::tuple<qint64, qint64, qint64, double>;

QString shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

void clearTempoDetectData(const std::shared_ptr<AudioPattern> &pattern)
{
    if (pattern->tempoAnalyseData().isEmpty())
        return;
    pattern->setTempoDetectData(TempoDetectData());
    // The project changed without an undo step: it must still count as modified.
    if (RIRUndoStack *stack = RIRUndoStack::instance())
        stack->makeExtraDirty();
}

bool fitPatternToRealDuration(
    const std::shared_ptr<AudioPattern> &pattern, double realDur, TempoManager *tempo)
{
    const std::optional<PatternGeometry> geometry
        = calculatePatternTickDurByRealDur(PatternGeometry::constructFrom(pattern), realDur, tempo);
    if (!geometry)
        return false;
    pattern->setDur(geometry->dur);
    pattern->setClipDur(geometry->clipDur);
    return true;
}

// Stated durations of the files glanced at, while the files stay as they were. A glance
// opens the file with the decoder's prober, a millisecond or more, and the arrangement
// glances at every pattern it restores or makes: an undo of a large deletion would probe the
// same few files thousands of times on the GUI thread.
class StatedDurationCache
{
public:
    std::optional<double> find(const QString &path, const QFileInfo &file)
    {
        QMutexLocker locker(&m_mutex);
        const auto it = m_entries.constFind(path);
        if (it == m_entries.cend() || !(it->stamp == stampOf(file)))
            return std::nullopt;
        return it->seconds;
    }
    void insert(const QString &path, const QFileInfo &file, double seconds)
    {
        QMutexLocker locker(&m_mutex);
        if (m_entries.size() >= kMaxEntries && !m_entries.contains(path))
            m_entries.clear();
        m_entries.insert(path, {stampOf(file), seconds});
    }

private:
    // A rewrite changes the size or the modification time; a file renamed over the path
    // changes its status-change time even when it keeps the others.
    struct Stamp
    {
        qint64 size = -1;
        qint64 modifiedMs = 0;
        qint64 changedMs = 0;
        bool operator==(const Stamp &other) const
        {
            return size == other.size && modifiedMs == other.modifiedMs
                && changedMs == other.changedMs;
        }
    };
    struct Entry
    {
        Stamp stamp;
        double seconds = 0.0;
    };
    static constexpr qsizetype kMaxEntries = 4096;

    static Stamp stampOf(const QFileInfo &file)
    {
        return {file.size(), file.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch(),
            file.fileTime(QFileDevice::FileMetadataChangeTime).toMSecsSinceEpoch()};
    }

    QMutex m_mutex;
    QHash<QString, Entry> m_entries;
};

StatedDurationCache &statedDurations()
{
    static StatedDurationCache cache;
    return cache;
}

} // namespace

double RIRAudioGraphModel::glanceDurationForAudioFile(const QString &path)
{
    // Only a regular file is read: a FIFO or a device named by a project or a bridge session
    // would block the reading thread, so it counts as missing.
    const QFileInfo file(path);
    if (!file.isFile())
        return 0.0;
    if (const std::optional<double> known = statedDurations().find(path, file))
        return *known;
    const double seconds
        = qov::AudioTool::getAudioFileDuration(QStringHelper::toAudioBackendStr(path));
    statedDurations().insert(path, file, seconds);
    return seconds;
}

double RIRAudioGraphModel::glanceDurationForAudioPattern(
    const std::shared_ptr<AudioPattern> &pattern) const
{
    A_ASSERT(pattern);
    if (!pattern)
        return 0.0;
    return glanceDurationForAudioFile(pattern->path());
}

void RIRAudioGraphModel::loadAudioPattern(
    const std::shared_ptr<AudioTrack> &track, const std::shared_ptr<AudioPattern> &pattern)
{
    A_ASSERT(track);
    A_ASSERT(pattern);
    if (!track || !pattern)
        return;
    A_ASSERT(!pattern->loaded());
    if (pattern->loaded())
        return;

    const QString path = pattern->path();
    // Missing as glanceDurationForAudioFile takes it: the user relinks a FIFO or a device.
    if (!QFileInfo(path).isFile()) {
        QOV_LOG_DEBUG << QString("load failed due to file %1 doesn't exist.").arg(path);
        notifyAudioLoadResult(pattern, false);
        return;
    }
    const double audioDuration = glanceDurationForAudioPattern(pattern);
    const double neededDuration = pattern->clipDurSec();
    if (!(audioDuration > 0.0) || neededDuration - audioDuration > kDurationToleranceSec) {
        QOV_LOG_DEBUG << QString("load failed due to file %1 is too short. audioDuration=%2, "
                                 "neededDuration=%3")
                             .arg(path, shortest(audioDuration), shortest(neededDuration));
        notifyAudioLoadResult(pattern, false);
        return;
    }

    {
        QMutexLocker locker(&m_loadingAudioPatternsMutex);
        m_loadingAudioPatterns.insert(pattern);
    }

    // The nodes the load is meant for: a pattern removed (or mirrored anew) meanwhile must
    // not take this segment.
    const std::shared_ptr<BaseTrack> baseTrack = track;
    const std::shared_ptr<BasePattern> basePattern = pattern;
    const qint64 launchTrackNodeID = getTrackNodeID(baseTrack);
    const qint64 launchPatternNodeID = getPatternNodeID(basePattern);
    const quint64 generation = m_contextGeneration.load(std::memory_order_acquire);
    const std::string backendPath = QStringHelper::toAudioBackendStr(path);

    QtConcurrent::run(m_threadPool,
        [this, baseTrack, basePattern, backendPath, generation]() -> LoadedNodes {
            QReadLocker engineCalls(&m_engineCallLock);
            if (m_contextGeneration.load(std::memory_order_acquire) != generation)
                return {};
            qint64 tNodeID = kNullNodeID;
            {
                QReadLocker tracks(&m_trackLevelLock);
                tNodeID = m_trackNodeIDMap.value(baseTrack, kNullNodeID);
            }
            const qint64 pNodeID = getPatternNodeID(basePattern);
            if (tNodeID == kNullNodeID || pNodeID == kNullNodeID)
                return {};
            const qint64 sNodeID = qov::ContextBridge::addSegment(tNodeID, pNodeID);
            if (sNodeID == kNullNodeID)
                return {};
            if (!qov::ContextBridge::setSegment(tNodeID, pNodeID, sNodeID, backendPath)) {
                qov::ContextBridge::removeSegment(tNodeID, pNodeID, sNodeID);
                return {};
            }
            // A reload resamples the audio under the info: wait for it to end.
            QReadLocker samples(&m_sampleAccessLock);
            const qov::AudioInfo info
                = qov::ContextBridge::getSegmentAudioInfo(tNodeID, pNodeID, sNodeID);
            const double seconds = info.frameCount > 0 && info.sampleRate > 0.0
                ? double(info.frameCount) / info.sampleRate
                : 0.0;
            qov::ContextBridge::setSegmentRange(tNodeID, pNodeID, sNodeID, 0.0, seconds);
            return {tNodeID, pNodeID, sNodeID, seconds};
        })
        .then(this,
            [this, track, pattern, launchTrackNodeID, launchPatternNodeID, generation](
                const LoadedNodes &nodes) {
                const auto [tNodeID, pNodeID, sNodeID, decodedSec] = nodes;
                const std::shared_ptr<BaseTrack> baseTrack = track;
                const std::shared_ptr<BasePattern> basePattern = pattern;
                const bool sameContext
                    = m_contextGeneration.load(std::memory_order_acquire) == generation;
                const bool launchedOnNodes
                    = launchTrackNodeID != kNullNodeID && launchPatternNodeID != kNullNodeID;
                const bool nodesUnchanged = sameContext
                    && getTrackNodeID(baseTrack) == launchTrackNodeID
                    && getPatternNodeIDPath(basePattern)
                        == std::make_pair(launchTrackNodeID, launchPatternNodeID);
                // Until its waveform is published the load is not over: the pattern stays
                // in the loading set, which also tells readers why it has no waveform yet.
                if ((launchedOnNodes && !nodesUnchanged) || sNodeID == kNullNodeID) {
                    QMutexLocker locker(&m_loadingAudioPatternsMutex);
                    m_loadingAudioPatterns.remove(pattern);
                }
                // Removed while loading: the pattern stays unloaded, so mirroring it again
                // loads it again.
                if (launchedOnNodes && !nodesUnchanged) {
                    QOV_LOG_WARN << "trackNode or patternNode no longer exist. try to remove "
                                    "segment...";
                    // The segment of a released context went with it.
                    if (sameContext && sNodeID != kNullNodeID)
                        qov::ContextBridge::removeSegment(tNodeID, pNodeID, sNodeID);
                    return;
                }
                if (sNodeID == kNullNodeID) {
                    QOV_LOG_WARN << "Backend failed when loading" << pattern->path();
                    notifyAudioLoadResult(pattern, false);
                    return;
                }
                insertSegmentNodeID(basePattern, sNodeID);
                QOV_LOG_DEBUG << "audio pattern loaded:" << pattern->path();
                // The length follows the decoded audio, which is what plays, not the
                // file header's estimate.
                pattern->setLoadStatus(true, true);
                // The task has read the decoded length already: asking the engine again here
                // would wait on the GUI thread while other files are still decoding.
                if (decodedSec > kMinRealDurSec)
                    fitPatternToRealDuration(pattern, decodedSec, Project::instance());
                else
                    updateAudioPatternDurWithRealDuration(pattern, Project::instance());
                updatePattern(basePattern);
                notifyAudioLoadResult(pattern, true);
            })
        .onFailed(this, [this, pattern] {
            QOV_LOG_CRITICAL << "Exception occured when addRawAudioPattern";
            {
                QMutexLocker locker(&m_loadingAudioPatternsMutex);
                m_loadingAudioPatterns.remove(pattern);
            }
            notifyAudioLoadResult(pattern, false);
        });
}

void RIRAudioGraphModel::notifyAudioLoadResult(
    const std::shared_ptr<AudioPattern> &pattern, bool success)
{
    A_ASSERT(pattern);
    if (!pattern)
        return;
    pattern->setLoadStatus(true, success);
    if (!success) {
        clearTempoDetectData(pattern);
        emit audioPatternLoadComplete(pattern, false);
        return;
    }

    // What the waveform is built from; a change meanwhile makes it stale.
    const std::shared_ptr<BasePattern> launchPattern = pattern;
    const std::pair<qint64, qint64> launchPath = getPatternNodeIDPath(launchPattern);
    const qint64 launchSegmentID = getAudioPatternMainSegmentID(pattern);
    const quint64 generation = m_contextGeneration.load(std::memory_order_acquire);
    struct Built
    {
        std::shared_ptr<PatternWaveform> waveform;
        bool sawReload = false;
    };
    // The peaks are built off the GUI thread: each sample read may wait for the engine while
    // other files decode. The reload worker runs its jobs in order, so no reload of this
    // model's own resamples the audio halfway through a build.
    QtConcurrent::run(m_reloadPool,
        [this, pattern, generation]() -> Built {
            QReadLocker engineCalls(&m_engineCallLock);
            if (m_contextGeneration.load(std::memory_order_acquire) != generation)
                return {};
            Built built;
            built.sawReload = projectBackendReloading();
            built.waveform = std::make_shared<PatternWaveform>(pattern, kPatternWaveformBlockSize);
            built.sawReload = projectBackendReloading() || built.sawReload;
            return built;
        })
        .then(this,
            [this, pattern, launchPath, launchSegmentID, generation](const Built &built) {
                const std::shared_ptr<BasePattern> basePattern = pattern;
                const bool current
                    = m_contextGeneration.load(std::memory_order_acquire) == generation
                    && getPatternNodeIDPath(basePattern) == launchPath
                    && getAllSegmentNodeIDForPattern(basePattern).contains(launchSegmentID);
                // Until its waveform is published the load is not over: the pattern stays
                // in the loading set, which also tells readers why it has no waveform yet.
                // A pattern mirrored anew meanwhile has a newer load of its own in the set.
                if (current || !hasPatternNode(basePattern)) {
                    QMutexLocker locker(&m_loadingAudioPatternsMutex);
                    m_loadingAudioPatterns.remove(pattern);
                }
                // Removed, or its context released, while the peaks were built: as for a
                // removal during the load, nothing is published and nothing announced.
                if (!current || !built.waveform || !pattern->loadSuccess())
                    return;
                {
                    QMutexLocker locker(&m_audioPatternWaveformsMutex);
                    m_audioPatternWaveforms.insert(pattern, built.waveform);
                }
                // Built from zeros while a reload ran: build it again once the reload is
                // over.
                if (built.sawReload || projectBackendReloading()) {
                    m_reloadPool->start([this] {
                        QReadLocker engineCalls(&m_engineCallLock);
                        rebuildAudioPatternWaveforms();
                    });
                }
                emit audioPatternLoadComplete(pattern, true);
            })
        .onFailed(this, [this, pattern] {
            QOV_LOG_CRITICAL << "Exception occured when addRawAudioPattern";
            {
                QMutexLocker locker(&m_loadingAudioPatternsMutex);
                m_loadingAudioPatterns.remove(pattern);
            }
            notifyAudioLoadResult(pattern, false);
        });
}

bool RIRAudioGraphModel::updateAudioPatternDurWithRealDuration(
    const std::shared_ptr<AudioPattern> &pattern, TempoManager *tempo)
{
    A_ASSERT(pattern);
    if (!pattern)
        return false;
    double realDur = pattern->loadSuccess() ? getLoadedDurationForAudioPattern(pattern) : 0.0;
    if (!(realDur > kMinRealDurSec))
        realDur = glanceDurationForAudioPattern(pattern);
    if (!(realDur > kMinRealDurSec)) {
        QOV_LOG_WARN << "invalid realDur" << realDur << "for pattern" << pattern.get()
                     << pattern->path();
        return false;
    }
    return fitPatternToRealDuration(pattern, realDur, tempo);
}

void RIRAudioGraphModel::updateAudioPatternVolume(const std::shared_ptr<AudioPattern> &pattern)
{
    const auto [tNodeID, pNodeID] = getPatternNodeIDPath(std::shared_ptr<BasePattern>(pattern));
    if (tNodeID == kNullNodeID || pNodeID == kNullNodeID) {
        A_ASSERT(tNodeID != kNullNodeID && pNodeID != kNullNodeID);
        return;
    }
    const qint64 sNodeID = getAudioPatternMainSegmentID(pattern);
    if (sNodeID == kNullNodeID)
        return;
    qov::ContextBridge::setSegmentVolume(
        tNodeID, pNodeID, sNodeID, RIRAudioGraphModelUtils::linearGainFactor(pattern->gain()));
}

double RIRAudioGraphModel::getLoadedDurationForAudioPattern(
    const std::shared_ptr<AudioPattern> &pattern) const
{
    A_ASSERT(pattern);
    if (!pattern)
        return 0.0;
    A_ASSERT(pattern->loadSuccess());
    if (!pattern->loadSuccess())
        return 0.0;
    const qint64 sNodeID = getAudioPatternMainSegmentID(pattern);
    if (sNodeID == kNullNodeID)
        return 0.0;
    // A reload resamples the audio under the info; callers fall back to the file header.
    if (!lockSampleAccessForRead())
        return 0.0;
    const auto [tNodeID, pNodeID] = getPatternNodeIDPath(std::shared_ptr<BasePattern>(pattern));
    const qov::AudioInfo info = qov::ContextBridge::getSegmentAudioInfo(tNodeID, pNodeID, sNodeID);
    m_sampleAccessLock.unlock();
    if (info.frameCount <= 0 || !(info.sampleRate > 0.0))
        return 0.0;
    return double(info.frameCount) / info.sampleRate;
}

qint64 RIRAudioGraphModel::getAudioPatternMainSegmentID(
    const std::shared_ptr<AudioPattern> &pattern) const
{
    const QSet<qint64> segments
        = getAllSegmentNodeIDForPattern(std::shared_ptr<BasePattern>(pattern));
    if (segments.isEmpty())
        return kNullNodeID;
    A_ASSERT(segments.count() == 1);
    return *segments.cbegin();
}

bool RIRAudioGraphModel::readAudioPatternAudioMetadata(const std::shared_ptr<AudioPattern> &pattern,
    unsigned long &channelCount, unsigned long &frameCount, int &sampleRate) const
{
    if (!pattern || !pattern->loadSuccess())
        return false;
    const qint64 sNodeID = getAudioPatternMainSegmentID(pattern);
    if (sNodeID == kNullNodeID)
        return false;
    if (!lockSampleAccessForRead())
        return false;
    const auto [tNodeID, pNodeID] = getPatternNodeIDPath(std::shared_ptr<BasePattern>(pattern));
    const qov::AudioInfo info = qov::ContextBridge::getSegmentAudioInfo(tNodeID, pNodeID, sNodeID);
    m_sampleAccessLock.unlock();
    A_ASSERT(info.numChannels >= 0);
    // The channels a reader gets, not the file's own count.
    channelCount = static_cast<unsigned long>(std::clamp<std::int32_t>(
        info.numChannels, 0, RIRAudioGraphModelUtils::kEngineChannelArrays));
    frameCount = static_cast<unsigned long>(std::max<std::int64_t>(info.frameCount, 0));
    sampleRate = static_cast<int>(info.sampleRate);
    return true;
}

std::optional<AudioPatternAudioMetadata> RIRAudioGraphModel::getAudioPatternAudioMetadata(
    const std::shared_ptr<AudioPattern> &pattern) const
{
    unsigned long channelCount = 0;
    unsigned long frameCount = 0;
    int sampleRate = 0;
    if (!readAudioPatternAudioMetadata(pattern, channelCount, frameCount, sampleRate))
        return std::nullopt;
    AudioPatternAudioMetadata metadata;
    metadata.channelCount = channelCount;
    metadata.frameCount = frameCount;
    metadata.sampleRate = sampleRate;
    return metadata;
}

void RIRAudioGraphModel::readAudioPatternAudioData(const std::shared_ptr<AudioPattern> &pattern,
    size_t channelIndex, float *dst, size_t firstFrame, size_t frameCount) const
{
    A_ASSERT(dst);
    if (!dst)
        return;
    size_t copied = 0;
    readSegmentAudio(pattern, [&](const float *const *data, int channels, size_t frames) {
        A_ASSERT(channelIndex < size_t(channels));
        if (channelIndex < size_t(channels) && data && data[channelIndex] && firstFrame < frames) {
            copied = std::min(frameCount, frames - firstFrame);
            std::memcpy(dst, data[channelIndex] + firstFrame, copied * sizeof(float));
        }
    });
    std::fill(dst + copied, dst + frameCount, 0.0f);
}

bool RIRAudioGraphModel::readSegmentAudio(const std::shared_ptr<AudioPattern> &pattern,
    const std::function<void(const float *const *data, int channels, size_t frames)> &read) const
{
    if ((projectBackendReloading() && !t_rebuildingWaveforms) || !pattern
        || !pattern->loadSuccess())
        return false;
    const qint64 sNodeID = getAudioPatternMainSegmentID(pattern);
    if (sNodeID == kNullNodeID || !lockSampleAccessForRead())
        return false;
    const auto [tNodeID, pNodeID] = getPatternNodeIDPath(std::shared_ptr<BasePattern>(pattern));
    const qov::AudioInfo info = qov::ContextBridge::getSegmentAudioInfo(tNodeID, pNodeID, sNodeID);
    A_ASSERT(info.numChannels >= 0);
    const int channels = std::clamp<std::int32_t>(
        info.numChannels, 0, RIRAudioGraphModelUtils::kEngineChannelArrays);
    read(info.data, channels, static_cast<size_t>(std::max<std::int64_t>(info.frameCount, 0)));
    m_sampleAccessLock.unlock();
    return true;
}

void RIRAudioGraphModel::readAudioPatternAudioSpans(const std::shared_ptr<AudioPattern> &pattern,
    int channelCount, float *const *dst, const WaveformReadSpan *spans, qsizetype spanCount) const
{
    A_ASSERT(dst);
    if (!dst || channelCount <= 0 || spanCount <= 0)
        return;
    // What the engine cannot give reads as silence, span by span and channel by channel.
    const auto zeroAll = [&]() {
        for (int c = 0; c < channelCount; ++c)
            for (qsizetype i = 0; i < spanCount; ++i)
                std::fill_n(dst[c] + spans[i].offset, std::max(spans[i].count, 0), 0.0f);
    };
    const bool read
        = readSegmentAudio(pattern, [&](const float *const *data, int channels, size_t frames) {
              A_ASSERT(channelCount <= channels);
              for (int c = 0; c < channelCount; ++c) {
                  const float *source = c < channels && data ? data[c] : nullptr;
                  for (qsizetype i = 0; i < spanCount; ++i) {
                      float *out = dst[c] + spans[i].offset;
                      const size_t count = static_cast<size_t>(std::max(spans[i].count, 0));
                      const size_t first = static_cast<size_t>(std::max(spans[i].start, 0));
                      size_t copied = 0;
                      if (source && first < frames) {
                          copied = std::min(count, frames - first);
                          std::memcpy(out, source + first, copied * sizeof(float));
                      }
                      std::fill(out + copied, out + count, 0.0f);
                  }
              }
          });
    if (!read)
        zeroAll();
}

std::shared_ptr<PatternWaveform> RIRAudioGraphModel::getAudioPatternWaveform(
    const std::shared_ptr<AudioPattern> &pattern) const
{
    if (!pattern || !pattern->loadSuccess())
        return nullptr;
    bool loading = false;
    {
        // Loaded, but its peaks may still be being built.
        QMutexLocker locker(&m_loadingAudioPatternsMutex);
        loading = m_loadingAudioPatterns.contains(pattern);
    }
    QMutexLocker locker(&m_audioPatternWaveformsMutex);
    if (!loading) {
        A_ASSERT(m_audioPatternWaveforms.contains(pattern));
    }
    return m_audioPatternWaveforms.value(pattern);
}

bool RIRAudioGraphModel::lockSampleAccessForRead() const
{
    // The rebuild waits out a removal instead of caching zeros for the blocks it meets;
    // every other reader must not wait for a reload.
    if (t_rebuildingWaveforms) {
        m_sampleAccessLock.lockForRead();
        return true;
    }
    return m_sampleAccessLock.tryLockForRead();
}

void RIRAudioGraphModel::rebuildAudioPatternWaveforms()
{
    QHash<std::shared_ptr<AudioPattern>, std::shared_ptr<PatternWaveform>> published;
    {
        QMutexLocker locker(&m_audioPatternWaveformsMutex);
        published = m_audioPatternWaveforms;
    }
    if (published.isEmpty())
        return;
    t_rebuildingWaveforms = true;
    QHash<std::shared_ptr<AudioPattern>, std::shared_ptr<PatternWaveform>> rebuilt;
    for (auto it = published.cbegin(); it != published.cend(); ++it)
        rebuilt.insert(
            it.key(), std::make_shared<PatternWaveform>(it.key(), kPatternWaveformBlockSize));
    t_rebuildingWaveforms = false;
    // Swapped in whole; a holder of an old one keeps reading it. An entry replaced or
    // dropped meanwhile (a new load, a released context) is newer than this rebuild.
    QMutexLocker locker(&m_audioPatternWaveformsMutex);
    for (auto it = rebuilt.cbegin(); it != rebuilt.cend(); ++it) {
        const auto current = m_audioPatternWaveforms.constFind(it.key());
        if (current != m_audioPatternWaveforms.cend()
            && current.value() == published.value(it.key()))
            m_audioPatternWaveforms.insert(it.key(), it.value());
    }
}
