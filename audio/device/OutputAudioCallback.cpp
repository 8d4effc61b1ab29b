#include "device/OutputAudioCallback.h"

#include "DebugLog.h"
#include "EngineNotifier.h"
#include "PianoPlayerManager.h"
#include "ProjectManager.h"
#include "device/AudioDeviceManager.h"
#include "device/BufferedAudioSource.h"
#include "device/InputAudioCallback.h"
#include "device/RenderContext.h"
#include "process/AudioContext.h"
#include "record/AudioRecorder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace qov {

namespace {

// Scratch is never smaller than this, so that the usual device and host blocks render in
// one piece whatever was known when it was sized.
constexpr int kMinScratchSamples = 1024;
// The resampler is prepared as for this ratio (project rate over device rate), so ratios up
// to it pull a whole scratch-sized block in one call.
constexpr double kPreparedRatio = 4.0;
// What ResamplingAudioSource asks for beyond round(n * ratio) before it grows its buffer.
constexpr int kResamplerHeadroom = 12;
// Silence after the meters' windows before a graph that nothing can reach is left unrendered:
// the meters' last reports of zero go out first.
constexpr double kQuietSecondsAfterMeters = 1.0;

std::atomic<RenderContext *> g_testContext {nullptr};

RenderContext *currentContext()
{
    if (RenderContext *context = g_testContext.load(std::memory_order_acquire))
        return context;
    return ProjectManager::shared()->getCurrentAudioContext();
}

bool isSilent(const float *samples, int count)
{
    return juce::FloatVectorOperations::findMinAndMax(samples, count) == juce::Range<float>();
}

void clearSamples(float *samples, int count)
{
    if (samples != nullptr && count > 0)
        juce::FloatVectorOperations::clear(samples, count);
}

// Any length: a 64-bit count is cleared in int-sized pieces.
void clearStereo(float *left, float *right, std::int64_t numSamples)
{
    for (std::int64_t done = 0; done < numSamples;) {
        const int count = static_cast<int>(
            std::min<std::int64_t>(numSamples - done, std::numeric_limits<int>::max()));
        clearSamples(left != nullptr ? left + done : nullptr, count);
        clearSamples(right != nullptr ? right + done : nullptr, count);
        done += count;
    }
}

} // namespace

struct OutputAudioCallback::Impl
{
    std::atomic<juce::AudioIODevice *> device {nullptr};
    // The running device's settings, read once at about-to-start.
    std::atomic<double> deviceRate {0.0};
    std::atomic<int> deviceBlockSize {0};

    juce::CriticalSection renderLock;
    // Guarded by renderLock.
    juce::AudioProcessorGraph *graph = nullptr;
    std::unique_ptr<BufferedAudioSource> bufferedSource;
    std::unique_ptr<juce::ResamplingAudioSource> resampler;
    int resamplerBufferSize = 0; // the resampler's own buffer, as sized by its prepare
    bool isDeviceCallbackStopped = false;
    // Device thread, under renderLock: how long the rendered output has been exact silence
    // while it could not sound; reset by whatever may change what the graph renders.
    std::int64_t quietSamples = 0;
    // Device thread, under renderLock: how long the engine has been idle (nothing rendered,
    // nothing sounding, no input wanted) since the device manager's wake stamp idleStamp.
    std::int64_t idleSamples = 0;
    std::uint64_t idleStamp = 0;
    juce::AudioBuffer<float> scratch; // one rendered piece
    juce::AudioBuffer<float> dropScratch; // delay samples rendered and dropped

    juce::CriticalSection pluginLock;
    std::int64_t expectedPluginStartSample = -1; // guarded by pluginLock
    // Set when the graph may no longer be where the host's next block expects it (a prepare,
    // a device start, an export, plug-in mode switched on; at first): that block seeks, even
    // when it starts where the last one ended.
    std::atomic<bool> pluginStreamBroken {true};

    // What the piano preview was last prepared for (about-to-start and the device thread).
    std::atomic<int> pianoBlockSize {0};
    std::atomic<double> pianoRate {0.0};

