#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "Component/AudioModel/RIRAudioGraphModelUtils.h"

class AudioDeviceWrapper;
class AudioEngineWrapper;
class DelayTask;
class QOVBridgeService;
class RIRAudioGraphModel;
class RecordWaveform;

// The one front through which editors, the transport bar, synthesis and the settings drive
// playback, count-in, recording and the sound device. It forwards to the engine's transport
// (AudioEngineWrapper) or, while the DAW bridge is active, to the host through
// QOVBridgeService, and turns their reports into one set of signals. While the host plays,
// every transport command is refused.
// GUI thread only, unless a function says otherwise.
class RIRAudioEngine : public QObject
{
    Q_OBJECT

public:
    using RMSLevel = RIRAudioGraphModelUtils::RMSLevel;

    // What the front drives and asks.
    struct Backends
    {
        AudioEngineWrapper *transport = nullptr;
        QOVBridgeService *bridge = nullptr;
        AudioDeviceWrapper *device = nullptr;
        RIRAudioGraphModel *model = nullptr;
    };

    static RIRAudioEngine *instance();
    // On the process-wide wrappers, bridge service and audio graph model.
    explicit RIRAudioEngine(QObject *parent = nullptr);
    // Tests build their own on objects of their own; each must outlive the front.
    RIRAudioEngine(const Backends &backends, QObject *parent = nullptr);
    ~RIRAudioEngine() override;

    // --- Transport (RIRAudioEngine.cpp) ---

    // True while the host plays over the bridge; else the transport's own flag.
    bool isPlaying() const;
    // Whether the DAW bridge is the backend.
    bool activeBackend() const;
    // False while the host plays or the project's audio reloads in the engine.
    bool isControlAllowed() const;
    bool backendIsControlAllowed() const;
    bool backendIsPlaying() const;
    // Seconds.
    double backendProgress() const;
    // The last published position, seconds.
    double playbackPosition() const { return m_playbackPosition; }
    bool isInterrupting() const { return m_isInterrupting; }
    bool needInterrupt() const;

    // Starts playback, from startSeconds when given. False when refused (control not allowed,
    // already playing) or when the backend did not start; the transport then stays stopped.
    bool play(std::optional<double> startSeconds = std::nullopt);
    bool stop();
    // fromCaret: play from the caret's time; else from the engine's own position.
    bool toggle(bool fromCaret);
    bool seek(double seconds);
    bool backendPlay(std::optional<double> startSeconds);
    bool backendStop();
    bool backendSeek(double seconds);
    void setPlaying(bool playing);
    void setInterrupt(bool interrupting);

    // The only writer of the published position: drops small steps that follow within 8 ms.
    void tryUpdatePlaybackPosition(double seconds);
    void processLoop(double seconds);
    void processProjectEnd(double seconds);
    void processRecordToProjectMaxEnd(double seconds);
    void updateLastPositionBeforeLoopEnd(double seconds);

    // One callback at a time; a context given (even null) that is gone silences it.
    void registerAskIfNeedInterruptCallback(QObject *context, std::function<bool()> callback);
    void infromNeedInterruptChanged();
    void updateInterrupt();
    void interrupt();
    void resume();

    void registerCanProcessPlaybackShortcutPred(QObject *context, std::function<bool()> pred);
    bool canProcessPlaybackShortcut();

    // Tests only: the transport state without a backend behind it. Sets the position at once
    // and runs the interrupt check of a published position; no signal, no loop or end check.
    void setPlaybackPositionForTests(double seconds);
    // Tests only: enters or leaves the playing state as play() and stop() do, with the
    // backend taken as started and stopped. False when already in that state.
    bool setPlayingForTests(bool playing);

    // --- Count-in and recording (RIRAudioEngineRecording.cpp) ---

    // A count-in of preSeconds that ends at startSeconds; callback(finished) at its end.
    // Nothing without an audio context or while a count-in runs.
    void playPreBeats(double startSeconds, double preSeconds, std::function<void(bool)> callback);
    void cancelPlayingPreBeats();
    bool isPreBeatPlaying() const { return m_preBeatsTask != nullptr; }
    bool isMetronomeOn() const;
    void setMetronomeOn(bool on);
    void toggleMetronomeOn();

    // Starts a take and, when stopped, playback from the caret. False when the take cannot
    // start, or when playback refuses to start (the take is then stopped again).
    bool startRecording(const QString &filePath);
    void stopRecording();
    bool isRecording() const;
    bool isRecordAvailable() const;
    // An input device is selected and offers at least one input channel.
    bool isInputDeviceAvailable() const;
    bool isInputDeviceReady() const;
    int recordChannelCount() const { return 1; }
    qint64 recordSampleRate() const;
    // The samples recorded so far; nothing while the bridge is active.
    void readRecordData(const float *&data, size_t &count) const;
    double recordDuration() const;
    QString recordPath() const;
    // The live waveform of the running recording, created on first use; owned here.
    RecordWaveform *recordWaveform();
    // Milliseconds.
    double fixedRecordDelayTime() const;
    void setFixedRecordDelayTime(double milliseconds);
    RMSLevel inputSignalLevel() const { return m_inputSignalLevel; }

    // --- Device settings (RIRAudioEngineDevices.cpp) ---

