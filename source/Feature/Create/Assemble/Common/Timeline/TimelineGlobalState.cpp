/*
 * Keeps the state shared by timeline views: the caret, the published playback position, the cached
 * project length, the selected tempo markers and two animated values for blinking and pulsing.
 * Engine position reports pass a threshold filter, and what gets through decides whether playheads
 * are drawn. Tempo edits run as undo commands, while the tempoChanged signal refreshes the cached
 * length and drops selected markers that are no longer in the map. Connections to the synthesis
 * manager and audio engine are made one event loop turn after the studio widget exists. After
 * cleanUp the animations are gone and the scheduling methods do nothing.
 */
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"

#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/TempoCommands.h"

namespace {

constexpr int kTicksPerBeat = 480;
// Seconds. While the engine is stopped, a report must differ from the published position by more
// than this to be passed on.
constexpr double kStoppedPositionThreshold = 0.008;
// Display frame times, ascending: while playing, the published position moves at most
// once per frame of the engine's report rate.
constexpr double kPlayingPositionThresholds[] = {1.0 / 120, 1.0 / 90, 1.0 / 60, 1.0 / 30, 0.04};
// Seconds. A stopped playhead this close to the caret counts as sitting on it and is not drawn
// separately.
constexpr double kPlayheadCaretTolerance = 0.005;
// As desktops do, the caret stops blinking a while after the last input, so that a studio
// left alone sleeps instead of repainting its caret sixty times a second.
constexpr int kCaretBlinkRestAfterMs = 10000;

// Relative comparison: the difference may be at most one part in 10^12 of the smaller magnitude.
// If either value is 0 the right side is 0, so only an exact match passes; 0.0 and 1e-15 count as
// different.
bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

// Goes through the tempo map, so the result depends on tempo edits as well as on the tick length.
// Without a project the length is 0.
double currentProjectSecDuration()
{
    const Project *project = Project::instance();
    return project ? project->pos2Time(project->duration()) : 0.0;
}

// A function-local static, built on first use. While it is empty, elapsedClockMs uses the real
// timer.
std::function<qint64()> &elapsedClockOverride()
{
    static std::function<qint64()> clock;
    return clock;
}

} // namespace

TimelineGlobalState *TimelineGlobalState::instance()
{
    return singletonInstance<TimelineGlobalState>();
}

