/*
 * Free functions behind the arrangement's edits: they classify tracks and patterns, build the undo
 * commands that give a pattern a fitting track, reshape sing pattern records and offer an imported
 * tempo map to the user. Track changes go through commands, either pushed here or hung on a parent
 * that the caller pushes, so an index has to be right at the moment its command runs, not when it
 * is built. The live project and the audio engine are read through their singletons. The tempo
 * question's answerer is the one piece of state kept here.
 */
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cmath>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Singer/Singer.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/EmptyTrack.h"
#include "Component/Project/Track/PatternTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Project/Track/TrackFactory.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/UndoStack/PatternSelectionCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/TrackCommands.h"

namespace TrackUtils {

namespace {

// An audio record takes input channel 1 when there is an input to record from.
void adjustChannel(const std::shared_ptr<TrackInfo> &record)
{
    // A sing record fails the cast and keeps its channel, as does any record while no engine or
    // input device is there.
    const RIRAudioEngine *engine = RIRAudioEngine::instance();
    if (std::dynamic_pointer_cast<AudioTrackInfo>(record) && engine
        && engine->isInputDeviceAvailable())
        record->channel = 1;
}

std::shared_ptr<SingTrack> lastSingTrackAtOrAbove(int index)
{
    const Project *project = Project::instance();
    // With 5 tracks, an index of -1 or 7 starts the search at 4. In a project without tracks it
    // starts at -1, so the loop does not run and the result is null.
    int i = (index < 0 || index >= project->trackCount()) ? project->trackCount() - 1 : index;
    for (; i >= 0; --i) {
        if (auto sing = std::dynamic_pointer_cast<SingTrack>(project->getTrackAt(i)))
            return sing;
    }
    return nullptr;
}

std::function<bool(const QString &)> &tempoQuestionAnswerer()
{
    // Returned by reference, so the setter and the question share this one function object; it
    // starts out empty, which means the dialog is used.
    static std::function<bool(const QString &)> answerer;
    return answerer;
}

// Equal when both have one tempo within 0.005 bpm (wherever it stands), or the same points.
bool sameTempos(
    const QList<std::shared_ptr<TempoInfo>> &lhs, const QList<std::shared_ptr<TempoInfo>> &rhs)
{
    if (lhs.size() != rhs.size())
        return false;
    // The tolerance absorbs the rounding of file tempos: 90 and 90.0001 count as equal, 90 and
    // 90.01 do not. Position and lerp flag are left out of this comparison.
    if (lhs.size() == 1)
        return std::abs(lhs.first()->bpm - rhs.first()->bpm) <= 0.005;
    for (qsizetype i = 0; i < lhs.size(); ++i) {
        const TempoInfo *a = lhs.at(i).get();
        const TempoInfo *b = rhs.at(i).get();
        if (a == b)
            continue;
        // With several points the match is much stricter: qFuzzyCompare allows only a tiny
        // relative difference, so here 90 and 90.0001 differ.
        if (!b || a->pos != b->pos || !qFuzzyCompare(a->bpm, b->bpm) || a->isLerp != b->isLerp)
            return false;
    }
    return true;
}

// The project's points before tick, then the imported ones from tick on; one tempo becomes
// the whole map.
QList<std::shared_ptr<TempoInfo>> importedTempoMap(
    const QList<std::shared_ptr<TempoInfo>> &imported, int tick)
{
    // Needs at least one imported point and no null ones, since the first is read unchecked;
    // tryAskUserTempoChangeForMidi sees to both before it asks.
    QList<std::shared_ptr<TempoInfo>> map;
    // A single tempo ignores tick and is placed at 0, so it also replaces what the project played
    // before the paste.
    if (imported.size() == 1) {
        map.append(std::make_shared<TempoInfo>(0, imported.first()->bpm, imported.first()->isLerp));
        return map;
    }
    const int shift = std::max(tick, 0);
    QList<std::shared_ptr<TempoInfo>> shifted;
    // The sum is made in 64 bits and clamped, so a late point cannot overflow int. New objects are
    // made, which leaves the caller's points unshifted.
    for (const auto &tempo : imported)
        shifted.append(std::make_shared<TempoInfo>(
            int(std::clamp<qint64>(qint64(tempo->pos) + shift, 0, INT_MAX)), tempo->bpm,
            tempo->isLerp));
    // Stable, because points at the same tick must keep the order they were read in for the merge
    // below to let the last one win.
    std::stable_sort(shifted.begin(), shifted.end(),
        [](const auto &lhs, const auto &rhs) { return lhs->pos < rhs->pos; });
    // What the project plays before the paste stays; from the paste on the import holds.
    const int from = std::min(shift, shifted.first()->pos);
    // With tick 1920 and a first imported point at 480, shifted to 2400, from is 1920: project
    // points at 0 and 960 stay and one at 2000 goes. The tempo of the point at 960 then holds
    // until 2400.
    for (const auto &tempo : Project::instance()->tempoInfo()) {
        if (tempo->pos < from)
            map.append(std::make_shared<TempoInfo>(*tempo));
    }
    // No project point lies before the import, so the stretch from 0 takes the first imported
    // tempo.
    if (map.isEmpty() && from > 0)
        map.append(std::make_shared<TempoInfo>(0, shifted.first()->bpm, false));
    // Of points at one tick, the last one read holds.
    for (const auto &tempo : std::as_const(shifted)) {
        // Only imported points can meet here: everything already in the map from the project lies
        // before from, which is at most the first shifted position.
        if (!map.isEmpty() && map.last()->pos == tempo->pos)
            map.last() = tempo;
        else
            map.append(tempo);
    }
    return map;
}

} // namespace

std::shared_ptr<SingTrack> getLastSingTrackFromProject(int index)
{
    return lastSingTrackAtOrAbove(index);
}

bool isTrackEmpty(const std::shared_ptr<BaseTrack> &track)
{
    // A missing track does not count as empty, so callers handle a row without a track on its own
    // and do not try to convert it.
    if (!track)
        return false;
    if (std::dynamic_pointer_cast<EmptyTrack>(track))
        return true;
    const auto patternTrack = std::dynamic_pointer_cast<PatternTrack>(track);
    // A track that is neither an empty track nor a pattern track fails the cast and counts as not
    // empty.
    return patternTrack && patternTrack->patternCount() == 0;
}

TrackTypeNS::TrackType trackTypeFor(const std::shared_ptr<BasePattern> &pattern)
{
    if (std::dynamic_pointer_cast<SingPattern>(pattern))
        return TrackTypeNS::Sing;
    if (std::dynamic_pointer_cast<AudioPattern>(pattern))
        return TrackTypeNS::Audio;
    return TrackTypeNS::Empty;
}

TrackTypeNS::TrackType getPatternTrackType(const std::shared_ptr<BasePattern> &pattern)
{
    const TrackTypeNS::TrackType kind = trackTypeFor(pattern);
    // Patterns are sing or audio patterns; anything else is a caller's mistake.
    A_ASSERT_X(kind != TrackTypeNS::Empty, "getPatternTrackType", "unreachable");
    return kind;
}

bool notSameButCanConvertTrack(const std::shared_ptr<BaseTrack> &track, TrackTypeNS::TrackType kind)
{
    return track && track->type() != kind && isTrackEmpty(track);
}

bool notSameButCanConvertTrack(
    const std::shared_ptr<BaseTrack> &track, const std::shared_ptr<BasePattern> &pattern)
{
    return notSameButCanConvertTrack(track, getPatternTrackType(pattern));
}

int singTrackCountAfterPlacing(const QList<PatternBaseGraphicsObject *> &items)
{
    const Project *project = Project::instance();
    // Starts from the present count and corrects it row by row. With 3 sing tracks, a sing item on
    // a row without a track gives 4, and an audio item on a sing track without patterns gives 2.
    int count = project->getSingTrackCount();
    QSet<int> rows;
    for (const PatternBaseGraphicsObject *item : items) {
        const int row = item->viewTrackIndex(false);
        // Later items on a row change nothing, as the first one has already settled the kind of
        // its track.
        if (rows.contains(row))
            continue;
        rows.insert(row);
        // An item that has a track goes by that track's kind; one without is judged by its
        // pattern.
        const TrackTypeNS::TrackType kind
            = item->track() ? item->track()->type() : trackTypeFor(item->pattern());
        const std::shared_ptr<BaseTrack> existing = project->getTrackAt(row);
        if (!existing) {
            count += kind == TrackTypeNS::Sing ? 1 : 0;
        } else if (notSameButCanConvertTrack(existing, kind)) {
            if (kind == TrackTypeNS::Sing)
                ++count;
            else if (existing->type() == TrackTypeNS::Sing)
                --count;
        }
    }
    return count;
}

bool canTrackEnableRecording(const std::shared_ptr<BaseTrack> &track)
{
    const RIRAudioEngine *engine = RIRAudioEngine::instance();
    return isTrackTypeSupportingRecording(track) && engine && engine->isRecordAvailable();
}

bool isTrackTypeSupportingRecording(const std::shared_ptr<BaseTrack> &track)
{
    return bool(std::dynamic_pointer_cast<AudioTrack>(track));
}

void appendEmptyTrack(TrackViewState *state)
{
    A_ASSERT(state);
    const int index = Project::instance()->trackCount();
    // Children run in the order they are constructed and are owned by the parent. The add has to
    // come first, because the selection names a row that exists only once the track is in. The
    // snapshot is taken before the push, so it holds the selection to return to on undo.
    auto *parent = new QUndoCommand;
    new TrackAddCommand(state, TrackFactory::createEmptyTrack(), index, parent);
    new TrackSelectCommand(state, TrackSelectionSnapshot::takeSnapshot(state),
        TrackSelectionSnapshot {{index}}, parent);
    RIRUndoStack::instance()->push(parent);
}

void appendSingTrack(const SingerIndex &singer, TrackViewState *state)
{
    A_ASSERT(state);
    Project *project = Project::instance();
    const std::shared_ptr<Singer> resolved = Singer::getSinger(singer);
    const std::shared_ptr<BaseTrack> track
        = TrackFactory::create(std::make_shared<SingTrackInfo>(project->getNewTrackColor(nullptr),
            resolved->info(), SingTrack::determineNewTrackLanguage(resolved->language())));
    if (!track)
        return;
    RIRUndoStack::instance()->push(new TrackAddCommand(state, track, project->trackCount()));
    // Pushing runs the command, so by now the track should be in the project; if it is not,
    // nothing is selected or signalled.
    if (!state || !project->containsTrack(track))
        return;
    // Selecting happens outside the command and before the signal, so a receiver of the signal
    // finds the new track already selected.
    state->setSelectedTracks({track});
    state->setLastSingleSelectTriggeredTrack(track);
    emit state->addTrackBySingerSucceed(singer);
}

void prepareTrackFor(int index, const std::shared_ptr<PatternTrack> &source, TrackViewState *state,
    QUndoCommand *parent, LanguageNS::Language language, bool takeOverSinger)
{
    A_ASSERT_X(parent, "prepareTrackFor", "commandParent");
    A_ASSERT_X(state, "prepareTrackFor", "state");
    A_ASSERT(source);
    if (!parent || !source)
        return;
    const std::shared_ptr<BaseTrack> existing = Project::instance()->getTrackAt(index);
    if (!existing) {
        // This empty track is not added to the project. It only lends the new track a fresh set of
        // the settings that a conversion would take from the replaced track, so those of the
        // source are not carried over.
        const std::shared_ptr<BaseTrack> fresh = TrackFactory::createEmptyTrack();
        const std::shared_ptr<TrackInfo> record = source->metaInfo();
        fresh->fillPureMetaInfo(record);
        // Comes after the fill, so the channel chosen here stands whatever the fill has written.
        adjustChannel(record);
        // The record already carries the source's singer, so a new track needs no singer command
        // even with takeOverSinger.
        new TrackAddCommand(state, TrackFactory::create(record), index, parent);
        return;
    }
    if (notSameButCanConvertTrack(existing, source->type())) {
        // The delete must precede the add: the old track leaves the index before the converted one
        // takes it. Undo runs the children backwards and so puts the old track back.
        new TrackDeleteCommand(state, existing, parent);
        const std::shared_ptr<TrackInfo> record = source->metaInfo();
        existing->fillPureMetaInfo(record);
        adjustChannel(record);
        const std::shared_ptr<BaseTrack> converted = TrackFactory::create(record);
        const auto convertedSing = std::dynamic_pointer_cast<SingTrack>(converted);
        // Set directly on the track rather than by a command, which is enough because the track is
        // not in the project yet and comes and goes with the add command.
        if (convertedSing && int(language) != -1)
            convertedSing->setDefaultLanguage(language);
        // The recording flag may come over from the replaced track. A sing track cannot record,
        // nor can an audio track without a ready engine, so it is cleared there.
        if (converted && converted->record() && !canTrackEnableRecording(converted))
            converted->setRecord(false);
        new TrackAddCommand(state, converted, index, parent);
        return;
    }
    const auto sourceSing = std::dynamic_pointer_cast<SingTrack>(source);
    const auto existingSing = std::dynamic_pointer_cast<SingTrack>(existing);
    // What is left is a track of the source's kind or a filled one of another kind. Unless both
    // are sing tracks there is no singer to hand over, and the track stays as it is.
    if (!takeOverSinger || !sourceSing || !existingSing)
        return;
    new TrackSingerCommand(
        state, existingSing, existingSing->singer().info(), sourceSing->singer().info(), parent);
    const QSet<LanguageNS::Language> languages = sourceSing->singer().supportLanguages();
    // The old default language is kept where the new singer supports it, and also when the singer
    // lists no languages at all.
    if (!languages.isEmpty() && !languages.contains(existingSing->defaultLanguage())) {
        // The set has no order of its own; the smallest value keeps the choice stable.
        const LanguageNS::Language first = *std::min_element(languages.cbegin(), languages.cend());
        new TrackLanguageCommand(
            state, existingSing, existingSing->defaultLanguage(), first, parent);
    }
}

void prepareTrackFor(int index, const std::shared_ptr<BasePattern> &pattern, TrackViewState *state,
    QUndoCommand *parent)
{
    A_ASSERT(pattern);
    if (!pattern)
        return;
    Project *project = Project::instance();
    std::shared_ptr<PatternTrack> source;
    if (std::dynamic_pointer_cast<SingPattern>(pattern)) {
        // The track found is a template. When the track at index is itself a sing track, the
        // search finds that one first, so taking over the singer below leaves it with its own.
        source = lastSingTrackAtOrAbove(index);
        if (!source) {
            const auto singer = OfficialSinger::defaultSinger();
            // Without a singer, parent gets no command, so a child added later may find no sing
            // track at index.
            if (!singer) {
                QOV_LOG_WARN << "no singer to make a sing track with; nothing prepared.";
                return;
            }
            source = std::make_shared<SingTrack>(
                std::make_shared<SingTrackInfo>(project->getNewTrackColor(nullptr), singer->info(),
                    SingTrack::determineNewTrackLanguage(singer->language())));
        }
    } else if (std::dynamic_pointer_cast<AudioPattern>(pattern)) {
        // Built only to describe the kind of track wanted; the commands create the real one from
        // its record.
        source = std::make_shared<AudioTrack>(
            std::make_shared<AudioTrackInfo>(project->getNewTrackColor(nullptr)));
    } else {
        A_UNREACHABLE();
    }
    prepareTrackFor(index, source, state, parent, LanguageNS::Language(-1), true);
}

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
        // Items at (row 2, tick 0), (row 1, tick 960) and (row 1, tick 480) give the last one,
        // since the row counts before the position. Of two at the same place, the earlier in the
        // list stays.
        if (!first || row < firstRow
            || (row == firstRow && item->viewPos(false) < first->viewPos(false))) {
            first = item;
            firstRow = row;
            firstPatternIndex = patternIndex;
        }
    }
    return {firstRow, firstPatternIndex};
}

