#include "process/AudioContext.h"

#include "DebugLog.h"
#include "EngineNotifier.h"
#include "FilePath.h"

#include <cmath>
#include <utility>

namespace qov {

HandlerSlot<void(double)> AudioContext::g_playbackProgressCallback;
HandlerSlot<void(double)> AudioContext::g_exportProgressCallback;
HandlerSlot<void()> AudioContext::g_exportFinishCallback;
HandlerSlot<void(int)> AudioContext::g_metronomeBeatsCallback;
HandlerSlot<void(int)> AudioContext::g_sharedMetronomeBeatsCallback;
HandlerSlot<void(long long, float, float)> AudioContext::g_RMSCallback;
HandlerSlot<void(long long, float, float)> AudioContext::g_PeakCallback;
HandlerSlot<void(float, float)> AudioContext::g_masterRMSCallback;
HandlerSlot<void(float, float)> AudioContext::g_masterPeakCallback;
HandlerSlot<void()> AudioContext::g_projectReloadStartedCallback;
HandlerSlot<void()> AudioContext::g_projectReloadFinishedCallback;

namespace {

// Handlers registered before a context exists must find the notifier running.
template <typename Slot, typename Function>
void storeHandler(Slot &slot, Function &&handler)
{
    if (handler)
        EngineNotifier::start();
    slot.set(std::forward<Function>(handler));
}

void post(
    EngineEvent::Deliver deliver, std::int64_t id, double value, float left, float right, int index)
{
    EngineEvent event;
    event.deliver = deliver;
    event.id = id;
    event.value = value;
    event.left = left;
    event.right = right;
    event.index = index;
    EngineNotifier::post(event);
}

} // namespace

AudioContext::AudioContext() = default;

AudioContext::~AudioContext() = default;

// --- transport ---------------------------------------------------------------------------

bool AudioContext::startBeat()
{
    QOV_SDK_LOG << "startBeat";
    return false;
}

bool AudioContext::stopBeat()
{
    QOV_SDK_LOG << "stopBeat";
    return true;
}

bool AudioContext::getIsBeatStarted() const
{
    return false;
}
bool AudioContext::seek(double)
{
    return false;
}
std::int64_t AudioContext::getPosition() const
{
    return 0;
}
double AudioContext::getCurrentTime() const
{
    return 0.0;
}
void AudioContext::resetLimiter()
{ }

// --- tracks, patterns, segments ----------------------------------------------------------

std::int64_t AudioContext::addTrack()
{
    return 0;
}
std::int64_t AudioContext::addSubTrack(std::int64_t)
{
    return 0;
}
bool AudioContext::removeTrack(std::int64_t)
{
    return true;
}
bool AudioContext::setTrackMute(std::int64_t, bool)
{
    return false;
}
bool AudioContext::getTrackMute(std::int64_t)
{
    return false;
}
void AudioContext::setTrackVolume(std::int64_t, float)
{ }
float AudioContext::getTrackVolume(std::int64_t)
{
    return 0.0f;
}
void AudioContext::setPanorama(std::int64_t, float)
{ }
float AudioContext::getPanorama(std::int64_t)
{
    return 0.0f;
}
void AudioContext::setInputListeningIsOn(std::int64_t, bool)
{ }
bool AudioContext::getInputListeningIsOn(std::int64_t)
{
    return false;
}

std::int64_t AudioContext::addPattern(std::int64_t)
{
    return 0;
}
bool AudioContext::removePattern(std::int64_t, std::int64_t)
{
    return false;
}
bool AudioContext::setPatternMute(std::int64_t, std::int64_t, bool)
{
    return false;
}
bool AudioContext::getPatternMute(std::int64_t, std::int64_t)
{
    return false;
}

void AudioContext::setPatternRange(
    std::int64_t, std::int64_t patternId, double, double, double, double)
{
    QOV_SDK_LOG << "error: not find pattern: " << patternId;
}

std::int64_t AudioContext::addSegment(std::int64_t, std::int64_t)
{
    return 0;
}
bool AudioContext::removeSegment(std::int64_t, std::int64_t, std::int64_t)
{
    return false;
}
bool AudioContext::setSegmentMute(std::int64_t, std::int64_t, std::int64_t, bool)
{
    return false;
}
bool AudioContext::getSegmentMute(std::int64_t, std::int64_t, std::int64_t)
{
    return false;
}
void AudioContext::setSegmentAutomationFunc(
    std::int64_t, std::int64_t, std::int64_t, const std::function<float(double)> &)
{ }

bool AudioContext::setSegment(std::int64_t, std::int64_t, std::int64_t, const std::string &path)
{
    if (!fileFromPath(path).exists()) {
        QOV_SDK_LOG << "file not exists...";
        return false;
    }
    return false;
}

void AudioContext::setSegmentVolume(std::int64_t, std::int64_t, std::int64_t, float)
{ }
float AudioContext::getSegmentVolume(std::int64_t, std::int64_t, std::int64_t)
{
    return 0.0f;
}
AudioInfo AudioContext::getSegmentAudioInfo(std::int64_t, std::int64_t, std::int64_t)
{
    return AudioInfo();
}
void AudioContext::setSegmentRange(std::int64_t, std::int64_t, std::int64_t, double, double)
{ }

// --- master, meters, metronomes ----------------------------------------------------------

void AudioContext::setMasterVolume(float)
{ }
float AudioContext::getMasterVolume()
{
    return 0.0f;
}

void AudioContext::setRMSLength(double seconds)
{
    if (seconds > 0.0)
        m_rmsLength.store(seconds);
}

void AudioContext::setPeakLength(double seconds)
{
    if (seconds > 0.0)
        m_peakLength.store(seconds);
}

double AudioContext::getRMSLength() const
{
    return m_rmsLength.load();
}
double AudioContext::getPeakLength() const
{
    return m_peakLength.load();
}

void AudioContext::setMetronomeBeats(const std::vector<MetronomeBeat> &)
{ }
void AudioContext::setMetronomeOn(bool)
{ }
bool AudioContext::getMetronomeOn()
{
    return false;
}
void AudioContext::setSharedMetronomeBeats(const std::vector<MetronomeBeat> &)
{ }
void AudioContext::setSharedMetronomeOn(bool)
{ }
bool AudioContext::getSharedMetronomeOn()
{
    return false;
}
void AudioContext::seekSharedMetronome(double)
{ }

// --- sample rate and export --------------------------------------------------------------

void AudioContext::setProjectSampleRate(double sampleRate)
{
    if (!(sampleRate > 0.0) || !std::isfinite(sampleRate)) {
        QOV_SDK_LOG << "invalid project sample rate: " << sampleRate;
        return;
    }
    const juce::ScopedLock guard(m_sampleRateLock);
    m_projectSampleRate = sampleRate;
}

double AudioContext::getProjectSampleRate() const
{
    return m_projectSampleRate.load();
}

void AudioContext::updateSampleRate(double graphRate, double deviceRate)
{
    // The project is reloaded at the device rate once the graph exists.
    QOV_SDK_LOG << "updateSampleRate: " << graphRate << " -> " << deviceRate;
}

bool AudioContext::exportAudio(const std::string &, int, double, int, double, double)
{
    return false;
}

void AudioContext::cancelExport()
{ }
bool AudioContext::getIsExporting() const
{
    return m_isExporting.load();
}
std::int64_t AudioContext::getDelaySampleCount() const
{
    return 0;
}

// --- reports -----------------------------------------------------------------------------

void AudioContext::onTrackRMSCallback(std::int64_t trackId, float left, float right) const
{
    if (m_isExporting.load(std::memory_order_relaxed))
        return;
    post(
        [](const EngineEvent &e) {
            g_RMSCallback.call(static_cast<long long>(e.id), e.left, e.right);
        },
        trackId, 0.0, left, right, 0);
}

void AudioContext::onTrackPeakCallback(std::int64_t trackId, float left, float right) const
{
    if (m_isExporting.load(std::memory_order_relaxed))
        return;
    post(
        [](const EngineEvent &e) {
            g_PeakCallback.call(static_cast<long long>(e.id), e.left, e.right);
        },
        trackId, 0.0, left, right, 0);
}

void AudioContext::onMasterRMSCallback(float left, float right) const
{
    if (m_isExporting.load(std::memory_order_relaxed))
        return;
    post([](const EngineEvent &e) { g_masterRMSCallback.call(e.left, e.right); }, 0, 0.0, left,
        right, 0);
}

void AudioContext::onMasterPeakCallback(float left, float right) const
{
    if (m_isExporting.load(std::memory_order_relaxed))
        return;
    post([](const EngineEvent &e) { g_masterPeakCallback.call(e.left, e.right); }, 0, 0.0, left,
        right, 0);
}

void AudioContext::postPlaybackProgress(double seconds)
{
    post([](const EngineEvent &e) { g_playbackProgressCallback.call(e.value); }, 0,
        seconds < 0.0 ? 0.0 : seconds, 0.0f, 0.0f, 0);
}

void AudioContext::postMetronomeBeat(int indexInBar)
{
    post([](const EngineEvent &e) { g_metronomeBeatsCallback.call(e.index); }, 0, 0.0, 0.0f, 0.0f,
        indexInBar);
}

void AudioContext::postSharedMetronomeBeat(int indexInBar)
{
    post([](const EngineEvent &e) { g_sharedMetronomeBeatsCallback.call(e.index); }, 0, 0.0, 0.0f,
        0.0f, indexInBar);
}

void AudioContext::postProjectReloadStarted()
{
    post([](const EngineEvent &) { g_projectReloadStartedCallback.call(); }, 0, 0.0, 0.0f, 0.0f, 0);
}

void AudioContext::postProjectReloadFinished()
{
    post(
        [](const EngineEvent &) { g_projectReloadFinishedCallback.call(); }, 0, 0.0, 0.0f, 0.0f, 0);
}

// --- handler registration ----------------------------------------------------------------

void AudioContext::registerProgressHandler(std::function<void(double)> handler)
{
    storeHandler(g_playbackProgressCallback, std::move(handler));
}

void AudioContext::registerExportProgressHandler(std::function<void(double)> handler)
{
    storeHandler(g_exportProgressCallback, std::move(handler));
}

void AudioContext::registerExportFinishedHandler(std::function<void()> handler)
{
    storeHandler(g_exportFinishCallback, std::move(handler));
}

void AudioContext::registerMetronomeBeatsHandler(std::function<void(int)> handler)
{
    storeHandler(g_metronomeBeatsCallback, std::move(handler));
}

void AudioContext::registerSharedMetronomeBeatsHandler(std::function<void(int)> handler)
{
    storeHandler(g_sharedMetronomeBeatsCallback, std::move(handler));
}

void AudioContext::registerRMSHandler(std::function<void(long long, float, float)> handler)
{
    storeHandler(g_RMSCallback, std::move(handler));
}

void AudioContext::registerPeakHandler(std::function<void(long long, float, float)> handler)
{
    storeHandler(g_PeakCallback, std::move(handler));
}

void AudioContext::registerMasterRMSHandler(std::function<void(float, float)> handler)
{
    storeHandler(g_masterRMSCallback, std::move(handler));
}

void AudioContext::registerMasterPeakHandler(std::function<void(float, float)> handler)
{
    storeHandler(g_masterPeakCallback, std::move(handler));
}

void AudioContext::registerProjectReloadStartedHandler(std::function<void()> handler)
{
    storeHandler(g_projectReloadStartedCallback, std::move(handler));
}

void AudioContext::registerProjectReloadFinishedHandler(std::function<void()> handler)
{
    storeHandler(g_projectReloadFinishedCallback, std::move(handler));
}

} // namespace qov
