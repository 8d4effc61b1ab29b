#pragma once

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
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

#include "Component/AudioModel/EngineHandlerGuard.h"
#include "Component/AudioModel/RIRAudioGraphModelUtils.h"
#include "QOVAudioSDK/MetronomeBeat.h"

class AudioPattern;
class AudioTrack;
class BasePattern;
class BaseTrack;
class QThreadPool;
class SingPattern;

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

    // Mute state as mixer state decides it: muted itself, or silenced by another track's
    // solo.
    bool isTrackActuallyMuted(const std::shared_ptr<BaseTrack> &track) const;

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
    void playNoteHint(int pitch);
    void stopNoteHint(int pitch);

    // The length in seconds (above 0) of the pattern's audio file, read from its header
    // without decoding; no value for a null pattern (after the assertion "pattern") or a
    // file that is not readable this way or holds no audio (logged).
    std::optional<double> glanceDurationForAudioPattern(
        const std::shared_ptr<AudioPattern> &pattern) const;

signals:
    void newAudioContextReady();
    void failedToCreateAudioContext();
    void audioContextAboutToBeDestroyed();
    void trackLevelUpdated(
        std::shared_ptr<BaseTrack> track, RIRAudioGraphModelUtils::RMSLevel level);
    void masterLevelUpdated(RIRAudioGraphModelUtils::RMSLevel level);
    void projectSampleRateChanged();
    void projectBackendReloadStateChanged();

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

    // Links to track and pattern mirroring and to the record target; they come with the
    // mirroring of the project into the engine and do nothing yet.
    void connectWithTrackState();
    void resendSingPatternRanges();
    void muteRecordTargetPatterns(const QString &recordPath);
    void restoreRecordTargetPatterns();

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

    // Engine calls of the model's workers hold this for reading; creating and releasing the
    // context hold it for writing, so no worker is inside the engine meanwhile.
    mutable QReadWriteLock m_engineCallLock;
    // Counts released contexts; a load started for an older one touches no engine.
    std::atomic<quint64> m_contextGeneration {0};
    // A reload holds it for writing; sample reads only try it and give zeros meanwhile.
    mutable QReadWriteLock m_sampleAccessLock;

    EngineHandlerGuard<RIRAudioGraphModel> m_handlerGuard;
    std::function<QDateTime()> m_levelClock;
    SingSegmentBackend m_singSegmentBackend;
};
