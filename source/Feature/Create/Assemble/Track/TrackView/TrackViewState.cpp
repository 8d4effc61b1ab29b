/*
 * Holds what is selected in the arrangement (tick range, row range, tracks, current pattern) and
 * the pitch range of each sing track, and relays changes between project, editors, playback and
 * view. A change of either range leads to patternSelectionChanged, from which the track selection
 * is derived; which patterns are selected is not stored but asked of the scene's items. The
 * current pattern is held by pointer and checked against the project when read. A loaded project
 * is announced track by track, through the view if there is one, and unloading clears the
 * selection again.
 */
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

#include <algorithm>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/NotificationCenter/NotificationCenter.h"
#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Component/Project/Track/PatternTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerArea.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAudioGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/UndoStack/PatternSelectionCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Settings/SettingsHelper.h"

namespace {

// A QPointer, so it cannot dangle: it reads null once the state it names has been destroyed.
QPointer<TrackViewState> s_aliveTrackState;

const QString kSingerOfficialLibChangedNotification
    = QStringLiteral("SingerOfficialLibChangedNotification");

} // namespace

const QString TrackViewState::kTrackIndexesMimeType
    = QStringLiteral("application/x-qovstudio-trackindexes");

TrackViewState::TrackViewState(QObject *parent)
    : TimelineState(parent)
{
    // One state is expected at a time. Where the assertion does not stop the program, the newer
    // state takes the slot.
    if (s_aliveTrackState)
        A_ASSERT(!s_aliveTrackState);
    s_aliveTrackState = this;

    // Every relay of the state is connected here, before any other object connects: a change
    // runs its whole chain (range, pattern selection, derived track selection) before later
    // listeners hear of it.
    connect(this, &TrackViewState::studioViewConstructCompleted, this,
        &TrackViewState::grabViewFocusAsked);
    if (ActionFocus *focus = ActionFocus::instance())
        connect(focus, &ActionFocus::focusChanged, this, &TrackViewState::actionFocusChanged);
    connect(this, &TimelineState::reloadModuleAsked, this, &TrackViewState::onReloadModule);
    // The model creates the audio context on the project's load; built first, its connection
    // runs first, so the announced tracks find a context to go into.
    RIRAudioGraphModel::instance();
    RIRProjectIO *projectIO = RIRProjectIO::instance();
    connect(projectIO, &RIRProjectIO::projectLoaded, this, &TrackViewState::onProjectLoaded);
    // The editors follow the current pattern: they close with the project they show, not only
    // once the next one is in (a sign-out leaves the studio hidden until the next sign-in).
    connect(projectIO, &RIRProjectIO::projectUnloaded, this, [this] {
        // Lets the next projectLoaded pass the check in onProjectLoaded.
        m_projectAnnounced = false;
        if (TrackGraphicsScene *s = scene())
            s->clearPatternItems();
        clearSelectedTracks();
        resetCurrentPattern();
        clearHorizontalSelectionRange();
        clearVerticalSelection();
    });
    // Both ranges feed the same signal, so changing the two one after the other runs the chain
    // twice, the first time with one range still at its old value. Listeners must cope with that
    // state in between.
    connect(this, &TimelineState::horizontalSelectionRangeChanged, this,
        &TrackViewState::patternSelectionChanged);
    connect(this, &TrackViewState::verticalSelectionChanged, this,
        &TrackViewState::patternSelectionChanged);
    connect(this, &TrackViewState::patternSelectionChanged, this,
        &TrackViewState::syncTrackSelectionWithPattern);
    connect(this, &TrackViewState::currentPatternChanged, this,
        &TrackViewState::onCurrentPatternChanged);
    // A move takes a track out and puts it back: its pitch range stays what it was.
    connect(this, &TrackViewState::trackAdded, this,
        [this](std::shared_ptr<BaseTrack> track, bool isMove) {
            if (auto sing = std::dynamic_pointer_cast<SingTrack>(track); sing && !isMove)
                updateTrackMaxMinPitchCache(sing);
        });
    connect(this, &TrackViewState::trackRemoved, this,
        [this](std::shared_ptr<BaseTrack> track, int, bool isMove) {
            // The cache is keyed by raw pointer, so an entry has to go with its track; a later
            // track at the same address would otherwise inherit its pitches.
            if (std::dynamic_pointer_cast<SingTrack>(track) && !isMove)
                m_trackMaxMinPitch.remove(track.get());
        });
    // The engine's recording state, the end of a take and the loss of the input device.
    connectRecording();
    // Connected before any item, so the items repainting on the same signal see the new range
    // and the name an unnamed pattern takes from its notes.
    connect(this, &TrackViewState::pianoViewNoteChanged, this,
        [this](std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern) {
            // Recomputed from all notes of the track, not only from the changed pattern, since the
            // note that held the highest or lowest pitch may be the one that went.
            if (auto sing = std::dynamic_pointer_cast<SingTrack>(track))
                updateTrackMaxMinPitchCache(sing);
            if (pattern && pattern->rawName().isEmpty())
                emit patternNameChanged(track, pattern);
        });
    if (CreateManager *create = CreateManager::instance()) {
        create->runAfterMainStudioWidgetConstructed(this, [this] {
            // The editor states are looked up only once the studio widget is complete; one that
            // does not exist then is simply not connected.
            if (AudioPatternEditState *audioState = AudioPatternEditState::aliveObjectIfAny()) {
                connect(audioState, &AudioPatternEditState::patternGainChanged, this,
                    &TrackViewState::audioPatternGainChanged);
            }
            if (SingPatternEditState *editState = SingPatternEditState::aliveObjectIfAny()) {
                connect(editState, &SingPatternEditState::visionMayChanged, this,
                    [this, editState = QPointer<SingPatternEditState>(editState)] {
                        if (editState)
                            emit pianoViewVisionMayChanged(
                                editState->currTrack(), editState->currPattern());
                    });
            }
        });
    }
    if (TimelineGlobalState *global = TimelineState::global()) {
        connect(
            global, &TimelineGlobalState::trackCellChanged, this, &TrackViewState::userCellChanged);
        connectTempoUserEdit();
        connect(global, &TimelineGlobalState::userResetPlaybackPositionAsked, this,
            &TrackViewState::onUserResetPlaybackPosition);
    }
    connect(
        this, &TrackViewState::trackNameChanged, this, &TrackViewState::trackViewNameMayChanged);
    connect(this, &TrackViewState::trackSingerChanged, this,
        [this](std::shared_ptr<SingTrack> track) { emit trackViewNameMayChanged(track); });
    // An audio track shows the name of its patterns' files.
    const auto relayPatternName = [this](std::shared_ptr<PatternTrack> track) {
        if (std::dynamic_pointer_cast<AudioTrack>(track))
            emit trackViewNameMayChanged(track);
    };
    connect(this, &TrackViewState::patternAdded, this, relayPatternName);
    connect(this, &TrackViewState::patternRemoved, this, relayPatternName);
    connect(this, &TrackViewState::patternNameChanged, this, relayPatternName);

    if (NotificationCenter *center = NotificationCenter::instance()) {
        // The lambda captures this, so the destructor has to remove the observer again.
        center->addObserver(this, kSingerOfficialLibChangedNotification,
            [this](const Notification &) { emit singerHeadUpdate(); });
    }
}