TimelineGlobalState::TimelineGlobalState(QObject *parent)
    : QObject(parent)
{
    // One pulse lasts 800 ms and moves between 1 and 0. The easing applies to the progress of the
    // whole loop, not to each segment: OutQuad reaches 0.75 at half time, so the hold at 1, the
    // fall and the hold at 0 fit in the first 400 ms and the rise back takes the other 400 ms.
    m_renderingHintAnimation = new QPropertyAnimation(this, "renderingHintAnimatedEntity", this);
    m_renderingHintAnimation->setEasingCurve(QEasingCurve::OutQuad);
    m_renderingHintAnimation->setDuration(800);
    m_renderingHintAnimation->setKeyValueAt(0.0, 1.0);
    m_renderingHintAnimation->setKeyValueAt(0.25, 1.0);
    m_renderingHintAnimation->setKeyValueAt(0.5, 0.0);
    m_renderingHintAnimation->setKeyValueAt(0.75, 0.0);
    m_renderingHintAnimation->setKeyValueAt(1.0, 1.0);
    m_renderingHintAnimation->setLoopCount(-1);

    // Falls only to 0.5, so the value never reaches zero. Ending on the starting value of 1.0 lets
    // the endless loop restart without a jump.
    m_caretBlinkAnimation = new QPropertyAnimation(this, "caretBlinkingEntity", this);
    m_caretBlinkAnimation->setEasingCurve(QEasingCurve::Linear);
    m_caretBlinkAnimation->setKeyValueAt(0.0, 1.0);
    m_caretBlinkAnimation->setKeyValueAt(0.25, 1.0);
    m_caretBlinkAnimation->setKeyValueAt(0.5, 0.5);
    m_caretBlinkAnimation->setKeyValueAt(0.75, 0.5);
    m_caretBlinkAnimation->setKeyValueAt(1.0, 1.0);
    m_caretBlinkAnimation->setLoopCount(-1);
    // Negative durations are not accepted by Qt, and with a flash time of 0 the animation is never
    // started. The duration is read again at each start in scheduleCaretBlinkingAnimation.
    if (QApplication::cursorFlashTime() > 0)
        m_caretBlinkAnimation->setDuration(QApplication::cursorFlashTime());
    // Single shot: when it fires, the resting flag makes the schedule call stop the blink and
    // leave the caret at full strength. Only wakeCaretBlink clears that flag.
    m_caretBlinkRest = new QTimer(this);
    m_caretBlinkRest->setObjectName(QStringLiteral("caretBlinkRest"));
    m_caretBlinkRest->setSingleShot(true);
    m_caretBlinkRest->setInterval(kCaretBlinkRestAfterMs);
    connect(m_caretBlinkRest, &QTimer::timeout, this, [this] {
        m_caretBlinkResting = true;
        scheduleCaretBlinkingAnimation();
    });

    connect(this, &TimelineGlobalState::renderStateChanged, this,
        &TimelineGlobalState::scheduleRenderingAnimation);
    // Moving the caret counts as activity, so it ends a rest and begins a new countdown.
    connect(this, &TimelineGlobalState::caretChanged, this, &TimelineGlobalState::wakeCaretBlink);

    CreateManager *create = CreateManager::instance();
    if (create) {
        create->runAfterMainStudioWidgetConstructed(this, [this] {
            // The engine front builds the audio model, which asks for this state: when the
            // studio already exists this runs inside the constructor, and connecting now would
            // wait on our own construction.
            QTimer::singleShot(0, this, [this] { connectServices(); });
            connectMainWindowActivation();
        });
    }

    // Listens to this object's own signals, which connectServices feeds from the engine. That lets
    // these connections be made now, before the engine is touched.
    connect(this, &TimelineGlobalState::isPlayingChanged, this,
        &TimelineGlobalState::onPlayingChanged);
    connect(this, &TimelineGlobalState::currPlaybackPositionChanged, this,
        &TimelineGlobalState::updateShouldDrawPlayheads);
    if (ActionFocus *focus = ActionFocus::instance())
        connect(focus, &ActionFocus::focusChanged, this, &TimelineGlobalState::onFocusChanged);
    connect(this, &TimelineGlobalState::deleteSelectedTempoAsked, this,
        &TimelineGlobalState::deleteSelectedTempo);

    // The length cache follows loads at once: the engine front reads it before the studio
    // window exists.
    if (RIRProjectIO *projectIO = RIRProjectIO::instance()) {
        // A negative value marks the cache as not ready, so projectSecDuration computes the length
        // directly until the next load fills it.
        connect(projectIO, &RIRProjectIO::projectUnloaded, this,
            [this] { m_projectDurationCache = -1.0; });
        connect(projectIO, &RIRProjectIO::projectLoaded, this,
            &TimelineGlobalState::updateProjectDurationCache);
    }
    // A tempo change moves the end of the project in seconds even when its tick length stays the
    // same.
    connect(this, &TimelineGlobalState::tempoChanged, this,
        &TimelineGlobalState::updateProjectDurationCache);
    connect(this, &TimelineGlobalState::projectDurationExpanded, this,
        &TimelineGlobalState::updateProjectDurationCache);
    // Connected after the cache update, so slots that react to the resulting selection change
    // already read the new length.
    connect(this, &TimelineGlobalState::tempoChanged, this,
        &TimelineGlobalState::dropTemposLeftTheMap);
}

TimelineGlobalState::~TimelineGlobalState()
{
    // Cleared directly and not through clearSelectedTempo, so no selection signal is emitted from
    // an object being destroyed.
    m_selectedTempos.clear();
    m_lastSelectTriggeredTempo.reset();
}

void TimelineGlobalState::connectServices()
{
    // A second run would connect everything twice, and each engine report would then be handled
    // twice. The flag is set before the singletons are requested, so a nested call returns here
    // too.
    if (m_servicesConnected)
        return;
    m_servicesConnected = true;
    if (SVSManager *svs = SVSManager::instance()) {
        connect(svs, &SVSManager::synthesisStatusChanged, this,
            &TimelineGlobalState::renderStateChanged);
        // Synthesis groups are marked dirty before the tempo map changes and reset once the new
        // map is in place.
        connect(this, &TimelineGlobalState::tempoAboutToChange, svs,
            [svs] { svs->setAllGroupDirty(); });
        connect(this, &TimelineGlobalState::tempoChanged, svs, [svs] { svs->resetAllGroup(); });
    }
    if (RIRAudioEngine *engine = RIRAudioEngine::instance()) {
        // The bool is dropped on purpose of the signal's shape: slots of isPlayingChanged ask the
        // engine for its state instead.
        connect(engine, &RIRAudioEngine::isPlayingChanged, this,
            [this](bool) { emit isPlayingChanged(); });
        connect(engine, &RIRAudioEngine::isPlayingAboutToChange, this,
            &TimelineGlobalState::isPlayingIsAboutToChange);
        connect(engine, &RIRAudioEngine::playbackPositionChanged, this,
            &TimelineGlobalState::filterPlaybackPosition);
        // The engine may already play; the report timer starts with the next report.
    }
}

