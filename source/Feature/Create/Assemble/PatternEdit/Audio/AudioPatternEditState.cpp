/*
 * Tracks which audio clips the audio editor works on and answers questions about them: target clip
 * and track, colours, gain range, and where the first detected beat falls. The arrangement's
 * selection signal drives it: the pairs are filtered down to audio, stored by
 * setSelectedPatterns(), announced, and then followed by a request to move the view. The edit mode
 * is derived from the size of the stored selection, and the target queries depend on that mode. A
 * single live instance is reachable through a file-level pointer. Tempo detection requests and the
 * grid menu go out to shared services from here.
 */
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"

#include <QActionGroup>
#include <QMenu>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Component/Project/Track/PatternTrack.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskTempoDetectScheduler.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskTempoDetectAttempt.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

// Does not own the object. The constructor sets it and the destructor clears it.
QPointer<AudioPatternEditState> s_aliveAudioState;

const QColor kNoTrackBaseColor(0x90, 0x87, 0xF6);
const QColor kNoTrackSubColor(0x3E, 0x3E, 0x59);

// A beat this close before the clip start still belongs to the clip.
constexpr int kClipFirstBeatAllowanceTicks = 15;
// Spacing of the grid lines that isClipFirstBeatSynced() rounds to. It is a double so that
// dividing an int tick keeps the fraction.
constexpr double kQuarterTicks = 480.0;
// Inclusive: a beat exactly 5 ms off its grid line still counts as synced.
constexpr double kSyncToleranceSeconds = 0.005;
constexpr double kShortestTempoDetectSeconds = 10.0;
// A clip of exactly 10 s can come out of the tempo map a rounding error short.
constexpr double kTempoDetectLengthTolerance = 1e-6;

} // namespace

// ---- AudioTrackPatternPair -----------------------------------------------------------------

AudioTrackPatternPair::AudioTrackPatternPair(
    const std::shared_ptr<AudioTrack> &track, const std::shared_ptr<AudioPattern> &pattern)
    : TrackPatternPair(track, pattern)
{ }

std::shared_ptr<AudioTrack> AudioTrackPatternPair::audioTrack() const
{
    // The pair stores base pointers, so the cast runs on each call and gives null when the track
    // is missing or of another type.
    return std::dynamic_pointer_cast<AudioTrack>(track);
}

std::shared_ptr<AudioPattern> AudioTrackPatternPair::audioPattern() const
{
    return std::dynamic_pointer_cast<AudioPattern>(pattern);
}

// ---- AudioPatternEditVision ----------------------------------------------------------------

AudioPatternEditVision AudioPatternEditVision::construct(AudioPatternEditState *state)
{
    AudioPatternEditVision vision;
    // With a null state, or one without a calculator, scaleFactor keeps its default value.
    if (state) {
        if (const RIRTimelineScaleXAxisCalculator *calc = state->scaleCalcX())
            vision.scaleFactor = calc->scaleFactor();
    }
    return vision;
}

bool AudioPatternEditVision::isValid() const
{
    // Rejects NaN, negative factors, zero and everything up to and including 1e-12.
    return !std::isnan(scaleFactor) && scaleFactor > 1e-12;
}

// ---- lifetime ------------------------------------------------------------------------------

AudioPatternEditState::AudioPatternEditState(QObject *parent)
    : TimelineState(parent)
{
    if (s_aliveAudioState)
        A_ASSERT(!s_aliveAudioState);
    // From here on aliveObject() returns this object, although the rest of the constructor has yet
    // to run.
    s_aliveAudioState = this;

    setEditActive(false);

    // Connected first: every receiver of a selection change finds the range already cleared.
    connect(this, &AudioPatternEditState::selectedPatternsChanged, this,
        &TimelineState::clearHorizontalSelectionRange);

    // A new project's patterns are not the ones the editor showed.
    connect(this, &TimelineState::reloadModuleAsked, this, [this] { reloadModule(); });

    // Deferred because connectWithArrangement() needs a live TrackViewState and gives up, without
    // retrying, when there is none.
    if (CreateManager *create = CreateManager::instance())
        create->runAfterMainStudioWidgetConstructed(this, [this] { connectWithArrangement(); });

    // The grid setting is the piano roll's.
    if (TimelineGlobalState *global = TimelineState::global())
        connect(
            global, &TimelineGlobalState::pianoCellChanged, this, &TimelineState::userCellChanged);
}

