#include "PluginProcessor.h"

#include "Editor/PluginEditor.h"
#include "ProjectText.h"
#include "StudioLauncher.h"

#include "proto/QOVvstFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

// One owner per host process. An atomic flag rather than a mutex: the host may destroy the
// processor on another thread than the one that made it.
std::atomic<bool> processBridgeMutex {false};

std::mutex diagnosticSinkLock;
std::function<void(const juce::String &)> &diagnosticSink()
{
    static std::function<void(const juce::String &)> sink;
    return sink;
}

void diagnostic(const char *function, int line, const juce::String &message)
{
    std::function<void(const juce::String &)> sink;
    {
        std::lock_guard<std::mutex> lock(diagnosticSinkLock);
        sink = diagnosticSink();
    }
    if (!sink)
        return;
    const juce::Time now = juce::Time::getCurrentTime();
    sink(now.formatted("[Log][%Y-%m-%d %X:") + juce::String(now.getMilliseconds()).paddedLeft('0', 3)
        + "][" + function + ":" + juce::String(line) + "]" + message);
}

#define QOV_DIAGNOSTIC(function, message) diagnostic(function, __LINE__, message)

// Positions further out would overflow once a block length is added.
constexpr std::int64_t kPositionLimit = std::int64_t(1) << 62;

bool isPlausiblePosition(std::int64_t position)
{
    return position > -kPositionLimit && position < kPositionLimit;
}

std::uint64_t rateAsInteger(double sampleRate)
{
    if (!std::isfinite(sampleRate) || sampleRate <= 0.0 || sampleRate >= 1.0e12)
        return 0;
    return std::uint64_t(sampleRate);
}

} // namespace

juce::AudioProcessor::BusesProperties QOVvstAudioProcessor::busLayout()
{
    auto buses = BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true);
    for (int send = 1; send < kPairCount; ++send)
        buses = buses.withOutput("Send " + juce::String(send), juce::AudioChannelSet::stereo(), true);
    return buses;
}

QOVvstAudioProcessor::QOVvstAudioProcessor()
    : juce::AudioProcessor(busLayout())
{
    // The build's manifest writer creates a processor only to read its ports: no bridge, no
    // launch, nothing in the builder's home.
    if (isManifestWriter())
        return;
    bool expected = false;
    if (!processBridgeMutex.compare_exchange_strong(expected, true))
        return;
    if (!bridgeLock.enter()) {
        processBridgeMutex = false;
        return;
    }
    holdsBridgeLock = true;
    server.setCallbacks([this] { onConnectionChanged(); },
        [this](const qovvst::QOVvstMsg &msg) { handleConcreteQOVvstMsg(msg); });
    // Loopback only: nothing off this machine may reach the link.
    if (server.beginWaitingForSocket(0, "127.0.0.1")) {
        port = server.getBoundPort();
        launchStudioApp();
    }
    QOV_DIAGNOSTIC("QOVvstAudioProcessor", "[init]");
}

bool QOVvstAudioProcessor::isManifestWriter()
{
    // JUCE's executable file is the plug-in's library here; the process is what counts.
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).filename() == "juce_lv2_helper";
}

QOVvstAudioProcessor::~QOVvstAudioProcessor()
{
    server.clearCallbacks();
    server.stop();
    if (holdsBridgeLock) {
        processBridgeMutex = false;
        QOV_DIAGNOSTIC("~QOVvstAudioProcessor", "exited mutex");
        bridgeLock.exit();
        QOV_DIAGNOSTIC("~QOVvstAudioProcessor", "exited filelock");
    }
    QOV_DIAGNOSTIC("~QOVvstAudioProcessor", "clear");
}

void QOVvstAudioProcessor::setDiagnosticSink(std::function<void(const juce::String &line)> sink)
{
    std::lock_guard<std::mutex> lock(diagnosticSinkLock);
    diagnosticSink() = std::move(sink);
}

void QOVvstAudioProcessor::setWaitLimits(const WaitLimits &newLimits)
{
    std::lock_guard<std::mutex> lock(limitsLock);
    limits = newLimits;
}

QOVvstAudioProcessor::WaitLimits QOVvstAudioProcessor::waitLimits() const
{
    std::lock_guard<std::mutex> lock(limitsLock);
    return limits;
}

// --- plain overrides ----------------------------------------------------------------------

const juce::String QOVvstAudioProcessor::getName() const
{
    return "QOV Bridge";
}

