#pragma once

#include "BridgeLock.h"
#include "BridgeSupervisor.h"
#include "LevelRing.h"
#include "ProjectRequest.h"
#include "QOVvstServer.h"
#include "SpscRing.h"
#include "StreamAudioQueue.h"
#include "WakeSignal.h"

#include "proto/QOVvst.pb.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The plug-in's processor: owns the bridge (one instance per machine), listens on loopback,
// starts the studio, keeps the project text for the host's state and streams the studio's
// audio into the host's outputs in step with the host's transport.
class QOVvstAudioProcessor : public juce::AudioProcessor, public juce::ActionBroadcaster
{
public:
    // The value sent as process_block's play_state.
    enum class PlayState : std::int32_t {
        Stopped = 0,
        Playing = 1, // the studio asked to play while the host stands still
        HostPlaying = 2,
    };

    // How long the plug-in waits for the studio. Tests shorten them.
    struct WaitLimits
    {
        // Blocks without their audio for this long drop the link; an offline block waits
        // this long for its audio.
        std::chrono::milliseconds audio {10000};
        // The project text on a host save: the host's thread waits, so far less.
        std::chrono::milliseconds project {1500};
        // An offline render waits this long for the studio to connect (it may have to start).
        std::chrono::milliseconds offlineConnect {30000};
    };

    // Why the current or last offline render is incomplete.
    enum class OfflineGap : std::int32_t {
        None = 0,
        NoStudio = 1, // the studio did not connect and prepare in time
        NoAudio = 2, // a block's audio did not come in time, or the link was lost
    };

    // 17 stereo pairs: "Output" and "Send 1" .. "Send 16".
    static constexpr int kPairCount = 17;
    // A chunk covers at most this many samples; more could stand in for every later block.
    static constexpr std::int64_t kMaxChunkSamples = 65536;
    // Follows the project text and a zero byte in a saved state whose text the studio did not
    // confirm: readers of the bare text stop at the zero byte.
    static constexpr char kLastKnownProjectMarker[] = "QOV Bridge: last known project\n";