    // The last rate pair handed to updateSampleRate, so that a mismatch is reported once
    // rather than every block.
    std::atomic<double> reportedGraphRate {0.0};
    std::atomic<double> reportedDeviceRate {0.0};

    int scratchSamples() const { return scratch.getNumSamples(); }

    // Under renderLock, never on a render thread: sizes scratch and sources for blocks of
    // blockSize and prepares the resampler. Allocates.
    void sizeFor(int blockSize)
    {
        const int samples
            = std::max({kMinScratchSamples, blockSize, graph != nullptr ? graph->getBlockSize() : 0,
                deviceBlockSize.load(std::memory_order_relaxed)});
        if (scratch.getNumSamples() != samples) {
            scratch.setSize(2, samples);
            dropScratch.setSize(2, samples);
        }
        if (bufferedSource && bufferedSource->getMaxBlockSize() < samples)
            bufferedSource->setMaxBlockSize(samples);
        if (resampler) {
            resampler->setResamplingRatio(kPreparedRatio);
            resampler->prepareToPlay(samples, graph != nullptr ? graph->getSampleRate() : 48000.0);
            resampler->setResamplingRatio(1.0);
            resamplerBufferSize = juce::roundToInt(samples * kPreparedRatio) + 32;
        }
        dropLeftovers();
    }

    // Under renderLock. Pulls count samples (at most the scratch) at the project rate, or
    // resampled to the device rate, into scratch.
    void pull(int count, double ratio)
    {
        juce::AudioBuffer<float> piece(scratch.getArrayOfWritePointers(), 2, 0, count);
        const juce::AudioSourceChannelInfo info(&piece, 0, count);
        if (ratio == 1.0 || !resampler)
            bufferedSource->getNextAudioBlock(info);
        else
            resampler->getNextAudioBlock(info);
    }

    // Under renderLock, between renders: what the sources hold ahead of the graph belongs to
    // the stream before a jump or a prepare and must not play after it.
    void dropLeftovers()
    {
        if (bufferedSource)
            bufferedSource->reset();
        if (resampler)
            resampler->flushBuffers();
        pluginStreamBroken.store(true);
    }

    void requestSampleRateUpdate(double graphRate, double deviceRate)
    {
        if (reportedGraphRate.load(std::memory_order_relaxed) == graphRate
            && reportedDeviceRate.load(std::memory_order_relaxed) == deviceRate)
            return;
        reportedGraphRate.store(graphRate, std::memory_order_relaxed);
        reportedDeviceRate.store(deviceRate, std::memory_order_relaxed);
        EngineEvent event;
        // The context reloads the project there; it is fetched again in case it changed.
        event.deliver = [](const EngineEvent &e) {
            if (RenderContext *context = currentContext())
                context->updateSampleRate(e.value, e.secondValue);
        };
        event.value = graphRate;
        event.secondValue = deviceRate;
        if (!EngineNotifier::post(event)) {
            // Not delivered: the next block asks again.
            reportedGraphRate.store(0.0, std::memory_order_relaxed);
            reportedDeviceRate.store(0.0, std::memory_order_relaxed);
        }
    }