// Hooks the native window of the studio widget, which is null until that window has been created.
// If the window differs from the one hooked before, the old connection and event filter are
// removed first, so input in the old window no longer wakes the caret.
void TimelineGlobalState::connectMainWindowActivation()
{
    CreateManager *create = CreateManager::instance();
    QWidget *widget = create ? create->getMainStudioWidget() : nullptr;
    QWindow *window = widget ? widget->windowHandle() : nullptr;
    if (window && window != m_activationSource) {
        if (m_activationSource) {
            disconnect(m_activationSource, nullptr, this, nullptr);
            m_activationSource->removeEventFilter(this);
        }
        m_activationSource = window;
        connect(window, &QWindow::activeChanged, this, &TimelineGlobalState::wakeCaretBlink);
        window->installEventFilter(this);
    }
    // Runs even when no window was hooked, so the blink matches the current activation state
    // without waiting for the next change.
    wakeCaretBlink();
}

// ---- caret and playback --------------------------------------------------------------------

void TimelineGlobalState::setCaret(int trackIdx, int tick)
{
    if (trackIdx == m_caretTrack && tick == m_caretTick)
        return;
    // Both members are updated before the signal goes out, so a slot that reads the state sees the
    // new caret; the old one is available only through the arguments.
    const int oldTrack = m_caretTrack;
    const int oldTick = m_caretTick;
    m_caretTrack = trackIdx;
    m_caretTick = tick;
    emit caretChanged(oldTrack, oldTick, trackIdx, tick);
}

void TimelineGlobalState::setElapsedClockForTests(std::function<qint64()> clock)
{
    elapsedClockOverride() = std::move(clock);
}

qint64 TimelineGlobalState::elapsedClockMs()
{
    // An injected clock replaces the timer entirely. Callers use only differences between
    // readings, so its starting point does not matter, but it has to count in milliseconds.
    if (const auto &clock = elapsedClockOverride())
        return clock();
    // Starts on the first call, which therefore returns about 0. The timer is shared by the whole
    // process and never restarted.
    static QElapsedTimer steady;
    if (!steady.isValid())
        steady.start();
    return steady.elapsed();
}

// Limits how often the position is published by picking a threshold from the time between reports.
// With reports 12 ms apart, 1/120 and 1/90 are too short and 1/60 (16.7 ms) is chosen: the first
// 12 ms step is held back, and the next, now 24 ms from the published position, goes out.
void TimelineGlobalState::filterPlaybackPosition(double seconds)
{
    double threshold = kStoppedPositionThreshold;
    const RIRAudioEngine *engine = RIRAudioEngine::instance();
    if (engine && engine->isPlaying()) {
        const qint64 now = elapsedClockMs();
        // No measured interval yet (the engine played before this object listened): the
        // finest threshold.
        const double interval
            = m_reportTimerStartMs < 0 ? 0.0 : double(now - m_reportTimerStartMs) / 1000.0;
        // Updated on every report, including those dropped below, so the interval reflects the
        // engine's report rate and not the publishing rate.
        m_reportTimerStartMs = now;
        // The fallback for slow reports: an interval of 50 ms exceeds every entry, so 0.04 stays.
        // The loop takes the first entry that is large enough and so relies on the ascending order
        // of the table.
        threshold = kPlayingPositionThresholds[std::size(kPlayingPositionThresholds) - 1];
        for (double candidate : kPlayingPositionThresholds) {
            if (candidate >= interval) {
                threshold = candidate;
                break;
            }
        }
    }
    // Measured from the last published position, so small steps add up until they pass the
    // threshold. The absolute value lets a jump backwards through as well.
    if (std::abs(seconds - m_playbackPosition) <= threshold)
        return;
    const double old = m_playbackPosition;
    m_playbackPosition = seconds;
    emit currPlaybackPositionChanged(seconds, old);
}

