#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

#include "Component/Project/Language.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/SingerMix.h"
#include "Component/Project/Track/PatternTrack.h"

class SingPattern;

// A track of sing patterns with the singer it sings with (a mix held by value) and the
// lyric language new lyrics get. GUI thread only.
class SingTrack : public PatternTrack
{
public:
    // The singer and language of the record, then its pattern records as patterns in order.
    explicit SingTrack(const std::shared_ptr<SingTrackInfo> &info);
    ~SingTrack() override;

    // The singer's display name.
    QString defaultName() const override;
    TrackTypeNS::TrackType type() const override { return TrackTypeNS::Sing; }
    // A SingTrackInfo (with and without its pattern records).
    std::shared_ptr<TrackInfo> info() const override;
    std::shared_ptr<TrackInfo> metaInfo() const override;
    std::shared_ptr<SingTrackInfo> singInfo() const;

    // Exactly sing patterns and sing pattern records.
    bool isCompatibleWith(const std::shared_ptr<BasePattern> &pattern) const override;
    bool isCompatibleWith(const std::shared_ptr<PatternInfo> &info) const override;

    // Typed forms of the pattern track's look-up and walks (same rules).
    std::shared_ptr<SingPattern> getPatternAt(int index) const;
    void foreachPattern(const std::function<void(std::shared_ptr<SingPattern>)> &f) const;
    void foreachPatternBreakable(const std::function<bool(std::shared_ptr<SingPattern>)> &f) const;
    void foreachPattern(
        const std::function<void(std::shared_ptr<SingPattern>, long long)> &f) const;
    void foreachPatternBreakable(
        const std::function<bool(std::shared_ptr<SingPattern>, long long)> &f) const;
    std::shared_ptr<SingPattern> findPatternIf(
        std::function<bool(std::shared_ptr<SingPattern>)> predicate) const;

    // The singer, for reading and for changes in place.
    SingerMix &singer() { return m_singer; }
    const SingerMix &singer() const { return m_singer; }
    void setSinger(const SingerMix &singer) { m_singer = singer; }
    LanguageNS::Language defaultLanguage() const { return m_defaultLanguage; }
    void setDefaultLanguage(LanguageNS::Language language) { m_defaultLanguage = language; }

    // Makes a fresh copy of a track a second take: with affectVoiceMix and a mixable singer
    // every seed is unlocked and its style and timbre move by a random amount that grows as
    // similarity falls (0.70 .. 0.95 in practice); every pattern gets its own double-track
    // randomisation. A similarity not below 1 is logged and changes nothing.
    void randomDouble(double similarity, bool affectPitch, bool affectVoiceMix);
    // The same from a given clock reading, which seeds every random source of the call.
    void randomDouble(double similarity, bool affectPitch, bool affectVoiceMix, qint64 epochMs);

    // From the track default language of the general settings: the given language (the
    // singer's own), the interface language's, or the language the setting names; a value
    // that names none is logged and taken as "the interface language's".
    static LanguageNS::Language determineNewTrackLanguage(LanguageNS::Language fallback);
    // The singer mix's final name, for a singer not on a track yet.
    static QString defaultNameProvider(const SingerMix &singer);

private:
    SingerMix m_singer;
    LanguageNS::Language m_defaultLanguage = LanguageNS::Language::CHN;
};
