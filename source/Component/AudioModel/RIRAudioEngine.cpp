/*
 * Steers playback through one of two backends, the engine's transport or the DAW bridge, chosen
 * anew on each call by whether the bridge is active. Commands such as play() and seek() check
 * permission and keep the front's own state, while their backend counterparts talk to the active
 * backend. Position reports flow through tryUpdatePlaybackPosition(), whose signal drives the
 * interrupt check and then the loop, project end and recording limits. An interrupt holds the
 * backend stopped while m_isPlaying stays true, so playback can continue once the hold ends.
 */
#include "Component/AudioModel/RIRAudioEngine.h"

#include <QGuiApplication>

#include <cmath>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QDateTime/UtcClock.h"
#include "Base/Core/Task/DelayTask.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/AudioModel/AudioDeviceWrapper.h"
#include "Component/AudioModel/AudioEngineWrapper.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/AudioModel/RecordWaveform.h"
#include "Component/Project/Project.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"

namespace {

// Small steps closer together than this are thinned out; jumps always pass.
constexpr qint64 kPositionThrottleMs = 8;
constexpr double kPositionJumpSec = 1.0 / 30.0;
// The longest position a recording may reach, seconds.
constexpr double kRecordMaxEndSec = 900.0;

// Only HostPlaying counts here and blocks the controls. Other states that are not Stopped leave
// them usable, though backendIsPlaying() counts those as playing too.
bool hostPlays(QOVBridgeService *bridge)
{
    return bridge->isBridgeActive() && bridge->playState() == QOVBridgeService::HostPlaying;
}

} // namespace

RIRAudioEngine *RIRAudioEngine::instance()
{
    return singletonInstance<RIRAudioEngine>();
}

RIRAudioEngine::RIRAudioEngine(QObject *parent)
    // Creates whichever of them does not exist yet, before anything is wired.
    : RIRAudioEngine(Backends {AudioEngineWrapper::instance(), QOVBridgeService::instance(),
                         AudioDeviceWrapper::instance(), RIRAudioGraphModel::instance()},
        parent)
{ }

RIRAudioEngine::RIRAudioEngine(const Backends &backends, QObject *parent)
    : QObject(parent)
    , m_transport(backends.transport)
    , m_bridge(backends.bridge)
    , m_device(backends.device)
    , m_model(backends.model)
{
    CreateManager::instance();
    // The order of the connections decides which handler of one signal runs first.
    connectTransport();
    connectRecording();
    connectDevices();
    if (m_model)
        m_model->connectWithAudioEngine(this);
}

RIRAudioEngine::~RIRAudioEngine() = default;

void RIRAudioEngine::connectTransport()
{
    CreateManager *create = CreateManager::instance();

    connect(
        m_transport, &AudioEngineWrapper::playbackProgressChanged, this, [this](double seconds) {
            // Each source is ignored while the other is the backend, so two clocks never publish
            // positions against each other.
            if (!m_bridge->isBridgeActive())
                tryUpdatePlaybackPosition(seconds);
        });
    connect(m_bridge, &QOVBridgeService::progressChanged, this, [this](double seconds) {
        if (m_bridge->isBridgeActive() && m_bridge->playState() != QOVBridgeService::Stopped)
            tryUpdatePlaybackPosition(seconds);
    });
    connect(m_bridge, &QOVBridgeService::bridgeActiveChanged, this,
        [this](bool) { Q_EMIT activeBackendChanged(); });
    connect(
        m_bridge, &QOVBridgeService::playStateChanged, this, [this](QOVBridgeService::PlayState) {
            if (!m_bridge->isBridgeActive())
                return;
            Q_EMIT isControlAllowedChanged();
            // Sent on each state report of an active bridge, so listeners may get the same value
            // twice in a row.
            Q_EMIT isPlayingChanged(isPlaying());
        });
    connect(this, &RIRAudioEngine::activeBackendChanged, this,
        &RIRAudioEngine::isControlAllowedChanged);
    create->runAfterMainStudioWidgetConstructed(this, [this] {
        connect(m_model, &RIRAudioGraphModel::projectBackendReloadStateChanged, this,
            &RIRAudioEngine::isControlAllowedChanged);
    });
    const auto stopBoth = [this] {
        if (!isControlAllowed())
            return;
        // Called on its own first because stop() refuses when m_isPlaying is false, even if the
        // backend is still running.
        backendStop();
        stop();
    };
    connect(this, &RIRAudioEngine::activeBackendChanged, this, stopBoth);
    create->runAfterMainStudioWidgetConstructed(this, [this, stopBoth] {
        connect(RIRProjectIO::instance(), &RIRProjectIO::newProjectMayAboutToBeLoaded, this,
            [stopBoth] {
                QOV_LOG_DEBUG << "stop triggered";
                stopBoth();
            });
        connect(m_model, &RIRAudioGraphModel::newAudioContextReady, this, [this] { seek(0); });
    });
    // Connected before the limit checks below, so a hold that begins or ends at the new position
    // is settled before they may stop or seek.
    connect(this, &RIRAudioEngine::playbackPositionChanged, this, &RIRAudioEngine::updateInterrupt);
    connect(this, &RIRAudioEngine::playbackPositionChanged, this, [this](double seconds) {
        processLoop(seconds);
        processProjectEnd(seconds);
        processRecordToProjectMaxEnd(seconds);
    });
    create->runAfterMainStudioWidgetConstructed(this, [this] {
        connect(TimelineGlobalState::instance(), &TimelineGlobalState::loopChanged, this, [this] {
            const Project *project = Project::instance();
            // Moving the loop end behind the playhead must not cause a jump: at 10 s with a new
            // loop end of 8 s the flag turns false, and playback runs on past the loop.
            if (project && project->loop())
                m_lastPositionBeforeLoopEnd
                    = m_playbackPosition < project->pos2Time(project->loopEnd());
        });
    });
}