void TimelineGlobalState::onPlayingChanged()
{
    // Needed here because starting or stopping can change the answer while the position stays the
    // same.
    updateShouldDrawPlayheads();
    const RIRAudioEngine *engine = RIRAudioEngine::instance();
    // Starting stamps the time so that the first report has an interval to measure. Stopping sets
    // -1, which keeps a pause from being taken for one very long report interval.
    m_reportTimerStartMs = engine && engine->isPlaying() ? elapsedClockMs() : -1;
}

void TimelineGlobalState::updateShouldDrawPlayheads()
{
    // While playing, playheads are drawn regardless of the caret. When stopped they are drawn only
    // if they stand apart from it: the caret tick is converted to seconds first, since the
    // position is in seconds. Without a project and without playback the answer is no.
    bool draw = false;
    const RIRAudioEngine *engine = RIRAudioEngine::instance();
    if (engine && engine->isPlaying()) {
        draw = true;
    } else if (const Project *project = Project::instance()) {
        draw = std::abs(m_playbackPosition - project->pos2Time(m_caretTick))
            > kPlayheadCaretTolerance;
    }
    if (draw == m_shouldDrawPlayheads)
        return;
    m_shouldDrawPlayheads = draw;
    emit shouldDrawPlayheadsChanged();
}

void TimelineGlobalState::onFocusChanged()
{
    const ActionFocus *focus = ActionFocus::instance();
    // Tempo selection lives only as long as the tempo labels hold the action focus. The selection
    // test avoids clearing when there is nothing to clear.
    if (focus && focus->currentFocus() != ActionFocus::TempoLabel && haveTempoSelection())
        clearSelectedTempo();
}

// ---- project length --------------------------------------------------------------------

double TimelineGlobalState::projectSecDuration() const
{
    // Zero is a valid cached length, as for an absent project; only a negative value means not
    // ready. The fallback result is not stored.
    if (m_projectDurationCache >= 0)
        return m_projectDurationCache;
    QOV_LOG_WARN << "projectDurationCache not ready";
    return currentProjectSecDuration();
}

void TimelineGlobalState::updateProjectDurationCache()
{
    m_projectDurationCache = currentProjectSecDuration();
}

// Keeps at least 10 bars free after the given tick and, when it must grow, leaves 20 bars or more.
// With 4 beats per bar and a bar of 1920 ticks, a length of 38400 is enough for tick 19200, but
// tick 19201 gives (19201 + 38400) / 1920, rounded up to 31 bars, or 59520 ticks. Returns true
// only if the length changed.
bool TimelineGlobalState::expandProjectWhenNeeded(int tick)
{
    Project *project = Project::instance();
    if (!project)
        return false;
    const long long bar = RIRTimelineScaleXAxisCalculator::getBarTickCount();
    if (bar <= 0 || (long long)project->duration() - 10 * bar >= tick)
        return false;
    // The rounding step comes from the project's beats per bar, so the new length ends on a whole
    // bar by that measure. The margins use the calculator's bar length.
    const double barTicks = double(project->beatsPerBar()) * kTicksPerBeat;
    const double expanded = std::ceil((double(tick) + 20.0 * double(bar)) / barTicks) * barTicks;
    project->setDuration(int(expanded));
    // The length is already set at this point, so the connected cache update reads the new value.
    emit projectDurationExpanded();
    // The growth is set straight on the project and is not an undo command, so the undo stack has
    // to be told separately that something changed.
    if (RIRUndoStack *undoStack = RIRUndoStack::instance())
        undoStack->makeExtraDirty();
    return true;
}

// ---- rendering ---------------------------------------------------------------------------

bool TimelineGlobalState::hasPatternRendered(const std::shared_ptr<SingPattern> &pattern) const
{
    // Without a synthesis group the pattern counts as not rendered. Compare patternNeedRendering,
    // which reports no need in that case.
    const SVSManager *svs = SVSManager::instance();
    const SVSGroup *group = svs && pattern ? svs->getGroup(pattern) : nullptr;
    if (!group)
        return false;
    const Project *project = Project::instance();
    // The visible clip starts at an offset from the pattern's own position. Begin and end are
    // computed in ticks and converted separately, since the tempo may change in between.
    const double clipBegin = double(pattern->pos()) + pattern->clipPos();
    const double clipStart = project->pos2Time(clipBegin);
    const double clipEnd = project->pos2Time(clipBegin + pattern->clipDur());
    const QList<SVSPiece *> &pieces = group->pieces();
    // Finds the pieces touching the clip by two binary searches, which need the pieces ordered by
    // time. For a clip from 2 to 5 s and pieces 0-1, 1.5-3, 4-6 and 7-8, the first search stops at
    // 1.5-3 and the second at 7-8, leaving the middle two to check. A piece starting exactly at
    // the clip end is left out.
    const auto first = std::lower_bound(pieces.cbegin(), pieces.cend(), clipStart,
        [](const SVSPiece *piece, double time) { return piece->endTime() < time; });
    const auto last = std::lower_bound(first, pieces.cend(), clipEnd,
        [](const SVSPiece *piece, double time) { return piece->startTime() < time; });
    // An empty range gives true: a clip that no piece touches has nothing left to synthesise.
    return std::none_of(first, last, [](const SVSPiece *piece) { return piece->isNeedSynthesis(); });
}

