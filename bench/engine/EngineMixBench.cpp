// engine_mix: the project graph's steady-state render cost. 16 tracks (a tone source, track
// mixer, gain, pan and meter each) into the master chain (mixer, gain, reverb, meter,
// transport, output mixer with both metronomes and the piano node), 512-frame blocks at
// 48 kHz, with the meters and the transport reporting through the notifier as in the engine.
//
// Figures: rtf, seconds of audio rendered per second of CPU; allocs_per_block, heap
// allocations made on the rendering thread per block once warmed up (the goal is 0). The
// allocations are counted by replacing the global operator new of this executable.
//
// As in the engine, the graph is built, changed and destroyed on the engine's message thread
// (graph changes apply at once only there); the benchmark's thread renders it.
#include "EngineMessageThread.h"
#include "EngineNotifier.h"
#include "PianoAudioProcessor.h"
#include "process/AudioContext.h"
#include "process/GainAudioProcessor.h"
#include "process/LimiterAudioProcessor.h"
#include "process/MetronomeAudioProcessor.h"
#include "process/MixerAudioProcessor.h"
#include "process/PannerAudioProcessor.h"
#include "process/ProgressAudioProcessor.h"
#include "process/ReverbAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {

// Measures a fixed render load while counting the heap allocations it makes. The replaced operator
// new forms feed one counter, but only on a thread that has raised its own flag. EngineMix builds
// its graph through the message thread and renders warm-up blocks in its constructor, before
// BM_EngineMix raises the flag. The timed loop then calls render() on the same buffer, and the
// counter's growth divided by the blocks gives the allocation figure.
std::atomic<long long> g_allocations {0};
// Per thread, so allocations made meanwhile by the message thread or other threads are left out of
// the count.
thread_local bool t_counting = false;

// Returns null on failure and never throws; each operator new below decides whether that becomes
// bad_alloc or a null result. An alignment of 0 means the default one.
void *allocate(std::size_t size, std::size_t alignment = 0)
{
    if (t_counting)
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the callers would take for exhausted memory; operator new
    // must give a real pointer even for zero bytes.
    if (size == 0)
        size = 1;
    void *memory = nullptr;
    // malloc already satisfies alignments up to max_align_t. Where that is 16, a request for 16
    // goes to malloc and one for 64 to posix_memalign, whose memory free also releases.
    if (alignment > alignof(std::max_align_t)) {
        if (posix_memalign(&memory, alignment, size) != 0)
            memory = nullptr;
    } else {
        memory = std::malloc(size);
    }
    return memory;
}

} // namespace

