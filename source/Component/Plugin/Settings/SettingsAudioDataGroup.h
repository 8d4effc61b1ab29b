#pragma once

#include <QString>

#include "Component/Plugin/Settings/SettingsBaseDataGroup.h"

// The group "Audio": sound devices, sample rate, block size, recording latency
// compensation, count-in and the new-device notice. A setter stores, writes and signals
// only a changed value (names compare exactly). GUI thread only.
class SettingsAudioDataGroup : public SettingsBaseDataGroup
{
    Q_OBJECT
    Q_PROPERTY(QString deviceType READ deviceType WRITE setDeviceType NOTIFY deviceTypeChanged)
    Q_PROPERTY(QString inputDevice READ inputDevice WRITE setInputDevice NOTIFY inputDeviceChanged)
    Q_PROPERTY(
        QString outputDevice READ outputDevice WRITE setOutputDevice NOTIFY outputDeviceChanged)
    Q_PROPERTY(QString outputDeviceChannel READ outputDeviceChannel WRITE setOutputDeviceChannel
            NOTIFY outputDeviceChannelChanged)
    Q_PROPERTY(bool shouldNoticeForNewDevice READ shouldNoticeForNewDevice WRITE
            setShouldNoticeForNewDevice NOTIFY shouldNoticeForNewDeviceChanged)
    Q_PROPERTY(int sampleRate READ sampleRate WRITE setSampleRate NOTIFY sampleRateChanged)
    Q_PROPERTY(int bufferSize READ bufferSize WRITE setBufferSize NOTIFY bufferSizeChanged)
    Q_PROPERTY(int latencyCompensation READ latencyCompensation WRITE setLatencyCompensation NOTIFY
            latencyCompensationChanged)
    Q_PROPERTY(
        int preBeatsLength READ preBeatsLength WRITE setPreBeatsLength NOTIFY preBeatsLengthChanged)

public:
    explicit SettingsAudioDataGroup(QObject *parent = nullptr);

    // Names of the device type (driver), the devices and the output channels; empty means
    // none chosen.
    QString deviceType() const;
    void setDeviceType(const QString &deviceType);
    QString inputDevice() const;
    void setInputDevice(const QString &inputDevice);
    QString outputDevice() const;
    void setOutputDevice(const QString &outputDevice);
    QString outputDeviceChannel() const;
    void setOutputDeviceChannel(const QString &outputDeviceChannel);
    bool shouldNoticeForNewDevice() const;
    void setShouldNoticeForNewDevice(bool shouldNotice);
    // Hz.
    int sampleRate() const;
    void setSampleRate(int sampleRateHz);
    // Samples per block; 0 is none chosen.
    int bufferSize() const;
    void setBufferSize(int blockFrameCount);
    // Milliseconds.
    int latencyCompensation() const;
    void setLatencyCompensation(int latencyMs);
    // Bars of count-in before a recording; 0 is none.
    int preBeatsLength() const;
    void setPreBeatsLength(int barCount);

Q_SIGNALS:
    void deviceTypeChanged();
    void inputDeviceChanged();
    void outputDeviceChanged();
    void outputDeviceChannelChanged();
    void shouldNoticeForNewDeviceChanged();
    void sampleRateChanged();
    void bufferSizeChanged();
    void latencyCompensationChanged();
    void preBeatsLengthChanged();

protected:
    QString groupName() const override;
    void loadWorker() override;
    void saveWorker() override;
    bool hasLegacyConfig() const override;
    void loadLegacyWorker() override;

private:
    QString m_deviceType;
    QString m_inputDevice;
    QString m_outputDevice;
    QString m_outputDeviceChannel;
    bool m_shouldNoticeForNewDevice = true;
    int m_sampleRate = 48000;
    int m_bufferSize = 0;
    int m_latencyCompensation = 50;
    int m_preBeatsLength = 1;
};
