#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

#include <QFileInfo>

#include <algorithm>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/Core/Assert/QOVAssert.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/Pattern/PatternGeometry.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/TempoManager.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Component/Project/Track/PatternTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAudioGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternRecordPreviewGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/UndoStack/PatternMoveByTempoCommand.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {
TrackViewState *s_aliveTrackState = nullptr;
}

TrackViewState::TrackViewState(QObject *parent)
    : TimelineState(parent)
{
    s_aliveTrackState = this;
    if (TimelineGlobalState *global = TimelineState::global())
        connect(
            global, &TimelineGlobalState::trackCellChanged, this, &TrackViewState::userCellChanged);
    // The model creates the audio context on the same signal; built first, its connection
    // runs first, so the announced tracks find a context to go into.
    RIRAudioGraphModel::instance();
    RIRProjectIO *projectIO = RIRProjectIO::instance();
    connect(projectIO, &RIRProjectIO::projectLoaded, this, &TrackViewState::onProjectLoaded);
    connect(
        projectIO, &RIRProjectIO::projectUnloaded, this, [this] { m_projectAnnounced = false; });
    connect(this, &TrackViewState::trackRemoved, this,
        [this](std::shared_ptr<BaseTrack> track) { m_trackMaxMinPitch.remove(track.get()); });
    // Connected before any item, so the items repainting on the same signal see the new range.
    connect(this, &TrackViewState::pianoViewNoteChanged, this,
        [this](std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern>) {
            if (auto singTrack = std::dynamic_pointer_cast<SingTrack>(track))
                updateTrackMaxMinPitchCache(singTrack);
        });
    connectTempoUserEdit();
    if (ActionFocus *focus = ActionFocus::instance())
        connect(focus, &ActionFocus::focusChanged, this, &TrackViewState::actionFocusChanged);
    if (RIRAudioEngine *engine = RIRAudioEngine::instance()) {
        connect(
            engine, &RIRAudioEngine::isRecordingChanged, this, &TrackViewState::isRecordingChanged);
        connect(engine, &RIRAudioEngine::isRecordingChanged, this, [this] {
            if (!isRecording())
                removeRecordPreviewItem();
        });
    }
}

TrackViewState::~TrackViewState()
{
    if (s_aliveTrackState == this)
        s_aliveTrackState = nullptr;
}

bool TrackViewState::isTrackSelected(int index) const
{
    return m_selectedTracks.contains(index);
}

void TrackViewState::setTrackSelected(int index, bool selected)
{
    const bool changed
        = selected ? !m_selectedTracks.contains(index) : m_selectedTracks.remove(index);
    if (!changed)
        return;
    if (selected)
        m_selectedTracks.insert(index);
    emit selectedTracksChanged();
}

