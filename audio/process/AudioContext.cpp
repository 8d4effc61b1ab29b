/*
 * Builds and drives one JUCE audio graph: each track is a chain of nodes that ends in a mixer, and
 * the mixed sound passes through the master chain to the output. Tracks own patterns and patterns
 * own segments; an edit changes these records under m_trackLock and then publishes a new render
 * state for the audio thread. Decoded files are shared between segments and guarded by
 * m_resourceLock, which is taken before m_trackLock wherever both are held. Added tracks leave the
 * graph's rebuild pending, so startBeat brings the graph up to date before the transport runs.
 * Progress, beats and meter values leave as events through EngineNotifier to static handler slots.
 */
#include "process/AudioContext.h"

#include "AudioData.h"
#include "AudioPattern.h"
#include "AudioResource.h"
#include "AudioSegment.h"
#include "AudioTrack.h"
#include "DebugLog.h"
#include "EngineMessageThread.h"
#include "EngineNotifier.h"
#include "FilePath.h"
#include "PianoAudioProcessor.h"
#include "QOVAudioSDK/AudioDevice.h"
#include "coder/AudioDecoder.h"
#include "device/AudioDeviceManager.h"
#include "device/OutputAudioCallback.h"
#include "process/GainAudioProcessor.h"
#include "process/LimiterAudioProcessor.h"
#include "process/MetronomeAudioProcessor.h"
#include "process/MixerAudioProcessor.h"
#include "process/PannerAudioProcessor.h"
#include "process/ProgressAudioProcessor.h"
#include "process/RepeatedReportGate.h"
#include "process/ReverbAudioProcessor.h"
#include "process/TrackAudioProcessor.h"
#include "process/TrackRenderState.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace qov {

// The slots are static, so the contexts share them and a handler hears events from whichever
// context posts. It also lets the delivery lambdas further down reach them without capturing a
// context that may be gone by the time an event is delivered.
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

using Node = juce::AudioProcessorGraph::Node;
using UpdateKind = juce::AudioProcessorGraph::UpdateKind;

// Used by targetBlockSize when the device does not dictate the block size: in plug-in mode or with
// real-time resampling on.
constexpr int kDefaultBlockSize = 1024;
// Channel indices passed to addConnection: each link between two nodes carries channels 0 and 1.
const std::vector<int> kStereo {0, 1};

// Handlers registered before a context exists must find the notifier running.
template <typename Slot, typename Function>
void storeHandler(Slot &slot, Function &&handler)
{
    // The test comes before the forward below, which may leave handler empty. An empty handler
    // still goes into the slot but gives no reason to start the notifier.
    if (handler)
        EngineNotifier::start();
    slot.set(std::forward<Function>(handler));
}

// Packs one report into an event. The deliver lambdas used here capture nothing, so whatever they
// pass to a handler must travel in these fields; a caller fills the ones its lambda reads and
// passes zero for the rest.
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

// Null for a null node as well as for a node whose processor is of another type, so one check by
// the caller covers both cases.
template <typename Processor>
Processor *processorOf(const Node::Ptr &node)
{
    return node ? dynamic_cast<Processor *>(node->getProcessor()) : nullptr;
}

// The graph takes the processor over and, given the empty id, picks the node id itself. With the
// default kind the graph rebuilds before this returns; addNewTrackToProcessor passes async to put
// that off.
Node::Ptr addNode(juce::AudioProcessorGraph &graph, std::unique_ptr<juce::AudioProcessor> processor,
    UpdateKind updateKind = UpdateKind::sync)
{
    return graph.addNode(std::move(processor), {}, updateKind);
}

// Raises value to at least target.
void raiseTo(std::atomic<std::uint64_t> &value, std::uint64_t target)
{
    std::uint64_t current = value.load();
    // A failed exchange loads the value now stored into current, and the test runs again, so the
    // value never goes down. With value 5 and target 7, another thread storing 8 in between makes
    // the exchange fail, current becomes 8 and the loop ends with 8 kept.
    while (current < target && !value.compare_exchange_weak(current, target)) { }
}

// May be null; the callers check before they use it.
OutputAudioCallback *outputCallback()
{
    return AudioDeviceManager::sharedManager()->getOutputAudioCallback();
}

// A decoded file, or null (and the reason logged).
std::unique_ptr<AudioData> decodeFile(const std::string &path)
{
    // The decoder is closed on each way out, a failed open included. Samples are requested as
    // float, the type the audio buffers here hold.
    AudioDecoder decoder;
    if (!decoder.open(path, AudioDecoder::kSampleFormatFloat)) {
        QOV_SDK_LOG << "ffmpeg audio decoder open failed";
        decoder.close();
        return nullptr;
    }
    std::unique_ptr<AudioData> data = decoder.readAudioData();
    if (!data)
        QOV_SDK_LOG << "audio decoder decoded no samples";
    decoder.close();
    return data;
}

} // namespace

// Orders by path, then size, then modification time. A file rewritten under the same path
// therefore gets a new key and setSegment decodes it again, while segments still using the old
// contents keep their resource under the old key.
bool AudioContext::ResourceKey::operator<(const ResourceKey &other) const
{
    return std::tie(path, size, modified) < std::tie(other.path, other.size, other.modified);
}

// --- life --------------------------------------------------------------------------------

AudioContext::AudioContext()
{
    EngineNotifier::start();
    // The call returns after the lambda has run, so prepareToPlay below finds a graph that is
    // already wired.
    EngineMessageThread::call([this] {
        m_graph = std::make_unique<juce::AudioProcessorGraph>();
        initializeGraph();
    });
    prepareToPlay();
}

AudioContext::~AudioContext()
{
    endExportThread(); // cancels and waits: the export renders this graph
    const juce::ScopedLock resourceGuard(m_resourceLock);
    // Tracks go while the graph still exists: removeTrack takes their nodes out of it and releases
    // the files their segments refer to.
    removeAllTrack();
    stopBeat();
    // The output callback renders our graph until it is told otherwise; its setter waits
    // for a running block.
    OutputAudioCallback *output = outputCallback();
    // The output may be playing the graph of another context; that one is left in place.
    if (output && output->getAudioProcessorGraph() == m_graph.get())
        output->setAudioProcessorGraph(nullptr);
    m_attachedToOutput.store(false);
    // Nodes are reference counted, so a pointer kept here would hold a node beyond the graph's
    // end. The plain processor pointers point into those nodes and are cleared with them, before
    // the graph itself goes.
    EngineMessageThread::call([this] {
        m_progress = nullptr;
        m_metronome = nullptr;
        m_sharedMetronome = nullptr;
        m_outputNode = m_progressNode = m_limiterNode = m_gainNode = m_reverbNode = nullptr;
        m_mixerNode = m_metronomeNode = m_outputMixerNode = m_pianoNode = nullptr;
        m_sharedMetronomeNode = nullptr;
        m_graph.reset();
    });
    m_resources.clear();
}