void QOVvstAudioProcessor::releaseResources() {}

double QOVvstAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool QOVvstAudioProcessor::acceptsMidi() const
{
    return true;
}

bool QOVvstAudioProcessor::producesMidi() const
{
    return false;
}

bool QOVvstAudioProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorEditor *QOVvstAudioProcessor::createEditor()
{
    return new QOVvstAudioProcessorEditor(*this);
}

bool QOVvstAudioProcessor::hasEditor() const
{
    return true;
}

int QOVvstAudioProcessor::getNumPrograms()
{
    return 1;
}

int QOVvstAudioProcessor::getCurrentProgram()
{
    return 0;
}

void QOVvstAudioProcessor::setCurrentProgram(int) {}

const juce::String QOVvstAudioProcessor::getProgramName(int)
{
    return {};
}

void QOVvstAudioProcessor::changeProgramName(int, const juce::String &) {}

bool QOVvstAudioProcessor::isBusesLayoutSupported(const BusesLayout &layouts) const
{
    const juce::AudioChannelSet main = layouts.getMainOutputChannelSet();
    return main == juce::AudioChannelSet::mono() || main == juce::AudioChannelSet::stereo();
}

// --- the link ---------------------------------------------------------------------------

bool QOVvstAudioProcessor::isConnected() const
{
    const std::shared_ptr<QOVvstConnectionObject> connection = server.currentConnection();
    return connection && connection->isConnected();
}

void QOVvstAudioProcessor::sendQOVvstMsg(const qovvst::QOVvstMsg &msg)
{
    // The copy keeps the object alive through the send, whoever drops it meanwhile.
    if (const std::shared_ptr<QOVvstConnectionObject> connection = server.currentConnection())
        connection->sendMessage(msg);
}

void QOVvstAudioProcessor::sendProjectData()
{
    qovvst::QOVvstMsg msg = qovvst::makeMessage("send_project_data");
    std::lock_guard<std::mutex> lock(projectLock);
    msg.mutable_send_project_data()->set_data(projectText.toStdString());
    sendQOVvstMsg(msg);
}

void QOVvstAudioProcessor::launchStudioApp()
{
    const StudioLauncher::Result result = StudioLauncher::launch(port);
    std::string line = (result.target.empty() ? StudioLauncher::launcherLinkPath() : result.target)
        + " -plugin" + std::to_string(port) + " result: ";
    if (result.ok())
        line += "0";
    else if (result.refusal == StudioLauncher::Refusal::SpawnFailed)
        line += std::to_string(result.spawnError);
    else
        line += "-1 (" + StudioLauncher::refusalText(result.refusal) + ")";
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

void QOVvstAudioProcessor::dropConnection()
{
    server.dropConnection();
}

void QOVvstAudioProcessor::onConnectionChanged()
{
    connectionBroadcaster.sendChangeMessage();
    QOV_DIAGNOSTIC("operator()", "[conn change]");
    if (isConnected())
        return;
    {
        std::lock_guard<std::mutex> lock(waitLock);
        ++lossCount;
        audioArrived.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(streamLock);
        setStream(PlayState::Stopped, streamId.load(), true);
        std::lock_guard<std::mutex> calls(callsLock);
        studioCalls.clear();
    }
    projectRequest.answer();
    std::lock_guard<std::mutex> lock(preparedLock);
    studioPrepared = false;
}

void QOVvstAudioProcessor::queueStudioCall(const qovvst::QOVvstMsg &msg)
{
    std::lock_guard<std::mutex> lock(callsLock);
    studioCalls.push_back(msg);
}

void QOVvstAudioProcessor::handleConcreteQOVvstMsg(const juce::MemoryBlock &payload)
{
    qovvst::QOVvstMsg msg;
    if (payload.getSize() <= std::size_t(std::numeric_limits<int>::max()))
        (void)msg.ParsePartialFromArray(payload.getData(), int(payload.getSize()));
    handleConcreteQOVvstMsg(msg);
}

void QOVvstAudioProcessor::handleConcreteQOVvstMsg(const qovvst::QOVvstMsg &msg)
{
    const std::string &topic = msg.topic();
    if (topic.empty())
        return;
    if (topic == "return_audio") {
        acceptChunk(msg);
    } else if (topic == "send_project_data") {
        std::lock_guard<std::mutex> lock(projectLock);
        const std::string &data = msg.send_project_data().data();
        QOV_DIAGNOSTIC("handleConcreteQOVvstMsg",
            "[receive send_project_data]" + juce::String(juce::int64(data.size())) + " bytes");
        if (!data.empty())
            projectText = ProjectText::fromUtf8(data.data(), data.size());
        projectRequest.answer();
    } else if (topic == "studio_call_play" || topic == "studio_call_pause"
        || topic == "studio_call_seek") {
        queueStudioCall(msg);
    } else if (topic == "studio_prepared") {
        {
            std::lock_guard<std::mutex> lock(preparedLock);
            qovvst::QOVvstMsg init = qovvst::makeMessage("init_device_state");
            init.mutable_init_device_state()->set_sample_rate(rateAsInteger(getSampleRate()));
            sendQOVvstMsg(init);
            QOV_DIAGNOSTIC("handleConcreteQOVvstMsg",
                "[init_device_state]sample rate: " + juce::String(getSampleRate()));
            studioPrepared = true;
        }
        sendProjectData();
    }
}

void QOVvstAudioProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    if (!isConnected())
        return;
    qovvst::QOVvstMsg init = qovvst::makeMessage("init_device_state");
    init.mutable_init_device_state()->set_sample_rate(rateAsInteger(sampleRate));
    init.mutable_init_device_state()->set_sample_per_block(
        std::uint64_t(std::max(0, maximumExpectedSamplesPerBlock)));
    sendQOVvstMsg(init);
    QOV_DIAGNOSTIC("prepareToPlay", "[prepareToPlay]sample rate: " + juce::String(getSampleRate()));
}

