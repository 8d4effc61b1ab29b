// The processor's audio path: the host's position, the stream's state, the queues between the
// audio thread, the connection's reader thread and the link writer thread, and the bounded
// waits of an offline render. In real time the audio thread takes no lock another thread may
// hold, never waits, never allocates and makes no socket call.

#include "PluginProcessor.h"

#include "internal/ProcessorSupport.h"

#include "proto/QOVvstFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using qovbridge::isPlausiblePosition;
using qovbridge::kPositionLimit;
using qovbridge::rateAsInteger;

namespace {

using Clock = std::chrono::steady_clock;

// The link writer looks at its flags at least this often.
constexpr std::chrono::milliseconds kWriterTick {100};

juce::String range(std::int64_t start, std::int64_t count)
{
    return "(" + juce::String(start) + "," + juce::String(count) + ")";
}

juce::String seconds(std::int64_t milliseconds)
{
    return juce::String(double(milliseconds) / 1000.0) + " s";
}

} // namespace

// --- the audio thread ---------------------------------------------------------------------

void QOVvstAudioProcessor::setStream(PlayState state, std::int64_t id)
{
    playState = state;
    streamId = id;
}

void QOVvstAudioProcessor::readHostPosition(int frameCount, bool &plays, std::int64_t &position)
{
    // A host may bring its position only on change: while it plays, the last position runs
    // on by the block length.
    plays = lastHostPlaying;
    position = lastHostEnd;
    bool hadFrame = false;
    std::int64_t frame = 0;
    if (juce::AudioPlayHead *head = getPlayHead()) {
        if (const juce::Optional<juce::AudioPlayHead::PositionInfo> info = head->getPosition()) {
            // JUCE reads a position without a speed as a stopped transport.
            plays = info->getIsPlaying();
            hostReportedSpeed = hostReportedSpeed || plays;
            const auto samples = info->getTimeInSamples();
            if (samples.hasValue()) {
                hadFrame = true;
                frame = std::clamp<std::int64_t>(*samples, -kPositionLimit + 1, kPositionLimit - 1);
                // A host that has never said it rolls but whose frame moves on by exactly
                // the last block: it rolls and sends no speed.
                if (!plays && !hostReportedSpeed && lastBlockHadFrame && lastFrameCount > 0
                    && frame == lastFrame + lastFrameCount)
                    plays = true;
                // A position that falls inside this block of a rolling transport came at a
                // later frame of the block (a tempo change): the block still starts where
                // the last one ended.
                if (plays && lastHostPlaying && frame > lastHostEnd
                    && frame - lastHostEnd < frameCount)
                    position = lastHostEnd;
                else
                    position = frame;
            }
            // Without a frame the position runs on; the speed alone starts or stops it.
        }
    }
    lastBlockHadFrame = hadFrame;
    lastFrame = frame;
    lastFrameCount = frameCount;
    lastHostPlaying = plays;
    lastHostEnd = plays ? position + frameCount : position;
}

void QOVvstAudioProcessor::discardQueued()
{
    StudioCall call {};
    while (studioCalls.pop(call)) { }
    audioQueue.discardAll();
}

void QOVvstAudioProcessor::followLink()
{
    const std::uint64_t generation = linkGeneration.load();
    if (generation != seenGeneration) {
        seenGeneration = generation;
        setStream(PlayState::Stopped, streamId.load());
        discardQueued();
        stalled = false;
        dropRaised = false;
        // A render that lost its studio is incomplete already: it goes on without waiting
        // until a studio prepares anew.
        if (offlineRendering && offlineStreamed) {
            offlineGaveUp = true;
            gaveUpPrepared = preparedCount.load();
        }
    }
    if (offlineGaveUp && preparedCount.load() != gaveUpPrepared)
        offlineGaveUp = false;
}

void QOVvstAudioProcessor::applyTransport(bool hostPlays, std::int64_t p, std::int64_t block)
{
    switch (playState.load()) {
    case PlayState::HostPlaying:
        if (!hostPlays) {
            setStream(PlayState::Stopped, streamId.load());
        } else if (p != streamPosition) {
            setStream(PlayState::HostPlaying, block);
            streamPosition = p;
        }
        break;
    case PlayState::Playing:
        if (hostPlays) {
            setStream(PlayState::HostPlaying, block);
            streamPosition = p;
        }
        break;
    case PlayState::Stopped:
        if (hostPlays)
            setStream(PlayState::HostPlaying, block);
        streamPosition = p;
        break;
    }
}

void QOVvstAudioProcessor::applyStudioCalls(std::int64_t block)
{
    StudioCall call {};
    while (studioCalls.pop(call)) {
        const PlayState state = playState.load();
        if (state == PlayState::HostPlaying)
            continue; // the host leads
        switch (call.kind) {
        case StudioCall::Kind::Play:
            if (!isPlausiblePosition(call.position))
                continue;
            setStream(PlayState::Playing, block);
            streamPosition = call.position;
            break;
        case StudioCall::Kind::Pause:
            if (state == PlayState::Playing)
                setStream(PlayState::Stopped, streamId.load());
            break;
        case StudioCall::Kind::Seek:
            if (!isPlausiblePosition(call.position))
                continue;
            if (state == PlayState::Playing)
                setStream(PlayState::Playing, block);
            streamPosition = call.position;
            break;
        }
    }
}