// Wires the fixed part of the graph: mixer, gain, reverb, limiter, progress, output mixer, output.
// The metronomes and the piano join at the output mixer, behind the master gain, reverb and
// limiter, so the master volume and the master meters do not include them. Needs m_graph to be
// set; the constructor runs it on the message thread.
void AudioContext::initializeGraph()
{
    juce::AudioProcessorGraph &graph = *m_graph;
    graph.clear(UpdateKind::sync);
    graph.enableAllBuses();

    m_outputNode = addNode(graph,
        std::make_unique<juce::AudioProcessorGraph::AudioGraphIOProcessor>(
            juce::AudioProcessorGraph::AudioGraphIOProcessor::audioOutputNode));
    m_progressNode = addNode(graph, std::make_unique<ProgressAudioProcessor>());
    m_limiterNode = addNode(graph, std::make_unique<LimiterAudioProcessor>());
    m_gainNode = addNode(graph, std::make_unique<GainAudioProcessor>());
    m_reverbNode = addNode(graph, std::make_unique<ReverbAudioProcessor>());
    m_mixerNode = addNode(graph, std::make_unique<MixerAudioProcessor>());
    m_metronomeNode = addNode(graph, std::make_unique<MetronomeAudioProcessor>());
    m_outputMixerNode = addNode(graph, std::make_unique<MixerAudioProcessor>());
    m_pianoNode = addNode(graph, std::make_unique<PianoAudioProcessor>());
    if (!m_outputNode || !m_progressNode || !m_limiterNode || !m_gainNode || !m_reverbNode
        || !m_mixerNode || !m_pianoNode || !m_outputMixerNode || !m_metronomeNode)
        QOV_SDK_LOG << "add node error.";

    BaseAudioProcessor::addConnection(m_mixerNode.get(), m_gainNode.get(), &graph, kStereo);
    BaseAudioProcessor::addConnection(m_gainNode.get(), m_reverbNode.get(), &graph, kStereo);
    BaseAudioProcessor::addConnection(m_reverbNode.get(), m_limiterNode.get(), &graph, kStereo);
    BaseAudioProcessor::addConnection(m_limiterNode.get(), m_progressNode.get(), &graph, kStereo);
    BaseAudioProcessor::addConnection(
        m_progressNode.get(), m_outputMixerNode.get(), &graph, kStereo);
    BaseAudioProcessor::addConnection(m_outputMixerNode.get(), m_outputNode.get(), &graph, kStereo);

    if (auto *mixer = processorOf<MixerAudioProcessor>(m_mixerNode)) {
        mixer->setAudioProcessorGraph(&graph);
        mixer->setNode(m_mixerNode.get());
        mixer->startWithoutInputs(); // tracks come through addInput
    }
    auto *outputMixer = processorOf<MixerAudioProcessor>(m_outputMixerNode);
    // The mixer gets its graph and its own node before the first addInput, because taking an input
    // can add sub-mixers to that graph.
    if (outputMixer) {
        outputMixer->setAudioProcessorGraph(&graph);
        outputMixer->setNode(m_outputMixerNode.get());
        outputMixer->addInput(m_metronomeNode.get());
        outputMixer->addInput(m_pianoNode.get());
    }
    m_progress = processorOf<ProgressAudioProcessor>(m_progressNode);
    if (m_progress) {
        // An export renders this same graph, so without the test its progress would be reported as
        // playback.
        m_progress->registerProgressHandler([this](double seconds) {
            if (!m_isExporting.load(std::memory_order_relaxed))
                postPlaybackProgress(seconds);
        });
    }
    m_metronome = processorOf<MetronomeAudioProcessor>(m_metronomeNode);
    if (m_metronome)
        m_metronome->registerMetronomeBeatsHandler(
            [](int indexInBar) { postMetronomeBeat(indexInBar); });

    // The shared metronome has its own switch, beats and position. startBeat, stopBeat and seek
    // leave it alone, so it can sound while the transport stands still.
    m_sharedMetronomeNode = addNode(graph, std::make_unique<MetronomeAudioProcessor>());
    m_sharedMetronome = processorOf<MetronomeAudioProcessor>(m_sharedMetronomeNode);
    if (m_sharedMetronome) {
        m_sharedMetronome->setIsShared(true);
        m_sharedMetronome->registerMetronomeBeatsHandler(
            [](int indexInBar) { postSharedMetronomeBeat(indexInBar); });
        if (outputMixer)
            outputMixer->addInput(m_sharedMetronomeNode.get());
    }
    // Each handler below owns a gate, kept inside the lambda and changed by every call, hence
    // mutable. With one gate for both, RMS and peak values would be compared with each other.
    if (auto *limiter = processorOf<LimiterAudioProcessor>(m_limiterNode)) {
        limiter->setRenderContext(this);
        // A silent meter goes quiet instead of posting the same zeros every block.
        limiter->registerRMSHandler(
            [this, gate = RepeatedReportGate()](long long, float left, float right) mutable {
                if (gate.pass(left, right))
                    onMasterRMSCallback(left, right);
            });
        limiter->registerPeakHandler(
            [this, gate = RepeatedReportGate()](long long, float left, float right) mutable {
                if (gate.pass(left, right))
                    onMasterPeakCallback(left, right);
            });
    }
}

// --- transport ---------------------------------------------------------------------------

double AudioContext::targetSampleRate() const
{
    // The rate the graph runs at. With a project at 48000 and a device at 44100 this gives 44100
    // while real-time resampling is off, and 48000 with resampling on or in plug-in mode.
    if (!AudioDeviceManager::sharedManager()->getIsRealTimeResampling()
        && !AudioDevice::getIsPluginMode())
        return AudioDeviceManager::sharedManager()->getCurrentDeviceSampleRate();
    return getProjectSampleRate();
}

// Uses the same condition as targetSampleRate, so rate and block size always come from the same
// side: both from the device, or neither.
int AudioContext::targetBlockSize() const
{
    if (!AudioDeviceManager::sharedManager()->getIsRealTimeResampling()
        && !AudioDevice::getIsPluginMode())
        return AudioDeviceManager::sharedManager()->getSamplesPerBlock();
    return kDefaultBlockSize;
}