// --- the host's state -------------------------------------------------------------------

void QOVvstAudioProcessor::getStateInformation(juce::MemoryBlock &destData)
{
    if (isConnected()) {
        std::lock_guard<std::mutex> saving(saveLock);
        projectRequest.arm();
        sendQOVvstMsg(qovvst::makeMessage("ask_project_data"));
        // A loss before the request was armed answers nothing: look again.
        const bool answered = !isConnected() || projectRequest.waitFor(waitLimits().project);
        projectRequest.disarm();
        if (!answered)
            QOV_DIAGNOSTIC("getStateInformation",
                "Failed to get client project data; use local cache instead.");
    } else {
        QOV_DIAGNOSTIC("getStateInformation", "Not connected, so save local cache.");
    }
    std::lock_guard<std::mutex> lock(projectLock);
    QOV_DIAGNOSTIC("getStateInformation", "[save project] length: " + juce::String(projectText.length()));
    destData.append(projectText.toRawUTF8(), projectText.getNumBytesAsUTF8());
}

void QOVvstAudioProcessor::setStateInformation(const void *data, int sizeInBytes)
{
    {
        std::lock_guard<std::mutex> lock(projectLock);
        projectText = (data && sizeInBytes > 0)
            ? ProjectText::fromUtf8(static_cast<const char *>(data), std::size_t(sizeInBytes))
            : juce::String();
        QOV_DIAGNOSTIC("setStateInformation", "[load project] length: " + juce::String(projectText.length()));
    }
    sendProjectData();
}

// --- block streaming --------------------------------------------------------------------

void QOVvstAudioProcessor::setStream(PlayState state, std::int64_t id, bool emptyChunks)
{
    // Under chunkLock, so that acceptance sees the id and the state change with the list.
    std::lock_guard<std::mutex> lock(chunkLock);
    playState = state;
    streamId = id;
    if (emptyChunks)
        audioChunks.clear();
}

void QOVvstAudioProcessor::readHostPosition(bool &plays, std::int64_t &position)
{
    // A host may bring its position only on change: while it plays, the last position runs
    // on by the block length.
    plays = lastHostPlaying;
    position = lastHostEnd;
    if (juce::AudioPlayHead *head = getPlayHead()) {
        if (const juce::Optional<juce::AudioPlayHead::PositionInfo> info = head->getPosition()) {
            plays = info->getIsPlaying();
            position = std::clamp<std::int64_t>(
                info->getTimeInSamples().orFallback(0), -kPositionLimit + 1, kPositionLimit - 1);
        }
    }
}

