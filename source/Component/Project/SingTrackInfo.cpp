/*
 * Builds sing track records, copies descriptive fields from one track to another and makes doubled
 * takes. The short constructors leave the track unnamed, with zero gain and pan and no patterns.
 * Patterns and notes are held through shared pointers, so copying a record shares them;
 * doubleTrack therefore swaps in deep copies before randomising anything.
 */
#include "Component/Project/SingTrackInfo.h"

namespace {

// A pattern record with its own note and segment records, so randomising it leaves the
// original's holders alone.
std::shared_ptr<SingPatternInfo> deepCopy(const SingPatternInfo &pattern)
{
    auto copy = std::make_shared<SingPatternInfo>(pattern);
    // The copied list still points at the source's notes. Clearing it drops only the copy's
    // references, and the source keeps its own.
    copy->notes.clear();
    // A null note is kept as null, so the copy has the same note count and positions as the
    // source.
    for (const auto &note : pattern.notes)
        copy->notes.append(note ? std::make_shared<SingNoteInfo>(*note) : note);
    copy->parameters = pattern.parameters.deepCopy();
    return copy;
}

} // namespace

SingTrackInfo::SingTrackInfo(const QString &color, const SingerMixInfo &singer)
    : SingTrackInfo(color, singer, LanguageNS::Language::CHN)
{ }

SingTrackInfo::SingTrackInfo(
    const QString &color, const SingerMixInfo &singer, LanguageNS::Language language)
    : TrackInfo(QString(), color, 0.0f, 0.0f, false, false, false, false, 0)
    , singer(singer)
    , language(language)
{ }

SingTrackInfo::SingTrackInfo(const QString &name, const QString &color, float gain, float pan,
    bool mute, bool solo, bool record, bool listen, int channel, const SingerMixInfo &singer,
    LanguageNS::Language language, const QList<std::shared_ptr<SingPatternInfo>> &patterns)
    : TrackInfo(name, color, gain, pan, mute, solo, record, listen, channel)
    , singer(singer)
    , language(language)
    , patterns(patterns)
{ }

void SingTrackInfo::applyMetaInfo(const std::shared_ptr<TrackInfo> &other)
{
    TrackInfo::applyMetaInfo(other);
    // For a track of another type the cast gives an empty pointer, so singer and language stay as
    // they were.
    if (const auto sing = std::dynamic_pointer_cast<SingTrackInfo>(other)) {
        singer = sing->singer;
        language = sing->language;
    }
}

std::shared_ptr<SingTrackInfo> SingTrackInfo::doubleTrack(quint64 seed, double pointInterval,
    double pitchRange, double pitchScalePercent, double timeRange, double genderRange) const
{
    auto result = std::make_shared<SingTrackInfo>(*this);
    // The copy constructor duplicated only the pointers. Randomising through them would alter this
    // record's patterns too.
    result->patterns.clear();
    for (const auto &pattern : patterns) {
        // Null patterns are dropped, so the take can be shorter than the source: [A, null, B]
        // becomes two patterns.
        if (!pattern)
            continue;
        auto copy = deepCopy(*pattern);
        copy->doubleRandom(
            seed, pointInterval, pitchRange, pitchScalePercent, timeRange, genderRange);
        result->patterns.append(copy);
    }
    return result;
}