AudioPatternEditState::~AudioPatternEditState()
{
    // QPointer would reset itself only in the QObject destructor. Clearing it here keeps others
    // from reaching a half-destroyed object while the base destructors run.
    if (s_aliveAudioState == this)
        s_aliveAudioState = nullptr;
}

AudioPatternEditState *AudioPatternEditState::aliveObject()
{
    // For callers that require the editor state to exist; those that can cope with null use
    // aliveObjectIfAny().
    A_ASSERT(s_aliveAudioState);
    return s_aliveAudioState.data();
}

AudioPatternEditState *AudioPatternEditState::aliveObjectIfAny()
{
    return s_aliveAudioState.data();
}

void AudioPatternEditState::grabFocus()
{
    if (TimelineView *timelineView = view())
        timelineView->setFocus(Qt::OtherFocusReason);
}

void AudioPatternEditState::connectWithArrangement()
{
    TrackViewState *trackState = TrackViewState::aliveObject();
    if (!trackState) {
        QOV_LOG_WARN << "no arrangement state for the audio editor to follow";
        return;
    }
    connect(trackState, &TrackViewState::trackColorChanged, this,
        [this](std::shared_ptr<BaseTrack> track) {
            if (editMode() != AudioEditMode::Single || !track)
                return;
            // Compared as audio tracks. A selection from parseSelectedPatterns() has a non-null
            // audio target, so a track of another type casts to null and does not match.
            if (std::dynamic_pointer_cast<AudioTrack>(track)
                == std::dynamic_pointer_cast<AudioTrack>(m_targetTrack))
                emit targetTrackColorChanged();
        });
    connect(trackState, &TrackViewState::patternGeometryModified, this,
        [this](std::shared_ptr<PatternTrack>, std::shared_ptr<BasePattern> pattern, bool) {
            // targetPattern() is null unless exactly one clip is selected, so changes are not
            // forwarded for an empty or multiple selection.
            const std::shared_ptr<AudioPattern> target = targetPattern();
            if (target && pattern.get() == target.get())
                emit targetPatternClipMayChanged();
        });
    connect(trackState, &TrackViewState::patternSelectionChanged, this, [this] {
        TrackViewState *state = TrackViewState::aliveObjectIfAny();
        if (!state)
            return;
        // The selection must be updated first: targetPattern() below reads it, and the change
        // signal clears the old horizontal range before a new vision is asked for.
        parseSelectedPatterns(state->partiallySelectedPatterns(true));
        if (const std::shared_ptr<AudioPattern> target = targetPattern())
            tryEmitVisionChange(state->getHorSelectionRangeForPattern(target));
    });
    connect(trackState, &TrackViewState::patternEnabledChanged, this,
        [this](std::shared_ptr<PatternTrack>, std::shared_ptr<BasePattern> pattern) {
            const std::shared_ptr<AudioPattern> target = targetPattern();
            if (target && pattern.get() == target.get())
                emit targetPatternEnabledChanged();
        });
}

// ---- selection -----------------------------------------------------------------------------

void AudioPatternEditState::parseSelectedPatterns(const QSet<TrackPatternPair> &pairs)
{
    QSet<AudioTrackPatternPair> audioPairs;
    for (const TrackPatternPair &pair : pairs) {
        auto track = std::dynamic_pointer_cast<AudioTrack>(pair.track);
        auto pattern = std::dynamic_pointer_cast<AudioPattern>(pair.pattern);
        // Pairs that are not audio on both sides are dropped, so selecting one audio clip together
        // with two other clips still gives Single mode.
        if (track && pattern)
            audioPairs.insert(AudioTrackPatternPair(track, pattern));
    }
    setSelectedPatterns(audioPairs);
}