bool TimelineGlobalState::patternNeedRendering(const std::shared_ptr<SingPattern> &pattern) const
{
    const SVSManager *svs = SVSManager::instance();
    const SVSGroup *group = svs && pattern ? svs->getGroup(pattern) : nullptr;
    // Not simply the opposite of hasPatternRendered: a pattern without a group, or with a disabled
    // one, needs no rendering either.
    return group && group->enabled() && !hasPatternRendered(pattern);
}

// ---- tempo marker selection --------------------------------------------------------------

QSet<int> TimelineGlobalState::selectedTempoIndex(TempoManager *tempoManager) const
{
    A_ASSERT(tempoManager);
    QSet<int> indexes;
    if (!tempoManager)
        return indexes;
    // The selection stores the markers themselves, so it stays correct when insertions or
    // deletions shift the indexes. Indexes are looked up afresh on each call and hold only until
    // the map next changes.
    for (const TempoPtr &tempo : m_selectedTempos) {
        const int index = tempoManager->getTempoIndex(std::const_pointer_cast<TempoManager::Tempo>(tempo));
        // A marker that an undo took out of the map has no index.
        if (index >= 0)
            indexes.insert(index);
    }
    return indexes;
}

void TimelineGlobalState::setSelectedTempoIndex(const QSet<int> &indexes, TempoManager *tempoManager)
{
    A_ASSERT(tempoManager);
    if (!tempoManager)
        return;
    // Indexes without a marker are skipped with a warning and the rest still become the selection.
    // The set replaces the previous selection instead of adding to it.
    TempoSet tempos;
    for (int index : indexes) {
        if (auto tempo = tempoManager->getTempo(index))
            tempos.insert(tempo);
        else
            QOV_LOG_WARN << "no tempo marker at index" << index;
    }
    setSelectedTempo(tempos);
}

// The selection setters end here, so tempoSelectionChanged is emitted once per real change and not
// when an equal set is passed.
void TimelineGlobalState::setSelectedTempo(const TempoSet &tempos)
{
    if (tempos == m_selectedTempos)
        return;
    m_selectedTempos = tempos;
    emit tempoSelectionChanged();
}

bool TimelineGlobalState::isTempoSelected(int index, TempoManager *tempoManager) const
{
    A_ASSERT(tempoManager);
    if (!tempoManager || m_selectedTempos.isEmpty())
        return false;
    const auto tempo = tempoManager->getTempo(index);
    // An index outside the map yields no marker and counts as not selected.
    return tempo && isTempoSelected(TempoPtr(tempo));
}

bool TimelineGlobalState::isTempoSelected(const TempoPtr &tempo) const
{
    return m_selectedTempos.contains(tempo);
}

void TimelineGlobalState::setTempoSelected(int index, bool selected, TempoManager *tempoManager)
{
    A_ASSERT(tempoManager);
    if (!tempoManager)
        return;
    const auto tempo = tempoManager->getTempo(index);
    A_ASSERT(tempo);
    if (tempo)
        setTempoSelected(TempoPtr(tempo), selected);
}

void TimelineGlobalState::setTempoSelected(const TempoPtr &tempo, bool selected)
{
    A_ASSERT(tempo);
    // Returns early if the marker is already in the wanted state, which saves copying the set.
    if (!tempo || isTempoSelected(tempo) == selected)
        return;
    // Works on a copy, because setSelectedTempo compares against the member: changing the member
    // in place would make the two equal and no signal would be sent.
    TempoSet tempos = m_selectedTempos;
    if (selected)
        tempos.insert(tempo);
    else
        tempos.remove(tempo);
    setSelectedTempo(tempos);
}

