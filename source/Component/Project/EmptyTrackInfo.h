#pragma once

#include "Component/Project/TrackInfo.h"

// The record of a track without singer and patterns. Any thread.
struct EmptyTrackInfo : public TrackInfo
{
    EmptyTrackInfo() = default;
    explicit EmptyTrackInfo(const QString &color);
    EmptyTrackInfo(const QString &name, const QString &color, float gain, float pan, bool mute,
        bool solo, bool record, bool listen);

    TrackTypeNS::TrackType type() const override { return TrackTypeNS::Empty; }
    void applyMetaInfo(const std::shared_ptr<TrackInfo> &other) override;
};