// Prepares the graph for the current target rate and block size and waits for the message thread
// to do it. Callers that may run on a render thread compare the graph's settings first and skip
// this when nothing changed.
void AudioContext::prepareToPlay()
{
    const double rate = targetSampleRate();
    const int blockSize = targetBlockSize();
    OutputAudioCallback *output = outputCallback();
    EngineMessageThread::call([&] {
        if (!m_graph)
            return;
        // Read before the rebuild, so that an add arriving during it is not counted as built. If 3
        // is read and a fourth add follows, m_rebuiltAdds rises to 3 and bringGraphUpToDate still
        // sees one add to wait for.
        const std::uint64_t adds = m_deferredAdds.load(); // preparing rebuilds
        if (output)
            output->prepareGraph(*m_graph, rate, blockSize);
        else
            m_graph->prepareToPlay(rate, blockSize);
        raiseTo(m_rebuiltAdds, adds);
    });
    if (output)
        output->prepareToPlay();
}

void AudioContext::attachGraphToOutput()
{
    // Once attached, the plug-in render thread's startBeat does not wait for the output's
    // render lock to learn it again.
    if (m_attachedToOutput.load())
        return;
    OutputAudioCallback *output = outputCallback();
    if (!output)
        return;
    // The first context to come here takes the free output. If another graph already plays there
    // it stays, m_attachedToOutput remains false and the next call tries again.
    juce::AudioProcessorGraph *current = output->getAudioProcessorGraph();
    if (current == nullptr) {
        output->setAudioProcessorGraph(m_graph.get());
        current = m_graph.get();
    }
    m_attachedToOutput.store(current == m_graph.get());
}

// Attaches and prepares the graph before the transport is switched on, so the first moving block
// already runs with the current settings and with the tracks added so far. Fails only when there
// is no progress processor.
bool AudioContext::startBeat()
{
    if (!m_progress) {
        QOV_SDK_LOG << "startBeat";
        return false;
    }
    attachGraphToOutput();
    // The plug-in render thread starts the transport too: a graph already prepared for the
    // current settings is not prepared again (that would wait for the message thread).
    // Nor does it wait when no added track awaits the graph's rebuild.
    if (!m_graph || m_graph->getSampleRate() != targetSampleRate()
        || m_graph->getBlockSize() != targetBlockSize())
        prepareToPlay();
    else
        bringGraphUpToDate();
    // Switched on last, after the graph is ready. The metronome follows the transport through its
    // playing flag, which is separate from the on switch of setMetronomeOn.
    m_progress->setBeatOn(true);
    if (m_metronome)
        m_metronome->setIsPlaying(true);
    return true;
}

// Returns true even without a progress processor, since nothing is running then. The position is
// not touched, so a later startBeat continues from it.
bool AudioContext::stopBeat()
{
    if (!m_progress) {
        QOV_SDK_LOG << "stopBeat";
        return true;
    }
    m_progress->setBeatOn(false);
    if (m_metronome)
        m_metronome->setIsPlaying(false);
    return true;
}

bool AudioContext::getIsBeatStarted() const
{
    return m_progress && m_progress->getBeatOn();
}

bool AudioContext::seek(double seconds)
{
    if (!m_progress)
        return false;
    const double rate = m_graph ? m_graph->getSampleRate() : 0.0;
    // Without a graph the rate is 0 and a finite time gives position 0. An infinite or NaN time
    // gives a result that is not finite and is refused below, because converting that to an
    // integer has no defined result.
    const double position = seconds * rate;
    if (!std::isfinite(position)) {
        QOV_SDK_LOG << "seek: invalid time " << seconds;
        return false;
    }
    // To the nearest sample: a host position sent as samples / rate comes back exactly.
    m_progress->setPosition(static_cast<std::int64_t>(std::llround(position)));
    return true;
}

// Takes samples at the graph's rate, not the file's or necessarily the project's, and passes them
// on without a range check.
bool AudioContext::seekPosition(std::int64_t positionSamples)
{
    if (!m_progress)
        return false;
    m_progress->setPosition(positionSamples);
    return true;
}

std::int64_t AudioContext::getPosition() const
{
    return m_progress ? m_progress->getPosition() : 0;
}

double AudioContext::getCurrentTime() const
{
    const double rate = m_graph ? m_graph->getSampleRate() : 0.0;
    // The inverse of seek: 22050 samples at 44100 give 0.5 seconds. A rate of 0 gives 0 instead of
    // a division by zero.
    return rate > 0.0 ? static_cast<double>(getPosition()) / rate : 0.0;
}

// Resets the whole graph, so the processors of the other nodes are reset along with the limiters.
void AudioContext::resetLimiter()
{
    EngineMessageThread::call([this] {
        if (m_graph)
            m_graph->reset();
    });
}

// --- tracks ------------------------------------------------------------------------------

AudioTrack *AudioContext::findTrack(std::int64_t trackId) const
{
    // The pointer is good only while the caller holds m_trackLock, as removeTrack frees the record
    // under that lock. The same goes for findPattern and findSegment.
    const auto found = m_tracks.find(trackId);
    return found == m_tracks.end() ? nullptr : found->second.get();
}

AudioPattern *AudioContext::findPattern(std::int64_t trackId, std::int64_t patternId) const
{
    AudioTrack *track = findTrack(trackId);
    if (!track)
        return nullptr;
    const auto found = track->getPatternMap().find(patternId);
    return found == track->getPatternMap().end() ? nullptr : found->second.get();
}

// The ids are followed level by level: a segment is found only inside the pattern and track named
// with it, even though its id alone is unique among live segments.
AudioSegment *AudioContext::findSegment(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId) const
{
    AudioPattern *pattern = findPattern(trackId, patternId);
    if (!pattern)
        return nullptr;
    const auto found = pattern->getSegmentMap().find(segmentId);
    return found == pattern->getSegmentMap().end() ? nullptr : found->second.get();
}

// Builds a complete new state from the track's records and hands it to the track processor, so a
// block sees either the old arrangement or the new one, never a half-made edit. To be called after
// any change to ranges, resources, automation or the set of patterns and segments. Does nothing
// for an unknown track.
void AudioContext::publishTrackState(std::int64_t trackId)
{
    const juce::ScopedLock guard(m_trackLock);
    AudioTrack *track = findTrack(trackId);
    const auto nodes = m_trackNodes.find(trackId);
    if (!track || nodes == m_trackNodes.end() || !nodes->second.processor)
        return;
    auto state = std::make_unique<TrackRenderState>();
    state->track = track;
    for (const auto &patternEntry : track->getPatternMap()) {
        const AudioPattern &pattern = *patternEntry.second;
        TrackRenderState::Pattern rendered;
        // The state points at the live record besides copying its ranges. Mute and volume are
        // therefore changed in the record without publishing, and a record must outlive the last
        // state that names it.
        rendered.record = &pattern;
        rendered.realStartSec = pattern.getRealRange().getStart();
        rendered.playStartSec = pattern.getPlayRange().getStart();
        rendered.playEndSec = pattern.getPlayRange().getEnd();
        for (const auto &segmentEntry : pattern.getSegmentMap()) {
            const AudioSegment &segment = *segmentEntry.second;
            // A segment without a file has nothing to play and stays out of the state until
            // setSegment gives it one.
            if (!segment.getAudioResource())
                continue;
            TrackRenderState::Segment renderedSegment;
            renderedSegment.record = &segment;
            renderedSegment.resource = segment.getAudioResource();
            renderedSegment.rangeStartSec = segment.getRange().getStart();
            renderedSegment.rangeEndSec = segment.getRange().getEnd();
            // The default gain of 1.0 is left out: the render then skips the call per
            // sample.
            std::function<float(double)> automation = segment.getAutomationFunc();
            // Two std::function objects cannot be compared, so the type of the callable they hold
            // decides whether this is the default.
            if (automation.target_type() != defaultAutomationFunction.target_type())
                renderedSegment.automation = std::move(automation);
            rendered.segments.push_back(std::move(renderedSegment));
        }
        state->patterns.push_back(std::move(rendered));
    }
    // Once this returns, blocks no longer use the previous state. removeSegment, removePattern and
    // setSegment rely on that when they free what only the old state referred to.
    nodes->second.processor->publishRenderState(std::move(state));
}