// Runs on each tempoChanged, since an edit or an undo can take selected markers out of the map.
// The last triggered marker is checked separately because it need not be part of the selection.
void TimelineGlobalState::dropTemposLeftTheMap()
{
    Project *project = Project::instance();
    if (!project)
        return;
    const auto inMap = [project](const TempoPtr &tempo) {
        return project->getTempoIndex(std::const_pointer_cast<TempoManager::Tempo>(tempo)) >= 0;
    };
    if (m_lastSelectTriggeredTempo && !inMap(m_lastSelectTriggeredTempo))
        m_lastSelectTriggeredTempo.reset();
    TempoSet kept;
    for (const TempoPtr &tempo : std::as_const(m_selectedTempos)) {
        if (inMap(tempo))
            kept.insert(tempo);
    }
    // Emits only if a marker was in fact dropped; otherwise the kept set equals the current one.
    setSelectedTempo(kept);
}

void TimelineGlobalState::clearSelectedTempo()
{
    // The last triggered marker is forgotten too, so lastSelectTriggeredTempoID returns -1
    // afterwards.
    setSelectedTempo({});
    resetLastSelectTriggeredTempo();
}

int TimelineGlobalState::lastSelectTriggeredTempoID(TempoManager *tempoManager) const
{
    A_ASSERT(tempoManager);
    // Returns -1 when no marker was triggered. A marker that has left the map gives a negative
    // index from the lookup.
    if (!tempoManager || !m_lastSelectTriggeredTempo)
        return -1;
    return tempoManager->getTempoIndex(
        std::const_pointer_cast<TempoManager::Tempo>(m_lastSelectTriggeredTempo));
}

void TimelineGlobalState::setLastSelectTriggeredTempoID(int index, TempoManager *tempoManager)
{
    A_ASSERT(tempoManager);
    // Keeps the marker and not its index, so later shifts in the map do not point it at a
    // different one. A null manager clears it.
    m_lastSelectTriggeredTempo = tempoManager ? TempoPtr(tempoManager->getTempo(index)) : nullptr;
}

void TimelineGlobalState::deleteSelectedTempo()
{
    Project *project = Project::instance();
    RIRUndoStack *undoStack = RIRUndoStack::instance();
    if (!project || !undoStack)
        return;
    // The map must keep its first marker. If marker 0 is part of the selection, nothing is deleted
    // at all, not even the other selected markers.
    if (project->tempoCount() < 2 || isTempoSelected(0, project))
        return;
    // A QSet has no defined order, and the deletion below depends on an ascending list.
    QList<int> indexes = selectedTempoIndex(project).values();
    std::sort(indexes.begin(), indexes.end());
    // Marker 0 is guarded above; an undo may have left only absent markers selected.
    indexes.removeIf([](int index) { return index <= 0; });
    // Only absent markers were selected. Clearing here avoids pushing an empty start and end pair
    // onto the undo stack.
    if (indexes.isEmpty()) {
        clearSelectedTempo();
        return;
    }

    undoStack->push(new TempoEditStartCommand());
    // Before any deletion, interpolation is switched off on each marker to be deleted and on the
    // one before it, whose ramp leads into it. This has to come first, while the collected indexes
    // still match the map.
    for (int index : std::as_const(indexes)) {
        if (project->isLerp(index))
            undoStack->push(new TempoLerpCommand(index, true, false));
        if (index > 0 && project->isLerp(index - 1))
            undoStack->push(new TempoLerpCommand(index - 1, true, false));
    }
    // From highest to lowest, so a deletion does not shift the indexes still to come. With 2 and 4
    // selected, deleting 2 first would move marker 4 to index 3.
    for (auto it = indexes.crbegin(); it != indexes.crend(); ++it)
        undoStack->push(new TempoDeleteCommand(*it));
    clearSelectedTempo();
    undoStack->push(new TempoEditEndCommand());
}

void TimelineGlobalState::changeTempoFully(const QList<std::shared_ptr<TempoInfo>> &tempoInfos)
{
    Project *project = Project::instance();
    RIRUndoStack *undoStack = RIRUndoStack::instance();
    if (!project || !undoStack)
        return;
    // A map without one usable point would leave the project with no tempo at all.
    const bool usable = std::any_of(tempoInfos.cbegin(), tempoInfos.cend(),
        [](const std::shared_ptr<TempoInfo> &info) {
            // One entry with a valid bpm is enough to accept the map; null entries do not count
            // towards that.
            return info && TempoManager::isValidBpm(info->bpm);
        });
    if (!usable) {
        QOV_LOG_WARN << "tempo map without a usable tempo not applied";
        return;
    }
    // The whole map is about to be replaced, so the selected markers and the last triggered one
    // are given up first.
    clearSelectedTempo();
    undoStack->push(new TempoEditStartCommand());
    // Takes both the current map and the new one, so the command has the data for either
    // direction. The current map is read before the push.
    undoStack->push(new TempoFullChangeCommand(project->tempoInfo(), tempoInfos));
    undoStack->push(new TempoEditEndCommand());
}

