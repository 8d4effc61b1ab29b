#pragma once

#include <QString>

#include <memory>

#include "Component/Project/EmptyTrackInfo.h"
#include "Component/Project/Track/BaseTrack.h"

// A placeholder row without singer or patterns until something is dropped on it (the
// factory then makes a sing or audio track of its record). GUI thread only.
class EmptyTrack : public BaseTrack
{
public:
    explicit EmptyTrack(const std::shared_ptr<EmptyTrackInfo> &info);
    ~EmptyTrack() override;

    // The translated "空轨道".
    QString defaultName() const override;
    TrackTypeNS::TrackType type() const override { return TrackTypeNS::Empty; }
    // An EmptyTrackInfo; the two are the same for a track without patterns.
    std::shared_ptr<TrackInfo> info() const override;
    std::shared_ptr<TrackInfo> metaInfo() const override;
};
