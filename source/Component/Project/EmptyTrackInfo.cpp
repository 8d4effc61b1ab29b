/*
 * Fills the common track fields through TrackInfo; no constructor takes a channel, so the two
 * defined here pass 0, and applyMetaInfo leaves the work to the base.
 */
#include "Component/Project/EmptyTrackInfo.h"

EmptyTrackInfo::EmptyTrackInfo(const QString &color)
    : TrackInfo(QString(), color, 0.0f, 0.0f, false, false, false, false, 0)
{ }

EmptyTrackInfo::EmptyTrackInfo(const QString &name, const QString &color, float gain, float pan,
    bool mute, bool solo, bool record, bool listen)
    : TrackInfo(name, color, gain, pan, mute, solo, record, listen, 0)
{ }

void EmptyTrackInfo::applyMetaInfo(const std::shared_ptr<TrackInfo> &other)
{
    TrackInfo::applyMetaInfo(other);
}