bool QOVvstAudioProcessor::waitForStudio()
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(offlineConnectLimitMs.load());
    ++offlineWaiters;
    bool ready = linkUp.load() && studioPrepared.load();
    while (!ready && Clock::now() < deadline) {
        offlineWake.waitUntil(deadline);
        ready = linkUp.load() && studioPrepared.load();
    }
    --offlineWaiters;
    if (!ready) {
        offlineGaveUp = true;
        gaveUpPrepared = preparedCount.load();
    }
    // A loss while it waited resets the stream first.
    followLink();
    return ready && linkUp.load() && studioPrepared.load();
}

QOVvstAudioProcessor::WaitEnd QOVvstAudioProcessor::waitForAudio(
    std::int64_t start, std::int64_t count)
{
    const std::int64_t id = streamId.load();
    const auto deadline = Clock::now() + std::chrono::milliseconds(audioLimitMs.load());
    ++offlineWaiters;
    WaitEnd end = WaitEnd::Covered;
    while (!audioQueue.covers(id, start, count)) {
        if (linkGeneration.load() != seenGeneration) {
            end = WaitEnd::Lost;
            break;
        }
        if (Clock::now() >= deadline) {
            end = WaitEnd::TimedOut;
            break;
        }
        offlineWake.waitUntil(deadline);
    }
    --offlineWaiters;
    return end;
}

void QOVvstAudioProcessor::requestDrop(std::int64_t start, std::int64_t count)
{
    dropRaised = true;
    stalledStart = start;
    stalledCount = count;
    dropRequested = true;
    writerWake.post();
}

void QOVvstAudioProcessor::noteUncovered(
    bool offline, std::int64_t start, std::int64_t count, std::int64_t missing)
{
    ++uncoveredBlocks;
    uncoveredSamples += std::uint64_t(missing);
    if (offline) {
        markOfflineIncomplete(OfflineGap::NoAudio, start, count);
        return;
    }
    // Measured across blocks, never waited for: the link goes once blocks have lacked audio
    // for the whole limit.
    const Clock::time_point now = Clock::now();
    if (!stalled) {
        stalled = true;
        stalledSince = now;
        stalledStart = start;
        stalledCount = count;
        return;
    }
    if (!dropRaised && now - stalledSince >= std::chrono::milliseconds(audioLimitMs.load()))
        requestDrop(stalledStart.load(), stalledCount.load());
}

void QOVvstAudioProcessor::beginOfflineRender()
{
    offlineIncompleteBlocks = 0;
    offlineGap = OfflineGap::None;
    offlineGaveUp = false;
    offlineStreamed = false;
}

void QOVvstAudioProcessor::markOfflineIncomplete(
    OfflineGap gap, std::int64_t start, std::int64_t count)
{
    ++offlineIncompleteBlocks;
    OfflineGap none = OfflineGap::None;
    if (!offlineGap.compare_exchange_strong(none, gap))
        return;
    // Offline the audio thread may take locks and write: the host is told once per render.
    const juce::String reason = gap == OfflineGap::NoStudio
        ? "the studio was not connected within " + seconds(offlineConnectLimitMs.load())
            + "; silence from sample " + juce::String(start)
        : "no audio for " + range(start, count) + " (the studio did not answer within "
            + seconds(audioLimitMs.load()) + " or the link was lost)";
    QOV_DIAGNOSTIC("processBlock", "offline render incomplete: " + reason);
    const std::string line
        = "QOV Bridge: offline render incomplete: " + reason.toStdString() + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void QOVvstAudioProcessor::processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &)
{
    const std::int64_t block = ++blockCounter;
    juce::ScopedNoDenormals noDenormals;
    const int n = buffer.getNumSamples();
    // No input bus: every channel starts silent.
    buffer.clear();

    // An offline (freewheel) render may block, within limits; real time never waits.
    const bool offline = isNonRealtime();
    if (offline && !offlineRendering)
        beginOfflineRender();
    offlineRendering = offline;

    // Every block, linked or not: a host that sends its position only on change may have
    // sent it while the studio was away.
    bool hostPlays = false;
    std::int64_t p = 0;
    readHostPosition(n, hostPlays, p);

    followLink();
    bool ready = linkUp.load() && studioPrepared.load();
    if (!ready && offline && hostPlays && !offlineGaveUp)
        ready = waitForStudio();
    if (!ready) {
        if (offline && hostPlays && n > 0)
            markOfflineIncomplete(OfflineGap::NoStudio, p, n);
        stalled = false;
        return;
    }

    offlineStreamed = offlineStreamed || offline;
    applyTransport(hostPlays, p, block);
    applyStudioCalls(block);
    const PlayState state = playState.load();
    const std::int64_t start = streamPosition;
    const std::int64_t id = streamId.load();
    // A writer that fell this far behind loses the request; the block goes uncovered.
    (void)blockRequests.push({start, std::int64_t(n), std::int64_t(rateAsInteger(getSampleRate())),
        id, std::int32_t(state)});
    writerWake.post();

    if (state == PlayState::Stopped || n <= 0) {
        stalled = false;
        updateMeterLevels(buffer);
        return;
    }
    streamPosition += n;

    WaitEnd end = WaitEnd::Covered;
    if (offline && !offlineGaveUp)
        end = waitForAudio(start, n);
    const std::int64_t covered = audioQueue.copyInto(buffer, id, start, n);
    if (covered >= n) {
        stalled = false;
    } else {
        // What is missing plays as silence; the stream moves on all the same.
        noteUncovered(offline, start, n, n - covered);
        if (end == WaitEnd::TimedOut) {
            requestDrop(start, n);
            offlineGaveUp = true;
            gaveUpPrepared = preparedCount.load();
        }
    }
    updateMeterLevels(buffer);
}