TrackViewState::~TrackViewState()
{
    if (NotificationCenter *center = NotificationCenter::instance())
        center->removeObserver(this);
    // Cleared here and not left to the QPointer, which is reset only in the QObject destructor:
    // until then lookups would return a half destroyed state. A newer state in the slot is left
    // alone.
    if (s_aliveTrackState == this)
        s_aliveTrackState = nullptr;
}

TrackViewState *TrackViewState::aliveObject()
{
    // For callers that cannot go on without a state. Where there may be none, as during start or
    // shutdown, use aliveObjectIfAny, which does not assert.
    A_ASSERT(s_aliveTrackState);
    return s_aliveTrackState.data();
}

TrackViewState *TrackViewState::aliveObjectIfAny()
{
    return s_aliveTrackState.data();
}

TrackGraphicsScene *TrackViewState::scene() const
{
    // qobject_cast passes null through and turns an object of another type into null, so callers
    // have one test for both cases. view() works the same way.
    return qobject_cast<TrackGraphicsScene *>(TimelineState::scene());
}

TrackView *TrackViewState::view() const
{
    return qobject_cast<TrackView *>(TimelineState::view());
}

bool TrackViewState::isMixerOpen() const
{
    // Visibility decides, not width, so the answer is true from the start of the opening slide
    // until the closing one has ended.
    const TrackView *v = view();
    const QWidget *mixer = v ? v->mixer() : nullptr;
    return mixer && mixer->isVisible();
}

