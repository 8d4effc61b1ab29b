#pragma once

#include <QList>
#include <QObject>
#include <QReadWriteLock>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>

#include "Component/AudioModel/EngineHandlerGuard.h"

// The Qt front of the engine's sound-device settings: sets the device up once, keeps a cache
// of what the settings page shows, refreshes it on every device change the engine reports and
// announces each cached value that changed. GUI thread only, except the signals marked
// "engine thread", which GUI receivers get queued.
class AudioDeviceWrapper : public QObject
{
    Q_OBJECT

public:
    static AudioDeviceWrapper *instance();
    // Tests build their own; the program uses instance().
    explicit AudioDeviceWrapper(QObject *parent = nullptr);
    ~AudioDeviceWrapper() override;

    // --- set-up
    // Asks the engine until the first device change was reported; nothing afterwards.
    void setupAudioDevice();
    bool hasAudioDeviceSetuped() const { return m_setuped; }
    void restartAudioDeviceIfNeeded();

    // --- cached (empty, false, -1 or 0 before the set-up)
    QStringList getAvailableDeviceTypes() const { return m_deviceTypes; }
    QString getCurrentAudioDeviceType() const { return m_currentDeviceType; }
    QStringList getAllOutputAudioDeviceNames() const { return m_outputDeviceNames; }
    QSet<QString> getAllOutputAudioDeviceNameSet() const { return m_outputDeviceNameSet; }
    QStringList getAllInputAudioDeviceNames() const { return m_inputDeviceNames; }
    QString getCurrentOutputAudioDeviceName() const { return m_currentOutputDeviceName; }
    QString getCurrentInputAudioDeviceName() const { return m_currentInputDeviceName; }
    QStringList getAllOutputChannelsNames() const { return m_outputChannelNames; }
    QStringList getAllInputChannelsNames() const { return m_inputChannelNames; }
    QList<int64_t> getAvailableDeviceSampleRates() const { return m_sampleRates; }
    QList<int32_t> getAvailableSamplesPerBlocks() const { return m_samplesPerBlocks; }
    bool hasControlPanel() const { return m_hasControlPanel; }
    bool isAudioDeviceTypeAvailable(const QString &type) const;
    bool hasOutputAudioDevice(const QString &name) const;
    bool hasInputAudioDevice(const QString &name) const;
    bool hasOutputChannelsName(const QString &name) const;
    bool hasInputChannelsName(const QString &name) const;
    bool isDeviceSampleRateAvailable(int64_t sampleRate) const;
    bool isSamplePerBlockAvailable(int32_t samplesPerBlock) const;
    // Empty when the cached index is out of the cached names.
    QString getCurrentOutputChannelsName() const;
    QString getCurrentInputChannelsName() const;

    // --- read from the engine each time
    QStringList fetchAvailableDeviceTypes() const;
    QString fetchCurrentAudioDeviceType() const;
    QStringList fetchAllOutputAudioDeviceNames() const;
    QStringList fetchAllInputAudioDeviceNames() const;
    QStringList fetchAllOutputChannelsNames() const;
    QStringList fetchAllInputChannelsNames() const;
    QString fetchCurrentOutputAudioDeviceName() const;
    QString fetchCurrentInputAudioDeviceName() const;
    // Whole samples per second, truncated.
    QList<int64_t> fetchAvailableDeviceSampleRates() const;
    QList<int32_t> fetchAvailableSamplesPerBlocks() const;
    bool fetchHasControlPanel() const;
    int getCurrentOutputChannelsIndex() const;
    int getCurrentInputChannelsIndex() const;
    // Whole samples per second, truncated.
    int64_t getCurrentDeviceSampleRate() const;
    int getSamplesPerBlock() const;
    int getDeviceBitDepth() const;
    bool hasSeparateInputsAndOutputs() const;
    bool isPluginMode() const;

    // --- settings; the cache follows on the next device change report
    void setCurrentAudioDeviceType(const QString &type);
    // The engine's error text, empty on success.
    QString setCurrentOutputAudioDevice(const QString &name);
    QString setCurrentInputAudioDevice(const QString &name);
    void setCurrentDeviceSampleRate(int64_t sampleRate);
    void setSamplesPerBlock(int samples);
    // -1 selects none; an index beyond the cached channel names selects none (logged).
    void setCurrentOutputChannelsIndex(int index);
    void setCurrentInputChannelsIndex(int index);
    // An empty name selects none; false (nothing changes) for a name not cached.
    bool setCurrentOutputChannelsByName(const QString &name);
    void showControlPanel();

Q_SIGNALS:
    void deviceAboutToBeSetuped();
    void deviceHasPostSetup();
    void deviceSetuped();
    // engine thread
    void deviceSetupFailed(const QString &error);
    // engine thread, or the GUI thread after a setting changed
    void deviceMayChanged();
    void allOutputAudioDeviceChanged(const QStringList &deviceNames);
    void allOutputChannelsChanged(const QStringList &newChannels);
    void allInputAudioDeviceChanged(const QStringList &deviceNames);
    void allInputChannelsChanged(const QStringList &newChannels);
    void availableSampleRatesChanged(const QList<int64_t> &newSampleRates);
    void availableSamplesPerBlockChanged(const QList<int32_t> &newSamplesPerBlocks);
    void currentAudioDeviceTypeChanged(QString newDeviceType);
    void currentOutputChannelsChanged(int32_t newChannelsIndex);
    void currentInputChannelsChanged(int32_t newChannelsIndex);
    void currentOutputAudioDeviceChanged(QString deviceName);
    void currentInputAudioDeviceChanged(QString deviceName);
    void currentDeviceSampleRateChanged(int64_t sampleRate);
    void samplesPerBlockChanged(int32_t samplesPerBlock);
    void hasControlPanelChanged(bool hasControlPanel);
    // engine thread
    void inputSignalLevelUpdated(float left, float right);

private Q_SLOTS:
    void updateCaches();

private:
    void setChannelsIndex(bool output, int index);

    bool m_setuped = false;
    QStringList m_deviceTypes;
    QSet<QString> m_deviceTypeSet;
    QStringList m_outputDeviceNames;
    QSet<QString> m_outputDeviceNameSet;
    QStringList m_inputDeviceNames;
    QSet<QString> m_inputDeviceNameSet;
    QStringList m_outputChannelNames;
    QSet<QString> m_outputChannelNameSet;
    QStringList m_inputChannelNames;
    QSet<QString> m_inputChannelNameSet;
    QList<int64_t> m_sampleRates;
    QSet<int64_t> m_sampleRateSet;
    QList<int32_t> m_samplesPerBlocks;
    QSet<int32_t> m_samplesPerBlockSet;
    QString m_currentDeviceType;
    QString m_currentOutputDeviceName;
    QString m_currentInputDeviceName;
    int m_currentOutputChannelsIndex = -1;
    int m_currentInputChannelsIndex = -1;
    int64_t m_currentDeviceSampleRate = 0;
    int m_samplesPerBlock = 0;
    bool m_hasControlPanel = false;

    static QReadWriteLock s_callbackRunningLock;
    EngineHandlerGuard<AudioDeviceWrapper> m_handlerGuard;
};
