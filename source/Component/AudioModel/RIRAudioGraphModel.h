#pragma once

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QReadWriteLock>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <variant>

#include "Component/AudioModel/AudioPatternAudioMetadata.h"
#include "Component/AudioModel/EngineHandlerGuard.h"
#include "Component/AudioModel/RIRAudioGraphModelUtils.h"
#include "QOVAudioSDK/MetronomeBeat.h"

class AudioPattern;
class AudioTrack;
class BasePattern;
class BaseTrack;
class MasterExportAudioTask;
class PatternTrack;
class PatternWaveform;
class QThreadPool;
class RIRAudioEngine;
class SingPattern;
class TempoManager;
class TrackExportAudioTask;
class TrackExportRequest;
struct WaveformReadSpan;

// The studio's mirror of the open project inside the engine: the engine's audio context, the
// maps between project objects and engine node IDs, sing segments with their gain
// automation, meters, the project sample rate, metronome beats and the piano preview.
// Lives on the GUI thread; the pattern and segment look-ups may be used from any thread.
class RIRAudioGraphModel : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kNullNodeID = 0;

    // Held for reading by every engine handler of the model while it runs, for writing by the
    // destructor: a handler never runs into a destroyed model.
    static QReadWriteLock s_callbackRunningLock;

    static RIRAudioGraphModel *instance();
    explicit RIRAudioGraphModel(QObject *parent = nullptr);
    ~RIRAudioGraphModel() override;

    // ---- audio context ---------------------------------------------------------------

    // Whether the engine has an audio context.
    bool available() const;
    void createAudioContext();
    // Forgets every engine node. Waits only for engine calls of the model's workers that are
    // already inside the engine; loads queued for the old context finish with no segment.
    void releaseAudioContext();
    // Releases the audio context when there is one; otherwise nothing.
    void clear();
    // The record target's patterns follow this engine front's recordings.
    void connectWithAudioEngine(RIRAudioEngine *engine);

    // ---- node-ID maps ----------------------------------------------------------------

    // Track maps: changed and read on the GUI thread; readers elsewhere (meter handlers, load
    // tasks) hold the track level lock around the look-up.
    void insertTrackNodeID(const std::shared_ptr<BaseTrack> &track, qint64 tNodeID);
    bool removeTrackNodeID(const std::shared_ptr<BaseTrack> &track);
    bool hasTrackNode(const std::shared_ptr<BaseTrack> &track) const;
    qint64 getTrackNodeID(const std::shared_ptr<BaseTrack> &track) const;
    std::shared_ptr<BaseTrack> findTrackForTrackNode(qint64 tNodeID) const;

    // Pattern maps: any thread.
    void insertPatternNodeID(
        qint64 tNodeID, const std::shared_ptr<BasePattern> &pattern, qint64 pNodeID);
    bool removePatternNodeID(const std::shared_ptr<BasePattern> &pattern);
    bool hasPatternNode(const std::shared_ptr<BasePattern> &pattern) const;
    qint64 getPatternNodeID(const std::shared_ptr<BasePattern> &pattern) const;
    // (tNodeID, pNodeID); zeros where the model has no entry.
    std::pair<qint64, qint64> getPatternNodeIDPath(
        const std::shared_ptr<BasePattern> &pattern) const;
    qint64 findTrackNodeIDForPatternNode(qint64 pNodeID) const;

    // Segment maps: any thread.
    void insertSegmentNodeID(const std::shared_ptr<BasePattern> &pattern, qint64 nodeID);
    void removeSegmentNodeID(qint64 nodeID);
    std::shared_ptr<BasePattern> findPatternContainsSegmentNodeID(qint64 nodeID) const;
    QSet<qint64> getAllSegmentNodeIDForPattern(const std::shared_ptr<BasePattern> &pattern) const;
    bool isSegmentNodeIDValid(qint64 nodeID) const;
    // (tNodeID, pNodeID, segment node ID); the first two are 0 for an unknown segment.
    std::tuple<qint64, qint64, qint64> getSegmentNodeIDPath(
        const RIRAudioGraphModelUtils::SegmentIdentifier &segment) const;

    // ---- track and pattern mirroring (GUI thread) -------------------------------------

    // Creates the track's node (not for an empty track); true on success.
    bool addTrack(const std::shared_ptr<BaseTrack> &track);
    // Re-applies the track's mixer and record settings.
    void updateTrack(const std::shared_ptr<BaseTrack> &track);
    // Removes every pattern of the track, then its node; true when all of it succeeded.
    bool removeTrack(const std::shared_ptr<BaseTrack> &track);
    // Creates the pattern's node on the track's node; an audio pattern starts loading.
    bool addPattern(
        const std::shared_ptr<PatternTrack> &track, const std::shared_ptr<BasePattern> &pattern);
    // Range, volume (audio patterns) and enabled state again.
    void updatePattern(const std::shared_ptr<BasePattern> &pattern);
    // Removes the pattern's node with its segments; true on success.
    bool removePattern(const std::shared_ptr<BasePattern> &pattern);
    // The pattern's real and play ranges in seconds under the live tempo map.
    void updatePatternRange(const std::shared_ptr<BasePattern> &pattern);
    // Mutes the node of a disabled pattern, unmutes it otherwise; the patterns of the track
    // being recorded into stay muted until the recording stops.
    void updatePatternEnabledState(const std::shared_ptr<BasePattern> &pattern);
    // Mutes the node when enabled is false, whatever the pattern says.
    void overridePatternEnabledState(const std::shared_ptr<BasePattern> &pattern, bool enabled);

    // ---- mixer state (GUI thread unless said) ------------------------------------------

    // Recomputes every track's mute in effect (solo over mute) and sends it.
    void applyAllTrackSoloMuteState();
    // Any thread. Mute in effect as last applied; the track's own mute when never applied.
    bool isTrackActuallyMuted(const std::shared_ptr<BaseTrack> &track) const;
    // Any thread. A copy of the table of mutes in effect as last applied.
    QHash<std::shared_ptr<BaseTrack>, bool> trackActuallyMutedSnapshot() const;
    void applyVolumePanState(const std::shared_ptr<BaseTrack> &track);
    // Sends a given gain (dB) and pan for the track's node; the project is not changed.
    void overrideTrackGainPanState(
        const std::shared_ptr<BaseTrack> &track, double gainDb, double pan);
    // Mutes every track node except those of the given tracks.
    void overrideTrackEnableState(QSet<std::shared_ptr<BaseTrack>> tracks);
    void applyMasterGain();
    void updateMaster();
    void overrideMasterGain(double gainDb);
    // Chooses the record target and sets input monitoring and the input channel.
    void applyTracksRecordSetting(const std::shared_ptr<BaseTrack> &track);

    // ---- audio patterns ----------------------------------------------------------------

    // GUI thread. Loads the pattern's file into its main segment on the model's pool;
    // audioPatternLoadComplete reports the result.
    void loadAudioPattern(
        const std::shared_ptr<AudioTrack> &track, const std::shared_ptr<AudioPattern> &pattern);
    // GUI thread. Records a load's result and announces it with audioPatternLoadComplete.
    // Success: the waveform is built on the reload worker (its sample reads may wait for the
    // engine) and published before the announcement; when the pattern's nodes, its main
    // segment or the context changed meanwhile, nothing is published or announced. Failure:
    // the tempo detection data goes (the project then counts as modified).
    void notifyAudioLoadResult(const std::shared_ptr<AudioPattern> &pattern, bool success);
    // GUI thread. Fits the pattern's tick length to its real duration; false when unchanged.
    bool updateAudioPatternDurWithRealDuration(
        const std::shared_ptr<AudioPattern> &pattern, TempoManager *tempo);
    void updateAudioPatternVolume(const std::shared_ptr<AudioPattern> &pattern);
    // Any thread. Seconds the file states, without decoding; 0 when missing or unreadable.
    static double glanceDurationForAudioFile(const QString &path);
    double glanceDurationForAudioPattern(const std::shared_ptr<AudioPattern> &pattern) const;
    // Any thread (from here on). Seconds of the main segment's decoded audio; 0 unless loaded.
    double getLoadedDurationForAudioPattern(const std::shared_ptr<AudioPattern> &pattern) const;
    qint64 getAudioPatternMainSegmentID(const std::shared_ptr<AudioPattern> &pattern) const;
    // The channel count is that of the channels readAudioPatternAudioData can give: the
    // file's own, at most two (the engine keeps the first two of a larger file).
    bool readAudioPatternAudioMetadata(const std::shared_ptr<AudioPattern> &pattern,
        unsigned long &channelCount, unsigned long &frameCount, int &sampleRate) const;
    std::optional<AudioPatternAudioMetadata> getAudioPatternAudioMetadata(
        const std::shared_ptr<AudioPattern> &pattern) const;
    // Copies count frames of one channel from firstFrame; zeros where it cannot.
    void readAudioPatternAudioData(const std::shared_ptr<AudioPattern> &pattern,
        size_t channelIndex, float *dst, size_t firstFrame, size_t frameCount) const;
    // readAudioPatternAudioData for channels 0 .. channelCount - 1 and every span (its
    // samples into dst[channel] + its offset), under one look-up and one lock.
    void readAudioPatternAudioSpans(const std::shared_ptr<AudioPattern> &pattern, int channelCount,
        float *const *dst, const WaveformReadSpan *spans, qsizetype spanCount) const;
    // The pattern's published waveform; null unless loaded successfully. A rebuild publishes
    // a new one, so a holder keeps reading a complete cache.
    std::shared_ptr<PatternWaveform> getAudioPatternWaveform(
        const std::shared_ptr<AudioPattern> &pattern) const;

    // ---- exports (GUI thread) ----------------------------------------------------------

    // New tasks with delete-after-finish on; connect, then handle() (or start).
    QPointer<MasterExportAudioTask> promiseExportMaster(const QString &path,
        unsigned long channelCount, int sampleRate, int sampleFormat, double startSec,
        double durationSec);
    QPointer<TrackExportAudioTask> promiseExportTracks(const QList<TrackExportRequest> &requests);

    // ---- sing segments ---------------------------------------------------------------

    // Loads the file into a new segment of the pattern's node on the model's pool, placed at
    // startSec (seconds from the pattern's start) up to endSec, or up to the audio's end when
    // no end after the start is given. The future always finishes; its identifier is null
    // when no segment was made.
    QFuture<RIRAudioGraphModelUtils::SegmentIdentifier> setSingSegment(
        const std::shared_ptr<SingPattern> &pattern, const QString &path, double startSec,
        std::optional<double> endSec = std::nullopt);
    // False when the identifier is not valid or the engine could not remove it.
    bool removeSegment(const RIRAudioGraphModelUtils::SegmentIdentifier &segment);
    void moveSegment(
        const RIRAudioGraphModelUtils::SegmentIdentifier &segment, double start, double end);
    bool isSegmentMute(const RIRAudioGraphModelUtils::SegmentIdentifier &segment) const;
    void setSegmentMute(const RIRAudioGraphModelUtils::SegmentIdentifier &segment, bool mute);
    float getSegmentVolume(const RIRAudioGraphModelUtils::SegmentIdentifier &segment) const;
    void setSegmentVolume(const RIRAudioGraphModelUtils::SegmentIdentifier &segment, float volume);
    // Seconds of the segment's loaded audio; 0 for an invalid identifier or while the engine
    // reloads the project.
    double getSegmentLoadedDuration(
        const RIRAudioGraphModelUtils::SegmentIdentifier &segment) const;

    // The segment's gain over time (seconds from the segment's start).
    void registerSegmentAutomation(const RIRAudioGraphModelUtils::SegmentIdentifier &segment,
        const RIRAudioGraphModelUtils::SegmentAutomationPointMap &points);
    void registerSegmentAutomation(const RIRAudioGraphModelUtils::SegmentIdentifier &segment,
        const std::function<float(double)> &gainAt);
    bool hasSegmentAutomationRegistered(
        const RIRAudioGraphModelUtils::SegmentIdentifier &segment) const;
    void unregisterSegmentAutomation(const RIRAudioGraphModelUtils::SegmentIdentifier &segment);
    void registerSegmentAutomationToBackend(
        const RIRAudioGraphModelUtils::SegmentIdentifier &segment);

    // A seam for tests: each set member replaces the engine path of that operation; an
    // empty member uses the engine. Returns the previous one.
    struct SingSegmentBackend
    {
        std::function<QFuture<RIRAudioGraphModelUtils::SegmentIdentifier>(
            const std::shared_ptr<SingPattern> &pattern, const QString &path, double startSec,
            std::optional<double> endSec)>
            setSegment;
        std::function<bool(const RIRAudioGraphModelUtils::SegmentIdentifier &)> removeSegment;
        std::function<void(const RIRAudioGraphModelUtils::SegmentIdentifier &,
            const RIRAudioGraphModelUtils::SegmentAutomationPointMap &)>
            registerAutomation;
    };
    SingSegmentBackend setSingSegmentBackend(SingSegmentBackend backend);

    // ---- meters and project sample rate ----------------------------------------------

    RIRAudioGraphModelUtils::RMSLevel getTrackLevel(const std::shared_ptr<BaseTrack> &track) const;
    RIRAudioGraphModelUtils::RMSLevel getMasterLevel() const;

    QList<qint64> availableProjectSampleRates() const;
    bool isProjectSampleRateAvailable(qint64 rate) const;
    qint64 projectSampleRate() const { return m_projectSampleRate; }
    // The engine's project sample rate; 0 without an audio context.
    double fetchProjectSampleRate() const;
    // Stores the rate and brings the engine to it on a worker; projectSampleRateChanged()
    // follows the end of that reload (at once without a context). Ignored while reloading,
    // for the current rate and for a rate <= 0.
    void setProjectSampleRate(qint64 rate);
    // Brings the engine to the stored rate on a worker; the reloading flag is held meanwhile.
    void applyProjectSampleRate();
    bool projectBackendReloading() const;
    void setProjectBackendReloading(bool reloading);

    // Replaces the clock of the meter throttle (tests); a null function restores the
    // system clock.
    void setLevelClockForTest(std::function<QDateTime()> clock);

    // ---- metronome and piano preview -------------------------------------------------

    QList<qov::MetronomeBeat> generateMetronomeBeats() const;
    void applyMetronomeBeats();
    // From "piano_asset" in the application's resource folder; false when the samples
    // are missing (logged).
    bool setPianoAssetToBackend();
    // The same from another folder (tests).
    bool setPianoAssetToBackend(const QString &folder);
    // Sets the preview's samples up the first time (setPianoAssetToBackend); later calls do
    // nothing. The studio's first showing calls it, and so does a note asked for before.
    void ensurePianoAsset();
    void playNoteHint(int pitch);
    void stopNoteHint(int pitch);

