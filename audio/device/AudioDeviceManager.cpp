/*
 * Runs the sound devices through three JUCE managers: one for input, one for output, and a general
 * one whose single device does both; m_isGeneralMode tells which are in use. A query or change
 * such as getSamplesPerBlock() first wakes devices closed for idleness, then does its work on the
 * message thread and hands the result back. Device changes and set-up results travel the other
 * way, through EngineNotifier to two static handlers. Sleeping and waking agree through
 * m_wakeStamp and m_isAsleep under m_sleepMutex. After tearDown() the managers, listeners and
 * callbacks are gone.
 */
#include "device/AudioDeviceManager.h"

#include "DebugLog.h"
#include "EngineMessageThread.h"
#include "EngineNotifier.h"
#include "PianoPlayerManager.h"
#include "device/AudioDeviceTool_MAC.h"
#include "device/IOAudioCallback.h"
#include "device/InputAudioCallback.h"
#include "device/OutputAudioCallback.h"
#include "record/AudioRecorder.h"

#include <algorithm>
#include <utility>

namespace qov {

// Both slots are static, so the free functions below can test and call them without holding a
// manager.
HandlerSlot<void()> AudioDeviceManager::g_deviceChangeCallback;
HandlerSlot<void(std::string)> AudioDeviceManager::g_deviceSetupCallback;

namespace {

// Choosing this type switches to general mode, and dumpDeviceInfo() takes such a device as its own
// input side.
constexpr const char *kGeneralModeTypeName = "ASIO";
// The answer while there is no main device; it is not applied to one.
constexpr double kDefaultSampleRate = 48000.0;
constexpr int kDefaultSamplesPerBlock = 1024;
// Beyond any device's channel count; a larger index is treated like -1 (no channel) instead
// of growing a channel mask without bound.
constexpr int kMaxChannelIndex = 1023;

std::vector<std::string> toStdStrings(const juce::StringArray &names)
{
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(names.size()));
    for (const juce::String &name : names)
        result.push_back(name.toStdString());
    return result;
}

bool contains(const std::vector<std::string> &names, const std::string &name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Compares exactly, also for sample rates: 44100.0 is found only if the device lists that very
// value.
template <typename T>
bool contains(const std::vector<T> &values, T value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The event carries no data, and the slot is read at delivery: a handler replaced between post and
// delivery receives the call in place of the old one.
void deliverDeviceChange(const EngineEvent &)
{
    AudioDeviceManager::g_deviceChangeCallback.call();
}

// Never waits for the notifier (the slot's lock is short), so the message thread and the
// thread that starts a device may report; not a device thread.
void reportDeviceChange()
{
    // Without a handler nothing is queued, so devices may start before anyone has registered.
    if (!AudioDeviceManager::g_deviceChangeCallback.isSet())
        return;
    EngineEvent event;
    event.deliver = &deliverDeviceChange;
    EngineNotifier::post(event);
}

// Starts the manager's current device with callback, unless JUCE keeps it stopped on purpose:
// a set-up that selects no channel at all (a channel index of -1) stops the device and leaves
// its old channels open, which a start would play again.
void startCurrentDevice(juce::AudioDeviceManager &manager, juce::AudioIODeviceCallback *callback)
{
    juce::AudioIODevice *device = manager.getCurrentAudioDevice();
    if (!device)
        return;
    const juce::AudioDeviceManager::AudioDeviceSetup setup = manager.getAudioDeviceSetup();
    // Both masks must be empty. An input manager recording channel 0 has an empty output mask and
    // still starts, as does an output manager without inputs.
    if (setup.inputChannels.isZero() && setup.outputChannels.isZero())
        return;
    device->start(callback);
}

// An empty error means success. The task runs later on another thread, so it holds its own copy of
// the text.
void reportSetupResult(const std::string &error)
{
    if (!AudioDeviceManager::g_deviceSetupCallback.isSet())
        return;
    EngineNotifier::postTask([error] { AudioDeviceManager::g_deviceSetupCallback.call(error); });
}

} // namespace

// --- life ----------------------------------------------------------------------------------

AudioDeviceManager *AudioDeviceManager::sharedManager()
{
    // Built by the first call, under the language's guard for static locals, and destroyed at
    // exit; the destructor therefore has to cope with a message thread that has already ended.
    static AudioDeviceManager manager;
    return &manager;
}

AudioDeviceManager::AudioDeviceManager()
{
    // The teardown runs on the message thread, so its owner must be destroyed after us. The
    // device threads reach the recorder and the piano until the teardown stops them: built
    // first, those are destroyed after us too. (The project is not: its context detaches
    // from our output callback when it goes.)
    EngineMessageThread::keepAliveUntilExit();
    AudioRecorder::shared();
    PianoPlayerManager::shared();
    m_inputDeviceManager = std::make_unique<JuceDeviceManager>();
    m_outputDeviceManager = std::make_unique<JuceDeviceManager>();
    m_generalDeviceManager = std::make_unique<JuceDeviceManager>();
    m_inputListener = std::make_unique<AudioDeviceListener>();
    m_outputListener = std::make_unique<AudioDeviceListener>();
    m_generalListener = std::make_unique<AudioDeviceListener>();
    m_inputAudioCallback = std::make_unique<InputAudioCallback>();
    m_outputAudioCallback = std::make_unique<OutputAudioCallback>();
    m_generalAudioCallback = std::make_unique<IOAudioCallback>();
}

AudioDeviceManager::~AudioDeviceManager()
{
    // flush() doubles as the question whether the message thread still runs; when it does not,
    // the calling thread tears down.
    const bool onMessageThread = EngineMessageThread::isThisTheMessageThread();
    // True means the steps run right here. From the main thread with the message thread alive,
    // flush() succeeds, this is false, and run() hands each step over and waits for it.
    const bool here = onMessageThread || !EngineMessageThread::flush();
    const auto run = [here](const std::function<void()> &step) {
        if (here)
            step();
        else
            EngineMessageThread::callSync(step);
    };
    // A handler queued before may still call in, and the teardown's own reports (a take that
    // the input's stop closes) use the recorder: both run while everything is whole. Not
    // from the message or notifier thread, which such a handler may be waiting for.
    const bool drain = !onMessageThread && !EngineNotifier::isNotifierThread();
    // Watching ends before the first drain, so that device changes do not keep adding reports to
    // those being waited for. tearDown() removes the listeners again, because a set-up task that
    // runs in between may have added one.
    run([this] {
        m_outputDeviceManager->removeAllChangeListeners();
        m_inputDeviceManager->removeAllChangeListeners();
        m_generalDeviceManager->removeAllChangeListeners();
    });
    if (drain)
        EngineNotifier::waitUntilDelivered();
    run([this] { tearDown(); });
    // The second drain delivers what the teardown itself reported, such as a take closed by
    // stopping the input, before the members go.
    if (drain)
        EngineNotifier::waitUntilDelivered();
}

// The order matters: listeners and callbacks are detached, then the devices closed, and only then
// are the callbacks deleted. startCurrentDevice() gives a device its callback directly, so taking
// it off the manager's list does not stop the calls; closing the device does. Deleting a callback
// earlier would leave a device thread calling into freed memory.
void AudioDeviceManager::tearDown()
{
    // Raised first, because a sleepNow() or wakeNow() still queued on the message thread tests it
    // before using the pointers reset below.
    m_isTornDown.store(true);
    m_sleeping.clear(); // closed already; the managers delete them
    m_outputDeviceManager->removeAllChangeListeners();
    m_inputDeviceManager->removeAllChangeListeners();
    m_generalDeviceManager->removeAllChangeListeners();
    m_outputDeviceManager->removeAudioCallback(m_outputAudioCallback.get());
    m_inputDeviceManager->removeAudioCallback(m_inputAudioCallback.get());
    m_generalDeviceManager->removeAudioCallback(m_generalAudioCallback.get());
    m_inputDeviceManager->closeAudioDevice();
    m_outputDeviceManager->closeAudioDevice();
    m_generalDeviceManager->closeAudioDevice();
    m_inputAudioCallback.reset();
    m_outputAudioCallback.reset();
    m_generalAudioCallback.reset();
    m_generalListener.reset();
    m_outputListener.reset();
    m_inputListener.reset();
    // The managers go last: they own the devices, and the listeners and callbacks they were lent
    // are detached by now.
    m_generalDeviceManager.reset();
    m_outputDeviceManager.reset();
    m_inputDeviceManager.reset();
}

bool AudioDeviceManager::hasMicrophonePermission() const
{
    // Only asks for the present state; no prompt is shown to the user.
    return juce::RuntimePermissions::isGranted(juce::RuntimePermissions::recordAudio);
}

// The manager whose device sets the sample rate, block size and outputs. In separate mode that is
// the output side, so queries for one common value leave the input device out.
juce::AudioDeviceManager &AudioDeviceManager::mainManager()
{
    return m_isGeneralMode.load() ? *m_generalDeviceManager : *m_outputDeviceManager;
}

// The counterpart for input channels and input names; in general mode it is the same manager as
// mainManager().
juce::AudioDeviceManager &AudioDeviceManager::inputSideManager()
{
    return m_isGeneralMode.load() ? *m_generalDeviceManager : *m_inputDeviceManager;
}

// Null when the manager has no device. The manager owns the device and may replace it with any
// set-up change, so the pointer is good only within one step on the message thread.
juce::AudioIODevice *AudioDeviceManager::mainDevice()
{
    return mainManager().getCurrentAudioDevice();
}

// --- set-up and watching -------------------------------------------------------------------

std::string AudioDeviceManager::setupAudioDevice()
{
    wake();
    // The device thread's sleep request travels through the notifier.
    EngineNotifier::start();
    // Not waited for: the caller gets its empty string before any device is open, and the real
    // outcome arrives through the set-up handler. The first error ends the chain, so if the input
    // fails, the general manager is not initialised, while the output already set up stays in use.
    EngineMessageThread::post([this] {
        std::string error = initialiseOutputDevice(juce::String());
        if (error.empty()) {
            error = initialiseInputDevice(juce::String());
            if (error.empty())
                error = initialiseGeneralDevice(juce::String());
        }
        reportSetupResult(error);
    });
    return std::string();
}

// Opens a device for one manager and attaches the engine to it. Returns an empty string on
// success, otherwise the error of the second attempt.
std::string AudioDeviceManager::initialiseDevice(juce::AudioDeviceManager &manager,
    int inputChannels, int outputChannels, bool selectDefaultOnFailure,
    const juce::String &preferredName, juce::AudioIODeviceCallback *callback,
    AudioDeviceListener &listener)
{
    // The two null pointers mean no saved state and no preferred set-up, so JUCE chooses from the
    // channel counts and the preferred name alone. A first failure is answered by one more try
    // with the same arguments.
    juce::String error = manager.initialise(
        inputChannels, outputChannels, nullptr, selectDefaultOnFailure, preferredName, nullptr);
    if (error.isNotEmpty())
        error = manager.initialise(
            inputChannels, outputChannels, nullptr, selectDefaultOnFailure, preferredName, nullptr);
    // After a failure neither callback nor listener is attached.
    if (error.isNotEmpty())
        return error.toStdString();
    listener.registerDeviceChangeHandler(
        [this](juce::ChangeBroadcaster *source) { changeListenerCallback(source); });
    // JUCE ignores a callback or listener it already holds. Initialising a manager again, as
    // setCurrentOutputAudioDevice() does when it has no device, therefore does not make either run
    // twice.
    manager.addAudioCallback(callback);
    manager.addChangeListener(&listener);
    return std::string();
}

std::string AudioDeviceManager::initialiseInputDevice(const juce::String &preferredName)
{
    wake();
    return EngineMessageThread::call([&] {
        // One input channel, no outputs, and no fall-back to the default device: if the preferred
        // input cannot be opened, the caller gets the error rather than another microphone.
        return initialiseDevice(*m_inputDeviceManager, 1, 0, false, preferredName,
            m_inputAudioCallback.get(), *m_inputListener);
    });
}

std::string AudioDeviceManager::initialiseOutputDevice(const juce::String &preferredName)
{
    wake();
    return EngineMessageThread::call([&] {
        // Two output channels and no inputs. Unlike the input, this side may fall back to the
        // default device, so that there is something to play through.
        return initialiseDevice(*m_outputDeviceManager, 0, 2, true, preferredName,
            m_outputAudioCallback.get(), *m_outputListener);
    });
}

std::string AudioDeviceManager::initialiseGeneralDevice(const juce::String &preferredName)
{
    wake();
    return EngineMessageThread::call([&] {
        // Asks for no channels at all; setCurrentAudioDeviceType() requests one input and two
        // outputs when general mode is entered.
        return initialiseDevice(*m_generalDeviceManager, 0, 0, true, preferredName,
            m_generalAudioCallback.get(), *m_generalListener);
    });
}

// The check is posted rather than made in place, because it may change the sample rate and so
// reopen the device that is just starting. Should that bring another start here, the round ends
// once the rates agree: the setters return without touching a device that already runs at the
// wanted rate.
void AudioDeviceManager::onDeviceStarted()
{
    // A wake starts the devices as they were: nothing to check or report.
    if (m_isWaking.load() && EngineMessageThread::isThisTheMessageThread())
        return;
    EngineMessageThread::post([this] {
        checkAudioDeviceSync();
        dumpDeviceInfo();
    });
    // Does not wait for the posted check, so the handler may still see the rate from before it.
    reportDeviceChange();
}

// Brings input and output to one rate. With 96000 running and 44100 and 48000 offered, both are
// set to 44100, the first offered. If the running rate is offered, the rate from
// AudioDeviceTool_MAC is applied instead.
void AudioDeviceManager::checkAudioDeviceSync()
{
    wake();
    EngineMessageThread::call([this] {
        const double rate = getCurrentDeviceSampleRate();
        const std::vector<double> rates = getAvailableSampleRates();
        if (!rates.empty() && !contains(rates, rate)) {
            setCurrentDeviceSampleRate(rates.front());
            return;
        }
        // This rate need not be one the devices offer: setCurrentDeviceSampleRate() replaces an
        // unlisted one by the first listed.
        setCurrentDeviceSampleRate(AudioDeviceTool_MAC::getMacSystemSampleRate());
    });
}

void AudioDeviceManager::changeListenerCallback(juce::ChangeBroadcaster *source)
{
    wake();
    EngineMessageThread::call([&] {
        // Started with the callback itself, the device hands its blocks straight to it
        // rather than through the JUCE manager's callback list.
        if (!m_isGeneralMode.load()) {
            // Only the side that changed is started again. A null source matches no manager, so it
            // starts nothing and is just reported.
            if (source == m_inputDeviceManager.get())
                startCurrentDevice(*m_inputDeviceManager, m_inputAudioCallback.get());
            else if (source == m_outputDeviceManager.get())
                startCurrentDevice(*m_outputDeviceManager, m_outputAudioCallback.get());
        } else if (source == m_generalDeviceManager.get()) {
            startCurrentDevice(*m_generalDeviceManager, m_generalAudioCallback.get());
        }
        reportDeviceChange();
    });
}

// Starts the playing side again with its callback. In separate mode the input device is left as it
// is; without a current device, or with no channel selected, nothing happens.
void AudioDeviceManager::restartOutputDevicePlay()
{
    wake();
    EngineMessageThread::call([this] {
        if (m_isGeneralMode.load())
            startCurrentDevice(*m_generalDeviceManager, m_generalAudioCallback.get());
        else
            startCurrentDevice(*m_outputDeviceManager, m_outputAudioCallback.get());
    });
}

void AudioDeviceManager::restartAudioDeviceIfNeeded()
{
    wake();
    EngineMessageThread::call([this] {
        if (m_isGeneralMode.load()) {
            // JUCE acts here only when the manager has lost its device; one it still holds is left
            // alone.
            m_generalDeviceManager->restartLastAudioDevice();
            return;
        }
        // Two cases for each side: a device that exists but is closed is opened directly, with the
        // rate and block size it last had; a missing one is recreated by JUCE from its last
        // set-up.
        if (juce::AudioIODevice *output = m_outputDeviceManager->getCurrentAudioDevice()) {
            if (!output->isOpen()) {
                QOV_SDK_LOG << "output device is close and will try open.";
                juce::BigInteger outputs;
                // Sets bits 0 and 1, the first stereo pair. The empty first mask passed to open()
                // means no inputs.
                outputs.setRange(0, 2, true);
                output->open(juce::BigInteger(), outputs, output->getCurrentSampleRate(),
                    output->getCurrentBufferSizeSamples());
            }
        } else {
            m_outputDeviceManager->restartLastAudioDevice();
        }
        if (juce::AudioIODevice *input = m_inputDeviceManager->getCurrentAudioDevice()) {
            if (!input->isOpen()) {
                QOV_SDK_LOG << "input device is close and will try open.";
                juce::BigInteger inputs;
                // The mirror case: only channel 0 is opened, for a mono input.
                inputs.setBit(0);
                input->open(inputs, juce::BigInteger(), input->getCurrentSampleRate(),
                    input->getCurrentBufferSizeSamples());
            }
        } else {
            m_inputDeviceManager->restartLastAudioDevice();
        }
    });
}

void AudioDeviceManager::dumpDeviceInfo()
{
    wake();
    EngineMessageThread::call([this] {
        juce::AudioIODevice *device = mainDevice();
        // Without a main device nothing more is logged, even if an input device exists.
        if (!device) {
            QOV_SDK_LOG << "no current audio device";
            return;
        }
        const juce::String typeName = device->getTypeName();
        juce::String rateText;
        for (double rate : getAvailableSampleRates())
            rateText << juce::String(static_cast<int>(rate)) << "Hz ";

        juce::String inputNames;
        juce::String inputBits;
        juce::String inputDeviceName;
        // A device of the general type has both directions in itself; otherwise the input
        // manager's device is described. If that one is missing, its fields stay empty and the
        // rest is still logged.
        juce::AudioIODevice *input = typeName == kGeneralModeTypeName
            ? device
            : m_inputDeviceManager->getCurrentAudioDevice();
        if (input) {
            inputNames = input->getInputChannelNames().joinIntoString(", ");
            inputBits = getListOfActiveBits(input->getActiveInputChannels());
            inputDeviceName = "\"" + input->getName() + "\"";
        }

        QOV_SDK_LOG << "\ncurrent audio device: \"" << device->getName().toStdString() << "\""
                    << "\ncurrent input audio device: " << inputDeviceName.toStdString()
                    << "\nsample rate: " << device->getCurrentSampleRate() << " Hz"
                    << "\nblock size: " << device->getCurrentBufferSizeSamples() << " samples"
                    << "\nbit depth: " << device->getCurrentBitDepth()
                    << "\ninput channel names: " << inputNames.toStdString()
                    << "\nactive input channels: " << inputBits.toStdString()
                    << "\noutput channel names: "
                    << device->getOutputChannelNames().joinIntoString(", ").toStdString()
                    << "\nactive output channels: "
                    << getListOfActiveBits(device->getActiveOutputChannels()).toStdString()
                    << "\navailable sample rate: " << rateText.toStdString();
        QOV_SDK_LOG << "device is open: " << (device->isOpen() ? 1 : 0)
                    << ", is playing: " << (device->isPlaying() ? 1 : 0);
    });
}

// Writes the indices of the set bits: channels 0 and 2 give "0,2", an empty mask gives an empty
// string. findNextSetBit() returns -1 past the last set bit, which ends the loop.
juce::String AudioDeviceManager::getListOfActiveBits(const juce::BigInteger &bits)
{
    juce::StringArray indices;
    for (int bit = bits.findNextSetBit(0); bit >= 0; bit = bits.findNextSetBit(bit + 1))
        indices.add(juce::String(bit));
    return indices.joinIntoString(",");
}

void AudioDeviceManager::registerDeviceChangedHandler(std::function<void()> handler)
{
    // Started before the slot is filled: reportDeviceChange() posts as soon as it sees a handler,
    // and by then the notifier should be running.
    EngineNotifier::start();
    g_deviceChangeCallback.set(std::move(handler));
}

void AudioDeviceManager::registerDeviceSetupResultHandler(std::function<void(std::string)> handler)
{
    EngineNotifier::start();
    g_deviceSetupCallback.set(std::move(handler));
}

// --- sleeping while idle ------------------------------------------------------------------

void AudioDeviceManager::setIdleSecondsBeforeSleep(double seconds)
{
    // Zero, a negative number and NaN all fail the comparison and bring back the default delay.
    m_idleSecondsBeforeSleep.store(seconds > 0.0 ? seconds : kIdleSecondsBeforeSleep);
}

// Takes the stamp the caller saw while idle and carries it over two threads, notifier then message
// thread, to sleepNow(). If any wake request is noted on the way, the stamps differ and the sleep
// is dropped.
void AudioDeviceManager::requestSleep(std::uint64_t wakeStamp)
{
    EngineEvent event;
    // The cast to signed and back keeps all 64 bits, so the stamp arrives unchanged.
    event.id = static_cast<std::int64_t>(wakeStamp);
    // The function captures nothing; the stamp travels in the event's id, and the manager is
    // fetched anew through sharedManager().
    event.deliver = [](const EngineEvent &e) {
        const auto stamp = static_cast<std::uint64_t>(e.id);
        EngineMessageThread::post([stamp] { sharedManager()->sleepNow(stamp); });
    };
    // Dropped when the notifier is busy: the output callback asks again after another delay.
    EngineNotifier::post(event);
}

// Raising the stamp and reading the state are one step under the lock sleepNow() takes. If this
// comes first, a request with stamp 7 finds 8 and gives up. If sleepNow() comes first, the answer
// is true and the caller must wake the devices. No order lets a wake request go unnoticed.
bool AudioDeviceManager::noteWakeRequest()
{
    const std::lock_guard<std::mutex> guard(m_sleepMutex);
    m_wakeStamp.fetch_add(1, std::memory_order_acq_rel);
    return m_isAsleep.load();
}

// Returns once the devices have been handled, so the caller can query them at once. While awake it
// costs one short lock, which is why nested calls may repeat it freely.
void AudioDeviceManager::wake()
{
    if (noteWakeRequest())
        EngineMessageThread::callSync([this] { wakeNow(); });
}

// For callers that must not wait: the devices may still be closed when this returns.
void AudioDeviceManager::wakeSoon()
{
    if (noteWakeRequest())
        EngineMessageThread::post([this] { wakeNow(); });
}

void AudioDeviceManager::sleepNow(std::uint64_t wakeStamp)
{
    // What the output callback cannot see from its side: the input's take and monitors, and
    // plug-in mode, whose host streams through the graph without the device.
    if (m_isTornDown.load() || m_outputAudioCallback->getIsPluginMode()
        || AudioRecorder::shared()->isRecording()
        || m_inputAudioCallback->hasMonitors())
        return;
    {
        // The stamp is compared under the lock, right where the state changes; an earlier
        // comparison could miss a wake request made in between.
        const std::lock_guard<std::mutex> guard(m_sleepMutex);
        if (m_isAsleep.load() || wakeStamp != m_wakeStamp.load())
            return;
        // Set before anything is closed. A wake from now on queues wakeNow() behind this function
        // on the message thread, where it finds m_sleeping complete. The lock is released first,
        // so noting a wake request does not have to wait for a device to close.
        m_isAsleep.store(true);
    }
    // keepListening: an input that records from a channel shows its level (an armed track's
    // meter) and stays open.
    const auto close = [this](juce::AudioDeviceManager &manager,
                           juce::AudioIODeviceCallback *callback, bool keepListening) {
        juce::AudioIODevice *device = manager.getCurrentAudioDevice();
        if (device == nullptr || !device->isOpen())
            return;
        // Everything needed to reopen is read before close(), since a closed device need not
        // report its channels, rate or block size any longer.
        SleepingDevice sleeping;
        sleeping.wasPlaying = device->isPlaying();
        sleeping.inputs = device->getActiveInputChannels();
        // With input channel 0 active and the device playing, it stays open and gets no entry in
        // m_sleeping. With no input channel active, it is closed like an output.
        if (keepListening && sleeping.wasPlaying && !sleeping.inputs.isZero())
            return;
        sleeping.manager = &manager;
        sleeping.device = device;
        sleeping.callback = callback;
        sleeping.outputs = device->getActiveOutputChannels();
        sleeping.sampleRate = device->getCurrentSampleRate();
        sleeping.bufferSize = device->getCurrentBufferSizeSamples();
        // Stop and close: a stopped device of some types (ALSA) still runs its thread.
        device->close();
        m_sleeping.push_back(std::move(sleeping));
    };
    if (m_isGeneralMode.load()) {
        // One device serves both directions here, so a selected input keeps the output open as
        // well.
        close(*m_generalDeviceManager, m_generalAudioCallback.get(), true);
    } else {
        close(*m_outputDeviceManager, m_outputAudioCallback.get(), false);
        close(*m_inputDeviceManager, m_inputAudioCallback.get(), true);
    }
    QOV_SDK_LOG << "engine idle: " << m_sleeping.size() << " device(s) closed until needed";
}

// Reopens what sleepNow() closed, on the message thread. Two threads may both have found the
// engine asleep and queued this; the second run finds an empty list and only lowers the flags.
void AudioDeviceManager::wakeNow()
{
    if (m_isTornDown.load())
        return;
    // The list is taken out whole, so that each entry is used once; clear() settles the state of
    // the moved-from vector.
    const std::vector<SleepingDevice> sleeping = std::move(m_sleeping);
    m_sleeping.clear();
    // While this is set, onDeviceStarted() ignores starts made on this thread, which would
    // otherwise check the sample rates and report a change after every nap.
    m_isWaking.store(true);
    for (const SleepingDevice &each : sleeping) {
        // A device the manager replaced meanwhile, or opened again itself, is left to it.
        if (each.manager->getCurrentAudioDevice() != each.device || each.device->isOpen())
            continue;
        const juce::String error
            = each.device->open(each.inputs, each.outputs, each.sampleRate, each.bufferSize);
        // One failing device does not keep the others closed. The handler is told only that
        // something changed; the error text goes to the log.
        if (error.isNotEmpty()) {
            QOV_SDK_LOG << "reopening the idle device failed: " << error.toStdString();
            reportDeviceChange();
            continue;
        }
        // A device that was open but stopped stays stopped. The others get their callback
        // directly, as in changeListenerCallback().
        if (each.wasPlaying)
            each.device->start(each.callback);
    }
    m_isWaking.store(false);
    if (!sleeping.empty())
        QOV_SDK_LOG << "engine busy again: " << sleeping.size() << " device(s) reopened";
    // Lowered last: until then, another thread's wake() still sees the engine asleep and waits
    // behind this run instead of querying a device that is not open yet.
    const std::lock_guard<std::mutex> guard(m_sleepMutex);
    m_isAsleep.store(false);
}

// --- device types and names ----------------------------------------------------------------

std::vector<std::string> AudioDeviceManager::getAvailableDeviceTypes()
{
    wake();
    return EngineMessageThread::call([this] {
        std::vector<std::string> types;
        for (juce::AudioIODeviceType *type : mainManager().getAvailableDeviceTypes())
            types.push_back(type->getTypeName().toStdString());
        return types;
    });
}

std::string AudioDeviceManager::getCurrentAudioDeviceType()
{
    wake();
    return EngineMessageThread::call(
        [this] { return mainManager().getCurrentAudioDeviceType().toStdString(); });
}

void AudioDeviceManager::setCurrentAudioDeviceType(const std::string &type)
{
    wake();
    EngineMessageThread::call([&] {
        // An unknown type leaves both the mode and the devices as they were.
        if (!contains(getAvailableDeviceTypes(), type)) {
            QOV_SDK_LOG << "no current device type:" << type;
            return;
        }
        const juce::String name(type);
        if (type == kGeneralModeTypeName) {
            // The mode changes before the managers are touched, so whatever these steps set off
            // already looks at the right manager.
            m_isGeneralMode.store(true);
            m_generalDeviceManager->initialiseWithDefaultDevices(1, 2);
            // The managers of the mode being left are asked for no channels and closed at the end,
            // so that they do not hold on to a device the new mode needs.
            m_inputDeviceManager->initialiseWithDefaultDevices(0, 0);
            m_outputDeviceManager->initialiseWithDefaultDevices(0, 0);
            m_generalDeviceManager->setCurrentAudioDeviceType(name, true);
            m_inputDeviceManager->closeAudioDevice();
            m_outputDeviceManager->closeAudioDevice();
        } else {
            m_isGeneralMode.store(false);
            m_generalDeviceManager->initialiseWithDefaultDevices(0, 0);
            m_inputDeviceManager->initialiseWithDefaultDevices(1, 0);
            m_outputDeviceManager->initialiseWithDefaultDevices(0, 2);
            // Input and output get the same type; the device name queries rely on that when they
            // ask the main manager alone.
            m_inputDeviceManager->setCurrentAudioDeviceType(name, true);
            m_outputDeviceManager->setCurrentAudioDeviceType(name, true);
            m_generalDeviceManager->closeAudioDevice();
        }
    });
}

std::vector<std::string> AudioDeviceManager::getAllOutputAudioDeviceNames()
{
    wake();
    return EngineMessageThread::call([this] {
        juce::AudioIODeviceType *type = mainManager().getCurrentDeviceTypeObject();
        // False asks for output names, true in the function below for input names. Without a
        // current type the list is empty.
        return type ? toStdStrings(type->getDeviceNames(false)) : std::vector<std::string>();
    });
}

std::vector<std::string> AudioDeviceManager::getAllInputAudioDeviceNames()
{
    wake();
    return EngineMessageThread::call([this] {
        // The main manager's type also answers for inputs, which works because both sides are
        // switched to the same type together.
        juce::AudioIODeviceType *type = mainManager().getCurrentDeviceTypeObject();
        return type ? toStdStrings(type->getDeviceNames(true)) : std::vector<std::string>();
    });
}

std::string AudioDeviceManager::getCurrentOutputAudioDeviceName()
{
    wake();
    return EngineMessageThread::call([this] {
        if (m_isGeneralMode.load()) {
            juce::AudioIODevice *device = m_generalDeviceManager->getCurrentAudioDevice();
            return device ? device->getName().toStdString() : std::string();
        }
        juce::AudioIODeviceType *type = m_outputDeviceManager->getCurrentDeviceTypeObject();
        juce::AudioIODevice *device = m_outputDeviceManager->getCurrentAudioDevice();
        // Where a type keeps inputs and outputs apart, the set-up holds the name of each side, so
        // it is taken from there. The same goes for a missing device, whose chosen name the set-up
        // may still know.
        if (!type || type->hasSeparateInputsAndOutputs() || !device)
            return m_outputDeviceManager->getAudioDeviceSetup().outputDeviceName.toStdString();
        return device->getName().toStdString();
    });
}

std::string AudioDeviceManager::getCurrentInputAudioDeviceName()
{
    wake();
    return EngineMessageThread::call([this] {
        if (m_isGeneralMode.load()) {
            juce::AudioIODevice *device = m_generalDeviceManager->getCurrentAudioDevice();
            return device ? device->getName().toStdString() : std::string();
        }
        juce::AudioIODeviceType *type = m_inputDeviceManager->getCurrentDeviceTypeObject();
        juce::AudioIODevice *device = m_inputDeviceManager->getCurrentAudioDevice();
        if (!type || type->hasSeparateInputsAndOutputs() || !device)
            return m_inputDeviceManager->getAudioDeviceSetup().inputDeviceName.toStdString();
        return device->getName().toStdString();
    });
}

std::string AudioDeviceManager::setCurrentOutputAudioDevice(const std::string &name)
{
    wake();
    return EngineMessageThread::call([&]() -> std::string {
        // The name must match a listed one exactly; otherwise the current device keeps running and
        // the error names the one asked for.
        if (!contains(getAllOutputAudioDeviceNames(), name)) {
            QOV_SDK_LOG << "no current device, current device type:" << getCurrentAudioDeviceType();
            return "no current device: " + name;
        }
        juce::AudioDeviceManager &manager = mainManager();
        juce::AudioIODevice *device = manager.getCurrentAudioDevice();
        // With no device there is no set-up worth changing, so the manager is initialised with the
        // name as its preference, which also attaches callback and listener.
        if (!device) {
            return m_isGeneralMode.load() ? initialiseGeneralDevice(juce::String(name))
                                          : initialiseOutputDevice(juce::String(name));
        }
        if (device->getName().toStdString() == name) {
            QOV_SDK_LOG << "no need change device: " << name;
            return std::string();
        }
        juce::AudioDeviceManager::AudioDeviceSetup setup = manager.getAudioDeviceSetup();
        setup.outputDeviceName = juce::String(name);
        // A general device serves both directions, so both names must be the same; changing one
        // would ask for two different devices.
        if (m_isGeneralMode.load())
            setup.inputDeviceName = juce::String(name);
        return applySetup(manager, setup);
    });
}

std::string AudioDeviceManager::setCurrentInputAudioDevice(const std::string &name)
{
    wake();
    return EngineMessageThread::call([&]() -> std::string {
        if (!contains(getAllInputAudioDeviceNames(), name)) {
            QOV_SDK_LOG << "no current device, current device type:" << getCurrentAudioDeviceType();
            return "no current device: " + name;
        }
        juce::AudioDeviceManager &manager = inputSideManager();
        if (!manager.getCurrentAudioDevice()) {
            return m_isGeneralMode.load() ? initialiseGeneralDevice(juce::String(name))
                                          : initialiseInputDevice(juce::String(name));
        }
        juce::AudioDeviceManager::AudioDeviceSetup setup = manager.getAudioDeviceSetup();
        // Compares with the name in the set-up, not the device's own. A matching name returns
        // success without reopening the device.
        if (setup.inputDeviceName.toStdString() == name) {
            QOV_SDK_LOG << "no need set already set name: " << name;
            return std::string();
        }
        setup.inputDeviceName = juce::String(name);
        return applySetup(manager, setup);
    });
}

// Tries a set-up up to twice and returns the last error, empty on success. The argument true marks
// it as the user's choice, which JUCE remembers as such.
std::string AudioDeviceManager::applySetup(
    juce::AudioDeviceManager &manager, const juce::AudioDeviceManager::AudioDeviceSetup &setup)
{
    juce::String error = manager.setAudioDeviceSetup(setup, true);
    if (error.isNotEmpty()) {
        QOV_SDK_LOG << "ret: " << error.toStdString();
        error = manager.setAudioDeviceSetup(setup, true);
        QOV_SDK_LOG << "ret2: " << error.toStdString();
    }
    return error.toStdString();
}

bool AudioDeviceManager::hasControlPanel()
{
    wake();
    return EngineMessageThread::call([this] {
        juce::AudioIODevice *device = mainDevice();
        return device && device->hasControlPanel();
    });
}

void AudioDeviceManager::showControlPanel()
{
    wake();
    EngineMessageThread::call([this] {
        if (juce::AudioIODevice *device = mainDevice())
            device->showControlPanel();
    });
}

bool AudioDeviceManager::hasSeparateInputsAndOutputs()
{
    wake();
    return EngineMessageThread::call([this] {
        juce::AudioIODeviceType *type = mainManager().getCurrentDeviceTypeObject();
        return type && type->hasSeparateInputsAndOutputs();
    });
}

// --- sample rate ---------------------------------------------------------------------------

std::vector<double> AudioDeviceManager::getAvailableSampleRates()
{
    wake();
    return EngineMessageThread::call([this] {
        std::vector<double> rates;
        if (m_isGeneralMode.load()) {
            if (juce::AudioIODevice *device = m_generalDeviceManager->getCurrentAudioDevice())
                for (double rate : device->getAvailableSampleRates())
                    rates.push_back(rate);
            return rates;
        }
        // The output device leads: without it the list is empty, which callers take as "nothing to
        // check against" rather than as "no rate allowed".
        juce::AudioIODevice *output = m_outputDeviceManager->getCurrentAudioDevice();
        if (!output)
            return rates;
        const juce::Array<double> outputRates = output->getAvailableSampleRates();
        juce::AudioIODevice *input = m_inputDeviceManager->getCurrentAudioDevice();
        if (input) {
            const juce::Array<double> inputRates = input->getAvailableSampleRates();
            // Keeps the rates both devices offer, in the output's order: 44100, 48000 and 96000
            // against 44100 and 48000 leaves 44100 and 48000. Callers fall back to the first
            // entry, so the order counts.
            for (double rate : outputRates)
                if (inputRates.contains(rate))
                    rates.push_back(rate);
        }
        // Reached without an input device or without a common rate. An output offering only 48000
        // beside an input offering only 44100 gives 48000, and the two then run at different
        // rates.
        if (rates.empty())
            for (double rate : outputRates)
                rates.push_back(rate);
        return rates;
    });
}

double AudioDeviceManager::getCurrentDeviceSampleRate()
{
    wake();
    return EngineMessageThread::call([this] {
        if (juce::AudioIODevice *device = mainDevice())
            return device->getCurrentSampleRate();
        QOV_SDK_LOG << "no current device ...";
        return kDefaultSampleRate;
    });
}

void AudioDeviceManager::setCurrentDeviceSampleRate(double sampleRate)
{
    wake();
    EngineMessageThread::call([&] {
        double rate = sampleRate;
        const std::vector<double> rates = getAvailableSampleRates();
        // An unlisted rate is replaced by the first listed: 22050 becomes 44100 when 44100 and
        // 48000 are offered. With an empty list the wish is passed on unchanged.
        if (!rates.empty() && !contains(rates, rate))
            rate = rates.front();
        // In general mode the input manager's device has been closed and is gone, so this call
        // returns at once and the next one sets the general device.
        setInputDeviceSampleRate(rate);
        setOutputDeviceSampleRate(rate);
    });
}

void AudioDeviceManager::setInputDeviceSampleRate(double sampleRate)
{
    juce::AudioIODevice *device = m_inputDeviceManager->getCurrentAudioDevice();
    if (!device)
        return;
    // Applying the same rate again would only risk an interruption, and stopping here also ends
    // the round that begins in onDeviceStarted().
    if (device->getCurrentSampleRate() == sampleRate) {
        QOV_SDK_LOG << "input no need change sampleRate: " << sampleRate;
        return;
    }
    // Needed because the chosen rate may come from the output alone, when the two devices have
    // none in common; the input then keeps its own.
    if (!device->getAvailableSampleRates().contains(sampleRate)) {
        QOV_SDK_LOG << "current input device do not support this sampleRate: " << sampleRate;
        return;
    }
    juce::AudioDeviceManager::AudioDeviceSetup setup = m_inputDeviceManager->getAudioDeviceSetup();
    setup.sampleRate = sampleRate;
    applySetup(*m_inputDeviceManager, setup);
}

void AudioDeviceManager::setOutputDeviceSampleRate(double sampleRate)
{
    // The main manager, so the same code serves the output device and the general one.
    juce::AudioDeviceManager &manager = mainManager();
    juce::AudioIODevice *device = manager.getCurrentAudioDevice();
    if (!device) {
        QOV_SDK_LOG << "no output device: " << sampleRate;
        return;
    }
    if (device->getCurrentSampleRate() == sampleRate) {
        QOV_SDK_LOG << "no need change sampleRate: " << sampleRate;
        return;
    }
    juce::AudioDeviceManager::AudioDeviceSetup setup = manager.getAudioDeviceSetup();
    setup.sampleRate = sampleRate;
    applySetup(manager, setup);
}

// --- channels ------------------------------------------------------------------------------

std::vector<std::string> AudioDeviceManager::getAllOutputChannelsNames()
{
    wake();
    return EngineMessageThread::call([this] {
        std::vector<std::string> pairs;
        juce::AudioIODevice *device = mainDevice();
        if (!device)
            return pairs;
        const juce::StringArray names = device->getOutputChannelNames();
        // Channels are listed in pairs: five of them give three entries, 0 with 1, 2 with 3, and 4
        // alone. The position in this list is the pair index the two functions below use.
        for (int i = 0; i < names.size(); i += 2) {
            if (i + 1 < names.size())
                pairs.push_back((names[i] + "/" + names[i + 1]).toStdString());
            else
                pairs.push_back(names[i].trim().toStdString());
        }
        return pairs;
    });
}

int AudioDeviceManager::getCurrentOutputChannelsIndex()
{
    wake();
    return EngineMessageThread::call([this] {
        juce::AudioIODevice *device = mainDevice();
        if (!device || getAllOutputChannelsNames().empty())
            return -1;
        const int lowest = device->getActiveOutputChannels().findNextSetBit(0);
        // Halving turns a channel into its pair: with channels 2 and 3 active, the lowest is 2 and
        // the pair is 1. No active channel gives -1.
        return lowest < 0 ? -1 : lowest / 2;
    });
}

void AudioDeviceManager::setCurrentOutputChannelsIndex(int pairIndex)
{
    wake();
    EngineMessageThread::call([&] {
        juce::AudioDeviceManager &manager = mainManager();
        juce::AudioDeviceManager::AudioDeviceSetup setup = manager.getAudioDeviceSetup();
        // Otherwise JUCE would choose the channels itself and ignore the mask.
        setup.useDefaultOutputChannels = false;
        setup.outputChannels.clear();
        // Pair 1 selects channels 2 and 3. The limit of 511 keeps the highest bit at 1023;
        // anything outside leaves the mask empty, which silences the device until a pair is
        // chosen.
        if (pairIndex >= 0 && pairIndex <= kMaxChannelIndex / 2) {
            setup.outputChannels.setBit(2 * pairIndex);
            juce::AudioIODevice *device = manager.getCurrentAudioDevice();
            // The second channel is added only if it exists: on a device with three channels, pair
            // 1 selects channel 2 alone. Without a device, too, only the first bit is set.
            if (device && device->getOutputChannelNames().size() > 2 * pairIndex + 1)
                setup.outputChannels.setBit(2 * pairIndex + 1);
        }
        applySetup(manager, setup);
    });
}

std::vector<std::string> AudioDeviceManager::getAllInputChannelsNames()
{
    wake();
    return EngineMessageThread::call([this] {
        juce::AudioIODevice *device = inputSideManager().getCurrentAudioDevice();
        // One entry for each channel, not pairs as for outputs, since recording takes a single
        // channel.
        return device ? toStdStrings(device->getInputChannelNames()) : std::vector<std::string>();
    });
}

int AudioDeviceManager::getCurrentInputChannelsIndex()
{
    wake();
    return EngineMessageThread::call([this] {
        juce::AudioIODevice *device = inputSideManager().getCurrentAudioDevice();
        if (!device || device->getInputChannelNames().isEmpty())
            return -1;
        // The lowest active channel, or -1 when none is active, the same answer as without a
        // device.
        return device->getActiveInputChannels().findNextSetBit(0);
    });
}

void AudioDeviceManager::setCurrentInputChannelsIndex(int channelIndex)
{
    wake();
    EngineMessageThread::call([&] {
        juce::AudioDeviceManager &manager = inputSideManager();
        juce::AudioDeviceManager::AudioDeviceSetup setup = manager.getAudioDeviceSetup();
        setup.useDefaultInputChannels = false;
        // Cleared first, so that the new channel replaces the old one instead of joining it. An
        // index of -1 or above 1023 leaves no channel selected.
        setup.inputChannels.clear();
        if (channelIndex >= 0 && channelIndex <= kMaxChannelIndex)
            setup.inputChannels.setBit(channelIndex);
        applySetup(manager, setup);
    });
}

// --- block size and bit depth --------------------------------------------------------------

std::vector<int> AudioDeviceManager::getAvailableSamplesPerBlock()
{
    wake();
    return EngineMessageThread::call([this] {
        std::vector<int> sizes;
        if (juce::AudioIODevice *device = mainDevice())
            for (int size : device->getAvailableBufferSizes())
                sizes.push_back(size);
        return sizes;
    });
}

void AudioDeviceManager::setSamplesPerBlock(int samples)
{
    wake();
    EngineMessageThread::call([&] {
        juce::AudioDeviceManager &manager = mainManager();
        juce::AudioDeviceManager::AudioDeviceSetup setup = manager.getAudioDeviceSetup();
        // The size is not compared with the device's list here; JUCE settles on one when it
        // applies the set-up. In separate mode only the output side is changed.
        setup.bufferSize = samples;
        applySetup(manager, setup);
    });
}

int AudioDeviceManager::getSamplesPerBlock()
{
    wake();
    return EngineMessageThread::call([this] {
        juce::AudioIODevice *device = mainDevice();
        // Without a device callers still get a usable block size, 1024.
        return device ? device->getCurrentBufferSizeSamples() : kDefaultSamplesPerBlock;
    });
}

int AudioDeviceManager::getDeviceBitDepth()
{
    wake();
    return EngineMessageThread::call([this] {
        juce::AudioIODevice *device = mainDevice();
        // Zero stands for "no device".
        return device ? device->getCurrentBitDepth() : 0;
    });
}

} // namespace qov
