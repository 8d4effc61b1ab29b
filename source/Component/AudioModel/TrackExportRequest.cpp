/*
 * Stores the values of one request and tests whether they can be exported; the mute and ignore
 * flags keep their class defaults until a setter changes them.
 */
#include "Component/AudioModel/TrackExportRequest.h"

#include <cmath>
#include <utility>

TrackExportRequest::TrackExportRequest(std::shared_ptr<BaseTrack> track, double startPosition,
    double duration, unsigned long channelCount, int sampleRate, int sampleFormat, QString path)
    : m_track(std::move(track))
    , m_startPosition(startPosition)
    , m_duration(duration)
    , m_channelCount(channelCount)
    , m_sampleRate(sampleRate)
    , m_sampleFormat(sampleFormat)
    , m_path(std::move(path))
{ }

// A duration of 0 fails the 1e-12 test and a negative one the sign test; a start of exactly 0
// passes.
bool TrackExportRequest::isValid() const
{
    // Written so that a NaN fails every test.
    return m_track && std::abs(m_duration) >= 1e-12 && m_startPosition >= 0.0 && m_duration >= 0.0
        && m_sampleRate > 0 && m_sampleFormat > 0 && !m_path.isEmpty();
}