// ---- queries ----------------------------------------------------------------------------

bool RIRAudioEngine::isPlaying() const
{
    if (hostPlays(m_bridge))
        return true;
    return m_isPlaying;
}

bool RIRAudioEngine::activeBackend() const
{
    return m_bridge->isBridgeActive();
}

bool RIRAudioEngine::isControlAllowed() const
{
    if (hostPlays(m_bridge))
        return false;
    return !m_model->projectBackendReloading();
}

bool RIRAudioEngine::backendIsControlAllowed() const
{
    return isControlAllowed();
}

bool RIRAudioEngine::backendIsPlaying() const
{
    if (m_bridge->isBridgeActive())
        return m_bridge->playState() != QOVBridgeService::Stopped;
    return m_transport->isPlaying();
}

double RIRAudioEngine::backendProgress() const
{
    if (m_bridge->isBridgeActive())
        return m_bridge->playbackProgress();
    return m_transport->playbackProgress();
}

bool RIRAudioEngine::needInterrupt() const
{
    if (!m_askIfNeedInterruptCallback)
        return false;
    if (m_askIfNeedInterruptContext && m_askIfNeedInterruptContext->isNull())
        return false;
    return m_askIfNeedInterruptCallback();
}

// ---- commands ---------------------------------------------------------------------------

bool RIRAudioEngine::play(std::optional<double> startSeconds)
{
    if (!isControlAllowed() || m_isPlaying)
        return false;
    QOV_LOG_DEBUG;
    // Announced before anything changes, so listeners still see the old state; a start that then
    // fails is not followed by isPlayingChanged.
    Q_EMIT isPlayingAboutToChange();
    if (m_preBeatsTask)
        cancelPlayingPreBeats();
    // m_isPlaying is still false here, so resume() only clears an old hold and does not start the
    // backend; the start follows below.
    if (needInterrupt())
        interrupt();
    else
        resume();

    bool result = false;
    if (m_isInterrupting) {
        result = true;
        // A held start still moves to where it was asked to start; the published position
        // asks the callback again, and a hold that lets go there starts the backend.
        if (startSeconds) {
            backendSeek(*startSeconds);
            // The resume() that ended the hold saw m_isPlaying as false and skipped the backend,
            // so it has to be started here.
            if (!m_isInterrupting)
                result = backendPlay(std::nullopt);
        }
    } else {
        result = backendPlay(startSeconds);
    }
    // A refused start stays stopped: nobody waits for a transport that never runs.
    if (result)
        setPlaying(true);
    return result;
}

// For the bridge, true means only that the host was asked. The request always carries a position,
// the last published one when none is given.
bool RIRAudioEngine::backendPlay(std::optional<double> startSeconds)
{
    if (!backendIsControlAllowed())
        return false;
    if (m_bridge->isBridgeActive()) {
        m_bridge->studioAskPlay(startSeconds ? *startSeconds : m_playbackPosition);
        return true;
    }
    if (startSeconds)
        backendSeek(*startSeconds);
    return m_transport->startBeat();
}

