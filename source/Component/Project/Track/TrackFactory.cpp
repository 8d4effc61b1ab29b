/*
 * Builds live tracks by dispatching on a record's kind. The overload with an explicit type first
 * makes a blank record of that type, lets it take over what applies from the given one, and then
 * goes through the same dispatch, as does the empty track.
 */
#include "Component/Project/Track/TrackFactory.h"

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/EmptyTrackInfo.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/EmptyTrack.h"
#include "Component/Project/Track/SingTrack.h"

std::shared_ptr<BaseTrack> TrackFactory::create(const std::shared_ptr<TrackInfo> &info)
{
    if (!info) {
        QOV_LOG_WARN << "TrackFactory::create: no track record";
        return nullptr;
    }
    // Each record class answers its own kind, so the casts hold.
    switch (info->type()) {
    case TrackTypeNS::Empty:
        return std::make_shared<EmptyTrack>(std::static_pointer_cast<EmptyTrackInfo>(info));
    case TrackTypeNS::Sing:
        return std::make_shared<SingTrack>(std::static_pointer_cast<SingTrackInfo>(info));
    case TrackTypeNS::Audio:
        return std::make_shared<AudioTrack>(std::static_pointer_cast<AudioTrackInfo>(info));
    }
    A_UNREACHABLE();
}

std::shared_ptr<BaseTrack> TrackFactory::create(
    TrackTypeNS::TrackType type, const std::shared_ptr<TrackInfo> &info)
{
    std::shared_ptr<TrackInfo> fresh;
    switch (type) {
    case TrackTypeNS::Empty:
        fresh = std::make_shared<EmptyTrackInfo>();
        break;
    case TrackTypeNS::Sing:
        fresh = std::make_shared<SingTrackInfo>();
        break;
    case TrackTypeNS::Audio:
        fresh = std::make_shared<AudioTrackInfo>();
        break;
    default:
        A_UNREACHABLE();
    }
    // A virtual call on the new record, so the target kind decides what it takes over. A null info
    // leaves the defaults in place and needs no check here.
    fresh->applyMetaInfo(info);
    return create(fresh);
}

std::shared_ptr<BaseTrack> TrackFactory::createEmptyTrack()
{
    Project *project = Project::instance();
    // Without a project there is no one to ask for the next colour, and the first palette colour
    // serves.
    const QString color = project ? project->getNewTrackColor(nullptr) : Project::colors.first();
    return create(std::make_shared<EmptyTrackInfo>(color));
}