void AudioContext::bringGraphUpToDate()
{
    // The count is read first and only that many adds are marked as rebuilt at the end. After
    // three adds with none rebuilt, 3 against 0, this waits once; the next call finds 3 against 3
    // and returns without waiting.
    const std::uint64_t adds = m_deferredAdds.load();
    if (m_rebuiltAdds.load() >= adds)
        return;
    // The rebuild an add queued runs before anything queued after it. On the message thread
    // itself (or without one of the engine's own): rebuild here.
    if (!EngineMessageThread::flush()) {
        // Called for the synchronous rebuild that comes with it; connections that are valid stay
        // as they are.
        EngineMessageThread::call([this] {
            if (m_graph)
                m_graph->removeIllegalConnections(UpdateKind::sync);
        });
    }
    // Another thread may have marked a later rebuild meanwhile, so the mark is raised and never
    // simply stored.
    raiseTo(m_rebuiltAdds, adds);
}

std::int64_t AudioContext::addTrack()
{
    const juce::ScopedLock guard(m_trackLock);
    // Parent id 0 marks a top-level track. Ids are object addresses, so no track has id 0, and the
    // same value can report failure.
    return addNewTrackToProcessor(m_mixerNode, 0);
}

std::int64_t AudioContext::addSubTrack(std::int64_t parentTrackId)
{
    const juce::ScopedLock guard(m_trackLock);
    const auto parent = m_trackNodes.find(parentTrackId);
    if (parent == m_trackNodes.end())
        return 0;
    // The new track feeds the parent's mixer, so the parent's gain, panner and limiter also act on
    // it.
    return addNewTrackToProcessor(parent->second.mixer, parentTrackId);
}

// Creates a track with its own chain of track, mixer, gain, panner and limiter, the limiter
// feeding parentMixer. The processors are set up first, then the nodes join the graph, then the
// records enter the maps. Returns the track's id, or 0 with nothing kept.
std::int64_t AudioContext::addNewTrackToProcessor(Node::Ptr parentMixer, std::int64_t parentTrackId)
{
    if (!processorOf<MixerAudioProcessor>(parentMixer))
        return 0;
    if (!m_graph) {
        QOV_SDK_LOG << "no audio graph";
        return 0;
    }
    // The callers already hold this lock; juce::CriticalSection lets the same thread take it
    // again.
    const juce::ScopedLock guard(m_trackLock);
    auto track = std::make_unique<AudioTrack>();
    // The address serves as id: unique while the track lives, but a later track may get the same
    // one after this track is freed. Patterns and segments get their ids the same way.
    const auto trackId = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(track.get()));
    track->setId(trackId);
    TrackNodes nodes;
    nodes.parentMixer = parentMixer;
    nodes.parentTrackId = parentTrackId;
    const double rmsLength = m_rmsLength.load();
    const double peakLength = m_peakLength.load();

    // Everything the render thread reads is set before the nodes join the graph.
    auto trackProcessor = std::make_unique<TrackAudioProcessor>();
    trackProcessor->setContext(this);
    trackProcessor->setTrackID(trackId);
    auto limiterProcessor = std::make_unique<LimiterAudioProcessor>();
    limiterProcessor->setTracID(trackId);
    // Its reports are dropped during an export: it need not measure then.
    limiterProcessor->setRenderContext(this);
    limiterProcessor->setRMSLengthCount(rmsLength);
    limiterProcessor->setPeakLengthCount(peakLength);
    limiterProcessor->registerRMSHandler(
        [this, gate = RepeatedReportGate()](long long id, float left, float right) mutable {
            if (gate.pass(left, right))
                onTrackRMSCallback(id, left, right);
        });
    limiterProcessor->registerPeakHandler(
        [this, gate = RepeatedReportGate()](long long id, float left, float right) mutable {
            if (gate.pass(left, right))
                onTrackPeakCallback(id, left, right);
        });

    // A rebuild per change costs more the larger the graph: the group goes in without one,
    // and the graph rebuilds once after the burst of adds this one may belong to.
    constexpr UpdateKind deferred = UpdateKind::async;
    bool built = false;
    m_graphEdits.run([&] {
        if (!m_graph)
            return;
        juce::AudioProcessorGraph &graph = *m_graph;
        nodes.track = addNode(graph, std::move(trackProcessor), deferred);
        nodes.mixer = addNode(graph, std::make_unique<MixerAudioProcessor>(), deferred);
        nodes.gain = addNode(graph, std::make_unique<GainAudioProcessor>(), deferred);
        nodes.panner = addNode(graph, std::make_unique<PannerAudioProcessor>(), deferred);
        nodes.limiter = addNode(graph, std::move(limiterProcessor), deferred);
        // If one node is missing, those that did go in are taken out again. built stays false, so
        // the maps never hold an incomplete group and removeTrack can use its nodes without null
        // checks.
        if (!nodes.track || !nodes.mixer || !nodes.gain || !nodes.panner || !nodes.limiter) {
            QOV_SDK_LOG << "add node error.";
            for (const Node::Ptr &node :
                {nodes.track, nodes.mixer, nodes.gain, nodes.panner, nodes.limiter})
                if (node)
                    graph.removeNode(node->nodeID, UpdateKind::sync);
            return;
        }
        auto *processor = processorOf<TrackAudioProcessor>(nodes.track);
        nodes.processor = processor;
        // The mixer's sub-mixers come with the first sub-track (addInput).
        if (auto *mixer = processorOf<MixerAudioProcessor>(nodes.mixer)) {
            mixer->setAudioProcessorGraph(&graph);
            mixer->setNode(nodes.mixer.get());
        }
        processor->setMixerNodeUid(nodes.mixer->nodeID.uid);
        processor->setGainNodeUid(nodes.gain->nodeID.uid);
        processor->setPannerNodeUid(nodes.panner->nodeID.uid);
        processor->setLimiterNodeUid(nodes.limiter->nodeID.uid);
        // The processor remembers these connections because removeTrack asks it for them later.
        // The link to the parent mixer is not among them; addInput makes that one and removeInput
        // undoes it.
        for (const auto &link : {std::make_pair(nodes.track, nodes.mixer),
                 std::make_pair(nodes.mixer, nodes.gain), std::make_pair(nodes.gain, nodes.panner),
                 std::make_pair(nodes.panner, nodes.limiter)})
            processor->addConnections(BaseAudioProcessor::addConnection(
                link.first.get(), link.second.get(), &graph, kStereo, deferred));
        processorOf<PannerAudioProcessor>(nodes.panner)->setTrackNodeUid(nodes.track->nodeID.uid);
        processorOf<LimiterAudioProcessor>(nodes.limiter)->setTrackNodeUid(nodes.track->nodeID.uid);
        processorOf<MixerAudioProcessor>(parentMixer)->addInput(nodes.limiter.get(), deferred);
        // After the changes: whoever sees the count finds their rebuild already queued.
        ++m_deferredAdds;
        built = true;
    });
    if (!built)
        return 0;
    track->setTrackNodeUid(nodes.track->nodeID.uid);
    m_tracks.emplace(trackId, std::move(track));
    m_trackNodes.emplace(trackId, nodes);
    // Comes after both emplace calls, since publishing looks the track up in both maps and would
    // otherwise do nothing.
    publishTrackState(trackId);
    return trackId;
}