void AudioPatternEditState::setSelectedPatterns(const QSet<AudioTrackPatternPair> &pairs)
{
    // For an unchanged selection nothing is emitted, so the horizontal selection range survives as
    // well.
    if (pairs == m_selectedPatterns)
        return;
    m_selectedPatterns = pairs;

    // A second index of the same selection, used by containsPattern(). It must be rebuilt whenever
    // m_selectedPatterns changes.
    m_selectedAudioPatterns.clear();
    for (const AudioTrackPatternPair &pair : m_selectedPatterns)
        m_selectedAudioPatterns.insert(pair.audioPattern());

    // The target is the selected track with the lowest project index: clips on tracks 4, 1 and 6
    // give track 1. An empty selection leaves it null, which the colour getters handle. The assert
    // expects a project that contains each track.
    m_targetTrack = nullptr;
    const Project *project = Project::instance();
    int smallest = INT_MAX;
    for (const AudioTrackPatternPair &pair : m_selectedPatterns) {
        const int i = project ? project->getTrackIndex(pair.track) : -1;
        A_ASSERT(i >= 0);
        if (i < smallest) {
            smallest = i;
            m_targetTrack = pair.track;
        }
    }

    // Emitted last, so receivers see the selection, the pattern index and the target track already
    // in agreement.
    emit selectedPatternsChanged();
}

bool AudioPatternEditState::containsPattern(std::shared_ptr<AudioPattern> pattern) const
{
    return m_selectedAudioPatterns.contains(pattern);
}

AudioEditMode AudioPatternEditState::editMode() const
{
    if (m_selectedPatterns.isEmpty())
        return AudioEditMode::None;
    return m_selectedPatterns.size() == 1 ? AudioEditMode::Single : AudioEditMode::Multiple;
}

std::shared_ptr<AudioPattern> AudioPatternEditState::targetPattern() const
{
    if (editMode() != AudioEditMode::Single)
        return nullptr;
    // Single mode guarantees exactly one element, so begin() can be dereferenced.
    return m_selectedPatterns.begin()->audioPattern();
}

std::shared_ptr<AudioTrack> AudioPatternEditState::targetTrack() const
{
    // Stricter than targetPattern(), which returns null outside Single mode: here the caller must
    // check the mode first.
    A_ASSERT(editMode() == AudioEditMode::Single);
    return std::dynamic_pointer_cast<AudioTrack>(m_targetTrack);
}

int AudioPatternEditState::targetTrackIndex() const
{
    A_ASSERT(editMode() == AudioEditMode::Single);
    const auto track = std::dynamic_pointer_cast<AudioTrack>(m_targetTrack);
    const Project *project = Project::instance();
    if (!track || !project)
        return -1;
    return project->getTrackIndex(track);
}

int AudioPatternEditState::targetPatternIndex() const
{
    A_ASSERT(editMode() == AudioEditMode::Single);
    const auto track = std::dynamic_pointer_cast<AudioTrack>(m_targetTrack);
    if (!track)
        return -1;
    return track->getPatternIndex(targetPattern());
}

bool AudioPatternEditState::reloadModule()
{
    // Goes through the setter so that the derived members are reset too and listeners hear of it
    // if anything was selected.
    setSelectedPatterns({});
    return true;
}

// ---- colours and gain ----------------------------------------------------------------------

QColor AudioPatternEditState::baseColor() const
{
    // Also applies to a multiple selection, where the colour is that of the lowest-index track.
    return m_targetTrack ? m_targetTrack->color() : kNoTrackBaseColor;
}

QColor AudioPatternEditState::subColor() const
{
    return m_targetTrack ? m_targetTrack->subColor() : kNoTrackSubColor;
}

