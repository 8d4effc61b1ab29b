#include "PluginProcessor.h"

#include "Editor/PluginEditor.h"
#include "ProjectText.h"
#include "internal/ProcessorSupport.h"

#include "proto/QOVvstFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using qovbridge::rateAsInteger;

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
    server.setCallbacks([this] { onConnectionChanged(); },
        [this](const qovvst::QOVvstMsg &msg) { handleConcreteQOVvstMsg(msg); });
    BridgeSupervisor::Hooks hooks;
    hooks.isConnected = [this] { return isConnected(); };
    hooks.blockCount = [this] { return std::int64_t(blockCounter.load(std::memory_order_relaxed)); };
    hooks.changed = [this] { connectionBroadcaster.sendChangeMessage(); };
    hooks.log = [](const std::string &line) { QOV_DIAGNOSTIC("BridgeSupervisor", juce::String(line)); };
    // The claim, the listener and the first launch happen here; an instance refused the
    // bridge asks again from the supervisor's thread.
    supervisor.begin(std::move(hooks));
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
    // Nothing claims, listens or launches any more once the server and the locks go.
    supervisor.stop();
    server.clearCallbacks();
    server.stop();
    if (supervisor.releaseProcessClaim()) {
        QOV_DIAGNOSTIC("~QOVvstAudioProcessor", "exited mutex");
        supervisor.releaseLock();
        QOV_DIAGNOSTIC("~QOVvstAudioProcessor", "exited filelock");
    }
    QOV_DIAGNOSTIC("~QOVvstAudioProcessor", "clear");
}

void QOVvstAudioProcessor::setDiagnosticSink(std::function<void(const juce::String &line)> sink)
{
    qovbridge::setDiagnosticSink(std::move(sink));
}

void QOVvstAudioProcessor::setWaitLimits(const WaitLimits &newLimits)
{
    // Atomics, not a lock: the audio thread reads them.
    audioLimitMs = std::int64_t(newLimits.audio.count());
    projectLimitMs = std::int64_t(newLimits.project.count());
    offlineConnectLimitMs = std::int64_t(newLimits.offlineConnect.count());
}

QOVvstAudioProcessor::WaitLimits QOVvstAudioProcessor::waitLimits() const
{
    WaitLimits limits;
    limits.audio = std::chrono::milliseconds(audioLimitMs.load());
    limits.project = std::chrono::milliseconds(projectLimitMs.load());
    limits.offlineConnect = std::chrono::milliseconds(offlineConnectLimitMs.load());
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
    // An instrument to its hosts; the MIDI it is given goes unread.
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
    // Hosts list the one preset by this name; an empty one shows as a blank entry.
    return "Default";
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
    supervisor.launchNow(true);
}

void QOVvstAudioProcessor::dropConnection()
{
    server.dropConnection();
}

void QOVvstAudioProcessor::onConnectionChanged()
{
    supervisor.connectionChanged();
    connectionBroadcaster.sendChangeMessage();
    QOV_DIAGNOSTIC("operator()", "[conn change]");
    if (isConnected()) {
        linkUp = true;
        wakeOfflineBlock();
        return;
    }
    // No lock the audio thread takes: it sees the generation move and resets the stream and
    // its queues at its next block. The state shows the stop at once.
    linkUp = false;
    ++linkGeneration;
    playState = PlayState::Stopped;
    projectRequest.answer();
    {
        std::lock_guard<std::mutex> lock(preparedLock);
        studioPrepared = false;
    }
    wakeOfflineBlock();
}

void QOVvstAudioProcessor::queueStudioCall(const qovvst::QOVvstMsg &msg)
{
    StudioCall call {StudioCall::Kind::Pause, 0};
    const std::string &topic = msg.topic();
    if (topic == "studio_call_play") {
        call = {StudioCall::Kind::Play, msg.studio_call_play().position()};
    } else if (topic == "studio_call_seek") {
        call = {StudioCall::Kind::Seek, msg.studio_call_seek().position()};
    } else if (topic != "studio_call_pause") {
        return;
    }
    // A studio that floods calls loses the ones the next block has no room for.
    (void)studioCalls.push(call);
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
        }
        // The project goes out before the first process_block can: a render that starts now
        // renders the project the host restored.
        sendProjectData();
        {
            std::lock_guard<std::mutex> lock(preparedLock);
            studioPrepared = isConnected();
        }
        ++preparedCount;
        // The stream's storage is made here, not on the audio thread.
        audioQueue.reserve();
        wakeOfflineBlock();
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
    bool unconfirmed = false;
    if (isConnected()) {
        std::lock_guard<std::mutex> saving(saveLock);
        projectRequest.arm();
        sendQOVvstMsg(qovvst::makeMessage("ask_project_data"));
        // A loss before the request was armed answers nothing: look again.
        const bool answered = !isConnected() || projectRequest.waitFor(waitLimits().project);
        projectRequest.disarm();
        if (!answered) {
            QOV_DIAGNOSTIC("getStateInformation",
                "Failed to get client project data; use local cache instead.");
            unconfirmed = true;
        }
    } else {
        QOV_DIAGNOSTIC("getStateInformation", "Not connected, so save local cache.");
    }
    std::lock_guard<std::mutex> lock(projectLock);
    QOV_DIAGNOSTIC("getStateInformation", "[save project] length: " + juce::String(projectText.length()));
    destData.append(projectText.toRawUTF8(), projectText.getNumBytesAsUTF8());
    // The bare text stays first, for every reader of saved sessions.
    if (unconfirmed) {
        destData.append("", 1);
        destData.append(kLastKnownProjectMarker, sizeof(kLastKnownProjectMarker) - 1);
    }
}

void QOVvstAudioProcessor::setStateInformation(const void *data, int sizeInBytes)
{
    {
        std::lock_guard<std::mutex> lock(projectLock);
        const char *bytes = static_cast<const char *>(data);
        const std::size_t size = (data && sizeInBytes > 0) ? std::size_t(sizeInBytes) : 0;
        // The text ends at the first zero byte; a marker after it is not part of it.
        projectText = size > 0 ? ProjectText::fromUtf8(bytes, size) : juce::String();
        const void *zero = size > 0 ? std::memchr(bytes, 0, size) : nullptr;
        const bool lastKnown = zero
            && std::string(static_cast<const char *>(zero) + 1, bytes + size) == kLastKnownProjectMarker;
        QOV_DIAGNOSTIC("setStateInformation",
            "[load project] length: " + juce::String(projectText.length())
                + (lastKnown ? " (the last known project)" : ""));
    }
    sendProjectData();
}

// The plug-in wrappers' entry point.
juce::AudioProcessor *JUCE_CALLTYPE createPluginFilter();
juce::AudioProcessor *JUCE_CALLTYPE createPluginFilter()
{
    return new QOVvstAudioProcessor();
}