    QOVvstAudioProcessor();
    ~QOVvstAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor *createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String &newName) override;
    void getStateInformation(juce::MemoryBlock &destData) override;
    void setStateInformation(const void *data, int sizeInBytes) override;
    bool isBusesLayoutSupported(const BusesLayout &layouts) const override;

    // A connection object exists and its socket is open. Any thread.
    bool isConnected() const;
    // One frame to the studio; nothing without a connection. Any thread.
    void sendQOVvstMsg(const qovvst::QOVvstMsg &msg);
    // send_project_data with the project text. Any thread.
    void sendProjectData();
    // Starts the studio through its launcher link with "-plugin<port>" and starts the
    // relaunch back-off anew (the editor's button). Any thread but the audio thread.
    void launchStudioApp();
    // Closes the current connection (its loss handling runs on this thread); the server
    // keeps listening. Not on the connection's own reader thread.
    void dropConnection();
    // One message of the studio: the server's message callback (the reader thread).
    void handleConcreteQOVvstMsg(const qovvst::QOVvstMsg &msg);
    // The same for a raw payload: parsed first; whatever parses is used.
    void handleConcreteQOVvstMsg(const juce::MemoryBlock &payload);
    // The server's connection callback: made, lost or dropped.
    void onConnectionChanged();
    // Keeps a studio transport call for the next block; never waits for a block. One
    // producer at a time: the reader thread (a test while the link is quiet).
    void queueStudioCall(const qovvst::QOVvstMsg &msg);
    // The level feed: levels of the finished block (audio thread, must not block). The
    // editor hears of them from the link writer thread through levelBroadcaster.
    void updateMeterLevels(const juce::AudioBuffer<float> &buffer);

    // --- how the render goes, for the editor and tests (any thread) ----------------------
    // Blocks of a running stream that lacked some of their audio and played silence for it,
    // and the samples they lacked, since the processor was made.
    std::uint64_t uncoveredBlockCount() const { return uncoveredBlocks.load(); }
    std::uint64_t uncoveredSampleCount() const { return uncoveredSamples.load(); }
    // The current or last offline (freewheel) render: whether it lacks audio, the blocks
    // rendered without all of their audio, and why the first of them lacked it.
    bool offlineRenderIncomplete() const { return offlineIncompleteBlocks.load() > 0; }
    std::uint64_t offlineIncompleteBlockCount() const { return offlineIncompleteBlocks.load(); }
    OfflineGap offlineRenderGap() const { return offlineGap.load(); }
    // The audio queued for later blocks, oldest first. Only while no block runs (tests,
    // fuzzing).
    std::vector<StreamAudioQueue::Queued> queuedAudio() const { return audioQueue.queued(); }
    // Drops the queued audio and studio calls. The audio thread's side: only while no block
    // runs (fuzzing).
    void discardQueued();

    void setWaitLimits(const WaitLimits &limits);
    WaitLimits waitLimits() const;
    // The processor's diagnostic lines go here; by default they are dropped. Set it before
    // the processor is in use by other threads.
    static void setDiagnosticSink(std::function<void(const juce::String &line)> sink);

    // --- read by the editor and the meter ------------------------------------------------
    QOVvstSever server;
    std::atomic<int> port {-1}; // written by the supervisor: on listening, also later
    // Set once the studio's project went out after its studio_prepared, cleared on a loss.
    // Writers also hold preparedLock; the audio thread only reads it.
    std::atomic<bool> studioPrepared {false};
    std::mutex preparedLock;

    // --- stream state: the audio thread writes it (a loss also shows Stopped at once), chunk
    // acceptance reads it.
    std::atomic<PlayState> playState {PlayState::Stopped};
    std::atomic<std::int64_t> streamId {0};
    std::atomic<std::int64_t> blockCounter {0};

    std::atomic<bool> holdsBridgeLock {false}; // written by the supervisor: also on a takeover
    BridgeLock bridgeLock;
    // Claims the bridge, listens, launches and relaunches the studio; the editor reads its
    // status for the reason the bridge does not work.
    BridgeSupervisor supervisor {server, bridgeLock, port, holdsBridgeLock};
    juce::String projectText; // under projectLock
    std::mutex projectLock;
    ProjectRequest projectRequest;
    juce::ChangeBroadcaster connectionBroadcaster;
    juce::ChangeBroadcaster levelBroadcaster;
    std::atomic<float> rmsLeft {0.0f};
    std::atomic<float> rmsRight {0.0f};
    std::atomic<float> peakLeft {0.0f};
    std::atomic<float> peakRight {0.0f};
    const int meterBlockLength = 1024;
    // Per block: the block's RMS, oldest first. Audio thread only.
    LevelRing leftHistory;
    LevelRing rightHistory;