void QOVvstAudioProcessor::updateMeterLevels(const juce::AudioBuffer<float> &buffer)
{
    const int n = buffer.getNumSamples();
    const int channels = buffer.getNumChannels();
    if (n <= 0 || channels <= 0)
        return;
    const std::size_t historyLength
        = std::size_t(std::max(4, int(getSampleRate() / meterBlockLength * 0.3f)));

    // The whole block's mean square: one sample per block could read 0 on a sine.
    const auto feed
        = [&](LevelRing &history, int channel, std::atomic<float> &rms, std::atomic<float> &peak) {
              history.push(buffer.getRMSLevel(channel, 0, n), historyLength);
              rms = float(std::sqrt(history.meanSquare()));
              peak = buffer.getMagnitude(channel, 0, n);
          };
    feed(leftHistory, 0, rmsLeft, peakLeft);
    if (channels >= 2) {
        feed(rightHistory, 1, rmsRight, peakRight);
    } else {
        rmsRight = rmsLeft.load();
        peakRight = peakLeft.load();
    }
    // The broadcast posts a message and takes a lock: the link writer sends it.
    levelsChanged = true;
    writerWake.post();
}

// --- the reader thread --------------------------------------------------------------------

void QOVvstAudioProcessor::wakeOfflineBlock()
{
    if (offlineWaiters.load() > 0)
        offlineWake.post();
}

void QOVvstAudioProcessor::acceptChunk(const qovvst::QOVvstMsg &msg)
{
    if (!msg.has_return_audio())
        return;
    const qovvst::return_audio &chunk = msg.return_audio();
    // One chunk must not stand in for the blocks of the whole future, nor run past the
    // positions' range.
    if (chunk.sample_count() < 1 || chunk.sample_count() > kMaxChunkSamples
        || !isPlausiblePosition(chunk.sample_position()))
        return;
    if (chunk.id() != streamId.load() || playState.load() == PlayState::Stopped)
        return;
    // A chunk continues the last one of its stream while that one is still queued.
    if (anyAccepted && chunk.id() == acceptedId && audioQueue.poppedCount() <= acceptedSegment
        && chunk.sample_position() != acceptedEnd)
        return;
    const std::size_t segment = audioQueue.pushedCount();
    if (!audioQueue.push(chunk))
        return;
    anyAccepted = true;
    acceptedId = chunk.id();
    acceptedEnd = chunk.sample_position() + chunk.sample_count();
    acceptedSegment = segment;
    wakeOfflineBlock();
}

// --- the link writer thread ---------------------------------------------------------------

void QOVvstAudioProcessor::runLinkWriter(const std::atomic<bool> &stopping)
{
    juce::Thread::setCurrentThreadName("QOVvst writer");
    qovvst::QOVvstMsg message = qovvst::makeMessage("process_block");
    while (!stopping.load()) {
        writerWake.waitUntil(Clock::now() + kWriterTick);
        BlockRequest request {};
        while (blockRequests.pop(request)) {
            qovvst::process_block *block = message.mutable_process_block();
            block->set_sample_position(request.position);
            block->set_sample_count(request.count);
            block->set_sample_rate(request.sampleRate);
            block->set_id(request.id);
            block->set_play_state(request.playState);
            sendQOVvstMsg(message);
        }
        if (levelsChanged.exchange(false))
            levelBroadcaster.sendChangeMessage();
        if (dropRequested.exchange(false)) {
            QOV_DIAGNOSTIC("waitFor",
                "wait for " + range(stalledStart.load(), stalledCount.load()) + " time out");
            QOV_DIAGNOSTIC("processBlock", "Client timeout! Force reconnect.");
            dropConnection();
        }
    }
}