std::pair<double, double> AudioPatternEditState::audioGainRange() const
{
    // The first gain seeds both bounds; starting from 0.0 would wrongly widen the range. Gains of
    // -6 and -3 give {-6, -3}, not {-6, 0}. With no usable pattern the result is {0, 0}.
    bool any = false;
    double low = 0.0;
    double high = 0.0;
    for (const AudioTrackPatternPair &pair : m_selectedPatterns) {
        const std::shared_ptr<AudioPattern> pattern = pair.audioPattern();
        if (!pattern)
            continue;
        const double gain = pattern->gain();
        low = any ? std::min(low, gain) : gain;
        high = any ? std::max(high, gain) : gain;
        any = true;
    }
    return {low, high};
}

// ---- display switches ----------------------------------------------------------------------

void AudioPatternEditState::setShowAnalysedBeats(bool show)
{
    if (m_showAnalysedBeats == show)
        return;
    m_showAnalysedBeats = show;
    emit shouldShowAnalysedBeatsChanged();
}

void AudioPatternEditState::setSingleBPMMode(bool single)
{
    if (m_singleBPMMode == single)
        return;
    m_singleBPMMode = single;
    emit singleBPMModeChanged();
}

// ---- beat grid -----------------------------------------------------------------------------

double AudioPatternEditState::clipFirstBeatTime() const
{
    // The result is in seconds from the pattern start, not from the project start; -1 means there
    // is no beat to report.
    const std::shared_ptr<AudioPattern> pattern = targetPattern();
    const Project *project = Project::instance();
    if (!pattern || !project)
        return -1.0;
    const TempoDetectData data = pattern->tempoAnalyseData();
    if (data.isEmpty())
        return -1.0;
    const BeatAnalyseData beats = data.rawData();
    const double pos = pattern->pos();
    // Taken as the difference of two absolute times, because how long a span of ticks lasts
    // depends on where it lies in the tempo map.
    const double a = project->pos2Time(pos + pattern->clipPos() - kClipFirstBeatAllowanceTicks)
        - project->pos2Time(pos);
    // Beat times are stored relative to offset, so the threshold is shifted into their base and
    // the offset added back on return. With a = 3.98, offset = 1.0 and beats at 2.5, 3.0 and 3.5,
    // x is 2.98, the beat found is 3.0 and the result is 4.0.
    const double x = a - beats.offset;
    // The binary search needs beatTimes in ascending order. A beat exactly at x is accepted.
    const auto it = std::lower_bound(beats.beatTimes.cbegin(), beats.beatTimes.cend(), x);
    if (it == beats.beatTimes.cend())
        return -1.0;
    return beats.offset + *it;
}

double AudioPatternEditState::clipFirstBeatGlobalTick() const
{
    const std::shared_ptr<AudioPattern> pattern = targetPattern();
    const Project *project = Project::instance();
    if (!pattern || !project || pattern->tempoAnalyseData().isEmpty())
        return -1.0;
    const double t = clipFirstBeatTime();
    if (t < 0)
        return -1.0;
    // The beat time is scene-local, so it becomes a scene tick first and then a project-wide one.
    if (const TimelineGraphicsScene *timelineScene = scene())
        return timelineScene->sceneTickToGlobal(timelineScene->timeToTickLocal(t));
    // Without a scene its origin would be the pattern start.
    return project->time2Pos(project->pos2Time(pattern->pos()) + t);
}

bool AudioPatternEditState::isClipFirstBeatSynced() const
{
    const std::shared_ptr<AudioPattern> pattern = targetPattern();
    const Project *project = Project::instance();
    if (!pattern || !project || pattern->tempoAnalyseData().isEmpty())
        return false;
    const double t = clipFirstBeatTime();
    // No beat in the clip: -1 would otherwise be compared with a grid line.
    if (t < 0)
        return false;
    const int g = static_cast<int>(clipFirstBeatGlobalTick());
    // Nearest grid line in global ticks: 970 / 480 is about 2.02, which rounds to 2 and gives 960.
    const double q = std::round(g / kQuarterTicks) * kQuarterTicks;
    const TimelineGraphicsScene *timelineScene = scene();
    // Brings the grid line into the same local time base as t. Comparing in seconds keeps the
    // tolerance independent of tempo: 4.003 against 4.0 is synced, 4.006 is not.
    const double s = timelineScene ? timelineScene->globalTimeToScene(project->pos2Time(q))
                                   : project->pos2Time(q) - project->pos2Time(pattern->pos());
    return std::abs(t - s) <= kSyncToleranceSeconds;
}

