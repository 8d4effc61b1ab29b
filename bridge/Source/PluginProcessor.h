#pragma once

#include "BridgeLock.h"
#include "ProjectRequest.h"
#include "QOVvstServer.h"

#include "proto/QOVvst.pb.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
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
        std::chrono::milliseconds audio {10000}; // a block's audio
        std::chrono::milliseconds project {10000}; // the project text on a host save
    };

    // 17 stereo pairs: "Output" and "Send 1" .. "Send 16".
    static constexpr int kPairCount = 17;
    // A chunk covers at most this many samples; more could stand in for every later block.
    static constexpr std::int64_t kMaxChunkSamples = 65536;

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
    // Starts the studio through its launcher link with "-plugin<port>". Any thread.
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
    // Keeps a studio transport call for the next block; never waits for a block.
    void queueStudioCall(const qovvst::QOVvstMsg &msg);
    // The level feed: levels of the finished block (audio thread).
    void updateMeterLevels(const juce::AudioBuffer<float> &buffer);

    void setWaitLimits(const WaitLimits &limits);
    WaitLimits waitLimits() const;
    // The processor's diagnostic lines go here; by default they are dropped. Set it before
    // the processor is in use by other threads.
    static void setDiagnosticSink(std::function<void(const juce::String &line)> sink);

    // --- read by the editor and the meter ------------------------------------------------
    QOVvstSever server;
    int port = -1; // written once, by the constructor
    bool studioPrepared = false;
    std::mutex preparedLock;

    // --- stream state (audio thread, chunk acceptance on the reader thread) ---------------
    std::atomic<PlayState> playState {PlayState::Stopped};
    std::int64_t streamPosition = 0; // under streamLock
    std::atomic<std::int64_t> streamId {0};
    std::list<qovvst::return_audio> audioChunks; // under chunkLock
    std::mutex chunkLock;
    bool waitingForAudio = false; // under waitLock
    std::int64_t wantedStart = 0; // under waitLock
    std::int64_t wantedCount = 0; // under waitLock
    std::mutex streamLock;
    std::vector<qovvst::QOVvstMsg> studioCalls; // under callsLock
    std::int64_t blockCounter = 0; // audio thread

    bool holdsBridgeLock = false; // written once, by the constructor
    BridgeLock bridgeLock;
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
    std::deque<float> leftHistory;
    std::deque<float> rightHistory;

private:
    // Whether this process is the build's manifest writer, not a host.
    static bool isManifestWriter();
    enum class WaitEnd { Covered, Lost, TimedOut };

    static BusesProperties busLayout();

    // Moves the state, and the id and the chunk list with it, as one step for the reader.
    void setStream(PlayState state, std::int64_t id, bool emptyChunks);
    void applyTransport(bool hostPlays, std::int64_t hostPosition, std::int64_t block);
    void applyStudioCalls(std::int64_t block);
    WaitEnd waitFor(std::int64_t start, std::int64_t count, std::uint64_t lossesSeen);
    bool isCoveredLocked(std::int64_t start, std::int64_t count) const;
    void copyChunks(juce::AudioBuffer<float> &buffer, std::int64_t start, std::int64_t count);
    void acceptChunk(const qovvst::QOVvstMsg &msg);
    void readHostPosition(bool &plays, std::int64_t &position);

    // Guards waitingForAudio and the wanted range; the waiting block sleeps on it.
    std::mutex waitLock;
    std::condition_variable audioArrived;
    // Counts connection losses: a block that saw the link up wakes when it moves.
    std::atomic<std::uint64_t> lossCount {0};
    std::mutex callsLock;
    std::vector<qovvst::QOVvstMsg> takenCalls; // audio thread: reused storage
    qovvst::QOVvstMsg blockMessage; // audio thread: process_block, reused
    // Where the host stood after the last block, for blocks that bring no position.
    bool lastHostPlaying = false;
    std::int64_t lastHostEnd = 0;
    // One save at a time waits for the studio's answer.
    std::mutex saveLock;
    mutable std::mutex limitsLock;
    WaitLimits limits;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QOVvstAudioProcessor)
};
