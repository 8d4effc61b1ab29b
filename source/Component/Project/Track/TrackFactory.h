#pragma once

#include <memory>

#include "Component/Project/Track/TrackType.h"
#include "Component/Project/TrackInfo.h"

class BaseTrack;

// The one place live tracks are made from records. GUI thread only.
class TrackFactory
{
public:
    // The track of the record's kind with the record's patterns; null for a null record.
    static std::shared_ptr<BaseTrack> create(const std::shared_ptr<TrackInfo> &info);
    // A track of the given kind without patterns that takes over the record's common fields
    // (and singer and language from a sing record). A null record gives a default track.
    static std::shared_ptr<BaseTrack> create(
        TrackTypeNS::TrackType type, const std::shared_ptr<TrackInfo> &info);
    // An empty track in the project's next track colour.
    static std::shared_ptr<BaseTrack> createEmptyTrack();
};
