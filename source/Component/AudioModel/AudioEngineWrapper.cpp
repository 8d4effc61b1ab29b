/*
 * Passes transport, metronome and recorder calls on to the static qov::ContextBridge and turns the
 * engine's reports into Qt signals. The constructor registers handlers that the engine calls on
 * its own threads under m_handlerGuard; what they share with callers sits behind a mutex or in an
 * atomic. The playback position arrives from the progress handler or from a seek while stopped,
 * and both meet in updatePlaybackProgress(). A seek made without an audio context is kept and
 * replayed when RIRAudioGraphModel announces a new one. Recorder calls go through without a
 * context check.
 */
#include "Component/AudioModel/AudioEngineWrapper.h"

#include <QMutexLocker>

#include <cmath>
#include <limits>
#include <vector>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QString/QStringHelper.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/AudioModel/QOVBridgeWrapper.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Feature/Create/CreateManager.h"
#include "QOVAudioSDK/ContextBridge.h"

// Shared by all instances, so closing one also waits for running handlers of another.
QReadWriteLock AudioEngineWrapper::s_callbackRunningLock;

namespace {

std::vector<qov::MetronomeBeat> toBeatVector(const QList<qov::MetronomeBeat> &beats)
{
    return std::vector<qov::MetronomeBeat>(beats.cbegin(), beats.cend());
}

bool hasContext()
{
    return qov::ContextBridge::existsAudioContext();
}

// Truncated toward zero; a value an int cannot hold ends at its limit, a NaN at 0.
int toWholeMilliseconds(double milliseconds)
{
    // A NaN compares false with both limits below and would reach the cast.
    if (std::isnan(milliseconds))
        return 0;
    const double whole = std::trunc(milliseconds);
    // Both limits are tested before the cast because converting a double outside int's range is
    // undefined behaviour. 3e9 ends as 2147483647, and so does infinity; -2.7 passes both tests
    // and gives -2.
    if (whole <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (whole >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(whole);
}

} // namespace

// A macro because it has to return from the calling method; an empty argument leaves a plain
// return for void methods.
#define RETURN_IF_NO_CONTEXT(result)                                                               \
    if (!hasContext()) {                                                                           \
        QOV_LOG_WARN << "Called but no audio context exists. Ignored.";                            \
        return result;                                                                             \
    }

AudioEngineWrapper *AudioEngineWrapper::instance()
{
    return singletonInstance<AudioEngineWrapper>();
}

AudioEngineWrapper::AudioEngineWrapper(QObject *parent)
    : QObject(parent)
    , m_handlerGuard(s_callbackRunningLock, this)
{
    qov::ContextBridge::registerPlaybackProgressHandler(m_handlerGuard.wrap(
        [](AudioEngineWrapper *self, double position) { self->updatePlaybackProgress(position); }));
    qov::ContextBridge::registerMetronomeBeatsHandler(
        m_handlerGuard.wrap([](AudioEngineWrapper *self, int beatIndex) {
            Q_EMIT self->metronomeCurrBeatIndexUpdated(beatIndex);
        }));
    qov::ContextBridge::registerRecorderProgressHandler(
        m_handlerGuard.wrap([](AudioEngineWrapper *self, double seconds) {
            {
                QMutexLocker locker(&self->m_recordMutex);
                self->m_recordDuration = seconds;
            }
            // Emitted after the mutex is released, so a directly connected receiver may call
            // recordDuration().
            Q_EMIT self->recordProgressUpdated(seconds);
        }));
    qov::ContextBridge::registerRecorderStoppedHandler(
        m_handlerGuard.wrap([](AudioEngineWrapper *self) {
            // Emitted before the reset, so a directly connected receiver still reads the last
            // reported duration.
            Q_EMIT self->recordStopped();
            QMutexLocker locker(&self->m_recordMutex);
            self->m_recordDuration = 0;
        }));
    qov::ContextBridge::registerSharedMetronomeBeatsHandler(
        m_handlerGuard.wrap([](AudioEngineWrapper *self, int beatIndex) {
            Q_EMIT self->sharedMetronomeCurrBeatIndexUpdated(
                beatIndex, self->m_sharedMetronomeBeatCount.load(std::memory_order_acquire));
        }));

    // Without a CreateManager, connectPendingSeek() does not run and a kept seek is not replayed.
    if (CreateManager *create = CreateManager::instance())
        create->runAfterMainStudioWidgetConstructed(this, [this] { connectPendingSeek(); });

    // With this object as receiver, the path is cleared on its own thread, whichever thread
    // reported the stop.
    connect(this, &AudioEngineWrapper::recordStopped, this, [this] { m_recordPath.clear(); });
}

AudioEngineWrapper::~AudioEngineWrapper()
{
    // Has to come first: the handlers use mutexes and fields that are destroyed right after this
    // body.
    m_handlerGuard.close();
}

void AudioEngineWrapper::connectPendingSeek()
{
    RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
    if (!model)
        return;
    connect(model, &RIRAudioGraphModel::newAudioContextReady, this, [this] {
        if (!m_pendingSeek)
            return;
        // The host drives the position in plug-in mode; keep it for a context of our own.
        const QOVBridgeWrapper *bridge = QOVBridgeWrapper::instance();
        if (bridge && bridge->isPluginMode())
            return;
        // Copied out because seek() writes m_pendingSeek itself when no context exists. The reset
        // follows whatever seek() returns, so a kept position is tried once.
        const double seconds = *m_pendingSeek;
        seek(seconds);
        m_pendingSeek.reset();
    });
    connect(model, &RIRAudioGraphModel::audioContextAboutToBeDestroyed, this, [this] { seek(0); });
}

bool AudioEngineWrapper::isPlaying() const
{
    return hasContext() && qov::ContextBridge::getIsPlaying();
}

double AudioEngineWrapper::playbackProgress()
{
    QMutexLocker locker(&m_progressMutex);
    // The reset is silent and changes the base for the next comparison: with 12 s stored and the
    // context gone, this returns 0, and a later report of 0 is not announced.
    if (!hasContext())
        m_playbackProgress = 0;
    return m_playbackProgress;
}

void AudioEngineWrapper::updatePlaybackProgress(double seconds)
{
    QMutexLocker locker(&m_progressMutex);
    // Compared with the last stored position, not the last report, so small steps add up: with 2.0
    // stored, 2.0004 is dropped and 2.0008 is announced.
    const double difference = std::abs(m_playbackProgress - seconds);
    // A NaN on either side compares false: store it rather than stick at the old position.
    if (!(difference <= 0.0005)) {
        m_playbackProgress = seconds;
        Q_EMIT playbackProgressChanged(seconds);
    }
}

bool AudioEngineWrapper::startBeat()
{
    RETURN_IF_NO_CONTEXT(false)
    if (qov::ContextBridge::getIsPlaying())
        return false;
    const bool started = qov::ContextBridge::startBeat();
    // Sent even when the engine refused to start; the signal carries no state, so receivers have
    // to ask isPlaying().
    Q_EMIT isPlayingChanged();
    return started;
}

bool AudioEngineWrapper::stopBeat()
{
    RETURN_IF_NO_CONTEXT(false)
    if (!qov::ContextBridge::getIsPlaying())
        return false;
    const bool stopped = qov::ContextBridge::stopBeat();
    Q_EMIT isPlayingChanged();
    return stopped;
}

bool AudioEngineWrapper::seek(double seconds)
{
    if (!hasContext()) {
        QOV_LOG_WARN << "Called but no audio context exists. It will be seeked once an audio "
                        "context was created.";
        // A later seek overwrites the kept one, so the last request wins. The false result here
        // means postponed, not dropped.
        m_pendingSeek = seconds;
        return false;
    }
    const bool sought = qov::ContextBridge::seek(seconds);
    // While playing, the new position is left to the engine's progress reports. While stopped it
    // is stored here, so playbackProgress() returns it at once.
    if (sought && !isPlaying()) {
        updatePlaybackProgress(seconds);
        return true;
    }
    return sought;
}

bool AudioEngineWrapper::isMetronomeOn()
{
    return hasContext() && qov::ContextBridge::getMetronomeOn();
}

void AudioEngineWrapper::setMetronomeOn(bool on)
{
    RETURN_IF_NO_CONTEXT()
    qov::ContextBridge::setMetronomeOn(on);
    Q_EMIT isMetronomeOnChanged();
}

void AudioEngineWrapper::setMetronomeBeats(const QList<qov::MetronomeBeat> &beats)
{
    RETURN_IF_NO_CONTEXT()
    qov::ContextBridge::setMetronomeBeats(toBeatVector(beats));
}

bool AudioEngineWrapper::isSharedMetronomeOn()
{
    return hasContext() && qov::ContextBridge::getSharedMetronomeOn();
}

void AudioEngineWrapper::setSharedMetronomeBeats(const QList<qov::MetronomeBeat> &beats)
{
    RETURN_IF_NO_CONTEXT()
    m_sharedMetronomeBeatCount.store(beats.size(), std::memory_order_release);
    // The count is stored before the beats are handed over, so a beat reported from the new list
    // is not paired with the previous count.
    qov::ContextBridge::setSharedMetronomeBeats(toBeatVector(beats));
}

// No signal follows, unlike setMetronomeOn().
void AudioEngineWrapper::setSharedMetronomeOn(bool on)
{
    RETURN_IF_NO_CONTEXT()
    qov::ContextBridge::setSharedMetronomeOn(on);
}

// Unlike seek(), a position given without a context is dropped, not kept.
void AudioEngineWrapper::seekSharedMetronome(double seconds)
{
    RETURN_IF_NO_CONTEXT()
    qov::ContextBridge::seekSharedMetronome(seconds);
}

bool AudioEngineWrapper::isRecording() const
{
    return qov::ContextBridge::getIsRecording();
}

void AudioEngineWrapper::readRecordData(const float *&data, unsigned long &count) const
{
    qov::ContextBridge::readRecordData(data, count);
}

double AudioEngineWrapper::recordDuration() const
{
    QMutexLocker locker(&m_recordMutex);
    return m_recordDuration;
}

QString AudioEngineWrapper::recordPath() const
{
    // Read without a lock: the path is written on this object's thread, by startRecording() and
    // the recordStopped connection.
    return m_recordPath;
}

bool AudioEngineWrapper::startRecording(const QString &filePath)
{
    if (!qov::ContextBridge::startRecording(QStringHelper::toAudioBackendStr(filePath)))
        return false;
    // Set before the signal, so receivers of recordStarted can already read recordPath(). A
    // refused start leaves the path as it was.
    m_recordPath = filePath;
    Q_EMIT recordStarted(filePath);
    return true;
}

void AudioEngineWrapper::stopRecording()
{
    // Path and duration are not reset here but when the engine's stopped handler runs.
    qov::ContextBridge::stopRecording();
}

double AudioEngineWrapper::fixedRecordDelayTime() const
{
    return static_cast<double>(qov::ContextBridge::getFixedRecordDelayTime());
}

void AudioEngineWrapper::setFixedRecordDelayTime(double milliseconds)
{
    // The engine gets the whole number, so 12.9 is handed on as 12; receivers of the signal should
    // read the value back.
    qov::ContextBridge::setFixedRecordDelayTime(toWholeMilliseconds(milliseconds));
    Q_EMIT fixedRecordDelayTimeChanged();
}