private:
    // Whether this process is the build's manifest writer, not a host.
    static bool isManifestWriter();

    static BusesProperties busLayout();

    // What the audio thread asks the link writer to send as process_block.
    struct BlockRequest
    {
        std::int64_t position;
        std::int64_t count;
        std::int64_t sampleRate;
        std::int64_t id;
        std::int32_t playState;
    };
    // A studio transport call on its way from the reader to the next block.
    struct StudioCall
    {
        enum class Kind : std::int32_t { Play, Pause, Seek };
        Kind kind;
        std::int64_t position;
    };
    enum class WaitEnd { Covered, Lost, TimedOut };

    // --- audio thread -------------------------------------------------------------------
    void setStream(PlayState state, std::int64_t id);
    void readHostPosition(int frameCount, bool &plays, std::int64_t &position);
    // Takes in a loss (stream stopped, queues dropped) and a new studio's studio_prepared.
    void followLink();
    void applyTransport(bool hostPlays, std::int64_t hostPosition, std::int64_t block);
    void applyStudioCalls(std::int64_t block);
    // Offline only: wait for the studio / for the range's audio, within their limits.
    bool waitForStudio();
    WaitEnd waitForAudio(std::int64_t start, std::int64_t count);
    void noteUncovered(bool offline, std::int64_t start, std::int64_t count, std::int64_t missing);
    void requestDrop(std::int64_t start, std::int64_t count);
    void beginOfflineRender();
    void markOfflineIncomplete(OfflineGap gap, std::int64_t start, std::int64_t count);

    // --- the reader thread ----------------------------------------------------------------
    void acceptChunk(const qovvst::QOVvstMsg &msg);
    // Wakes an offline block that waits for the studio or for audio.
    void wakeOfflineBlock();

    // --- the link writer thread -------------------------------------------------------------
    void runLinkWriter(const std::atomic<bool> &stopping);

    // Audio thread -> link writer: the blocks' process_block requests.
    SpscRing<BlockRequest, 256> blockRequests;
    // Reader -> audio thread: studio calls and the studio's audio.
    SpscRing<StudioCall, 64> studioCalls;
    StreamAudioQueue audioQueue;
    WakeSignal writerWake;
    WakeSignal offlineWake;
    std::atomic<int> offlineWaiters {0};

    // The link as the audio thread may see it without a lock: up once made, down on a loss;
    // every loss moves the generation, every studio_prepared the prepared count.
    std::atomic<bool> linkUp {false};
    std::atomic<std::uint64_t> linkGeneration {0};
    std::atomic<std::uint64_t> preparedCount {0};
    // Raised by the audio thread, carried out by the link writer.
    std::atomic<bool> dropRequested {false};
    std::atomic<bool> levelsChanged {false};
    std::atomic<std::int64_t> stalledStart {0};
    std::atomic<std::int64_t> stalledCount {0};
    std::atomic<std::uint64_t> uncoveredBlocks {0};
    std::atomic<std::uint64_t> uncoveredSamples {0};
    std::atomic<std::uint64_t> offlineIncompleteBlocks {0};
    std::atomic<OfflineGap> offlineGap {OfflineGap::None};
    std::atomic<std::int64_t> audioLimitMs {10000};
    std::atomic<std::int64_t> projectLimitMs {1500};
    std::atomic<std::int64_t> offlineConnectLimitMs {30000};

    // Audio thread only.
    std::int64_t streamPosition = 0;
    std::uint64_t seenGeneration = 0;
    // Where the host stood after the last block, for blocks that bring no position.
    bool lastHostPlaying = false;
    std::int64_t lastHostEnd = 0;
    // What the last block's position said, to tell a rolling transport of a host that
    // sends no speed.
    bool lastBlockHadFrame = false;
    std::int64_t lastFrame = 0;
    int lastFrameCount = 0;
    bool hostReportedSpeed = false;
    bool stalled = false;
    std::chrono::steady_clock::time_point stalledSince;
    bool dropRaised = false;
    bool offlineRendering = false;
    bool offlineStreamed = false; // a block of this offline render had the studio
    // An offline render whose wait ran out does not wait again until a studio prepares anew.
    bool offlineGaveUp = false;
    std::uint64_t gaveUpPrepared = 0;

    // Reader thread only: the last chunk taken in, which the next one of its stream must
    // continue while it is still queued.
    bool anyAccepted = false;
    std::int64_t acceptedId = 0;
    std::int64_t acceptedEnd = 0;
    std::size_t acceptedSegment = 0;

    // One save at a time waits for the studio's answer.
    std::mutex saveLock;

    // The link writer: sends the blocks' requests, broadcasts the levels and drops a stalled
    // link, off the audio thread. Last, so that it starts after and stops before the rest.
    class LinkWriterThread
    {
    public:
        explicit LinkWriterThread(QOVvstAudioProcessor &owner)
            : m_owner(owner)
            , m_thread([this] { m_owner.runLinkWriter(m_stopping); })
        {
        }
        ~LinkWriterThread()
        {
            m_stopping = true;
            m_owner.writerWake.post();
            m_thread.join();
        }
        LinkWriterThread(const LinkWriterThread &) = delete;
        LinkWriterThread &operator=(const LinkWriterThread &) = delete;

    private:
        QOVvstAudioProcessor &m_owner;
        std::atomic<bool> m_stopping {false};
        std::thread m_thread;
    };
    LinkWriterThread linkWriter {*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QOVvstAudioProcessor)
};