    // Under renderLock: n samples at device rate `rate` into left and right.
    void render(std::int64_t numSamples, double rate, float *left, float *right)
    {
        clearStereo(left, right, numSamples);
        RenderContext *context = currentContext();
        if (numSamples <= 0 || graph == nullptr || !bufferedSource
            || static_cast<std::int64_t>(rate) == 0 || context == nullptr)
            return;

        double ratio = 1.0;
        if (AudioDeviceManager::sharedManager()->getIsRealTimeResampling()) {
            const double projectRate = context->getProjectSampleRate();
            ratio = (projectRate > 0.0 ? projectRate : 48000.0) / rate;
            if (!(ratio > 0.0) || !std::isfinite(ratio))
                return;
        } else {
            const double graphRate = graph->getSampleRate();
            if (graphRate != rate) {
                requestSampleRateUpdate(graphRate, rate);
                return;
            }
            reportedGraphRate.store(0.0, std::memory_order_relaxed);
            reportedDeviceRate.store(0.0, std::memory_order_relaxed);
        }

        int maxPiece = scratchSamples();
        if (ratio != 1.0) {
            resampler->setResamplingRatio(ratio);
            const double fits = (resamplerBufferSize - kResamplerHeadroom) / ratio;
            if (fits < 1.0)
                return; // even one sample would outgrow the resampler's buffer: silence
            maxPiece = static_cast<int>(std::min<double>(maxPiece, fits));
        }
        for (std::int64_t done = 0; done < numSamples;) {
            const int count = static_cast<int>(std::min<std::int64_t>(numSamples - done, maxPiece));
            pull(count, ratio);
            if (left != nullptr)
                juce::FloatVectorOperations::copy(left + done, scratch.getReadPointer(0), count);
            if (right != nullptr)
                juce::FloatVectorOperations::copy(right + done, scratch.getReadPointer(1), count);
            done += count;
        }
    }
};

OutputAudioCallback::OutputAudioCallback()
    : m(std::make_unique<Impl>())
{
    const juce::ScopedLock guard(m->renderLock);
    m->sizeFor(0);
}

OutputAudioCallback::~OutputAudioCallback() = default;

void OutputAudioCallback::setAudioProcessorGraph(juce::AudioProcessorGraph *graph)
{
    // A rate mismatch is reported through the notifier; never started on a render thread.
    if (graph != nullptr)
        EngineNotifier::start();
    std::unique_ptr<BufferedAudioSource> previousSource;
    std::unique_ptr<juce::ResamplingAudioSource> previousResampler;
    const juce::ScopedLock guard(m->renderLock);
    const bool sameStream = graph != nullptr && graph == m->graph && m->bufferedSource;
    m->graph = graph;
    m->quietSamples = 0;
    m->reportedGraphRate.store(0.0);
    m->reportedDeviceRate.store(0.0);
    if (graph == nullptr)
        return; // the old sources stay unused: rendering needs a graph
    if (sameStream) {
        // The same graph again (the transport started, a node was switched): the stream
        // goes on, and what the sources already pulled of it still plays.
        if (m->scratchSamples() < graph->getBlockSize())
            m->sizeFor(graph->getBlockSize());
        return;
    }
    // Freed after the lock is released, outside the render path's way.
    previousResampler = std::move(m->resampler);
    previousSource = std::move(m->bufferedSource);
    m->bufferedSource = std::make_unique<BufferedAudioSource>(m->scratchSamples());
    m->bufferedSource->setProcessor(graph);
    m->resampler = std::make_unique<juce::ResamplingAudioSource>(m->bufferedSource.get(), false, 2);
    m->sizeFor(graph->getBlockSize());
}

juce::AudioProcessorGraph *OutputAudioCallback::getAudioProcessorGraph() const
{
    const juce::ScopedLock guard(m->renderLock);
    return m->graph;
}

void OutputAudioCallback::prepareGraph(
    juce::AudioProcessorGraph &graph, double sampleRate, int blockSize)
{
    const juce::ScopedLock guard(m->renderLock);
    graph.prepareToPlay(sampleRate, blockSize);
}

void OutputAudioCallback::prepareToPlay()
{
    const juce::ScopedLock guard(m->renderLock);
    m->quietSamples = 0;
    if (m->graph != nullptr && m->resampler)
        m->sizeFor(m->graph->getBlockSize());
}

