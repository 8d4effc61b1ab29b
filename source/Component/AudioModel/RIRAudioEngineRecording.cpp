// Count-in, metronome, recording and the input level of RIRAudioEngine.
#include "Component/AudioModel/RIRAudioEngine.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/QDateTime/UtcClock.h"
#include "Base/Core/Task/DelayTask.h"
#include "Component/AudioModel/AudioDeviceWrapper.h"
#include "Component/AudioModel/AudioEngineWrapper.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/AudioModel/RecordWaveform.h"
#include "Component/Project/Project.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"

namespace {

// Converts between project positions and beat numbers: position 960 is beat 2.
constexpr int kTicksPerBeat = 480;
constexpr int kRecordWaveformBlockSize = 64;
// Input level reports closer together than this are dropped.
constexpr qint64 kInputLevelThrottleMs = 9;

} // namespace

// Links the transport's recording signals to those of the engine and hangs the engine's own
// reactions on the latter. The reactions to recordStopped are connected with the waveform reset
// first, so the waveform is already gone when isRecordingChanged is emitted.
void RIRAudioEngine::connectRecording()
{

    // The waveform is created on the first progress report if recordWaveform has not done so
    // already, so peaks are gathered even when nobody has asked for it yet.
    connect(this, &RIRAudioEngine::recordProgressUpdated, this, [this](double) {
        if (!m_recordWaveform)
            m_recordWaveform = std::make_unique<RecordWaveform>(kRecordWaveformBlockSize, this);
        m_recordWaveform->updatePeak();
    });
    connect(this, &RIRAudioEngine::recordStopped, this, [this] { m_recordWaveform.reset(); });
    connect(m_transport, &AudioEngineWrapper::recordStarted, this, &RIRAudioEngine::recordStarted);
    connect(m_transport, &AudioEngineWrapper::recordStopped, this, &RIRAudioEngine::recordStopped);
    connect(m_transport, &AudioEngineWrapper::recordProgressUpdated, this,
        &RIRAudioEngine::recordProgressUpdated);
    connect(m_transport, &AudioEngineWrapper::fixedRecordDelayTimeChanged, this,
        &RIRAudioEngine::fixedRecordDelayTimeChanged);
    // isRecordAvailable is computed on demand from the bridge state and the input device, so its
    // change signal is raised from events that can alter those.
    connect(this, &RIRAudioEngine::deviceSetuped, this, &RIRAudioEngine::isRecordAvailableChanged);
    connect(this, &RIRAudioEngine::activeBackendChanged, this,
        &RIRAudioEngine::isRecordAvailableChanged);
    connect(this, &RIRAudioEngine::currentInputAudioDeviceChanged, this,
        &RIRAudioEngine::isRecordAvailableChanged);
    connect(m_transport, &AudioEngineWrapper::metronomeCurrBeatIndexUpdated, this,
        &RIRAudioEngine::metronomeCurrBeatIndexUpdated);
    connect(m_transport, &AudioEngineWrapper::sharedMetronomeCurrBeatIndexUpdated, this,
        &RIRAudioEngine::preBeatsMetronomeCurrBeatIndexUpdated);
    connect(this, &RIRAudioEngine::recordStarted, this, &RIRAudioEngine::isRecordingChanged);
    connect(this, &RIRAudioEngine::recordStopped, this, &RIRAudioEngine::isRecordingChanged);
}

// ---- count-in and metronome -------------------------------------------------------------

void RIRAudioEngine::playPreBeats(
    double startSeconds, double preSeconds, std::function<void(bool)> callback)
{
    // One count-in at a time: a second request is ignored while a task is pending. On this and the
    // next early return the callback is not called and no signal is emitted.
    if (!m_model->available() || m_preBeatsTask)
        return;
    const Project *project = Project::instance();
    if (!project)
        return;

    const double preStart = startSeconds - preSeconds;
    // Rounding up drops a beat that began before the count-in does. The loop excludes end, so when
    // the start lies on a beat, that beat is left to the playback itself. Positions -1920 and 0
    // give beats -4 to -1.
    const int first = static_cast<int>(std::ceil(project->time2Pos(preStart) / kTicksPerBeat));
    const int end = static_cast<int>(project->time2Pos(startSeconds) / kTicksPerBeat);
    // A project without a bar length yet counts every beat as a bar's first.
    const int beatsPerBar = std::max(1, project->beatsPerBar());
    QList<qov::MetronomeBeat> beats;
    for (int i = first; i < end; ++i) {
        qov::MetronomeBeat beat;
        beat.time = project->pos2Time(double(i) * kTicksPerBeat) - preStart;
        // The remainder of a negative number is negative in C++, so the bar length is added and
        // the remainder taken again. In a bar of three, beat -4 gives -1, then 2, the last beat of
        // its bar.
        beat.indexInBar = ((i % beatsPerBar) + beatsPerBar) % beatsPerBar;
        beats.append(beat);
    }

    // Beat times count from the start of the count-in, which is why the metronome is moved to 0.
    // It is switched on last, once beats and position are in place.
    m_transport->setSharedMetronomeBeats(beats);
    m_transport->seekSharedMetronome(0);
    m_transport->setSharedMetronomeOn(true);

    auto *task = new DelayTask(static_cast<qint64>(preSeconds * 1000));
    task->setAutoDelete(true);
    m_preBeatsTask = task;
    // Connected before handle starts the task, so the end cannot be missed. The lambda owns the
    // callback, as this method has returned long before it is needed.
    task->connectFinished(this, [this, callback = std::move(callback)](bool finished) {
        onPreBeatsFinished(finished, callback);
    });
    task->handle();
    Q_EMIT preBeatsStarted();
}

