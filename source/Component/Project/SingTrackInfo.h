#pragma once

#include <QList>
#include <QtGlobal>

#include "Component/Project/Language.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/Singer/SingerMixInfo.h"
#include "Component/Project/TrackInfo.h"

// The record of a sing track: its singer mix (by value), default lyric language and sing
// pattern records. Any thread.
struct SingTrackInfo : public TrackInfo
{
    SingTrackInfo() = default;
    SingTrackInfo(const QString &color, const SingerMixInfo &singer);
    SingTrackInfo(const QString &color, const SingerMixInfo &singer, LanguageNS::Language language);
    SingTrackInfo(const QString &name, const QString &color, float gain, float pan, bool mute,
        bool solo, bool record, bool listen, int channel, const SingerMixInfo &singer,
        LanguageNS::Language language, const QList<std::shared_ptr<SingPatternInfo>> &patterns);

    TrackTypeNS::TrackType type() const override { return TrackTypeNS::Sing; }
    // The common fields, and singer and language when other is a sing track; never patterns.
    void applyMetaInfo(const std::shared_ptr<TrackInfo> &other) override;

    // A doubled take: a new record with this one's fields and deep copies of its pattern
    // records, each randomised by SingPatternInfo::doubleRandom from the same seed. This
    // record is left unchanged.
    std::shared_ptr<SingTrackInfo> doubleTrack(quint64 seed, double pointInterval,
        double pitchRange, double pitchScalePercent, double timeRange, double genderRange) const;

    SingerMixInfo singer;
    LanguageNS::Language language = LanguageNS::Language::CHN;
    QList<std::shared_ptr<SingPatternInfo>> patterns;
};