// An unknown id counts as already removed and gives true. Both locks are held throughout, in the
// fixed order, because removing segments can also free decoded files.
bool AudioContext::removeTrack(std::int64_t trackId)
{
    const juce::ScopedLock resourceGuard(m_resourceLock);
    const juce::ScopedLock guard(m_trackLock);
    const auto nodesEntry = m_trackNodes.find(trackId);
    if (nodesEntry == m_trackNodes.end())
        return true;
    // Sub-tracks hang on this track's mixer: they go first.
    std::vector<std::int64_t> children;
    // The ids are collected first, since each removal erases from the map being walked. A child
    // removes its own children in the same way, so a whole tree goes from the leaves up.
    for (const auto &entry : m_trackNodes)
        if (entry.second.parentTrackId == trackId)
            children.push_back(entry.first);
    for (std::int64_t child : children)
        removeTrack(child);

    if (AudioTrack *track = findTrack(trackId)) {
        std::vector<std::int64_t> patternIds;
        for (const auto &entry : track->getPatternMap())
            patternIds.push_back(entry.first);
        // Removing the patterns one by one, and not just dropping the record, gives back each
        // segment's reference to its file.
        for (std::int64_t patternId : patternIds)
            removePattern(trackId, patternId);
    }
    // A copy, whose counted references keep the nodes alive after the graph and the map have let
    // go of them. They are freed when this method returns, after the rebuild.
    TrackNodes nodes = nodesEntry->second;
    if (nodes.processor) {
        nodes.processor->setInputListeningIsOn(false);
        nodes.processor->publishRenderState(nullptr); // the record goes below
    }
    // Synchronous: the render sequence must let go of the nodes before they are freed. The
    // rebuild takes in whatever adds left pending.
    EngineMessageThread::call([&] {
        if (!m_graph)
            return;
        const std::uint64_t adds = m_deferredAdds.load();
        if (nodes.processor)
            for (const auto &connection : nodes.processor->getConnections())
                m_graph->removeConnection(connection, UpdateKind::sync);
        if (auto *parent = processorOf<MixerAudioProcessor>(nodes.parentMixer))
            parent->removeInput(nodes.limiter.get());
        // Sub-mixers are nodes of the graph in their own right, so removing the mixer node alone
        // would leave them behind.
        if (auto *mixer = processorOf<MixerAudioProcessor>(nodes.mixer))
            for (const Node::Ptr &subMixer : mixer->getSubMixers())
                m_graph->removeNode(subMixer->nodeID, UpdateKind::sync);
        for (const Node::Ptr &node :
            {nodes.gain, nodes.panner, nodes.track, nodes.mixer, nodes.limiter})
            m_graph->removeNode(node->nodeID, UpdateKind::sync);
        raiseTo(m_rebuiltAdds, adds);
    });
    m_trackNodes.erase(trackId);
    m_tracks.erase(trackId);
    return true;
}

void AudioContext::removeAllTrack()
{
    const juce::ScopedLock resourceGuard(m_resourceLock);
    const juce::ScopedLock guard(m_trackLock);
    std::vector<std::int64_t> ids;
    // Only top-level tracks are listed; removeTrack takes their sub-tracks along, so each track is
    // removed once.
    for (const auto &entry : m_trackNodes)
        if (entry.second.parentTrackId == 0)
            ids.push_back(entry.first);
    for (std::int64_t id : ids)
        removeTrack(id);
}

bool AudioContext::setTrackMute(std::int64_t trackId, bool mute)
{
    const juce::ScopedLock guard(m_trackLock);
    AudioTrack *track = findTrack(trackId);
    if (!track)
        return false;
    // The published state points at this record, so the new mute needs no new state.
    track->setMute(mute);
    return true;
}

bool AudioContext::getTrackMute(std::int64_t trackId)
{
    const juce::ScopedLock guard(m_trackLock);
    AudioTrack *track = findTrack(trackId);
    return track && track->getMute();
}

void AudioContext::setTrackVolume(std::int64_t trackId, float gain)
{
    const juce::ScopedLock guard(m_trackLock);
    const auto nodes = m_trackNodes.find(trackId);
    if (nodes == m_trackNodes.end())
        return;
    // The volume lives in the gain node and not in the track record, so it takes effect without
    // publishing. It is a linear factor, not decibels.
    if (auto *processor = processorOf<GainAudioProcessor>(nodes->second.gain))
        processor->setGainLinear(gain);
}

float AudioContext::getTrackVolume(std::int64_t trackId)
{
    const juce::ScopedLock guard(m_trackLock);
    const auto nodes = m_trackNodes.find(trackId);
    // An unknown track reads as 0, the same as a track turned fully down.
    if (nodes == m_trackNodes.end())
        return 0.0f;
    auto *processor = processorOf<GainAudioProcessor>(nodes->second.gain);
    return processor ? processor->getGainLinear() : 0.0f;
}

void AudioContext::setPanorama(std::int64_t trackId, float pan)
{
    const juce::ScopedLock guard(m_trackLock);
    const auto nodes = m_trackNodes.find(trackId);
    if (nodes == m_trackNodes.end())
        return;
    // Callers use a scale ten times that of the panner: -5 arrives as -0.5, and getPanorama
    // multiplies by 10 to give -5 back.
    if (auto *processor = processorOf<PannerAudioProcessor>(nodes->second.panner))
        processor->setPan(pan / 10.0f);
}