void QOVvstAudioProcessor::applyTransport(bool hostPlays, std::int64_t p, std::int64_t block)
{
    switch (playState.load()) {
    case PlayState::HostPlaying:
        if (!hostPlays) {
            setStream(PlayState::Stopped, streamId.load(), true);
        } else if (p != streamPosition) {
            setStream(PlayState::HostPlaying, block, true);
            streamPosition = p;
        }
        break;
    case PlayState::Playing:
        if (hostPlays) {
            setStream(PlayState::HostPlaying, block, true);
            streamPosition = p;
        }
        break;
    case PlayState::Stopped:
        if (hostPlays)
            setStream(PlayState::HostPlaying, block, true);
        streamPosition = p;
        break;
    }
}

void QOVvstAudioProcessor::applyStudioCalls(std::int64_t block)
{
    {
        std::lock_guard<std::mutex> lock(callsLock);
        takenCalls.swap(studioCalls);
    }
    for (const qovvst::QOVvstMsg &call : takenCalls) {
        const PlayState state = playState.load();
        if (state == PlayState::HostPlaying)
            continue; // the host leads
        const std::string &topic = call.topic();
        if (topic == "studio_call_play") {
            const std::int64_t position = call.studio_call_play().position();
            if (!isPlausiblePosition(position))
                continue;
            setStream(PlayState::Playing, block, state == PlayState::Playing);
            streamPosition = position;
        } else if (topic == "studio_call_pause") {
            if (state == PlayState::Playing)
                setStream(PlayState::Stopped, streamId.load(), true);
        } else if (topic == "studio_call_seek") {
            const std::int64_t position = call.studio_call_seek().position();
            if (!isPlausiblePosition(position))
                continue;
            if (state == PlayState::Playing)
                setStream(PlayState::Playing, block, true);
            streamPosition = position;
        }
    }
    takenCalls.clear();
}

bool QOVvstAudioProcessor::isCoveredLocked(std::int64_t start, std::int64_t count) const
{
    if (audioChunks.empty())
        return false;
    const qovvst::return_audio &last = audioChunks.back();
    return audioChunks.front().sample_position() <= start
        && last.sample_position() + last.sample_count() >= start + count;
}

QOVvstAudioProcessor::WaitEnd QOVvstAudioProcessor::waitFor(
    std::int64_t start, std::int64_t count, std::uint64_t lossesSeen)
{
    std::unique_lock<std::mutex> lock(waitLock);
    {
        std::lock_guard<std::mutex> chunks(chunkLock);
        if (isCoveredLocked(start, count))
            return WaitEnd::Covered;
    }
    if (lossCount.load() != lossesSeen)
        return WaitEnd::Lost;
    wantedStart = start;
    wantedCount = count;
    waitingForAudio = true;
    const bool woken = audioArrived.wait_for(lock, waitLimits().audio,
        [&] { return !waitingForAudio || lossCount.load() != lossesSeen; });
    const bool lost = lossCount.load() != lossesSeen && waitingForAudio;
    waitingForAudio = false;
    if (!woken) {
        QOV_DIAGNOSTIC("waitFor", "wait for (" + juce::String(start) + "," + juce::String(count) + ") time out");
        return WaitEnd::TimedOut;
    }
    return lost ? WaitEnd::Lost : WaitEnd::Covered;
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
    {
        std::lock_guard<std::mutex> lock(chunkLock);
        if (chunk.id() != streamId.load() || playState.load() == PlayState::Stopped)
            return;
        if (!audioChunks.empty()) {
            const qovvst::return_audio &last = audioChunks.back();
            if (chunk.sample_position() != last.sample_position() + last.sample_count())
                return;
        }
        audioChunks.push_back(chunk);
    }
    std::lock_guard<std::mutex> lock(waitLock);
    if (!waitingForAudio)
        return;
    bool covered = false;
    {
        std::lock_guard<std::mutex> chunks(chunkLock);
        covered = isCoveredLocked(wantedStart, wantedCount);
    }
    if (covered) {
        waitingForAudio = false;
        audioArrived.notify_all();
    }
}

