/*
 * Copies the common track fields between a live track and its record, keeping the colour as QColor
 * here and as text there, so a new shared field belongs in both applyMetaInfo and
 * fillPureMetaInfo.
 */
#include "Component/Project/Track/BaseTrack.h"

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Project.h"

BaseTrack::BaseTrack(const std::shared_ptr<TrackInfo> &info)
{
    // With a null record the members keep their declared defaults.
    applyMetaInfo(info);
}

BaseTrack::~BaseTrack() = default;

void BaseTrack::applyMetaInfo(const std::shared_ptr<TrackInfo> &info)
{
    if (!info) {
        QOV_LOG_WARN << "applyMetaInfo: no track record";
        return;
    }
    m_name = info->name;
    m_color = QColor::fromString(info->color);
    m_gain = info->gain;
    m_pan = info->pan;
    m_mute = info->mute;
    m_solo = info->solo;
    m_record = info->record;
    m_listen = info->listen;
    m_channel = info->channel;
}

void BaseTrack::fillPureMetaInfo(const std::shared_ptr<TrackInfo> &info) const
{
    if (!info) {
        QOV_LOG_WARN << "fillPureMetaInfo: no track record";
        return;
    }
    info->name = m_name;
    // HexRgb drops the alpha channel: a colour read from "#80ff0000" is written back as "#ff0000".
    info->color = m_color.name(QColor::HexRgb);
    info->gain = m_gain;
    info->pan = m_pan;
    info->mute = m_mute;
    info->solo = m_solo;
    info->record = m_record;
    info->listen = m_listen;
    info->channel = m_channel;
}

QColor BaseTrack::getSubColor() const
{
    // Null only while the singleton registry is torn down at exit.
    const Project *project = Project::instance();
    if (!project)
        return QColor();
    // The look-up goes by colour text, so tracks differing only in alpha share a secondary colour.
    return QColor::fromString(project->getSubColor(m_color.name(QColor::HexRgb)));
}
