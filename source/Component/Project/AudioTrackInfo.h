#pragma once

#include <QList>

#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/TrackInfo.h"

// The record of an audio track with its audio pattern records. Any thread.
struct AudioTrackInfo : public TrackInfo
{
    AudioTrackInfo() = default;
    explicit AudioTrackInfo(const QString &color);
    AudioTrackInfo(const QString &name, const QString &color, float gain, float pan, bool mute,
        bool solo, bool record, bool listen, int channel,
        const QList<std::shared_ptr<AudioPatternInfo>> &patterns);

    TrackTypeNS::TrackType type() const override { return TrackTypeNS::Audio; }
    // The common fields only; the track keeps its own patterns.
    void applyMetaInfo(const std::shared_ptr<TrackInfo> &other) override;

    QList<std::shared_ptr<AudioPatternInfo>> patterns;
};