void extendSingPatternInfo(const std::shared_ptr<SingPatternInfo> &info, int ticks)
{
    A_ASSERT(info);
    if (!info)
        return;
    if (ticks == 0) {
        QOV_LOG_WARN << "Called with value 0, it means no-op. returning original info.";
        return;
    }
    if (ticks > 0) {
        QOV_LOG_INFO << "Called with value" << ticks << ", extending clipDur (right bound).";
        QOV_LOG_WARN << "It is NOT common to call this function with positive value! Think twice "
                        "with this!";
        // With clipDur 900 and dur 960, 30 ticks give a clip of 930 and leave dur alone, while 100
        // ticks give 1000 for both.
        info->clipDur += ticks;
        info->dur = std::max(info->dur, info->clipDur);
        return;
    }
    QOV_LOG_INFO << "Called with value" << ticks << ", extending left bound.";
    // With ticks at -480 the shift is 480: a pattern at 1920 moves to 1440 and its note at 0 moves
    // to 480, so the note still sounds at 1920. The caller must not ask for more than pos, or the
    // origin would fall before 0.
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
    // Anchors are values in their lists, not shared pointers like the notes, so they are moved in
    // place.
    for (QList<AnchorInfo> &group : params.anchorGroups)
        for (AnchorInfo &anchor : group)
            anchor.pos += shift;
    // Only a segment's offset changes; its values are handed on as they are. A curve added to the
    // parameters has to be listed here too, or it would stay behind when the origin moves.
    for (DataParamList *curve : {&params.pitchDelta, &params.energy, &params.tension,
             &params.breathiness, &params.falsetto, &params.gender, &params.realEnergy,
             &params.realTension, &params.realBreathiness, &params.realFalsetto, &params.vuv}) {
        for (auto &segment : *curve) {
            if (segment)
                segment = std::make_shared<DataParamInfo>(segment->offset + shift, segment->values);
        }
    }
    // With dur and clipDur both 1920 and a shift of 480, both become 2400. The last note's end is
    // weighed in as well, so a note reaching past the old content makes dur longer still.
    info->clipDur += shift;
    // The content grows with the shift too, so a clip ending at the content's end still fits.
    info->dur = std::max({info->dur + shift, info->clipDur, lastNoteEnd});
}

