/*
 * Turns the shared fields of a live empty track into a fresh record on request; with no patterns
 * to add, both record methods give the same content.
 */
#include "Component/Project/Track/EmptyTrack.h"

#include <QCoreApplication>

EmptyTrack::EmptyTrack(const std::shared_ptr<EmptyTrackInfo> &info)
    : BaseTrack(info)
{ }

EmptyTrack::~EmptyTrack() = default;

QString EmptyTrack::defaultName() const
{
    return QCoreApplication::translate("Project", "空轨道");
}

std::shared_ptr<TrackInfo> EmptyTrack::info() const
{
    return metaInfo();
}

std::shared_ptr<TrackInfo> EmptyTrack::metaInfo() const
{
    auto record = std::make_shared<EmptyTrackInfo>();
    fillPureMetaInfo(record);
    return record;
}