bool RIRAudioEngine::stop()
{
    if (!isControlAllowed() || !isPlaying())
        return false;
    QOV_LOG_DEBUG;
    Q_EMIT isPlayingAboutToChange();
    // While held the backend is already stopped.
    const bool result = m_isInterrupting ? true : backendStop();
    // The flag is cleared whatever the backend answered; the return value alone carries a refusal.
    if (m_isPlaying)
        setPlaying(false);
    return result;
}

bool RIRAudioEngine::backendStop()
{
    if (!backendIsControlAllowed())
        return false;
    if (m_bridge->isBridgeActive()) {
        m_bridge->studioAskPause();
        return true;
    }
    // A running take is ended before the transport that feeds it stops.
    if (m_transport->isRecording())
        m_transport->stopRecording();
    return m_transport->stopBeat();
}

bool RIRAudioEngine::toggle(bool fromCaret)
{
    if (isPlaying())
        return stop();
    if (fromCaret)
        return play(caretSeconds());
    return play();
}

bool RIRAudioEngine::seek(double seconds)
{
    if (!isControlAllowed())
        return false;
    if (m_transport->isRecording())
        m_transport->stopRecording();
    // Must precede the backend seek, which may publish the position at once and so run
    // processLoop(). With a loop end of 8 s, a seek to 10 s has to find the flag false, or it
    // would be thrown back to the loop start.
    updateLastPositionBeforeLoopEnd(seconds);
    return backendSeek(seconds);
}

bool RIRAudioEngine::backendSeek(double seconds)
{
    if (!m_bridge->isBridgeActive())
        return m_transport->seek(seconds);
    // A running host is only asked to move; the published position follows with its next progress
    // report.
    if (backendIsPlaying())
        m_bridge->studioAskSeek(seconds);
    else
        tryUpdatePlaybackPosition(seconds); // a stopped host reports nothing
    return true;
}

void RIRAudioEngine::setPlaying(bool playing)
{
    if (m_isPlaying == playing)
        return;
    m_isPlaying = playing;
    Q_EMIT isPlayingChanged(playing);
}

void RIRAudioEngine::setInterrupt(bool interrupting)
{
    if (m_isInterrupting == interrupting)
        return;
    m_isInterrupting = interrupting;
    Q_EMIT isInterruptingChanged(interrupting);
}

// ---- position and loop ------------------------------------------------------------------

void RIRAudioEngine::tryUpdatePlaybackPosition(double seconds)
{
    if (qFuzzyCompare(seconds, m_playbackPosition))
        return;
    const QDateTime now = UtcClock::now();
    // Distance is measured from the last published position, so dropped steps add up until one
    // passes. From 10.000 s, a report of 10.005 s after 3 ms is dropped, but 10.040 s passes at
    // once because 0.040 exceeds 1/30.
    const bool publish = m_lastPlaybackPositionTime.isNull()
        || m_lastPlaybackPositionTime.msecsTo(now) > kPositionThrottleMs
        || std::abs(seconds - m_playbackPosition) > kPositionJumpSec;
    if (!publish)
        return;
    // Stored before the signal, because the handlers read it, for instance when a resumed bridge
    // is asked to play from here.
    m_playbackPosition = seconds;
    Q_EMIT playbackPositionChanged(seconds);
    m_lastPlaybackPositionTime = now;
}

void RIRAudioEngine::processLoop(double seconds)
{
    if (!isPlaying() || !isControlAllowed())
        return;
    const Project *project = Project::instance();
    if (!project || !project->loop())
        return;
    const double loopEnd = project->pos2Time(project->loopEnd());
    const double loopStart = project->pos2Time(project->loopStart());
    // The flag limits the wrap to playback that was placed before the loop end; one placed behind
    // it plays on. The seek to the loop start sets the flag again for the next round.
    if (m_lastPositionBeforeLoopEnd && seconds >= loopEnd) {
        if (m_transport->isRecording())
            m_transport->stopRecording();
        seek(loopStart);
    }
}