float AudioContext::getPanorama(std::int64_t trackId)
{
    const juce::ScopedLock guard(m_trackLock);
    const auto nodes = m_trackNodes.find(trackId);
    if (nodes == m_trackNodes.end())
        return 0.0f;
    auto *processor = processorOf<PannerAudioProcessor>(nodes->second.panner);
    return processor ? processor->getPan() * 10.0f : 0.0f;
}

void AudioContext::setInputListeningIsOn(std::int64_t trackId, bool on)
{
    // Read before attaching, so the call that first attaches the graph also prepares it. While the
    // output is missing or plays another graph this stays false, and each call prepares.
    const bool wasAttached = m_attachedToOutput.load();
    attachGraphToOutput();
    bool changed = false;
    {
        const juce::ScopedLock guard(m_trackLock);
        const auto nodes = m_trackNodes.find(trackId);
        if (nodes != m_trackNodes.end() && nodes->second.processor) {
            changed = nodes->second.processor->getInputListeningIsOn() != on;
            nodes->second.processor->setInputListeningIsOn(on);
        }
    }
    // Preparing rebuilds the whole graph and waits for the message thread; the studio sets
    // every track's listening after each track it adds, so only a change, a graph new to
    // the output or one not prepared for the current settings is worth it.
    if (changed || !wasAttached || !m_graph || m_graph->getSampleRate() != targetSampleRate()
        || m_graph->getBlockSize() != targetBlockSize())
        prepareToPlay();
}

bool AudioContext::getInputListeningIsOn(std::int64_t trackId)
{
    const juce::ScopedLock guard(m_trackLock);
    const auto nodes = m_trackNodes.find(trackId);
    return nodes != m_trackNodes.end() && nodes->second.processor
        && nodes->second.processor->getInputListeningIsOn();
}

// --- patterns ----------------------------------------------------------------------------

std::int64_t AudioContext::addPattern(std::int64_t trackId)
{
    const juce::ScopedLock guard(m_trackLock);
    AudioTrack *track = findTrack(trackId);
    if (!track)
        return 0;
    auto pattern = std::make_unique<AudioPattern>();
    const auto id = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(pattern.get()));
    pattern->setId(id);
    track->getPatternMap().emplace(id, std::move(pattern));
    // The pattern is published while still empty; its segments appear as they receive files.
    publishTrackState(trackId);
    return id;
}

// False when the track or pattern is unknown, whereas removeSegment gives true for a missing
// segment of a known pattern.
bool AudioContext::removePattern(std::int64_t trackId, std::int64_t patternId)
{
    const juce::ScopedLock resourceGuard(m_resourceLock);
    const juce::ScopedLock guard(m_trackLock);
    AudioPattern *pattern = findPattern(trackId, patternId);
    if (!pattern)
        return false;
    std::vector<std::int64_t> segmentIds;
    for (const auto &entry : pattern->getSegmentMap())
        segmentIds.push_back(entry.first);
    // Each removal publishes a state without the segment and may free its file, so the pattern is
    // empty by the time it is extracted.
    for (std::int64_t segmentId : segmentIds)
        removeSegment(trackId, patternId, segmentId);
    // Blocks still read the pattern's mute until a state without it is out.
    AudioTrack::PatternMap::node_type removed
        = findTrack(trackId)->getPatternMap().extract(patternId);
    publishTrackState(trackId);
    return true;
}

bool AudioContext::setPatternMute(std::int64_t trackId, std::int64_t patternId, bool mute)
{
    const juce::ScopedLock guard(m_trackLock);
    AudioPattern *pattern = findPattern(trackId, patternId);
    if (!pattern)
        return false;
    pattern->setMute(mute);
    return true;
}

bool AudioContext::getPatternMute(std::int64_t trackId, std::int64_t patternId)
{
    const juce::ScopedLock guard(m_trackLock);
    AudioPattern *pattern = findPattern(trackId, patternId);
    return pattern && pattern->getMute();
}

void AudioContext::setPatternRange(std::int64_t trackId, std::int64_t patternId,
    double realStartSec, double realEndSec, double playStartSec, double playEndSec)
{
    const juce::ScopedLock guard(m_trackLock);
    AudioPattern *pattern = findPattern(trackId, patternId);
    if (!pattern) {
        QOV_SDK_LOG << "error: not find pattern: " << patternId;
        return;
    }
    // An end before its start is raised to the start: 2.0 to 1.5 becomes the empty range 2.0 to
    // 2.0. Both ranges are set before the single publish, so a block never sees a new play range
    // with an old real range.
    pattern->setPlayRange({playStartSec, std::max(playEndSec, playStartSec)});
    pattern->setRealRange({realStartSec, std::max(realEndSec, realStartSec)});
    publishTrackState(trackId);
}

// --- segments ----------------------------------------------------------------------------

std::int64_t AudioContext::addSegment(std::int64_t trackId, std::int64_t patternId)
{
    const juce::ScopedLock guard(m_trackLock);
    AudioPattern *pattern = findPattern(trackId, patternId);
    if (!pattern)
        return 0;
    auto segment = std::make_unique<AudioSegment>();
    const auto id = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(segment.get()));
    segment->setId(id);
    pattern->getSegmentMap().emplace(id, std::move(segment));
    return id; // nothing to render until a file is set
}

// Frees a decoded file once no segment refers to it. Only the pointer is known here, not the key,
// hence the search by value. The caller holds m_resourceLock.
void AudioContext::eraseResourceIfUnused(AudioResource *resource)
{
    if (!resource || !resource->getReferenceSegmentIDs().empty())
        return;
    for (auto entry = m_resources.begin(); entry != m_resources.end(); ++entry) {
        if (entry->second.get() == resource) {
            m_resources.erase(entry);
            return;
        }
    }
}

// Drops one segment's claim on a file and frees the file if it was the last. Call it only after
// publishing a state in which that segment no longer uses the file, or a running block could still
// read freed samples.
void AudioContext::releaseResource(AudioResource *resource, std::int64_t segmentId)
{
    if (!resource)
        return;
    resource->removeReferenceSegmentID(segmentId);
    eraseResourceIfUnused(resource);
}

bool AudioContext::removeSegment(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId)
{
    const juce::ScopedLock resourceGuard(m_resourceLock);
    const juce::ScopedLock guard(m_trackLock);
    AudioPattern *pattern = findPattern(trackId, patternId);
    if (!pattern)
        return false;
    const auto found = pattern->getSegmentMap().find(segmentId);
    if (found == pattern->getSegmentMap().end())
        return true;
    // The segment is moved out before its entry is erased, so it stays alive until the state
    // without it is published.
    std::unique_ptr<AudioSegment> segment = std::move(found->second);
    pattern->getSegmentMap().erase(found);
    publishTrackState(trackId); // from here on no block reads the segment or its file
    AudioResource *resource = segment->getAudioResource();
    segment->setAudioResource(nullptr);
    releaseResource(resource, segmentId);
    return true;
}