    bool hasAudioDeviceSetuped() const;
    QList<QString> availableDeviceTypes() const;
    QString currentAudioDeviceType() const;
    bool isAudioDeviceTypeAvailable(const QString &type) const;
    bool hasSeparateInputsAndOutputs() const;
    bool hasControlPanel() const;
    void showControlPanel();
    QList<QString> allOutputAudioDeviceNames() const;
    QString currentOutputAudioDeviceName() const;
    bool hasOutputAudioDevice(const QString &name) const;
    QList<QString> allOutputChannelsNames() const;
    bool hasOutputChannelsName(const QString &name) const;
    int currentOutputChannelsIndex() const;
    QString currentOutputChannelsName() const;
    QList<QString> allInputAudioDeviceNames() const;
    QString currentInputAudioDeviceName() const;
    bool hasInputAudioDevice(const QString &name) const;
    QList<QString> allInputChannelsNames() const;
    bool hasInputChannelsName(const QString &name) const;
    int currentInputChannelsIndex() const;
    QString currentInputChannelsName() const;
    QList<qint64> availableDeviceSampleRates() const;
    bool isDeviceSampleRateAvailable(qint64 sampleRate) const;
    qint64 currentDeviceSampleRate() const;
    QList<int> availableBufferSizes() const;
    bool isBufferSizeAvailable(int bufferSize) const;
    int bufferSize() const;
    int deviceBitDepth() const;

    // Before the first device setup each setter only stores its value as pending.
    void setCurrentAudioDeviceType(const QString &type);
    bool setCurrentOutputAudioDevice(const QString &name);
    bool setCurrentInputAudioDevice(const QString &name);
    void setCurrentOutputChannelsIndex(int index);
    void setCurrentOutputChannelsByName(const QString &name);
    void setCurrentDeviceSampleRate(qint64 sampleRate);
    void setBufferSize(int bufferSize);

    // -1 when the device offers no rate.
    qint64 findClosestDeviceSampleRateToProjectSampleRate() const;
    bool isDeviceSampleRateMismatchWithProjectSampleRate() const;
    void applyPendingDeviceSettings();

public Q_SLOTS:
    // The device's input level; its reports arrive queued. Passes at most one changed level
    // per 9 ms.
    void updateInputSignalLevelCache(float left, float right);

Q_SIGNALS:
    void isPlayingChanged(bool isPlaying);
    void isPlayingAboutToChange();
    void isInterruptingChanged(bool isInterrupting);
    void playbackPositionChanged(double playbackPosition);
    void isControlAllowedChanged();
    void isRecordAvailableChanged();
    void recordStarted(const QString &filePath);
    void recordStopped();
    void isRecordingChanged();
    void recordProgressUpdated(double duration);
    void fixedRecordDelayTimeChanged();
    void metronomeCurrBeatIndexUpdated(int beatIndex);
    void preBeatsStarted();
    void preBeatsStopped(bool hasFinished);
    void preBeatsMetronomeCurrBeatIndexUpdated(int beatIndex, qsizetype beatCount);
    void deviceAboutToBeSetuped();
    void deviceSetuped();
    void deviceSetupFailed(const QString &error);
    void currentAudioDeviceTypeChanged(QString type);
    void currentOutputAudioDeviceChanged(QString deviceName);
    void currentInputAudioDeviceChanged(QString deviceName);
    void allOutputAudioDeviceChanged(const QList<QString> &deviceNames);
    void allOutputChannelsChanged(const QList<QString> &newChannels);
    void allInputAudioDeviceChanged(const QList<QString> &deviceNames);
    void allInputChannelsChanged(const QList<QString> &newChannels);
    void availableDeviceSampleRatesChanged(const QList<int64_t> &newSampleRates);
    void availableBufferSizesChanged(const QList<int32_t> &newSamplesPerBlocks);
    void currentOutputChannelsChanged(int32_t newChannelsIndex);
    void currentInputChannelsChanged(int32_t newChannelsIndex);
    void currentDeviceSampleRateChanged(int64_t sampleRate);
    void bufferSizeChanged(int bufferSize);
    void hasControlPanelChanged(bool hasControlPanel);
    void inputSignalLevelUpdated(RIRAudioGraphModelUtils::RMSLevel level);
    void shouldInformUserForDeviceChange(QSet<QString> newDevices);
    void activeBackendChanged();

private:
    struct PlaybackShortcutPred
    {
        std::optional<QPointer<QObject>> context;
        std::function<bool()> pred;
    };

    void connectTransport();
    void connectRecording();
    void connectDevices();
    void onPreBeatsFinished(bool finished, const std::function<void(bool)> &callback);
    void rememberOutputDevices();
    void checkNewOutputDevices();
    void followProjectSampleRate();
    double caretSeconds() const;

    AudioEngineWrapper *m_transport;
    QOVBridgeService *m_bridge;
    AudioDeviceWrapper *m_device;
    RIRAudioGraphModel *m_model;

    bool m_isPlaying = false;
    bool m_isInterrupting = false;
    double m_playbackPosition = 0;
    QDateTime m_lastPlaybackPositionTime;
    bool m_lastPositionBeforeLoopEnd = false;
    QList<PlaybackShortcutPred> m_canProcessPlaybackShortcutPreds;
    std::optional<QPointer<QObject>> m_askIfNeedInterruptContext;
    std::function<bool()> m_askIfNeedInterruptCallback;
    DelayTask *m_preBeatsTask = nullptr;
    std::unique_ptr<RecordWaveform> m_recordWaveform;
    RMSLevel m_inputSignalLevel;
    QDateTime m_lastInputSignalLevelTime;
    QString m_lastAudioDeviceType;
    QSet<QString> m_lastOutputAudioDevices;
    std::optional<QString> m_pendingDeviceType;
    std::optional<QString> m_pendingOutputDevice;
    std::optional<QString> m_pendingInputDevice;
    std::optional<std::variant<int, QString>> m_pendingOutputChannels;
    std::optional<qint64> m_pendingDeviceSampleRate;
    std::optional<int> m_pendingBufferSize;
};
