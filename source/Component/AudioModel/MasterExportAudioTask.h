#pragma once

#include <QString>

#include "Component/AudioModel/ExportAudioTask.h"

// Renders the whole mix, as the solo and mute states say, into one file. GUI thread.
class MasterExportAudioTask : public ExportAudioTask
{
    Q_OBJECT

public:
    // The path's extension selects the encoder; sampleFormat is bits per sample.
    MasterExportAudioTask(const QString &path, unsigned long channelCount, int sampleRate,
        int sampleFormat, double startPosition, double duration, QObject *parent = nullptr);

    // Starts the export; a second call only logs.
    void handle() override;
    // Stops the running export, removes its file and reports Canceled; nothing while idle.
    void cancel() override;

    QString path() const { return m_path; }
    unsigned long channelCount() const { return m_channelCount; }
    int sampleRate() const { return m_sampleRate; }
    int sampleFormat() const { return m_sampleFormat; }
    double startPosition() const { return m_startPosition; }
    double duration() const { return m_duration; }

private:
    QString m_path;
    unsigned long m_channelCount;
    int m_sampleRate;
    int m_sampleFormat;
    double m_startPosition;
    double m_duration;
    bool m_started = false;
};