void QOVvstAudioProcessor::copyChunks(
    juce::AudioBuffer<float> &buffer, std::int64_t start, std::int64_t count)
{
    const std::int64_t end = start + count;
    const int channels = buffer.getNumChannels();
    std::lock_guard<std::mutex> lock(chunkLock);
    for (const qovvst::return_audio &chunk : audioChunks) {
        const std::int64_t chunkStart = chunk.sample_position();
        if (chunkStart >= end)
            break;
        const std::int64_t from = std::max(chunkStart, start);
        const std::int64_t to = std::min(chunkStart + chunk.sample_count(), end);
        if (from >= to)
            continue;
        const std::int64_t source = from - chunkStart;
        const int target = int(from - start);
        for (const qovvst::audio_buffer &pair : chunk.buffers()) {
            if (pair.id() >= std::uint64_t(kPairCount) || int(2 * pair.id() + 1) >= channels)
                continue;
            const int k = int(pair.id());
            const auto copySide = [&](const google::protobuf::RepeatedField<float> &samples, int channel) {
                const std::int64_t available = std::int64_t(samples.size()) - source;
                const std::int64_t length = std::min(to - from, available);
                if (length > 0)
                    buffer.copyFrom(channel, target, samples.data() + source, int(length));
            };
            copySide(pair.left(), 2 * k);
            copySide(pair.right(), 2 * k + 1);
        }
    }
    while (!audioChunks.empty()) {
        const qovvst::return_audio &first = audioChunks.front();
        if (first.sample_position() + first.sample_count() > end)
            break;
        audioChunks.pop_front();
    }
}

void QOVvstAudioProcessor::processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &)
{
    const std::int64_t block = ++blockCounter;
    juce::ScopedNoDenormals noDenormals;
    const int n = buffer.getNumSamples();
    // No input bus: every channel starts silent.
    buffer.clear();

    std::uint64_t lossesSeen = 0;
    {
        std::lock_guard<std::mutex> lock(preparedLock);
        lossesSeen = lossCount.load();
        if (!isConnected() || !studioPrepared)
            return;
    }

    bool hostPlays = false;
    std::int64_t p = 0;
    readHostPosition(hostPlays, p);
    lastHostPlaying = hostPlays;
    lastHostEnd = hostPlays ? p + n : p;

    WaitEnd end = WaitEnd::Covered;
    {
        std::lock_guard<std::mutex> stream(streamLock);
        applyTransport(hostPlays, p, block);
        applyStudioCalls(block);

        const PlayState state = playState.load();
        blockMessage.set_topic("process_block");
        qovvst::process_block *request = blockMessage.mutable_process_block();
        request->set_sample_position(streamPosition);
        request->set_sample_count(n);
        request->set_sample_rate(std::int64_t(rateAsInteger(getSampleRate())));
        request->set_id(streamId.load());
        request->set_play_state(std::int32_t(state));
        sendQOVvstMsg(blockMessage);

        if (state != PlayState::Stopped) {
            if (n > 0)
                end = waitFor(streamPosition, n, lossesSeen);
            copyChunks(buffer, streamPosition, n);
            streamPosition += n;
        }
    }

    if (end == WaitEnd::TimedOut) {
        QOV_DIAGNOSTIC("processBlock", "Client timeout! Force reconnect.");
        dropConnection();
        return;
    }
    updateMeterLevels(buffer);
}

void QOVvstAudioProcessor::updateMeterLevels(const juce::AudioBuffer<float> &buffer)
{
    const int n = buffer.getNumSamples();
    const int channels = buffer.getNumChannels();
    if (n <= 0 || channels <= 0)
        return;
    const std::size_t historyLength = std::size_t(
        std::max(4, int(getSampleRate() / meterBlockLength * 0.3f)));

    // The whole block's mean square: one sample per block could read 0 on a sine.
    const auto feed = [&](std::deque<float> &history, int channel, std::atomic<float> &rms,
                          std::atomic<float> &peak) {
        while (history.size() >= historyLength)
            history.pop_front();
        history.push_back(buffer.getRMSLevel(channel, 0, n));
        double sum = 0.0;
        for (float value : history)
            sum += double(value) * double(value);
        rms = float(std::sqrt(sum / double(history.size())));
        peak = buffer.getMagnitude(channel, 0, n);
    };
    feed(leftHistory, 0, rmsLeft, peakLeft);
    if (channels >= 2) {
        feed(rightHistory, 1, rmsRight, peakRight);
    } else {
        rmsRight = rmsLeft.load();
        peakRight = peakLeft.load();
    }
    levelBroadcaster.sendChangeMessage();
}

// The plug-in wrappers' entry point.
juce::AudioProcessor *JUCE_CALLTYPE createPluginFilter();
juce::AudioProcessor *JUCE_CALLTYPE createPluginFilter()
{
    return new QOVvstAudioProcessor();
}