// Every operator new of this program allocates with malloc, so free is the matching
// release; GCC cannot see that across the replacement and warns.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void *operator new(std::size_t size)
{
    if (void *memory = allocate(size))
        return memory;
    throw std::bad_alloc();
}
void *operator new[](std::size_t size)
{
    if (void *memory = allocate(size))
        return memory;
    throw std::bad_alloc();
}
void *operator new(std::size_t size, std::align_val_t alignment)
{
    if (void *memory = allocate(size, static_cast<std::size_t>(alignment)))
        return memory;
    throw std::bad_alloc();
}
void *operator new[](std::size_t size, std::align_val_t alignment)
{
    if (void *memory = allocate(size, static_cast<std::size_t>(alignment)))
        return memory;
    throw std::bad_alloc();
}
// The nothrow forms hand the null on, as their callers test the result instead of catching.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    return allocate(size);
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return allocate(size);
}
void operator delete(void *memory) noexcept
{
    std::free(memory);
}
void operator delete[](void *memory) noexcept
{
    std::free(memory);
}
void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void *memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete(void *memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void *memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete(void *memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void *memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
#pragma GCC diagnostic pop

namespace {

constexpr double kRate = 48000.0;
// One block lasts 512 / 48000 s, about 10.7 ms.
constexpr int kBlock = 512;
constexpr int kTracks = 16;

using Node = juce::AudioProcessorGraph::Node;

// Stands in for a track node: a steady stereo tone (one block, repeated, so that the
// source costs next to nothing beside the engine's nodes).
class ToneSource : public qov::BaseAudioProcessor
{
public:
    // Fills the one stored block up front, so that rendering only copies. The right channel has
    // half the left's level: peaks of 0.3 and 0.15 at most.
    explicit ToneSource(double frequency)
        : m_tone(2, kBlock)
    {
        for (int i = 0; i < kBlock; ++i) {
            const auto sample = static_cast<float>(
                0.3 * std::sin(2.0 * juce::MathConstants<double>::pi * frequency * i / kRate));
            m_tone.setSample(0, i, sample);
            m_tone.setSample(1, i, 0.5f * sample);
        }
    }

    void processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &) override
    {
        // Never reads past the stored block: in a longer buffer the frames after 512 keep what
        // they held. The buffer must have two channels.
        const int n = std::min(buffer.getNumSamples(), kBlock);
        buffer.copyFrom(0, 0, m_tone, 0, 0, n);
        buffer.copyFrom(1, 0, m_tone, 1, 0, n);
    }

private:
    juce::AudioBuffer<float> m_tone;
};

class EngineMix
{
public:
    // The notifier is started before the context and the handlers that report exist. The warm-up
    // calls use m_graph and m_buffer at once, so build() has to be finished when call() returns.
    // 200 blocks are about 2.1 s of audio.
    EngineMix()
    {
        qov::EngineNotifier::start();
        m_context = std::make_unique<qov::AudioContext>();
        qov::EngineMessageThread::call([this] { build(); });
        for (int i = 0; i < 200; ++i) // past every first-block set-up
            render();
    }

    // A pending topology update must not run against a graph destroyed on another thread.
    ~EngineMix()
    {
        qov::EngineMessageThread::call([this] { m_graph.reset(); });
    }

    // The meters' handlers registered in build() hold this, so the object must stay where it was
    // constructed.
    EngineMix(const EngineMix &) = delete;
    EngineMix &operator=(const EngineMix &) = delete;

    void render()
    {
        // The graph renders in place, so without this the previous block's output would be handed
        // in as the next one's input.
        m_buffer.clear();
        m_graph->processBlock(m_buffer, m_midi);
    }

    const juce::AudioBuffer<float> &buffer() const { return m_buffer; }

private:
    // The engine's message thread.
    void build()
    {
        // Comes first, because add() and chain() work on m_graph.
        m_graph = std::make_unique<juce::AudioProcessorGraph>();
        m_graph->enableAllBuses();
        // Added directly and not through add(): JUCE's own output processor has no setNode or
        // setAudioProcessorGraph to call.
        Node::Ptr output
            = m_graph->addNode(std::make_unique<juce::AudioProcessorGraph::AudioGraphIOProcessor>(
                juce::AudioProcessorGraph::AudioGraphIOProcessor::audioOutputNode));

        // The master chain, wired as the audio context wires it.
        auto master = add(std::make_unique<qov::MixerAudioProcessor>());
        auto masterGain = add(std::make_unique<qov::GainAudioProcessor>());
        auto reverb = add(std::make_unique<qov::ReverbAudioProcessor>());
        auto masterMeter = add(std::make_unique<qov::LimiterAudioProcessor>());
        auto progress = add(std::make_unique<qov::ProgressAudioProcessor>());
        auto outputMixer = add(std::make_unique<qov::MixerAudioProcessor>());
        auto metronome = add(std::make_unique<qov::MetronomeAudioProcessor>());
        auto piano = add(std::make_unique<qov::PianoAudioProcessor>());
        auto sharedMetronome = add(std::make_unique<qov::MetronomeAudioProcessor>());
        chain({master, masterGain, reverb, masterMeter, progress});
        // Sources enter a mixer through its addInput, unlike the one-to-one links made by chain().
        // The four inputs here meet in outputMixer, whose channels 0 and 1 go to the graph's
        // output.
        processor<qov::MixerAudioProcessor>(outputMixer)->addInput(progress.get());
        processor<qov::MixerAudioProcessor>(outputMixer)->addInput(metronome.get());
        processor<qov::MixerAudioProcessor>(outputMixer)->addInput(piano.get());
        processor<qov::MixerAudioProcessor>(outputMixer)->addInput(sharedMetronome.get());
        qov::BaseAudioProcessor::addConnection(
            outputMixer.get(), output.get(), m_graph.get(), {0, 1});

        processor<qov::GainAudioProcessor>(masterGain)->setGainLinear(0.8f);
        auto *masterLevels = processor<qov::LimiterAudioProcessor>(masterMeter);
        masterLevels->registerRMSHandler(
            [this](long long, float l, float r) { m_context->onMasterRMSCallback(l, r); });
        masterLevels->registerPeakHandler(
            [this](long long, float l, float r) { m_context->onMasterPeakCallback(l, r); });
        auto *transport = processor<qov::ProgressAudioProcessor>(progress);
        transport->registerProgressHandler(
            [](double seconds) { qov::AudioContext::postPlaybackProgress(seconds); });
        transport->setBeatOn(true);

        // Positions run from 0 to 9999.5 in steps of 0.5, while the second value cycles through 0,
        // 1, 2, 3.
        std::vector<qov::MetronomeBeat> beats;
        for (int i = 0; i < 20000; ++i)
            beats.push_back({0.5 * i, i % 4});
        for (const auto &node : {metronome, sharedMetronome}) {
            auto *clicks = processor<qov::MetronomeAudioProcessor>(node);
            // Compares node pointers: false for the first metronome, true for the second.
            clicks->setIsShared(node == sharedMetronome);
            clicks->setMetronomeBeats(beats);
            clicks->setIsOn(true);
            clicks->setIsPlaying(true);
            clicks->registerMetronomeBeatsHandler(
                [](int index) { qov::AudioContext::postMetronomeBeat(index); });
        }

        // Gives each track its own settings: tones from 110 Hz to 1760 Hz, pan from -0.8 to 0.7,
        // and ids from 1 to 16, which the handlers pass on to the context.
        for (int t = 0; t < kTracks; ++t) {
            auto source = add(std::make_unique<ToneSource>(110.0 * (t + 1)));
            auto trackMixer = add(std::make_unique<qov::MixerAudioProcessor>());
            auto gain = add(std::make_unique<qov::GainAudioProcessor>());
            auto pan = add(std::make_unique<qov::PannerAudioProcessor>());
            auto meter = add(std::make_unique<qov::LimiterAudioProcessor>());
            chain({source, trackMixer, gain, pan, meter});
            processor<qov::MixerAudioProcessor>(master)->addInput(meter.get());
            processor<qov::GainAudioProcessor>(gain)->setGainLinear(0.5f);
            processor<qov::PannerAudioProcessor>(pan)->setPan(-0.8f + 0.1f * t);
            auto *levels = processor<qov::LimiterAudioProcessor>(meter);
            levels->setTracID(t + 1);
            levels->registerRMSHandler([this](long long id, float l, float r) {
                m_context->onTrackRMSCallback(id, l, r);
            });
            levels->registerPeakHandler([this](long long id, float l, float r) {
                m_context->onTrackPeakCallback(id, l, r);
            });
        }

        // Done once every node and connection is in place. The two channels and the block size
        // must agree with m_buffer, which render() passes in whole.
        m_graph->setPlayConfigDetails(2, 2, kRate, kBlock);
        m_graph->prepareToPlay(kRate, kBlock);
        m_buffer.setSize(2, kBlock);
    }

    // Hands the processor to the graph and tells it its node and graph. The raw pointer is taken
    // before the move empties the unique_ptr; it stays valid because the node now owns the
    // processor.
    template <typename Processor>
    Node::Ptr add(std::unique_ptr<Processor> processor)
    {
        Processor *raw = processor.get();
        Node::Ptr node = m_graph->addNode(std::move(processor));
        raw->setNode(node.get());
        raw->setAudioProcessorGraph(m_graph.get());
        return node;
    }

    // The cast is unchecked: Processor must be the type the node was added with.
    template <typename Processor>
    static Processor *processor(const Node::Ptr &node)
    {
        return static_cast<Processor *>(node->getProcessor());
    }

    // Links each node to the next on channels 0 and 1: five nodes give four connections, and an
    // empty or single-node list gives none.
    void chain(const std::vector<Node::Ptr> &nodes)
    {
        for (std::size_t i = 1; i < nodes.size(); ++i)
            qov::BaseAudioProcessor::addConnection(
                nodes[i - 1].get(), nodes[i].get(), m_graph.get(), {0, 1});
    }

    // Declared before m_graph and therefore destroyed after it, since handlers held by the graph's
    // processors call into the context.
    std::unique_ptr<qov::AudioContext> m_context;
    std::unique_ptr<juce::AudioProcessorGraph> m_graph;
    juce::AudioBuffer<float> m_buffer;
    juce::MidiBuffer m_midi;
};

void BM_EngineMix(benchmark::State &state)
{
    // Must succeed before EngineMix is constructed, because its constructor already runs build()
    // on that thread.
    if (!qov::EngineMessageThread::start()) {
        state.SkipWithError("another thread became JUCE's message thread first");
        return;
    }
    EngineMix mix;
    long long blocks = 0;
    // Raised only after the mix is built and warmed up, so set-up allocations stay out.
    t_counting = true;
    // The counter is never reset, and the library may run this function several times; only the
    // difference belongs to this run.
    const long long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        mix.render();
        benchmark::DoNotOptimize(mix.buffer().getReadPointer(0));
        ++blocks;
    }
    const long long allocations = g_allocations.load() - allocationsBefore;
    t_counting = false;
    // kIsRate divides the seconds of audio by the measured time. For example, 1000 blocks are
    // 10.67 s; rendered in 0.1 s they give an rtf of about 107.
    state.counters["rtf"] = benchmark::Counter(
        static_cast<double>(blocks) * kBlock / kRate, benchmark::Counter::kIsRate);
    state.counters["allocs_per_block"]
        = blocks > 0 ? static_cast<double>(allocations) / static_cast<double>(blocks) : 0.0;
    // Waits while mix is still alive; it is destroyed when the function returns.
    qov::EngineNotifier::waitUntilDelivered();
}
BENCHMARK(BM_EngineMix)->Name("engine_mix")->Unit(benchmark::kMicrosecond);

} // namespace