bool AudioContext::setSegmentMute(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId, bool mute)
{
    const juce::ScopedLock guard(m_trackLock);
    AudioSegment *segment = findSegment(trackId, patternId, segmentId);
    if (!segment)
        return false;
    segment->setMute(mute);
    return true;
}

bool AudioContext::getSegmentMute(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId)
{
    const juce::ScopedLock guard(m_trackLock);
    AudioSegment *segment = findSegment(trackId, patternId, segmentId);
    return segment && segment->getMute();
}

void AudioContext::setSegmentAutomationFunc(std::int64_t trackId, std::int64_t patternId,
    std::int64_t segmentId, const std::function<float(double)> &gainAtSec)
{
    const juce::ScopedLock guard(m_trackLock);
    AudioSegment *segment = findSegment(trackId, patternId, segmentId);
    if (!segment)
        return;
    segment->setAutomationFunc(gainAtSec);
    publishTrackState(trackId);
}

bool AudioContext::setSegment(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId, const std::string &path)
{
    // Held during decoding, which keeps two callers from decoding the same file twice. m_trackLock
    // is taken only afterwards, so edits and mutes that need just that lock do not wait for a long
    // file.
    const juce::ScopedLock resourceGuard(m_resourceLock);
    // A FIFO or a device is no file to decode: opening it could wait for ever.
    if (!isRegularFile(path)) {
        QOV_SDK_LOG << "file not exists...";
        return false;
    }
    const juce::File file = fileFromPath(path);
    const ResourceKey key {path, file.getSize(), file.getLastModificationTime().toMilliseconds()};
    // Segments playing the same unchanged file share one resource; the second one finds it here
    // and decodes nothing.
    auto entry = m_resources.find(key);
    if (entry == m_resources.end()) {
        std::unique_ptr<AudioData> data = decodeFile(path);
        if (!data)
            return false;
        auto resource = std::make_unique<AudioResource>();
        resource->setAudioData(std::move(data));
        resource->setPath(path);
        entry = m_resources.emplace(key, std::move(resource)).first;
    }
    AudioResource *resource = entry->second.get();
    // Done for a shared resource too, so that it matches the rate the graph runs at now.
    resource->setSampleRate(targetSampleRate());

    const juce::ScopedLock guard(m_trackLock);
    AudioSegment *segment = findSegment(trackId, patternId, segmentId);
    // The ids are looked up only after decoding, and the segment may be unknown or removed by
    // then. A file just decoded for it has no user and is dropped; one that other segments use
    // stays.
    if (!segment) {
        eraseResourceIfUnused(resource);
        return false;
    }
    AudioResource *previous = segment->getAudioResource();
    segment->setAudioResource(resource);
    resource->addReferenceSegmentID(segmentId);
    publishTrackState(trackId);
    // Setting the same file again must not release it: the segment has one reference, and removing
    // that could free the file just published. A different earlier file is released only now, when
    // no block reads it any more.
    if (previous && previous != resource)
        releaseResource(previous, segmentId);
    return true;
}

void AudioContext::setSegmentVolume(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId, float gain)
{
    const juce::ScopedLock guard(m_trackLock);
    if (AudioSegment *segment = findSegment(trackId, patternId, segmentId))
        segment->setVolume(gain);
}

float AudioContext::getSegmentVolume(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId)
{
    const juce::ScopedLock guard(m_trackLock);
    AudioSegment *segment = findSegment(trackId, patternId, segmentId);
    return segment ? segment->getVolume() : 0.0f;
}

// For an unknown segment, or one without a file, the result is a default AudioInfo.
AudioInfo AudioContext::getSegmentAudioInfo(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId)
{
    const juce::ScopedLock resourceGuard(m_resourceLock);
    const juce::ScopedLock guard(m_trackLock);
    AudioInfo info;
    AudioSegment *segment = findSegment(trackId, patternId, segmentId);
    AudioResource *resource = segment ? segment->getAudioResource() : nullptr;
    if (!resource)
        return info;
    const juce::AudioBuffer<float> *buffer = resource->getAudioSampleBuffer();
    if (buffer) {
        // A pointer into the resource's own buffer, not a copy. It must not be used once that
        // buffer is freed, for example after the last segment using the file is removed.
        info.data = buffer->getArrayOfReadPointers();
        info.frameCount = buffer->getNumSamples();
    }
    if (const AudioData *data = resource->getAudioData())
        info.numChannels = data->channelCount;
    const double rate = resource->getSampleRate();
    // The resource's own rate comes first, then the rate of the decoded file if that is still 0,
    // and last the default already in info.
    info.sampleRate = rate != 0.0
        ? rate
        : (resource->getAudioData() ? resource->getAudioData()->sampleRate : info.sampleRate);
    return info;
}

void AudioContext::setSegmentRange(std::int64_t trackId, std::int64_t patternId,
    std::int64_t segmentId, double startSec, double endSec)
{
    const juce::ScopedLock guard(m_trackLock);
    AudioSegment *segment = findSegment(trackId, patternId, segmentId);
    if (!segment)
        return;
    // As with patterns, an end before the start gives an empty range at the start.
    segment->setRange({startSec, std::max(endSec, startSec)});
    publishTrackState(trackId);
}

std::size_t AudioContext::getLoadedResourceCount() const
{
    const juce::ScopedLock guard(m_resourceLock);
    // Counts decoded files, not segments: three segments on one unchanged file count as 1.
    return m_resources.size();
}

// --- master, meters, metronomes ----------------------------------------------------------

void AudioContext::setMasterVolume(float gain)
{
    if (auto *gainProcessor = processorOf<GainAudioProcessor>(m_gainNode))
        gainProcessor->setGainLinear(gain);
}

float AudioContext::getMasterVolume()
{
    auto *gainProcessor = processorOf<GainAudioProcessor>(m_gainNode);
    return gainProcessor ? gainProcessor->getGainLinear() : 0.0f;
}

void AudioContext::setRMSLength(double seconds)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    if (!(seconds > 0.0))
        return;
    // Stored before the tracks are visited. A track being added at the same time either reads the
    // new length or is already in the map when the loop below gets the lock, so none keeps the old
    // one.
    m_rmsLength.store(seconds);
    if (auto *limiter = processorOf<LimiterAudioProcessor>(m_limiterNode))
        limiter->setRMSLengthCount(seconds);
    const juce::ScopedLock guard(m_trackLock);
    for (const auto &entry : m_trackNodes)
        if (auto *limiter = processorOf<LimiterAudioProcessor>(entry.second.limiter))
            limiter->setRMSLengthCount(seconds);
}