QList<int> TrackViewState::selectedTrackIDs() const
{
    QList<int> indexes = m_selectedTracks.values();
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

void TrackViewState::setSelectedTrackIDs(const QList<int> &indexes)
{
    const QSet<int> selection(indexes.cbegin(), indexes.cend());
    if (selection == m_selectedTracks)
        return;
    m_selectedTracks = selection;
    emit selectedTracksChanged();
}

void TrackViewState::setLastSingleSelectTriggeredTrackID(int index)
{
    m_lastSingleSelectTriggeredTrackID = index;
}

void TrackViewState::setVerticalSelection(const std::pair<int, int> &range)
{
    if (range == m_verticalSelection)
        return;
    m_verticalSelection = range;
    emit verticalSelectionChanged();
}

bool TrackViewState::isVerticalSelectionValid() const
{
    return m_verticalSelection.first >= 0
        && m_verticalSelection.second >= m_verticalSelection.first;
}

void TrackViewState::clearSelection()
{
    setVerticalSelection({-1, -1});
    clearHorizontalSelectionRange();
}

bool TrackViewState::havePartiallyPatternSelection(bool allowLine) const
{
    const TrackGraphicsScene *s = scene();
    return s && !s->partiallySelectedPatternItems(allowLine).isEmpty();
}

bool TrackViewState::isPatternPartiallySelected(
    std::shared_ptr<BasePattern> pattern, bool allowLine) const
{
    const TrackGraphicsScene *s = scene();
    PatternBaseGraphicsObject *item = s && pattern ? s->getPatternItemFor(pattern) : nullptr;
    return item && s->partiallySelectedPatternItems(allowLine).contains(item);
}

QSet<TrackPatternPair> TrackViewState::partiallySelectedPatterns(bool allowLine) const
{
    QSet<TrackPatternPair> pairs;
    if (const TrackGraphicsScene *s = scene()) {
        for (const PatternBaseGraphicsObject *item : s->partiallySelectedPatternItems(allowLine))
            pairs.insert(TrackPatternPair(item->track(), item->pattern()));
    }
    return pairs;
}

bool TrackViewState::isTrackCompatibleWithPatternUI(
    const std::shared_ptr<PatternTrack> &track, const PatternBaseGraphicsObject *item) const
{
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

bool TrackViewState::havePatternSelection() const
{
    return havePartiallyPatternSelection(false);
}

std::pair<double, double> TrackViewState::getHorSelectionRangeForPattern(
    std::shared_ptr<BasePattern> pattern) const
{
    A_ASSERT(pattern);
    if (!pattern)
        return {0.0, 0.0};
    const auto [begin, end] = horizontalSelectionRange();
    const double pos = pattern->pos();
    return {std::max(begin, pos) - pos, std::min(end, pos + pattern->dur()) - pos};
}

std::shared_ptr<BasePattern> TrackViewState::currentPattern() const
{
    return currentPatternIdx().first >= 0 ? m_currentPattern : nullptr;
}

std::pair<int, int> TrackViewState::currentPatternIdx() const
{
    if (!m_currentPattern)
        return {-1, -1};
    return Project::instance()->getIndexForPattern(m_currentPattern.get());
}

void TrackViewState::setCurrentPatternIdx(const std::pair<int, int> &index)
{
    changeCurrentPattern(Project::instance()->getPattern(index.first, index.second));
}

void TrackViewState::setCurrentPattern(
    const std::shared_ptr<PatternTrack> &track, const std::shared_ptr<BasePattern> &pattern)
{
    // Another pattern is news whatever became of the held one: no search of the project, which
    // a commit of many items would otherwise make once per item.
    const bool changed = (pattern && pattern != m_currentPattern) || currentPattern() != pattern;
    m_currentPattern = pattern;
    if (!changed)
        return;
    emit currentPatternChanged(m_currentPattern ? track : nullptr, m_currentPattern);
}

void TrackViewState::resetCurrentPattern()
{
    changeCurrentPattern(nullptr);
}

void TrackViewState::changeCurrentPattern(std::shared_ptr<BasePattern> pattern)
{
    // A pattern the project dropped counts as none, so making it current again is news.
    const std::shared_ptr<BasePattern> before = currentPattern();
    m_currentPattern = std::move(pattern);
    if (m_currentPattern == before)
        return;
    std::shared_ptr<PatternTrack> track;
    if (m_currentPattern) {
        const int trackIndex = currentPatternIdx().first;
        track
            = std::dynamic_pointer_cast<PatternTrack>(Project::instance()->getTrackAt(trackIndex));
    }
    emit currentPatternChanged(track, m_currentPattern);
}

TrackGraphicsScene *TrackViewState::scene() const
{
    return qobject_cast<TrackGraphicsScene *>(TimelineState::scene());
}

TrackView *TrackViewState::view() const
{
    return qobject_cast<TrackView *>(TimelineState::view());
}

std::optional<std::pair<int, int>> TrackViewState::trackMaxMinPitch(
    const std::shared_ptr<SingTrack> &track) const
{
    const auto it = m_trackMaxMinPitch.constFind(track.get());
    if (it == m_trackMaxMinPitch.cend())
        return std::nullopt;
    return it.value();
}

void TrackViewState::updateTrackMaxMinPitchCache(const std::shared_ptr<SingTrack> &track)
{
    A_ASSERT(track);
    if (!track)
        return;
    std::optional<std::pair<int, int>> range;
    track->foreachPattern([&range](std::shared_ptr<SingPattern> pattern) {
        pattern->foreachNote([&range](std::shared_ptr<SingNote> note) {
            const int pitch = note->pitch();
            range = range
                ? std::make_pair(std::max(range->first, pitch), std::min(range->second, pitch))
                : std::make_pair(pitch, pitch);
        });
    });
    if (range)
        m_trackMaxMinPitch.insert(track.get(), *range);
    else
        m_trackMaxMinPitch.remove(track.get());
}

int TrackViewState::getTrackMaxPitch(const std::shared_ptr<SingTrack> &track)
{
    if (!track)
        return -1;
    if (!trackMaxMinPitch(track))
        updateTrackMaxMinPitchCache(track);
    const auto range = trackMaxMinPitch(track);
    return range ? range->first : -1;
}

int TrackViewState::getTrackMinPitch(const std::shared_ptr<SingTrack> &track)
{
    if (!track)
        return -1;
    if (!trackMaxMinPitch(track))
        updateTrackMaxMinPitchCache(track);
    const auto range = trackMaxMinPitch(track);
    return range ? range->second : -1;
}

TrackViewState *TrackViewState::aliveObject()
{
    A_ASSERT(s_aliveTrackState);
    return s_aliveTrackState;
}

TrackViewState *TrackViewState::aliveObjectIfAny()
{
    return s_aliveTrackState;
}

void TrackViewState::caretSetSelectionHandler(int trackIdx, int tick)
{
    TrackGraphicsScene *s = scene();
    // A caret click ends whatever a drag previewed.
    if (s) {
        s->discardPreviewVerticalSelection();
        s->discardPreviewHorizontalSelectionRange();
    }
    const double sceneTick = s ? s->globalTickToScene(tick) : double(tick);
    setHorizontalSelectionRange(sceneTick, sceneTick);
    setVerticalSelection({trackIdx, trackIdx});
}

std::shared_ptr<AudioTrack> TrackViewState::recordTargetTrack() const
{
    return Project::instance()->findAudioTrackIf(
        [](std::shared_ptr<AudioTrack> track) { return track->record(); });
}

int TrackViewState::recordTargetTrackIdx() const
{
    const std::shared_ptr<AudioTrack> track = recordTargetTrack();
    return track ? Project::instance()->getTrackIndex(track) : -1;
}

bool TrackViewState::isRecording() const
{
    const RIRAudioEngine *engine = RIRAudioEngine::instance();
    return engine && engine->isRecording();
}

void TrackViewState::startRecording(int pos)
{
    TrackGraphicsScene *s = scene();
    TrackView *v = view();
    const std::shared_ptr<AudioTrack> target = recordTargetTrack();
    if (!s || !v || !target)
        return;
    removeRecordPreviewItem();
    auto *item = new PatternRecordPreviewGraphicsObject(
        s->scaleCalcX(), v->trackScaleCalcY(), this, target);
    item->setRecordingPreviewGeometry(pos, 0);
    const RIRAudioEngine *engine = RIRAudioEngine::instance();
    item->setPreviewName(engine ? QFileInfo(engine->recordPath()).completeBaseName() : QString());
    s->addPatternItem(item);
    m_recordPreviewItem = item;
}

PatternRecordPreviewGraphicsObject *TrackViewState::recordPreviewItem() const
{
    return m_recordPreviewItem.data();
}

void TrackViewState::removeRecordPreviewItem()
{
    PatternRecordPreviewGraphicsObject *item = m_recordPreviewItem.data();
    m_recordPreviewItem.clear();
    if (!item)
        return;
    if (TrackGraphicsScene *s = scene())
        s->removePatternItem(item);
    item->deleteLater();
}

void TrackViewState::onProjectLoaded()
{
    if (m_projectAnnounced)
        return;
    m_projectAnnounced = true;
    announceProjectContent();
}

void TrackViewState::announceProjectContent()
{
    TrackGraphicsScene *s = scene();
    if (s) {
        s->clearPatternItems();
        s->syncSceneRect();
        s->relayoutObjects();
    }
    // Each pattern is announced once: by the scene when it has made the item, else here.
    Project::instance()->foreachTrack([this, s](std::shared_ptr<BaseTrack> track) {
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

// ---- audio patterns across a tempo edit --------------------------------------------------

namespace {

struct AudioPatternMove
{
    std::shared_ptr<AudioPattern> pattern;
    PatternGeometry oldGeometry;
    PatternGeometry newGeometry;
};

bool sameGeometry(const PatternGeometry &a, const PatternGeometry &b)
{
    return a.pos == b.pos && a.dur == b.dur && a.clipPos == b.clipPos && a.clipDur == b.clipDur;
}

int clipBegin(const PatternGeometry &g)
{
    return g.pos + g.clipPos;
}

int clipEnd(const PatternGeometry &g)
{
    return g.pos + g.clipPos + g.clipDur;
}

// Every audio pattern of the track under the new map, by new clip start. Audio keeps its
// length in seconds, so a slower tempo can make a clip reach into the next one: the earlier
// clip is cut where the next begins.
QList<AudioPatternMove> audioPatternMovesInNewTempo(const TempoManager &oldMap,
    const TempoManager &newMap, const std::shared_ptr<AudioTrack> &track)
{
    QList<AudioPatternMove> moves;
    track->foreachPattern([&](std::shared_ptr<AudioPattern> pattern) {
        moves.append({pattern, PatternGeometry::constructFrom(pattern),
            calculatePatternGeometryInNewTempo(oldMap, newMap, track, pattern)});
    });
    std::stable_sort(moves.begin(), moves.end(), [](const auto &a, const auto &b) {
        return clipBegin(a.newGeometry) < clipBegin(b.newGeometry);
    });
    for (qsizetype i = 0; i + 1 < moves.size(); ++i) {
        PatternGeometry &current = moves[i].newGeometry;
        const int nextBegin = clipBegin(moves.at(i + 1).newGeometry);
        if (nextBegin < clipEnd(current))
            current.clipDur = nextBegin - clipBegin(current);
    }
    return moves;
}

} // namespace

void TrackViewState::connectTempoUserEdit()
{
    TimelineGlobalState *global = TimelineState::global();
    if (!global)
        return;
    connect(global, &TimelineGlobalState::tempoUserEditBegin, this,
        [this] { m_temposBeforeEdit = Project::instance()->tempoInfo(); });
    connect(global, &TimelineGlobalState::tempoUserEditEnd, this, [this] {
        m_temposAfterEdit = Project::instance()->tempoInfo();
        rePositionAudioPatternsDueToTempoChange();
        m_temposBeforeEdit.clear();
        m_temposAfterEdit.clear();
    });
}

void TrackViewState::rePositionAudioPatternsDueToTempoChange()
{
    A_ASSERT(!m_temposBeforeEdit.isEmpty());
    A_ASSERT(!m_temposAfterEdit.isEmpty());
    // An empty map has no time at all: moving by it would throw every audio pattern to 0.
    const TempoManager oldMap(m_temposBeforeEdit);
    const TempoManager newMap(m_temposAfterEdit);
    if (oldMap.tempoCount() == 0 || newMap.tempoCount() == 0)
        return;
    RIRUndoStack *stack = RIRUndoStack::instance();
    Project::instance()->foreachAudioTrack([&](std::shared_ptr<AudioTrack> track) {
        for (const AudioPatternMove &move : audioPatternMovesInNewTempo(oldMap, newMap, track)) {
            if (sameGeometry(move.oldGeometry, move.newGeometry))
                continue;
            expandProjectWhenNeeded(clipEnd(move.newGeometry));
            stack->push(new PatternMoveByTempoCommand(
                this, track, move.pattern, move.oldGeometry, move.newGeometry));
        }
    });
}
