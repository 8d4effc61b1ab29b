/*
 * Fills the common track fields through TrackInfo and keeps only the pattern list here; the list
 * holds shared pointers, so copying it shares the pattern records instead of duplicating them.
 */
#include "Component/Project/AudioTrackInfo.h"

AudioTrackInfo::AudioTrackInfo(const QString &color)
    : TrackInfo(QString(), color, 0.0f, 0.0f, false, false, false, false, 0)
{ }

AudioTrackInfo::AudioTrackInfo(const QString &name, const QString &color, float gain, float pan,
    bool mute, bool solo, bool record, bool listen, int channel,
    const QList<std::shared_ptr<AudioPatternInfo>> &patterns)
    : TrackInfo(name, color, gain, pan, mute, solo, record, listen, channel)
    , patterns(patterns)
{ }

void AudioTrackInfo::applyMetaInfo(const std::shared_ptr<TrackInfo> &other)
{
    TrackInfo::applyMetaInfo(other);
}