// ---- user tempo edits ----------------------------------------------------------------------

void TimelineGlobalState::beginUserTempoEdit()
{
    // The flag keeps begin and end signals strictly paired: repeated begins emit once, and one end
    // closes them all because nesting is not counted.
    if (m_userTempoEditOpen)
        return;
    m_userTempoEditOpen = true;
    emit tempoUserEditBegin();
}

void TimelineGlobalState::endUserTempoEdit()
{
    if (!m_userTempoEditOpen)
        return;
    // Cleared before the signal, so a slot may begin a new edit from within it.
    m_userTempoEditOpen = false;
    emit tempoUserEditEnd();
}

// ---- lifecycle ---------------------------------------------------------------------------

void TimelineGlobalState::reset()
{
    if (m_caretTrack != 0 || m_caretTick != 0)
        setCaret(0, 0);
    // Also forgets the last triggered marker. Playback position and the length cache are left as
    // they are.
    clearSelectedTempo();
}

// Ends the timed work ahead of destruction and may be called more than once. The rest timer is
// only stopped and stays owned by this object.
void TimelineGlobalState::cleanUp()
{
    if (m_caretBlinkRest)
        m_caretBlinkRest->stop();
    // Goes through pointers to the members so that each is set to null after deletion. The
    // scheduling methods test for null, so signals arriving later cannot start an animation again.
    for (QPropertyAnimation **animation : {&m_renderingHintAnimation, &m_caretBlinkAnimation}) {
        if (!*animation)
            continue;
        (*animation)->stop();
        (*animation)->setTargetObject(nullptr);
        delete *animation;
        *animation = nullptr;
    }
}

// ---- animations ----------------------------------------------------------------------------

void TimelineGlobalState::setRenderingHintAnimatedEntity(double value)
{
    // During the flat parts of a pulse the animation keeps writing the same value; returning here
    // spares the listeners needless updates.
    if (fuzzyEqual(value, m_renderingHintAnimatedEntity))
        return;
    m_renderingHintAnimatedEntity = value;
    emit renderingHintAnimatedEntityChanged();
}

void TimelineGlobalState::resetRenderingHintAnimatedEntity()
{
    setRenderingHintAnimatedEntity(1.0);
}

void TimelineGlobalState::setCaretBlinkingEntity(double value)
{
    // As above, the held parts of the blink cause no signals and so no repaints through this
    // property.
    if (fuzzyEqual(value, m_caretBlinkingEntity))
        return;
    m_caretBlinkingEntity = value;
    emit caretBlinkingEntityChanged();
}

void TimelineGlobalState::resetCaretBlinkingEntity()
{
    setCaretBlinkingEntity(1.0);
}

// Called on every synthesis status change. A pulse already running is left alone, so frequent
// changes do not disturb its rhythm.
void TimelineGlobalState::scheduleRenderingAnimation()
{
    if (!m_renderingHintAnimation)
        return;
    const SVSManager *svs = SVSManager::instance();
    if (svs && svs->isSynthesising()) {
        if (m_renderingHintAnimation->state() != QAbstractAnimation::Running)
            m_renderingHintAnimation->start();
        return;
    }
    // Stopping leaves the value wherever the pulse was, so it is put back to 1.0 explicitly.
    m_renderingHintAnimation->stop();
    resetRenderingHintAnimatedEntity();
}