void OutputAudioCallback::audioDeviceIOCallbackWithContext(const float *const *, int,
    float *const *outputChannelData, int numOutputChannels, int numSamples,
    const juce::AudioIODeviceCallbackContext &)
{
    if (numSamples <= 0 || numOutputChannels <= 0 || outputChannelData == nullptr)
        return;
    for (int c = 0; c < numOutputChannels; ++c)
        clearSamples(outputChannelData[c], numSamples);

    const juce::ScopedTryLock guard(m->renderLock);
    if (!guard.isLocked())
        return; // a setter or an export holds it: this block stays silent
    // A block that ends early is no idle one (plug-in mode, an export: the device is taken).
    const std::int64_t idleSoFar = std::exchange(m->idleSamples, 0);
    if (numOutputChannels < 2 || outputChannelData[0] == nullptr || outputChannelData[1] == nullptr
        || getIsPluginMode() || m->device.load() == nullptr || m->isDeviceCallbackStopped)
        return;
    if (RenderContext *context = currentContext(); context != nullptr && context->getIsExporting())
        return;

    const double rate = m->deviceRate.load(std::memory_order_relaxed);
    const int blockSize = m->deviceBlockSize.load(std::memory_order_relaxed);
    // With the transport stopped and no input monitored, nothing new enters the graph: once
    // its output has been silent long enough for reverb tails and meter windows to run out,
    // rendering it would only compute silence, ninety times a second.
    RenderContext *context = currentContext();
    AudioDeviceManager *devices = AudioDeviceManager::sharedManager();
    InputAudioCallback *input = devices->getInputAudioCallback();
    const bool monitored = input && input->hasMonitors();
    const bool mayEnter = context == nullptr || context->getIsBeatStarted()
        || context->getSoundsWhileStopped() || monitored;
    const double quietSeconds
        = (context ? context->getMeterWindowSeconds() : 0.0) + kQuietSecondsAfterMeters;
    bool rendered = false;
    if (mayEnter || m->quietSamples < static_cast<std::int64_t>(quietSeconds * rate)) {
        m->render(numSamples, rate, outputChannelData[0], outputChannelData[1]);
        rendered = context != nullptr; // without a context there is nothing to render
        const bool silent = isSilent(outputChannelData[0], numSamples)
            && isSilent(outputChannelData[1], numSamples);
        m->quietSamples = silent && !mayEnter ? m->quietSamples + numSamples : 0;
    }

    // The piano preview prepares its players again only for a new rate or block size.
    if (blockSize != m->pianoBlockSize.load(std::memory_order_relaxed)
        || rate != m->pianoRate.load(std::memory_order_relaxed)) {
        PianoPlayerManager::prepareToPlay(blockSize, rate);
        m->pianoBlockSize.store(blockSize, std::memory_order_relaxed);
        m->pianoRate.store(rate, std::memory_order_relaxed);
    }
    PianoPlayerManager::audioCallback(outputChannelData[0], outputChannelData[1], numSamples);

    // Idle: nothing rendered, nothing sounds (the piano included), no input wanted. Only the
    // engine's own output callback puts the engine's devices to sleep.
    const bool idle = !rendered && !monitored && !AudioRecorder::shared()->isRecording()
        && this == devices->getOutputAudioCallback()
        && isSilent(outputChannelData[0], numSamples) && isSilent(outputChannelData[1], numSamples);
    if (!idle)
        return;
    const std::uint64_t stamp = devices->getWakeStamp();
    // A wake request since the stretch began starts it over.
    m->idleSamples = (stamp == m->idleStamp ? idleSoFar : 0) + numSamples;
    m->idleStamp = stamp;
    if (static_cast<double>(m->idleSamples) >= devices->getIdleSecondsBeforeSleep() * rate) {
        devices->requestSleep(stamp);
        m->idleSamples = 0;
    }
}

void OutputAudioCallback::audioDeviceAboutToStart(juce::AudioIODevice *device)
{
    if (device == nullptr)
        return;
    const double rate = device->getCurrentSampleRate();
    const int blockSize = device->getCurrentBufferSizeSamples();
    {
        const juce::ScopedLock guard(m->renderLock);
        m->deviceRate.store(rate);
        m->deviceBlockSize.store(blockSize);
        m->sizeFor(blockSize);
        m->quietSamples = 0;
        m->idleSamples = 0;
        m->device.store(device);
    }
    PianoPlayerManager::prepareToPlay(blockSize, rate);
    m->pianoBlockSize.store(blockSize);
    m->pianoRate.store(rate);
    AudioDeviceManager::sharedManager()->onDeviceStarted();
}

