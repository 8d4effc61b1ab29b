#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QReadWriteLock>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

#include "Component/AudioModel/EngineHandlerGuard.h"
#include "QOVAudioSDK/MetronomeBeat.h"

// The Qt front of the engine's transport, its two metronomes (the project's and the shared one
// of count-ins) and its recorder. Operations: GUI thread. Signals marked "engine thread" come
// from the engine's threads; GUI receivers get them queued.
class AudioEngineWrapper : public QObject
{
    Q_OBJECT

public:
    static AudioEngineWrapper *instance();
    // Tests build their own; the program uses instance().
    explicit AudioEngineWrapper(QObject *parent = nullptr);
    ~AudioEngineWrapper() override;

    // --- transport (false and 0 without an audio context)
    bool isPlaying() const;
    // Seconds; the last reported or sought position.
    double playbackProgress();
    // Stores and announces a position that moved more than 0.0005 s. Any thread.
    void updatePlaybackProgress(double seconds);
    // False when already playing, resp. already stopped, or without a context.
    bool startBeat();
    bool stopBeat();
    // Without a context the position is kept and sought once a context is ready.
    bool seek(double seconds);

    // --- metronomes
    bool isMetronomeOn();
    void setMetronomeOn(bool on);
    void setMetronomeBeats(const QList<qov::MetronomeBeat> &beats);
    bool isSharedMetronomeOn();
    void setSharedMetronomeBeats(const QList<qov::MetronomeBeat> &beats);
    void setSharedMetronomeOn(bool on);
    void seekSharedMetronome(double seconds);

    // --- recorder (needs no context)
    bool isRecording() const;
    void readRecordData(const float *&data, unsigned long &count) const;
    // Seconds recorded so far. Any thread.
    double recordDuration() const;
    QString recordPath() const;
    bool startRecording(const QString &filePath);
    void stopRecording();
    // Whole milliseconds.
    double fixedRecordDelayTime() const;
    // Truncated toward zero.
    void setFixedRecordDelayTime(double milliseconds);

Q_SIGNALS:
    void isPlayingChanged();
    // engine thread, or the GUI thread after a seek while stopped
    void playbackProgressChanged(double progress);
    void isMetronomeOnChanged();
    // engine thread
    void metronomeCurrBeatIndexUpdated(int beatIndex);
    void recordStarted(const QString &filePath);
    // engine thread
    void recordProgressUpdated(double duration);
    // the thread that called stopRecording
    void recordStopped();
    void fixedRecordDelayTimeChanged();
    // engine thread; count: beats last handed to setSharedMetronomeBeats
    void sharedMetronomeCurrBeatIndexUpdated(int beatIndex, qsizetype count);

private:
    void connectPendingSeek();

    double m_playbackProgress = 0;
    mutable QMutex m_progressMutex;
    double m_recordDuration = 0;
    mutable QMutex m_recordMutex;
    std::optional<double> m_pendingSeek;
    QString m_recordPath;
    // Written on the GUI thread, read by the shared-metronome handler.
    std::atomic<qsizetype> m_sharedMetronomeBeatCount {0};

    static QReadWriteLock s_callbackRunningLock;
    EngineHandlerGuard<AudioEngineWrapper> m_handlerGuard;
};