void AudioContext::setPeakLength(double seconds)
{
    if (!(seconds > 0.0))
        return;
    m_peakLength.store(seconds);
    if (auto *limiter = processorOf<LimiterAudioProcessor>(m_limiterNode))
        limiter->setPeakLengthCount(seconds);
    const juce::ScopedLock guard(m_trackLock);
    // Sub-tracks are in this map as well, so their meters change along with the others.
    for (const auto &entry : m_trackNodes)
        if (auto *limiter = processorOf<LimiterAudioProcessor>(entry.second.limiter))
            limiter->setPeakLengthCount(seconds);
}

double AudioContext::getRMSLength() const
{
    return m_rmsLength.load();
}
double AudioContext::getPeakLength() const
{
    return m_peakLength.load();
}

void AudioContext::setMetronomeBeats(const std::vector<MetronomeBeat> &beats)
{
    if (m_metronome)
        m_metronome->setMetronomeBeats(beats);
}

void AudioContext::setMetronomeOn(bool on)
{
    if (m_metronome)
        m_metronome->setIsOn(on);
}

bool AudioContext::getMetronomeOn()
{
    return m_metronome && m_metronome->getIsOn();
}

void AudioContext::setSharedMetronomeBeats(const std::vector<MetronomeBeat> &beats)
{
    if (m_sharedMetronome)
        m_sharedMetronome->setMetronomeBeats(beats);
}

void AudioContext::setSharedMetronomeOn(bool on)
{
    // This metronome may be switched on without startBeat ever running, so the graph has to be
    // attached to the output here for it to be heard.
    attachGraphToOutput();
    if (m_sharedMetronome)
        m_sharedMetronome->setIsOn(on);
    // Stays false when there is no shared metronome, whatever was asked for.
    m_sharedMetronomeOn.store(m_sharedMetronome && on);
}

bool AudioContext::getSharedMetronomeOn()
{
    return m_sharedMetronome && m_sharedMetronome->getIsOn();
}

void AudioContext::seekSharedMetronome(double seconds)
{
    if (!m_sharedMetronome)
        return;
    const double rate = m_graph ? m_graph->getSampleRate() : 0.0;
    // Moves the shared metronome alone; the transport keeps its position. The position is counted
    // in samples at the graph's rate.
    m_sharedMetronome->setPosition(static_cast<std::int64_t>(seconds * rate));
}

// --- sample rate -------------------------------------------------------------------------

void AudioContext::setProjectSampleRate(double sampleRate)
{
    // The first test already refuses NaN; isfinite is there for infinity.
    if (!(sampleRate > 0.0) || !std::isfinite(sampleRate)) {
        QOV_SDK_LOG << "invalid project sample rate: " << sampleRate;
        return;
    }
    const juce::ScopedLock resourceGuard(m_resourceLock);
    if (sampleRate == getProjectSampleRate())
        return;
    // Files and the position follow the rate the graph runs at, as in setSegment: the
    // device's own rate while real-time resampling is off.
    const double oldRate = targetSampleRate();
    {
        const juce::ScopedLock guard(m_sampleRateLock);
        m_projectSampleRate.store(sampleRate);
    }
    const double newRate = targetSampleRate();
    // Remembered so that playback resumes afterwards only if it was running. Stopping first also
    // keeps the position read below from moving on during the change.
    m_wasPlayingBeforeReload = getIsBeatStarted();
    if (m_wasPlayingBeforeReload)
        stopBeat();
    postProjectReloadStarted();
    const std::int64_t position = getPosition();
    // The files get the new rate before the graph is prepared and playback resumes, so the first
    // block at that rate does not read samples meant for the old one.
    for (auto &entry : m_resources)
        entry.second->setSampleRate(newRate);
    prepareToPlay();
    // Keeps the same moment in time: sample 96000 at 48000 is 2 seconds, and at 44100 it becomes
    // 88200.
    if (oldRate > 0.0 && oldRate != newRate)
        seekPosition(static_cast<std::int64_t>(static_cast<double>(position) / oldRate * newRate));
    if (m_wasPlayingBeforeReload)
        startBeat();
    postProjectReloadFinished();
}

double AudioContext::getProjectSampleRate() const
{
    return m_projectSampleRate.load(std::memory_order_acquire);
}

// Takes the device's rate over as the project rate and brings files and graph to it. graphRate
// goes only into the log. Unlike setProjectSampleRate this posts no reload events.
void AudioContext::updateSampleRate(double graphRate, double deviceRate)
{
    if (!(deviceRate > 0.0) || !std::isfinite(deviceRate))
        return;
    QOV_SDK_LOG << "updateSampleRate: " << graphRate << " -> " << deviceRate;
    const juce::ScopedLock resourceGuard(m_resourceLock);
    for (auto &entry : m_resources)
        entry.second->setSampleRate(deviceRate);
    if (deviceRate != getProjectSampleRate()) {
        const juce::ScopedLock guard(m_sampleRateLock);
        m_projectSampleRate.store(deviceRate);
    }
    prepareToPlay();
}

// --- reports -----------------------------------------------------------------------------

void AudioContext::onTrackRMSCallback(std::int64_t trackId, float left, float right) const
{
    // An export drives the same limiters, and its levels are not what the listener hears, so they
    // are dropped.
    if (m_isExporting.load(std::memory_order_relaxed))
        return;
    // The slot is read when the event is delivered, not when it is posted, so a handler replaced
    // in between receives it.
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
    // The master has no track id, so 0 is passed and the handler gets just the two channel values.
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
    // A negative time is reported as 0: -0.25 arrives at the handler as 0.0.
    post([](const EngineEvent &e) { g_playbackProgressCallback.call(e.value); }, 0,
        seconds < 0.0 ? 0.0 : seconds, 0.0f, 0.0f, 0);
}

void AudioContext::postMetronomeBeat(int indexInBar)
{
    // The beat's index travels in the integer field and reaches the handler unchanged. No context
    // is needed, so the metronome's callback can call this without capturing one.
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
    // Carries no values. setProjectSampleRate posts it before touching the files and posts the
    // finished event once playback has been restored.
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
    // The first argument the handler receives is the track's id as returned by addTrack or
    // addSubTrack; the other two are the left and right levels.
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
    // Called when a changed project rate begins to reload the files; setting the rate already in
    // use posts neither this event nor the finished one.
    storeHandler(g_projectReloadStartedCallback, std::move(handler));
}

void AudioContext::registerProjectReloadFinishedHandler(std::function<void()> handler)
{
    storeHandler(g_projectReloadFinishedCallback, std::move(handler));
}

} // namespace qov