signals:
    void newAudioContextReady();
    void failedToCreateAudioContext();
    void audioContextAboutToBeDestroyed();
    void trackLevelUpdated(
        std::shared_ptr<BaseTrack> track, RIRAudioGraphModelUtils::RMSLevel level);
    void masterLevelUpdated(RIRAudioGraphModelUtils::RMSLevel level);
    void projectSampleRateChanged();
    void projectBackendReloadStateChanged();
    // GUI thread.
    void audioPatternLoadComplete(std::shared_ptr<AudioPattern> pattern, bool success);

private:
    using SegmentAutomation = std::variant<RIRAudioGraphModelUtils::SegmentAutomationPointMap,
        std::function<float(double)>>;

    void registerCallbacks();
    void onTrackLevel(qint64 tNodeID, float left, float right);
    void onMasterLevel(float left, float right);
    void onReloadStarted();
    void onReloadFinished();
    // Sets one source of the reloading flag; the flag is their union.
    void setReloadingSource(bool *source, bool reloading);
    // Starts the engine's reload to m_projectSampleRate on the reload worker when needed;
    // false when nothing was started.
    bool startReload(bool announce);
    void finishReload(bool announce);
    // Runs an apply that came while a reload ran, once no reload runs any more (GUI thread).
    void applyDeferredProjectSampleRate();
    QDateTime levelNow() const;
    float evaluateSegmentAutomation(qint64 nodeID, double seconds);
    QFuture<RIRAudioGraphModelUtils::SegmentIdentifier> loadSingSegment(
        const std::shared_ptr<SingPattern> &pattern, const QString &path, double startSec,
        std::optional<double> endSec);
    RIRAudioGraphModelUtils::SegmentIdentifier runSingSegmentLoad(
        const std::shared_ptr<SingPattern> &pattern, const std::string &path, double startSec,
        std::optional<double> endSec, quint64 generation);

    // Connects the alive arrangement state's track and pattern signals.
    void connectWithTrackState();
    // Sing patterns' ranges follow a tempo change.
    void resendSingPatternRanges();
    // The record target's patterns are silent while a recording runs.
    void muteRecordTargetPatterns(const QString &recordPath);
    void restoreRecordTargetPatterns();
    // Builds a new waveform for every published one and swaps it in (after a reload).
    void rebuildAudioPatternWaveforms();
    // Read side of m_sampleAccessLock for a sample reader: tried, or waited for while
    // rebuilding waveforms. True when taken.
    bool lockSampleAccessForRead() const;
    // Runs read over the pattern's loaded segment (its audio and channel count, clamped to
    // the engine's arrays) under the sample lock; false, without running it, when the engine
    // has nothing to give.
    bool readSegmentAudio(const std::shared_ptr<AudioPattern> &pattern,
        const std::function<void(const float *const *data, int channels, size_t frames)> &read)
        const;

    QThreadPool *m_threadPool = nullptr;
    // The reload's own worker, so that queued loads never delay a rate change.
    QThreadPool *m_reloadPool = nullptr;

    QHash<std::shared_ptr<BaseTrack>, qint64> m_trackNodeIDMap;
    QHash<qint64, std::shared_ptr<BaseTrack>> m_nodeIDTrackMap;
    QHash<std::shared_ptr<BaseTrack>, bool> m_trackActuallyMutedMap;
    mutable QMutex m_trackMuteMutex;
    QHash<qint64, RIRAudioGraphModelUtils::RMSLevel> m_trackLevels;
    QHash<qint64, QDateTime> m_trackLevelTimes;
    mutable QReadWriteLock m_trackLevelLock;
    RIRAudioGraphModelUtils::RMSLevel m_masterLevel;
    QDateTime m_masterLevelTime;
    mutable QReadWriteLock m_masterLevelLock;
    QHash<std::shared_ptr<BasePattern>, qint64> m_patternNodeIDMap;
    QHash<qint64, qint64> m_patternTrackNodeIDMap;
    mutable QReadWriteLock m_patternLock;
    QHash<std::shared_ptr<BasePattern>, QSet<qint64>> m_patternSegmentNodeIDsMap;
    QHash<qint64, std::shared_ptr<BasePattern>> m_segmentPatternMap;
    mutable QReadWriteLock m_segmentLock;
    QHash<qint64, SegmentAutomation> m_segmentAutomations;
    mutable QMutex m_segmentAutomationMutex;
    qint64 m_projectSampleRate = 0;
    bool m_pianoAssetRequested = false;
    bool m_projectBackendReloading = false;
    // The two sources of the reloading flag: the model's own reload, and the engine's
    // reload handlers (which may arrive after the engine call returned).
    bool m_reloadHeldByModel = false;
    bool m_reloadReportedByEngine = false;
    // An apply that came while a reload ran; done when the reloading flag falls (GUI
    // thread).
    bool m_applyAfterReload = false;
    mutable QMutex m_projectBackendReloadingMutex;
    std::shared_ptr<AudioTrack> m_recordTargetTrack;
    // Patterns whose load task runs and whose result has not been handled.
    QSet<std::shared_ptr<AudioPattern>> m_loadingAudioPatterns;
    mutable QMutex m_loadingAudioPatternsMutex;
    QHash<std::shared_ptr<AudioPattern>, std::shared_ptr<PatternWaveform>> m_audioPatternWaveforms;
    mutable QMutex m_audioPatternWaveformsMutex;

    // Engine calls of the model's workers hold this for reading; creating and releasing the
    // context hold it for writing, so no worker is inside the engine meanwhile.
    mutable QReadWriteLock m_engineCallLock;
    // Counts released contexts; a load started for an older one touches no engine.
    std::atomic<quint64> m_contextGeneration {0};
    // A reload, and every engine call that may free decoded audio (removing a pattern,
    // releasing the context), hold it for writing; sample reads only try it and give zeros
    // meanwhile.
    mutable QReadWriteLock m_sampleAccessLock;

    EngineHandlerGuard<RIRAudioGraphModel> m_handlerGuard;
    std::function<QDateTime()> m_levelClock;
    SingSegmentBackend m_singSegmentBackend;
};