void RIRAudioEngine::processProjectEnd(double seconds)
{
    if (!isPlaying() || !isControlAllowed())
        return;
    const double duration = TimelineGlobalState::instance()->projectSecDuration();
    // The comparison is strict and playback stops before the seek, so publishing the end position
    // does not trigger this again. With a duration of 120 s, a report of 120.02 s stops playback
    // and puts the position back at 120 s.
    if (seconds > duration) {
        stop();
        seek(duration);
    }
}

void RIRAudioEngine::processRecordToProjectMaxEnd(double seconds)
{
    // The millisecond of tolerance catches a report just short of the limit: 899.9995 s ends the
    // take, 899.998 s does not. Only the recording stops; playback goes on.
    if (m_transport->isRecording() && seconds + 0.001 >= kRecordMaxEndSec)
        m_transport->stopRecording();
}

void RIRAudioEngine::updateLastPositionBeforeLoopEnd(double seconds)
{
    const Project *project = Project::instance();
    if (project)
        m_lastPositionBeforeLoopEnd = seconds < project->pos2Time(project->loopEnd());
}

double RIRAudioEngine::caretSeconds() const
{
    const Project *project = Project::instance();
    return project ? project->pos2Time(TimelineGlobalState::instance()->caretTick()) : 0.0;
}

// ---- interrupts -------------------------------------------------------------------------

void RIRAudioEngine::registerAskIfNeedInterruptCallback(
    QObject *context, std::function<bool()> callback)
{
    // The optional is engaged from here on, even for a null context, which needInterrupt() then
    // treats as gone. Registering does not ask the callback; the next updateInterrupt() or play()
    // does.
    m_askIfNeedInterruptContext = QPointer<QObject>(context);
    m_askIfNeedInterruptCallback = std::move(callback);
}

void RIRAudioEngine::infromNeedInterruptChanged()
{
    updateInterrupt();
}

void RIRAudioEngine::updateInterrupt()
{
    if (needInterrupt())
        interrupt();
    else
        resume();
}

// Leaves m_isPlaying untouched: to listeners the transport still plays, and resume() relies on
// that flag to know that the backend must be started again.
void RIRAudioEngine::interrupt()
{
    if (m_isInterrupting)
        return;
    if (backendIsPlaying())
        backendStop();
    setInterrupt(true);
}

void RIRAudioEngine::resume()
{
    if (!m_isInterrupting)
        return;
    // Playback that was stopped during the hold stays stopped, and only the hold is cleared. No
    // start position is passed, so the transport goes on without a seek.
    if (isPlaying())
        backendPlay(std::nullopt);
    setInterrupt(false);
}

// ---- playback shortcut ------------------------------------------------------------------

void RIRAudioEngine::registerCanProcessPlaybackShortcutPred(
    QObject *context, std::function<bool()> pred)
{
    A_ASSERT(context);
    m_canProcessPlaybackShortcutPreds.append({QPointer<QObject>(context), std::move(pred)});
}

bool RIRAudioEngine::canProcessPlaybackShortcut()
{
    bool result = true;
    for (qsizetype i = 0; i < m_canProcessPlaybackShortcutPreds.size();) {
        // Copied: a predicate may register another one.
        const PlaybackShortcutPred entry = m_canProcessPlaybackShortcutPreds.at(i);
        // A context that has died makes this one call answer false and drops its entry, so later
        // calls are no longer affected. The index stays put because the next entry moves into the
        // freed place.
        if (entry.context && entry.context->isNull()) {
            result = false;
            m_canProcessPlaybackShortcutPreds.removeAt(i);
            continue;
        }
        // Evaluated before it is combined, so each predicate with a live context runs even after
        // an earlier one said no. An empty predicate counts as a yes.
        const bool answer = entry.pred ? entry.pred() : true;
        result = answer && result;
        ++i;
    }
    return result;
}

// ---- tests ------------------------------------------------------------------------------

void RIRAudioEngine::setPlaybackPositionForTests(double seconds)
{
    m_playbackPosition = seconds;
    // Stamped like a published position, so a small step reported within the next 8 ms is thinned
    // out as usual.
    m_lastPlaybackPositionTime = UtcClock::now();
    updateInterrupt();
}

bool RIRAudioEngine::setPlayingForTests(bool playing)
{
    if (m_isPlaying == playing)
        return false;
    Q_EMIT isPlayingAboutToChange();
    // Runs before the flag is set, as in play(): resume() then finds nothing playing and leaves
    // the backend alone.
    if (playing)
        updateInterrupt();
    setPlaying(playing);
    return true;
}
