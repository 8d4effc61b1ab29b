/*
 * Sets up and copies the fields common to track records.
 */
#include "Component/Project/TrackInfo.h"

TrackInfo::TrackInfo(const QString &name, const QString &color, float gain, float pan, bool mute,
    bool solo, bool record, bool listen, int channel)
    : name(name)
    , color(color)
    , gain(gain)
    , pan(pan)
    , mute(mute)
    , solo(solo)
    , record(record)
    , listen(listen)
    , channel(channel)
{ }

TrackInfo::~TrackInfo() = default;

// Pure virtual, yet given a body that an overriding kind can call by its qualified name for the
// shared part; a new common field has to be copied here too.
void TrackInfo::applyMetaInfo(const std::shared_ptr<TrackInfo> &other)
{
    if (!other)
        return;
    name = other->name;
    color = other->color;
    gain = other->gain;
    pan = other->pan;
    mute = other->mute;
    solo = other->solo;
    record = other->record;
    listen = other->listen;
    channel = other->channel;
}