bool TrackViewState::patternHasFocus() const
{
    const ActionFocus *focus = ActionFocus::instance();
    return focus && focus->currentFocus() == ActionFocus::Pattern;
}

bool TrackViewState::trackHasFocus() const
{
    const ActionFocus *focus = ActionFocus::instance();
    return focus && focus->currentFocus() == ActionFocus::Track;
}

// ---- track selection -----------------------------------------------------------------------

QList<int> TrackViewState::selectedTrackIDs() const
{
    // A QSet has no dependable order, so the indexes are sorted to give callers the rows from top
    // to bottom.
    QList<int> indexes = m_selectedTracks.values();
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

void TrackViewState::setSelectedTrackIDs(const QSet<int> &indexes)
{
    // A track outside the project has index -1; no negative index names a track.
    QSet<int> selection = indexes;
    selection.removeIf([](int index) { return index < 0; });
    // An unchanged selection sends no signal, which keeps a listener that sets the same selection
    // again from starting an endless round.
    if (selection == m_selectedTracks)
        return;
    m_selectedTracks = std::move(selection);
    emit selectedTracksChanged();
}

void TrackViewState::setSelectedTrackIDs(const QList<int> &indexes)
{
    setSelectedTrackIDs(QSet<int>(indexes.cbegin(), indexes.cend()));
}

void TrackViewState::setSelectedTrackIDs(std::initializer_list<int> indexes)
{
    setSelectedTrackIDs(QSet<int>(indexes.begin(), indexes.end()));
}

void TrackViewState::setSelectedTracks(const QList<std::shared_ptr<BaseTrack>> &tracks)
{
    const Project *project = Project::instance();
    QSet<int> indexes;
    for (const auto &track : tracks)
        indexes.insert(project->getTrackIndex(track));
    setSelectedTrackIDs(indexes);
}

void TrackViewState::clearSelectedTracks()
{
    // Signals even when nothing was selected, unlike setSelectedTrackIDs with an empty set.
    m_selectedTracks.clear();
    emit selectedTracksChanged();
}

bool TrackViewState::haveSelectedTracks() const
{
    return !m_selectedTracks.isEmpty();
}

bool TrackViewState::isTrackSelected(int index) const
{
    return m_selectedTracks.contains(index);
}

bool TrackViewState::isTrackSelected(const std::shared_ptr<BaseTrack> &track) const
{
    return isTrackSelected(Project::instance()->getTrackIndex(track));
}

void TrackViewState::setTrackSelected(int index, bool selected)
{
    // Besides calls that change nothing, this catches tracks outside the project, which come in
    // with index -1.
    if (index < 0 || m_selectedTracks.contains(index) == selected)
        return;
    if (selected)
        m_selectedTracks.insert(index);
    else
        m_selectedTracks.remove(index);
    emit selectedTracksChanged();
}

void TrackViewState::setTrackSelected(const std::shared_ptr<BaseTrack> &track, bool selected)
{
    setTrackSelected(Project::instance()->getTrackIndex(track), selected);
}

std::shared_ptr<BaseTrack> TrackViewState::lastSingleSelectTriggeredTrack() const
{
    // Remembered by index and not by pointer: after tracks were inserted, removed or moved, this
    // is whichever track now has that place.
    return Project::instance()->getTrackAt(m_lastSingleSelectTriggeredTrackID);
}

void TrackViewState::setLastSingleSelectTriggeredTrackID(int index)
{
    m_lastSingleSelectTriggeredTrackID = index;
}

void TrackViewState::setLastSingleSelectTriggeredTrack(const std::shared_ptr<BaseTrack> &track)
{
    m_lastSingleSelectTriggeredTrackID = Project::instance()->getTrackIndex(track);
}

void TrackViewState::resetLastSingleSelectTriggeredTrack()
{
    m_lastSingleSelectTriggeredTrackID = -1;
}

void TrackViewState::syncTrackSelectionWithPattern()
{
    const auto [first, last] = m_verticalSelection;
    // A range reaching above the first row still holds the rows from the first one on.
    QSet<int> rows;
    // {1, 3} selects rows 1, 2 and 3, and {-2, 1} selects 0 and 1. The cleared range {-1, -1}
    // makes no turn of the loop and empties the selection. The result replaces the old set, so a
    // change of the pattern range overrides tracks selected one by one.
    for (int row = std::max(first, 0); row <= last; ++row)
        rows.insert(row);
    setSelectedTrackIDs(rows);
}

// ---- track range of the selection --------------------------------------------------------

void TrackViewState::setVerticalSelection(const std::pair<int, int> &range)
{
    // Callers may name the rows in either order: {4, 2} is stored as {2, 4}. std::minmax returns
    // references, and the spelled out pair type copies the values.
    const std::pair<int, int> ordered = std::minmax(range.first, range.second);
    if (ordered == m_verticalSelection)
        return;
    m_verticalSelection = ordered;
    emit verticalSelectionChanged();
}

void TrackViewState::clearVerticalSelection()
{
    // {-1, -1} stands for no rows. Going through the setter means that a real change is signalled
    // and the relay empties the track selection too.
    setVerticalSelection({-1, -1});
}

bool TrackViewState::isVerticalSelectionValid() const
{
    return isVerticalSelectionValid(m_verticalSelection);
}

bool TrackViewState::isVerticalSelectionValid(const std::pair<int, int> &range)
{
    const int count = Project::instance()->trackCount();
    // With 3 tracks {0, 2} is valid, while {1, 3} and {-1, -1} are not; without tracks no range
    // is. The setter does not ask this, so a stored range can be invalid, for instance after
    // tracks were removed.
    return range.first >= 0 && range.second >= range.first && range.second < count;
}

void TrackViewState::clearSelection()
{
    // Each call signals on its own, so listeners may see the rows cleared while the tick range
    // still stands.
    clearVerticalSelection();
    clearHorizontalSelectionRange();
}

// ---- pattern selection -------------------------------------------------------------------

namespace {

QSet<TrackPatternPair> pairsOf(const QList<PatternBaseGraphicsObject *> &items)
{
    QSet<TrackPatternPair> pairs;
    for (const PatternBaseGraphicsObject *item : items)
        pairs.insert(TrackPatternPair(item->track(), item->pattern()));
    return pairs;
}

} // namespace

QSet<TrackPatternPair> TrackViewState::fullySelectedPatterns() const
{
    // The answer is computed from the scene's items on each call, so it follows the ranges without
    // any bookkeeping here. Without a scene nothing counts as selected; the sibling queries below
    // keep the same rule.
    const TrackGraphicsScene *s = scene();
    return s ? pairsOf(s->fullySelectedPatternItems()) : QSet<TrackPatternPair>();
}

QSet<TrackPatternPair> TrackViewState::partiallySelectedPatterns(bool allowLine) const
{
    const TrackGraphicsScene *s = scene();
    return s ? pairsOf(s->partiallySelectedPatternItems(allowLine)) : QSet<TrackPatternPair>();
}

QSet<TrackPatternPair> TrackViewState::strictPartiallySelectedPattern(bool allowLine) const
{
    const TrackGraphicsScene *s = scene();
    return s ? pairsOf(s->strictPartiallySelectedPatternItems(allowLine))
             : QSet<TrackPatternPair>();
}

bool TrackViewState::isPatternFullySelected(const std::shared_ptr<BasePattern> &pattern) const
{
    const TrackGraphicsScene *s = scene();
    // Null and a pattern that has no item in the scene both count as not selected.
    PatternBaseGraphicsObject *item = s && pattern ? s->getPatternItemFor(pattern) : nullptr;
    return item && s->fullySelectedPatternItems().contains(item);
}

bool TrackViewState::isPatternPartiallySelected(
    std::shared_ptr<BasePattern> pattern, bool allowLine) const
{
    const TrackGraphicsScene *s = scene();
    PatternBaseGraphicsObject *item = s && pattern ? s->getPatternItemFor(pattern) : nullptr;
    return item && s->partiallySelectedPatternItems(allowLine).contains(item);
}

bool TrackViewState::isPatternStrictPartiallySelected(
    const std::shared_ptr<BasePattern> &pattern, bool allowLine) const
{
    const TrackGraphicsScene *s = scene();
    PatternBaseGraphicsObject *item = s && pattern ? s->getPatternItemFor(pattern) : nullptr;
    return item && s->strictPartiallySelectedPatternItems(allowLine).contains(item);
}

bool TrackViewState::havePatternSelection() const
{
    return havePartiallyPatternSelection(false);
}

bool TrackViewState::havePartiallyPatternSelection(bool allowLine) const
{
    const TrackGraphicsScene *s = scene();
    return s && !s->partiallySelectedPatternItems(allowLine).isEmpty();
}

bool TrackViewState::haveStrictPartiallyPatternSelection(bool allowLine) const
{
    const TrackGraphicsScene *s = scene();
    return s && !s->strictPartiallySelectedPatternItems(allowLine).isEmpty();
}

std::pair<double, double> TrackViewState::getHorSelectionRangeForPattern(
    std::shared_ptr<BasePattern> pattern) const
{
    A_ASSERT(pattern);
    if (!pattern)
        return {0.0, 0.0};
    // The result counts from the pattern's start and is cut to its length: for a pattern at 1920
    // with length 960, a selection of 2000..4000 gives {80, 960}. Without an overlap the end comes
    // out below the start (0..1000 gives {0, -920}), so check for overlap before using it as a
    // range.
    const auto [begin, end] = horizontalSelectionRange();
    const double pos = pattern->pos();
    return {std::max(begin, pos) - pos, std::min(end, pos + pattern->dur()) - pos};
}

bool TrackViewState::isTrackCompatibleWithPatternUI(
    const std::shared_ptr<PatternTrack> &track, const PatternBaseGraphicsObject *item) const
{
    // The tests go from the special to the general: an audio item over a sing track is answered by
    // the first alone, then a track that can be converted is accepted, and only what is left is
    // asked of the track itself.
    if (!track || !item)
        return false;
    // An audio item over a sing track is dropped there to be converted, not placed.
    if (const auto *audio = dynamic_cast<const PatternAudioGraphicsObject *>(item);
        audio && std::dynamic_pointer_cast<SingTrack>(track))
        return audio->tendToAcapellaConvert();
    if (TrackUtils::notSameButCanConvertTrack(track, TrackUtils::trackTypeFor(item->pattern())))
        return true;
    return track->isCompatibleWith(item->pattern());
}

// ---- current pattern -----------------------------------------------------------------------

std::shared_ptr<BasePattern> TrackViewState::currentPattern() const
{
    // m_currentPattern may still hold a pattern the project has dropped. The index lookup finds
    // that out, and such a pattern is given out as null.
    return currentPatternIdx().first >= 0 ? m_currentPattern : nullptr;
}

TrackPatternPair TrackViewState::currentPatternPair() const
{
    if (!m_currentPattern)
        return {};
    // The track is searched on each call and not stored, so the pair stays right after the pattern
    // has moved to another track.
    const int trackIndex = Project::instance()->getIndexForPattern(m_currentPattern.get()).first;
    return TrackPatternPair(
        std::dynamic_pointer_cast<PatternTrack>(Project::instance()->getTrackAt(trackIndex)),
        m_currentPattern);
}

std::pair<int, int> TrackViewState::currentPatternIdx() const
{
    if (!m_currentPattern)
        return {-1, -1};
    return Project::instance()->getIndexForPattern(m_currentPattern.get());
}

void TrackViewState::setCurrentPatternIdx(const std::pair<int, int> &index)
{
    // The index is resolved at once and the pattern itself is kept, so patterns inserted or
    // removed before it later do not make another one current.
    changeCurrentPattern(Project::instance()->getPattern(index.first, index.second));
}

void TrackViewState::setCurrentPatternIdx(int trackIndex, int patternIndex)
{
    setCurrentPatternIdx(std::make_pair(trackIndex, patternIndex));
}

void TrackViewState::setCurrentPattern(
    const std::shared_ptr<PatternTrack> &track, const std::shared_ptr<BasePattern> &pattern)
{
    // Half a pair names nothing.
    const std::shared_ptr<BasePattern> wanted = track ? pattern : nullptr;
    // Another pattern is news whatever became of the held one: no search of the project, which
    // a commit of many items would otherwise make once per item. Letting go of a pattern the
    // project dropped is news too: its editors still show it.
    const bool changed = wanted != m_currentPattern || currentPattern() != wanted;
    // The comparison above has to come first, since currentPattern() reads this member. Storing
    // before the signal lets listeners find the new pattern in place.
    m_currentPattern = wanted;
    if (!changed)
        return;
    // The track is passed on as given, so it must be the one that holds the pattern. A cleared
    // pattern is announced with a null track.
    emit currentPatternChanged(m_currentPattern ? track : nullptr, m_currentPattern);
}

void TrackViewState::resetCurrentPattern()
{
    // Silent when no pattern is held; otherwise listeners get a null track and a null pattern.
    changeCurrentPattern(nullptr);
}

void TrackViewState::changeCurrentPattern(std::shared_ptr<BasePattern> pattern)
{
    // A pattern the project dropped counts as none, so making it current again is news; letting
    // go of it is news too, or its editors keep showing it (a new project drops them all).
    const bool changed = pattern != m_currentPattern || currentPattern() != pattern;
    m_currentPattern = std::move(pattern);
    if (!changed)
        return;
    std::shared_ptr<PatternTrack> track;
    // Only the pattern is known here, so its track has to be searched in the project;
    // setCurrentPattern spares that search by taking the track from its caller.
    if (m_currentPattern) {
        const int trackIndex = currentPatternIdx().first;
        track
            = std::dynamic_pointer_cast<PatternTrack>(Project::instance()->getTrackAt(trackIndex));
    }
    emit currentPatternChanged(track, m_currentPattern);
}

// Connected in the constructor, so the caret has been asked to move by the time listeners
// connected later hear of the new pattern.
void TrackViewState::onCurrentPatternChanged()
{
    // The caret goes onto the new pattern's row at the selection's start, without making a
    // selection of its own.
    if (!currentPattern() || !scene())
        return;
    askCaretChange(currentPatternIdx().first, int(horizontalSelectionRange().first), false);
}

// ---- pitch range of sing tracks ------------------------------------------------------------

std::optional<std::pair<int, int>> TrackViewState::trackMaxMinPitch(
    const std::shared_ptr<SingTrack> &track) const
{
    // No entry means that nothing was computed yet or that the track is not in the project. A
    // track that was computed and has no notes does have an entry, (-1, -1).
    const auto it = m_trackMaxMinPitch.constFind(track.get());
    if (it == m_trackMaxMinPitch.cend())
        return std::nullopt;
    return it.value();
}

void TrackViewState::updateTrackMaxMinPitchCache(const std::shared_ptr<SingTrack> &track)
{
    if (!track) {
        QOV_LOG_WARN << "called on null track, ignored.";
        return;
    }
    // No trackRemoved would come later to drop an entry for a track outside the project, so none
    // is made and an old one goes.
    if (!Project::instance()->containsTrack(track)) {
        m_trackMaxMinPitch.remove(track.get());
        return;
    }
    // The first value is the highest pitch and the second the lowest: notes 60, 64 and 57 lead
    // from (60, 60) over (64, 60) to (64, 57). It stays empty until the first note is met.
    std::optional<std::pair<int, int>> range;
    track->foreachPattern([&range](std::shared_ptr<SingPattern> pattern) {
        pattern->foreachNote([&range](std::shared_ptr<SingNote> note) {
            const int pitch = note->pitch();
            range = range
                ? std::make_pair(std::max(range->first, pitch), std::min(range->second, pitch))
                : std::make_pair(pitch, pitch);
        });
    });
    // The -1 pair records that the track has no notes, so the next read finds an entry and does
    // not go through the track again.
    m_trackMaxMinPitch.insert(track.get(), range.value_or(std::make_pair(-1, -1)));
}

namespace {

// Computed on a cache miss; still none for a track the cache takes no entry for.
std::optional<std::pair<int, int>> cachedMaxMinPitch(
    TrackViewState &state, const std::shared_ptr<SingTrack> &track)
{
    if (!state.trackMaxMinPitch(track))
        state.updateTrackMaxMinPitchCache(track);
    return state.trackMaxMinPitch(track);
}

} // namespace

int TrackViewState::getTrackMaxPitch(const std::shared_ptr<SingTrack> &track)
{
    // Gives 0 when there is no entry even after an update, which is the case for null and for a
    // track outside the project, and -1 for a track without notes. A cache miss makes this call go
    // through all notes of the track. getTrackMinPitch behaves alike.
    const auto range = cachedMaxMinPitch(*this, track);
    return range ? range->first : 0;
}

int TrackViewState::getTrackMinPitch(const std::shared_ptr<SingTrack> &track)
{
    const auto range = cachedMaxMinPitch(*this, track);
    return range ? range->second : 0;
}

// ---- caret, playback position and reload ---------------------------------------------------

void TrackViewState::caretSetSelectionHandler(int trackIdx, int tick)
{
    TrackGraphicsScene *s = scene();
    // A caret click ends whatever a drag previewed.
    if (s) {
        s->discardPreviewVerticalSelection();
        s->discardPreviewHorizontalSelectionRange();
    }
    // Without a scene there is nothing to convert with, so the tick is used as it came.
    const double sceneTick = s ? s->globalTickToScene(tick) : double(tick);
    // A caret is a range without length on a single row. Setting it runs the relays, so a caret on
    // row 2 also leaves track 2 as the only selected one.
    setHorizontalSelectionRange(sceneTick, sceneTick);
    setVerticalSelection({trackIdx, trackIdx});
}

void TrackViewState::onUserResetPlaybackPosition()
{
    // The caret keeps its row as far as the project has it: with 3 tracks, a caret on row 7 goes
    // to 2 and one on row -1 to 0.
    const int count = Project::instance()->trackCount();
    // An empty project has no row: count - 1 is -1.
    const int row = std::min(std::max(caretTrack(), 0), count - 1);
    PatternSelectionSnapshot target;
    target.horizontalRange = {0.0, 0.0};
    target.verticalRange = {row, row};
    // The jump goes onto the undo stack as a selection step from the present state to the start.
    // Playback follows after the push, because it takes its position from the caret.
    RIRUndoStack::instance()->push(
        new PatternSelectCommand(this, PatternSelectionSnapshot::takeSnapshot(this), target));
    tryChangePlaybackPositionToCaret(true);
    // Without a view only the caret and the playback position change; there is nothing to page.
    if (TimelineView *v = TimelineState::view())
        v->animatedPage(0.0, 1.0, SettingsHelper::PageDuration());
}

// Puts the state back to nothing selected. Beyond what the projectUnloaded handler clears, it
// forgets the last singly selected track, resets the horizontal scale and drops the cached
// pitches.
void TrackViewState::onReloadModule()
{
    if (TrackGraphicsScene *s = scene())
        s->clearPatternItems();
    clearSelectedTracks();
    resetLastSingleSelectTriggeredTrack();
    resetCurrentPattern();
    if (RIRTimelineScaleXAxisCalculator *x = scaleCalcX())
        x->setScaleFactor(1.0);
    clearHorizontalSelectionRange();
    clearVerticalSelection();
    m_trackMaxMinPitch.clear();
}

void TrackViewState::onProjectLoaded()
{
    // A further projectLoaded is ignored until projectUnloaded has reset the flag; announcing
    // twice would send trackAdded again for tracks that listeners already have.
    if (m_projectAnnounced)
        return;
    m_projectAnnounced = true;
    // The studio's reload after the load would drop what is announced now.
    if (studioReloadsAfterLoad()) {
        // Notes that the announcement is still owed. m_projectAnnounced is set already, so a
        // repeated load signal does not get past the check above in the meantime.
        m_projectContentAwaitsReload = true;
        return;
    }
    announceProjectContent();
}

void TrackViewState::announceProjectContent()
{
    // The view rebuilds its headers, strips and items and announces the tracks itself.
    if (TrackView *v = view()) {
        // The return matters: loadProject emits trackAdded for each track, and the loop below
        // would send it a second time.
        v->loadProject();
        return;
    }
    TrackGraphicsScene *s = scene();
    if (s) {
        // The same order as in loadProject: old items out, then the scene's rectangle, then the
        // layout, all before the tracks are announced.
        s->clearPatternItems();
        s->syncSceneRect();
        s->relayoutObjects();
    }
    // Each pattern is announced once: by the scene when it has made the item, else here.
    Project::instance()->foreachTrack([this, s](std::shared_ptr<BaseTrack> track) {
        // The track goes before its patterns, so listeners know it when they arrive. For a sing
        // track the constructor's relay also fills the pitch cache at this point, which false,
        // meaning no move, allows.
        emit trackAdded(track, false);
        if (const auto patternTrack = std::dynamic_pointer_cast<PatternTrack>(track);
            patternTrack && !s) {
            patternTrack->foreachPattern(
                [this, &patternTrack](std::shared_ptr<BasePattern> pattern) {
                    emit patternAdded(patternTrack, pattern);
                });
        }
    });
}