std::shared_ptr<SingPatternInfo> extendedSingPattern(
    const std::shared_ptr<SingPattern> &pattern, int ticks)
{
    if (!pattern)
        return nullptr;
    std::shared_ptr<SingPatternInfo> info = pattern->singInfo();
    extendSingPatternInfo(info, ticks);
    return info;
}

bool checkCanAppendNewSingTrackAndToastIfNeeded(int count, const QString &text)
{
    // count is the number after the planned change, so 20 passes and 21 brings the toast.
    if (count <= kMaxSingTrackCount)
        return true;
    QOVRouterToast::show(text, QOVRouterToast::Normal, 3.0);
    return false;
}

void paddingPatternToFullMeasure(const std::shared_ptr<SingPatternInfo> &info)
{
    A_ASSERT(info);
    if (!info)
        return;
    const int beats = Project::instance()->beatsPerBar();
    // A project that has not set its meter yet counts in 4/4.
    const qint64 bar = qint64(beats > 0 ? beats : 4) * 480;
    // Adding bar - 1 before the division rounds up. In 4/4 a bar is 1920 ticks: a dur of 1920
    // stays one bar, 1921 becomes two (3840), and 0 or less gives 0.
    const qint64 bars = (std::max<qint64>(info->dur, 0) + bar - 1) / bar;
    // Capped to fit an int; at that extreme the length is no longer a whole number of bars.
    info->dur = int(std::min<qint64>(bars * bar, INT_MAX));
    // The clip is opened to the full content, so a part that was trimmed off at the end shows
    // again.
    info->clipDur = info->dur;
}

