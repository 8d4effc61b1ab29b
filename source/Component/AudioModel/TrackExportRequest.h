#pragma once

#include <QString>

#include <memory>

class BaseTrack;

// One stem of a track export: which track, which range (seconds) and which file. Any thread.
class TrackExportRequest
{
public:
    TrackExportRequest(std::shared_ptr<BaseTrack> track, double startPosition, double duration,
        unsigned long channelCount, int sampleRate, int sampleFormat, QString path);

    // Track set, start >= 0, duration > 1e-12, rate and format > 0, path not empty.
    bool isValid() const;

    std::shared_ptr<BaseTrack> track() const { return m_track; }
    void setTrack(std::shared_ptr<BaseTrack> track) { m_track = std::move(track); }
    double startPosition() const { return m_startPosition; }
    void setStartPosition(double startPosition) { m_startPosition = startPosition; }
    double duration() const { return m_duration; }
    void setDuration(double duration) { m_duration = duration; }
    unsigned long channelCount() const { return m_channelCount; }
    void setChannelCount(unsigned long channelCount) { m_channelCount = channelCount; }
    int sampleRate() const { return m_sampleRate; }
    void setSampleRate(int sampleRate) { m_sampleRate = sampleRate; }
    int sampleFormat() const { return m_sampleFormat; }
    void setSampleFormat(int sampleFormat) { m_sampleFormat = sampleFormat; }
    // A track muted in effect when the task starts renders silent.
    bool respectActualMuteState() const { return m_respectActualMuteState; }
    void setRespectActualMuteState(bool respect) { m_respectActualMuteState = respect; }
    // An audio track's disabled patterns are rendered too.
    bool ignoreAudioPatternDisabledState() const { return m_ignoreAudioPatternDisabledState; }
    void setIgnoreAudioPatternDisabledState(bool ignore)
    {
        m_ignoreAudioPatternDisabledState = ignore;
    }
    // The track renders at 0 dB, centred.
    bool ignoreTrackGainAndPan() const { return m_ignoreTrackGainAndPan; }
    void setIgnoreTrackGainAndPan(bool ignore) { m_ignoreTrackGainAndPan = ignore; }
    // The master renders at 0 dB.
    bool ignoreMasterGain() const { return m_ignoreMasterGain; }
    void setIgnoreMasterGain(bool ignore) { m_ignoreMasterGain = ignore; }
    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

private:
    std::shared_ptr<BaseTrack> m_track;
    double m_startPosition;
    double m_duration;
    unsigned long m_channelCount;
    int m_sampleRate;
    int m_sampleFormat;
    bool m_respectActualMuteState = true;
    bool m_ignoreAudioPatternDisabledState = false;
    bool m_ignoreTrackGainAndPan = false;
    bool m_ignoreMasterGain = false;
    QString m_path;
};