// ---- vision --------------------------------------------------------------------------------

void AudioPatternEditState::tryEmitVisionChange(std::pair<double, double> range)
{
    const std::shared_ptr<AudioPattern> target = targetPattern();
    // Only a repeated, practically empty range on the same clip is suppressed. {960, 960} twice in
    // a row asks once, while {0, 1920} asks each time, so selecting a real range again brings the
    // view back to it.
    if (range == m_lastVisionRange && std::abs(range.first - range.second) < 1.0
        && target == m_lastVisionPattern)
        return;
    emit visionChangeAsked(range);
    m_lastVisionRange = range;
    m_lastVisionPattern = target;
}

// ---- actions -------------------------------------------------------------------------------

void AudioPatternEditState::askTempoDetect(const std::shared_ptr<AudioPattern> &pattern)
{
    if (!pattern)
        return;
    const double begin = pattern->clipBeginSec();
    const double len = pattern->clipDurSec();
    // Shorter clips are ignored without telling the caller. A length of 9.9999995 s passes, 9.99 s
    // does not.
    if (len < kShortestTempoDetectSeconds - kTempoDetectLengthTolerance)
        return;
    AiPluginTaskTempoDetectScheduler *scheduler = AiPluginTaskTempoDetectScheduler::instance();
    if (!scheduler)
        return;
    // The attempt starts out blank, so its pattern, offset and length, both in seconds, are filled
    // in before it is scheduled.
    const std::shared_ptr<AiPluginTaskTempoDetectAttempt> attempt = scheduler->createBlankAttempt();
    attempt->setPattern(pattern);
    attempt->setOffset(begin);
    attempt->setLen(len);
    scheduler->scheduleAttempt(attempt);
}

CommonMenu *AudioPatternEditState::createAudioCellControlMenu(QWidget *parent)
{
    TimelineGlobalState *global = TimelineState::global();
    if (!global)
        return nullptr;
    // The callbacks capture nothing and look the project up on each call, so the menu does not
    // hold on to a project that has been replaced. The result is null if the created menu is not a
    // CommonMenu.
    return qobject_cast<CommonMenu *>(global->createCellControlMenu(
        [] {
            const Project *project = Project::instance();
            return project ? project->pianoCells() : 0;
        },
        [](int value) {
            Project *project = Project::instance();
            // Choosing the current value again returns here and does not mark the stack dirty.
            if (!project || project->pianoCells() == value)
                return;
            project->setPianoCells(value);
            if (RIRUndoStack *stack = RIRUndoStack::instance())
                stack->makeExtraDirty();
        },
        &TimelineGlobalState::pianoCellChanged, parent));
}

void AudioPatternEditState::caretSetSelectionHandler(int, int tick)
{
    if (editMode() != AudioEditMode::Single)
        return;
    const std::shared_ptr<AudioPattern> pattern = targetPattern();
    if (!pattern)
        return;
    // Held in 64 bits so that adding the duration below cannot overflow an int.
    const qint64 pos = pattern->pos();
    // Both clip edges count as inside. For a clip at 1920 lasting 960, ticks 1920 to 2880 match;
    // without a scene, tick 2400 becomes the empty range {480, 480}.
    if (pos <= tick && tick <= pos + pattern->dur()) {
        const TimelineGraphicsScene *timelineScene = scene();
        const double x = timelineScene ? timelineScene->globalTickToScene(tick)
                                       : static_cast<double>(tick - pos);
        setHorizontalSelectionRange(x, x, 0);
    } else {
        // A caret outside the clip resets the range, so no position from an earlier click remains.
        setHorizontalSelectionRange({0.0, 0.0}, 0);
    }
}