void tryAskUserTempoChangeForMidi(
    TrackViewState *state, const QList<std::shared_ptr<TempoInfo>> &tempos, int tick)
{
    // Null entries are dropped first, as the comparison and the range check below read each point
    // without testing it.
    QList<std::shared_ptr<TempoInfo>> imported;
    for (const auto &tempo : tempos) {
        if (tempo)
            imported.append(tempo);
    }
    if (imported.isEmpty() || sameTempos(imported, Project::instance()->tempoInfo()))
        return;
    double lowest = imported.first()->bpm;
    double highest = lowest;
    for (const auto &tempo : std::as_const(imported)) {
        lowest = std::min(lowest, tempo->bpm);
        highest = std::max(highest, tempo->bpm);
    }
    // A NaN fails both comparisons.
    if (!(lowest >= 30.0 && highest <= 360.0)) {
        // One tempo out of range turns down the whole import, not just that point; 30 and 360
        // themselves are accepted.
        QOVRouterToast::show(QCoreApplication::translate("TrackViewUtils",
                                 "无法导入外源工程中的曲速，因为其含有超出支持范围的值。"),
            QOVRouterToast::Normal, 3.0);
        return;
    }
    // Always two decimals: a file's microseconds per beat rarely give a round tempo (90 bpm
    // is 90.0001).
    const auto shown = [](double bpm) { return QString::number(bpm, 'f', 2); };
    const QString question = imported.size() == 1
        ? QCoreApplication::translate(
            "TrackViewUtils", "导入的工程的曲速是%1, 需要同步更改工程曲速吗？")
              .arg(shown(imported.first()->bpm))
        : QCoreApplication::translate(
            "TrackViewUtils", "导入的工程有多个曲速，最小%1、最大%2。需要同步更改工程曲速吗？")
              .arg(shown(lowest), shown(highest));
    // The dialog does not block: the project's tempo points are read when the user confirms.
    const auto apply = [imported, tick] {
        // imported and tick are captured by value, because the dialog's answer arrives after this
        // function has returned.
        const QList<std::shared_ptr<TempoInfo>> map = importedTempoMap(imported, tick);
        if (TimelineGlobalState *global = TimelineGlobalState::instance())
            global->changeTempoFully(map);
    };
    if (const auto &answerer = tempoQuestionAnswerer()) {
        if (answerer(question))
            apply();
        // Returns for a refusal too, so no dialog appears while an answerer is set.
        return;
    }
    auto *dialog = new CommonAlertDialog(nullptr);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setIcon(QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_ask.svg"));
    dialog->setTitle(question);
    // Nothing is connected to this action here, so cancelling leaves the project's tempos as they
    // are.
    auto *cancel = new CommonAlertAction;
    cancel->setTitle(QCoreApplication::translate("TrackViewUtils", "取消"));
    cancel->setStyle(CommonAlertAction::Secondary);
    auto *confirm = new CommonAlertAction;
    confirm->setTitle(QCoreApplication::translate("TrackViewUtils", "确认"));
    confirm->setStyle(CommonAlertAction::Secondary);
    // Dropped with the state: an answer after the studio is gone changes nothing.
    QObject::connect(confirm, &CommonAlertAction::actionClicked,
        state ? static_cast<QObject *>(state) : static_cast<QObject *>(confirm), apply);
    dialog->addAction(cancel);
    dialog->addAction(confirm);
    ScreenUtils::moveToMainWidgetCenter(dialog);
    dialog->show();
}

void setTempoQuestionAnswerer(std::function<bool(const QString &question)> answerer)
{
    // Stays in force for later questions until it is replaced, so a test has to set an empty
    // function when it is done.
    tempoQuestionAnswerer() = std::move(answerer);
}

} // namespace TrackUtils
