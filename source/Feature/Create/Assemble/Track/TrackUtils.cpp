/*
 * Readies a track to receive a pattern, and holds the small track and pattern queries that go with
 * it. The overload taking a pattern picks or builds a source track and hands it to the overload
 * taking a track, which compares it with what stands at the index and adds, converts or adapts.
 * Those changes are expressed as undo commands hung on the caller's parent command. The sing
 * record helper works apart from this and edits the record it is given directly.
 */
#include "Feature/Create/Assemble/Track/TrackUtils.h"

#include <algorithm>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/EmptyTrack.h"
#include "Component/Project/Track/PatternTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Project/Track/TrackFactory.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/UndoStack/TrackCommands.h"

namespace TrackUtils {

namespace {

// An audio record takes input channel 1 when there is an input to record from.
void adjustChannel(const std::shared_ptr<TrackInfo> &record)
{
    const RIRAudioEngine *engine = RIRAudioEngine::instance();
    if (std::dynamic_pointer_cast<AudioTrackInfo>(record) && engine
        && engine->isInputDeviceAvailable())
        record->channel = 1;
}

// An index outside the project starts the search at the last track: with three tracks, index 3 or
// -1 begins at 2. The walk goes toward index 0 and gives null when no sing track is met, as in a
// project without tracks.
std::shared_ptr<SingTrack> lastSingTrackAtOrAbove(int index)
{
    const Project *project = Project::instance();
    int i = (index < 0 || index >= project->trackCount()) ? project->trackCount() - 1 : index;
    for (; i >= 0; --i) {
        if (auto sing = std::dynamic_pointer_cast<SingTrack>(project->getTrackAt(i)))
            return sing;
    }
    return nullptr;
}

} // namespace

// A null track counts as not empty, so callers never convert a missing one. A track that is
// neither an EmptyTrack nor a PatternTrack is not empty either.
bool isTrackEmpty(const std::shared_ptr<BaseTrack> &track)
{
    if (!track)
        return false;
    if (std::dynamic_pointer_cast<EmptyTrack>(track))
        return true;
    const auto patternTrack = std::dynamic_pointer_cast<PatternTrack>(track);
    return patternTrack && patternTrack->patternCount() == 0;
}

// A null pattern fails both casts and yields Empty.
TrackTypeNS::TrackType trackTypeFor(const std::shared_ptr<BasePattern> &pattern)
{
    if (std::dynamic_pointer_cast<SingPattern>(pattern))
        return TrackTypeNS::Sing;
    if (std::dynamic_pointer_cast<AudioPattern>(pattern))
        return TrackTypeNS::Audio;
    return TrackTypeNS::Empty;
}

bool notSameButCanConvertTrack(const std::shared_ptr<BaseTrack> &track, TrackTypeNS::TrackType kind)
{
    return track && track->type() != kind && isTrackEmpty(track);
}

bool canTrackEnableRecording(const std::shared_ptr<BaseTrack> &track)
{
    const RIRAudioEngine *engine = RIRAudioEngine::instance();
    return std::dynamic_pointer_cast<AudioTrack>(track) && engine && engine->isRecordAvailable();
}

// Three cases: no track at the index adds one of the source's kind; an empty track of another kind
// is replaced; otherwise the track stays, and at most its singer and language follow the source.
// The commands are created with a bare new because a QUndoCommand parent owns its children.
void prepareTrackFor(int index, const std::shared_ptr<PatternTrack> &source, TrackViewState *state,
    QUndoCommand *parent, LanguageNS::Language language, bool takeOverSinger)
{
    A_ASSERT_X(parent, "prepareTrackFor", "commandParent");
    A_ASSERT(state);
    A_ASSERT(source);
    if (!parent || !source)
        return;
    const std::shared_ptr<BaseTrack> existing = Project::instance()->getTrackAt(index);
    if (!existing) {
        const std::shared_ptr<BaseTrack> fresh = TrackFactory::createEmptyTrack();
        const std::shared_ptr<TrackInfo> record = source->metaInfo();
        fresh->fillPureMetaInfo(record);
        adjustChannel(record);
        new TrackAddCommand(state, TrackFactory::create(record), index, parent);
        return;
    }
    if (existing->type() != source->type() && isTrackEmpty(existing)) {
        // Children are redone in creation order, so the old track leaves before its replacement
        // enters at the same index; undo reverses this.
        new TrackDeleteCommand(state, existing, parent);
        const std::shared_ptr<TrackInfo> record = source->metaInfo();
        existing->fillPureMetaInfo(record);
        adjustChannel(record);
        const std::shared_ptr<BaseTrack> converted = TrackFactory::create(record);
        const auto convertedSing = std::dynamic_pointer_cast<SingTrack>(converted);
        // A language of -1 means none was requested, and the converted track keeps the one from
        // its record.
        if (convertedSing && int(language) != -1)
            convertedSing->setDefaultLanguage(language);
        // The record flag survives only on an audio track while the engine can record.
        if (converted && converted->record() && !canTrackEnableRecording(converted))
            converted->setRecord(false);
        new TrackAddCommand(state, converted, index, parent);
        return;
    }
    const auto sourceSing = std::dynamic_pointer_cast<SingTrack>(source);
    const auto existingSing = std::dynamic_pointer_cast<SingTrack>(existing);
    if (!takeOverSinger || !sourceSing || !existingSing)
        return;
    new TrackSingerCommand(
        state, existingSing, existingSing->singer().info(), sourceSing->singer().info(), parent);
    const QSet<LanguageNS::Language> languages = sourceSing->singer().supportLanguages();
    // The current default language stays if the new singer supports it, or if the singer lists no
    // languages.
    if (!languages.isEmpty() && !languages.contains(existingSing->defaultLanguage())) {
        // The set has no order of its own; the smallest value keeps the choice stable.
        LanguageNS::Language first = *languages.cbegin();
        for (const LanguageNS::Language l : languages)
            first = std::min(first, l);
        new TrackLanguageCommand(
            state, existingSing, existingSing->defaultLanguage(), first, parent);
    }
}

// A sing pattern borrows the nearest sing track at or above the index as source, so a new or
// adapted track takes its singer. If the index itself holds a sing track, that track is the source
// and its singer stays. Without any sing track, a source is built from the default singer.
void prepareTrackFor(int index, const std::shared_ptr<BasePattern> &pattern, TrackViewState *state,
    QUndoCommand *parent)
{
    A_ASSERT(pattern);
    if (!pattern)
        return;
    Project *project = Project::instance();
    std::shared_ptr<PatternTrack> source;
    if (std::dynamic_pointer_cast<SingPattern>(pattern)) {
        source = lastSingTrackAtOrAbove(index);
        if (!source) {
            const auto singer = OfficialSinger::defaultSinger();
            if (!singer) {
                QOV_LOG_WARN << "no singer to make a sing track with; nothing prepared.";
                return;
            }
            source = std::make_shared<SingTrack>(
                std::make_shared<SingTrackInfo>(project->getNewTrackColor(nullptr), singer->info(),
                    SingTrack::determineNewTrackLanguage(singer->language())));
        }
    } else if (std::dynamic_pointer_cast<AudioPattern>(pattern)) {
        // Serves as a template: its type and record are read, and the track added to the project
        // is made anew from that record.
        source = std::make_shared<AudioTrack>(
            std::make_shared<AudioTrackInfo>(project->getNewTrackColor(nullptr)));
    } else {
        A_UNREACHABLE();
    }
    prepareTrackFor(index, source, state, parent, LanguageNS::Language(-1), true);
}

// Orders by row, then by start: of row 2 at 0, row 1 at 960 and row 1 at 480, the last wins. On a
// tie the earlier list entry stays. Returns the track index and the index within that track, or
// {-1, -1} when no item qualifies.
std::pair<int, int> findVisualFirstPatternIn(const QList<PatternBaseGraphicsObject *> &items)
{
    const PatternBaseGraphicsObject *first = nullptr;
    int firstRow = -1;
    int firstPatternIndex = -1;
    for (const PatternBaseGraphicsObject *item : items) {
        if (!item || !item->track())
            continue;
        const int row = item->trackIndex();
        const int patternIndex = item->track()->getPatternIndex(item->pattern());
        if (row < 0 || patternIndex < 0)
            continue;
        if (!first || row < firstRow
            || (row == firstRow && item->viewPos(false) < first->viewPos(false))) {
            first = item;
            firstRow = row;
            firstPatternIndex = patternIndex;
        }
    }
    return {firstRow, firstPatternIndex};
}

// Positive ticks lengthen the end, negative ones the start. For -480 on a record with pos 960 and
// both lengths 1920, pos becomes 480, a note at 0 moves to 480 and both lengths become 2400. The
// note's project position, pos plus its own, remains 960.
void extendSingPatternInfo(const std::shared_ptr<SingPatternInfo> &info, int ticks)
{
    A_ASSERT(info);
    if (!info || ticks == 0)
        return;
    if (ticks > 0) {
        QOV_LOG_WARN << "a sing pattern record extended toward its end by" << ticks << "ticks.";
        // The content length grows only when the clip outruns it: 240 more on a clip of 1800 in
        // content of 1920 gives 2040 for both.
        info->clipDur += ticks;
        info->dur = std::max(info->dur, info->clipDur);
        return;
    }
    const int shift = -ticks;
    info->pos -= shift;
    A_ASSERT(info->pos >= 0);
    // New sub-records: copies of a record share their notes and segments with it.
    int lastNoteEnd = 0;
    for (auto &note : info->notes) {
        if (!note)
            continue;
        auto moved = std::make_shared<SingNoteInfo>(*note);
        moved->pos += shift;
        lastNoteEnd = std::max(lastNoteEnd, moved->endPos());
        note = moved;
    }
    ParametersInfo &params = info->parameters;
    // Anchors are held by value, so they can be shifted in place.
    for (QList<AnchorInfo> &group : params.anchorGroups)
        for (AnchorInfo &anchor : group)
            anchor.pos += shift;
    // Each curve has to move by the same shift as the notes, or it would slip against them.
    for (DataParamList *curve : {&params.pitchDelta, &params.energy, &params.tension,
             &params.breathiness, &params.falsetto, &params.gender, &params.realEnergy,
             &params.realTension, &params.realBreathiness, &params.realFalsetto, &params.vuv}) {
        for (auto &segment : *curve) {
            if (segment)
                segment = std::make_shared<DataParamInfo>(segment->offset + shift, segment->values);
        }
    }
    info->clipDur += shift;
    // The content grows with the shift too, so a clip ending at the content's end still fits.
    info->dur = std::max({info->dur + shift, info->clipDur, lastNoteEnd});
}

} // namespace TrackUtils