void RIRAudioEngine::onPreBeatsFinished(bool finished, const std::function<void(bool)> &callback)
{
    // Cleared before the callback runs, because playPreBeats refuses to start while it is set. The
    // metronome is also silenced first, so whatever the callback starts does not sound together
    // with the count-in.
    m_preBeatsTask = nullptr;
    m_transport->setSharedMetronomeOn(false);
    if (callback)
        callback(finished);
    Q_EMIT preBeatsStopped(finished);
}

// The pointer is not cleared here; that is left to onPreBeatsFinished. Without a count-in the call
// does nothing.
void RIRAudioEngine::cancelPlayingPreBeats()
{
    if (m_preBeatsTask)
        m_preBeatsTask->cancel();
}

bool RIRAudioEngine::isMetronomeOn() const
{
    return m_transport->isMetronomeOn();
}

void RIRAudioEngine::setMetronomeOn(bool on)
{
    m_transport->setMetronomeOn(on);
}

void RIRAudioEngine::toggleMetronomeOn()
{
    setMetronomeOn(!isMetronomeOn());
}

// ---- recording --------------------------------------------------------------------------

bool RIRAudioEngine::startRecording(const QString &filePath)
{
    A_ASSERT(!isRecording());
    if (isRecording())
        return false;
    if (!m_transport->startRecording(filePath))
        return false;
    if (m_bridge->isBridgeActive() && m_bridge->playState() == QOVBridgeService::HostPlaying)
        return true;
    // A take beside a transport that refused to start would be reported as running.
    if (!m_isPlaying && !play(caretSeconds())) {
        m_transport->stopRecording();
        return false;
    }
    return true;
}

void RIRAudioEngine::stopRecording()
{
    m_transport->stopRecording();
}

bool RIRAudioEngine::isRecording() const
{
    return m_transport->isRecording();
}

bool RIRAudioEngine::isRecordAvailable() const
{
    if (m_bridge->isBridgeActive())
        return false;
    return isInputDeviceAvailable();
}

bool RIRAudioEngine::isInputDeviceAvailable() const
{
    return !m_device->getCurrentInputAudioDeviceName().isEmpty()
        && !m_device->getAllInputChannelsNames().isEmpty();
}

bool RIRAudioEngine::isInputDeviceReady() const
{
    return isInputDeviceAvailable() && m_device->getCurrentInputChannelsIndex() >= 0;
}

qint64 RIRAudioEngine::recordSampleRate() const
{
    return m_device->getCurrentDeviceSampleRate();
}

void RIRAudioEngine::readRecordData(const float *&data, size_t &count) const
{
    if (m_bridge->isBridgeActive()) {
        data = nullptr;
        count = 0;
        return;
    }
    unsigned long frames = 0;
    m_transport->readRecordData(data, frames);
    count = frames;
}

double RIRAudioEngine::recordDuration() const
{
    return m_transport->recordDuration();
}

QString RIRAudioEngine::recordPath() const
{
    return m_transport->recordPath();
}

RecordWaveform *RIRAudioEngine::recordWaveform()
{
    if (!m_recordWaveform)
        m_recordWaveform = std::make_unique<RecordWaveform>(kRecordWaveformBlockSize, this);
    return m_recordWaveform.get();
}

double RIRAudioEngine::fixedRecordDelayTime() const
{
    return m_transport->fixedRecordDelayTime();
}

void RIRAudioEngine::setFixedRecordDelayTime(double milliseconds)
{
    m_transport->setFixedRecordDelayTime(milliseconds);
}

void RIRAudioEngine::updateInputSignalLevelCache(float left, float right)
{
    const QDateTime now = UtcClock::now();
    if (!m_lastInputSignalLevelTime.isNull()
        && m_lastInputSignalLevelTime.msecsTo(now) < kInputLevelThrottleMs)
        return;
    if (qFuzzyCompare(left, m_inputSignalLevel.left)
        && qFuzzyCompare(right, m_inputSignalLevel.right))
        return;
    m_inputSignalLevel.left = left;
    m_inputSignalLevel.right = right;
    Q_EMIT inputSignalLevelUpdated(m_inputSignalLevel);
    m_lastInputSignalLevelTime = now;
}