// Blinks only when the studio window is active, the platform asks for blinking and the caret is
// not resting. If one of these fails, the blink stops and the caret is shown at full strength.
void TimelineGlobalState::scheduleCaretBlinkingAnimation()
{
    if (!m_caretBlinkAnimation)
        return;
    CreateManager *create = CreateManager::instance();
    const QWidget *widget = create ? create->getMainStudioWidget() : nullptr;
    const int flashTime = QApplication::cursorFlashTime();
    // A flash time of 0 or less means the platform wants a caret that does not blink.
    if (widget && widget->isActiveWindow() && flashTime > 0 && !m_caretBlinkResting) {
        // A blink in progress keeps its phase. The duration is set only when starting, which is
        // when a changed platform flash time takes effect.
        if (m_caretBlinkAnimation->state() != QAbstractAnimation::Running) {
            m_caretBlinkAnimation->setDuration(flashTime);
            m_caretBlinkAnimation->start();
        }
        // An active countdown is not restarted here, so calls that are not caused by input do not
        // put off the rest. wakeCaretBlink stops it first to get a full interval.
        if (m_caretBlinkRest && !m_caretBlinkRest->isActive())
            m_caretBlinkRest->start();
        return;
    }
    m_caretBlinkAnimation->stop();
    if (m_caretBlinkRest)
        m_caretBlinkRest->stop();
    resetCaretBlinkingEntity();
}

void TimelineGlobalState::wakeCaretBlink()
{
    m_caretBlinkResting = false;
    // Stopping the timer makes the schedule call below start it again from the full 10 seconds.
    if (m_caretBlinkRest)
        m_caretBlinkRest->stop();
    scheduleCaretBlinkingAnimation();
}

// Only observes: a key press, click or wheel turn in the studio window wakes the caret, and the
// event then goes on to its receiver unchanged.
bool TimelineGlobalState::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        // Compared with the window currently hooked, so events from other filtered objects are
        // ignored.
        if (watched == m_activationSource)
            wakeCaretBlink();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// ---- grid menu -----------------------------------------------------------------------------

std::pair<QMenu *, QActionGroup *> TimelineGlobalState::createCellControlMenuImpl(
    std::function<void(int)> setCell, QWidget *parent)
{
    auto *menu = new CommonMenu(
        QCoreApplication::translate("TimelineGlobalState", "网格与吸附"), parent);
    // Owned by the menu, so group, actions and their connections all go away with it.
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);

    const auto addFixed = [&](const QString &text, int value) {
        QAction *action = menu->addAction(text);
        group->addAction(action);
        action->setCheckable(true);
        // The value is kept on the action because createCellControlMenu finds the action to check
        // by comparing this data with the current cell setting.
        action->setData(value);
        connect(action, &QAction::triggered, menu, [setCell, value] {
            if (setCell)
                setCell(value);
        });
    };
    addFixed(QCoreApplication::translate("TimelineGlobalState", "Auto - 紧密"),
        RIRTimelineScaleXAxisCalculator::kAutoTightCells);
    addFixed(QCoreApplication::translate("TimelineGlobalState", "Auto - 标准"),
        RIRTimelineScaleXAxisCalculator::kAutoStandardCells);
    addFixed(QCoreApplication::translate("TimelineGlobalState", "Auto - 疏松"),
        RIRTimelineScaleXAxisCalculator::kAutoLooseCells);
    menu->addSeparator();
    for (int cells : supportedUserCells(false)) {
        QAction *action = menu->addAction(
            QCoreApplication::translate("TimelineGlobalState", "%1 格/拍").arg(cells));
        group->addAction(action);
        action->setData(cells);
        action->setCheckable(true);
        connect(action, &QAction::triggered, menu, [setCell, action] {
            if (setCell)
                setCell(action->data().toInt());
        });
    }
    menu->addSeparator();
    addFixed(QCoreApplication::translate("TimelineGlobalState", "无量化"),
        RIRTimelineScaleXAxisCalculator::kNoQuantizeCells);
    return {menu, group};
}

QMenu *TimelineGlobalState::createCellControlMenu(std::function<int()> currentCell,
    std::function<void(int)> setCell, CellChangedSignal cellChangedSignal, QWidget *parent)
{
    // setCell is moved into the menu's actions and must not be used after this line.
    const auto [menu, group] = createCellControlMenuImpl(std::move(setCell), parent);
    // Checks the action whose data equals the current setting and unchecks the others. setChecked
    // does not emit triggered, so syncing never calls setCell back. Without a currentCell function
    // nothing is checked.
    const auto syncCheck = [group = group, currentCell] {
        const int current = currentCell ? currentCell() : -1;
        for (QAction *action : group->actions())
            action->setChecked(currentCell && action->data().toInt() == current);
    };
    // The first sync sets the check mark at creation; later ones come only through the signal.
    syncCheck();
    A_ASSERT(cellChangedSignal);
    // The group is the context object, so the connection ends when the menu and its group are
    // destroyed, and the captured pointer is not used after that.
    if (cellChangedSignal)
        connect(this, cellChangedSignal, group, syncCheck);
    return menu;
}