void OutputAudioCallback::audioDeviceStopped()
{
    m->device.store(nullptr);
}

void OutputAudioCallback::audioDeviceError(const juce::String &errorMessage)
{
    QOV_SDK_LOG << "errorMessage: " << errorMessage;
}

void OutputAudioCallback::audioPlaybackCallback(
    std::int64_t numSamples, double sampleRate, float *left, float *right)
{
    const juce::ScopedLock guard(m->renderLock);
    m->render(numSamples, sampleRate, left, right);
}

void OutputAudioCallback::pluginAudioPlaybackCallback(
    std::int64_t startSample, std::int64_t numSamples, double sampleRate, float *left, float *right)
{
    if (numSamples <= 0)
        return;
    const auto silence = [&] { clearStereo(left, right, numSamples); };

    const juce::ScopedTryLock pluginGuard(m->pluginLock);
    if (!pluginGuard.isLocked()) {
        silence(); // another block is rendering
        return;
    }
    // Fetched under the lock: a context being released waits for this block to end.
    RenderContext *context = currentContext();
    if (context == nullptr)
        return; // no context: the call does nothing
    if (context->getIsExporting()) {
        // The export owns the graph and its position; the host gets silence and the next
        // block seeks.
        silence();
        m->expectedPluginStartSample = -1;
        return;
    }
    // The host renders what the project holds now, tracks added a moment ago included.
    context->bringGraphUpToDate();
    if (!context->getIsBeatStarted())
        context->startBeat();
    const std::int64_t delay = std::max<std::int64_t>(0, context->getDelaySampleCount());
    const std::int64_t expected = m->expectedPluginStartSample;
    m->expectedPluginStartSample = startSample + numSamples;

    const juce::ScopedTryLock renderGuard(m->renderLock);
    if (!renderGuard.isLocked()) {
        silence(); // a setter holds the render lock
        // The graph did not advance with the host: the next block seeks again.
        m->expectedPluginStartSample = -1;
        return;
    }
    if (m->pluginStreamBroken.exchange(false) || startSample != expected) {
        // First block or a jump: start over at the host's position, with the graph's
        // latency rendered ahead and dropped.
        if (sampleRate > 0.0)
            context->seek(static_cast<double>(startSample) / sampleRate);
        m->dropLeftovers();
        m->pluginStreamBroken.store(false);
        for (std::int64_t done = 0; done < delay;) {
            const int count = static_cast<int>(
                std::min<std::int64_t>(delay - done, m->dropScratch.getNumSamples()));
            m->render(count, sampleRate, m->dropScratch.getWritePointer(0),
                m->dropScratch.getWritePointer(1));
            done += count;
        }
    }
    m->render(numSamples, sampleRate, left, right);
}

void OutputAudioCallback::waitForRenderBlocks()
{
    const juce::ScopedLock pluginGuard(m->pluginLock);
    const juce::ScopedLock renderGuard(m->renderLock);
}

void OutputAudioCallback::setIsPluginMode(bool on)
{
    // The device path may have moved the graph since the host's last block.
    if (on && !m_isPluginMode.exchange(true))
        m->pluginStreamBroken.store(true);
    else
        m_isPluginMode.store(on);
}

void OutputAudioCallback::stopDeviceCallback()
{
    const juce::ScopedLock guard(m->renderLock);
    m->isDeviceCallbackStopped = true;
    // The export renders from its own position, not from where the device stopped.
    m->dropLeftovers();
}

void OutputAudioCallback::resumeDeviceCallback()
{
    const juce::ScopedLock guard(m->renderLock);
    m->isDeviceCallbackStopped = false;
    // Nor does the device play on from where the export stopped.
    m->dropLeftovers();
}

void OutputAudioCallback::setRenderContextForTests(RenderContext *context)
{
    g_testContext.store(context, std::memory_order_release);
}

} // namespace qov
