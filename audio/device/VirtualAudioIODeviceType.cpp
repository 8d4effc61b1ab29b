/*
 * Simulates audio devices from a process-wide script that sets device lists, open failures and
 * block pacing. A type copies the scripted descriptions when it scans and builds devices from that
 * copy. A device checks its settings in open, and start then gives it a callback; blocks go
 * through runBlock, called by a Driver thread in real time or by step when manual stepping was on
 * at start. In each device m_stateMutex covers the callback and driver, m_ioMutex the sample
 * queues and captures. Script changes to the device list reach live types through a rescan on the
 * message thread.
 */
#include "device/VirtualAudioIODeviceType.h"

#include "EngineMessageThread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>
#include <utility>

namespace qov {

namespace {

// The process-wide state below is heap-held and never freed: devices and types may still be
// torn down by other static destructors at exit.
template <typename T>
T &leakedInstance()
{
    // C++ runs this initialization once even when threads race. There is one object per T, so each
    // accessor below needs a type of its own.
    static T *instance = new T;
    return *instance;
}

// The script.
struct Script
{
    // Guards the containers below; manualStepping is atomic and is read without it.
    std::mutex mutex;
    // By type name. A missing key means the default device, while a key with an empty list means a
    // type without devices.
    std::map<std::string, std::vector<VirtualDeviceDescription>> devices;
    std::map<std::string, bool> separate;
    // By device name: how many opens are still to fail, and the error text they return.
    std::map<std::string, std::pair<int, std::string>> failures;
    std::vector<std::string> testTypeNames;
    std::atomic<bool> manualStepping {false};
};

Script &script()
{
    return leakedInstance<Script>();
}

// Live type objects, for rescans after a script change. Recursive: a broadcast may reach a
// manager that builds or drops a type on the same thread.
struct TypeRegistry
{
    std::recursive_mutex mutex;
    // Not owned: a type adds itself in its constructor and removes itself in its destructor.
    std::vector<VirtualAudioIODeviceType *> types;
};

TypeRegistry &typeRegistry()
{
    return leakedInstance<TypeRegistry>();
}

// Open devices in the order they were opened.
struct DeviceRegistry
{
    std::mutex mutex;
    // Not owned: open adds the device and close removes it. The destructor closes too, so no entry
    // outlives its device.
    std::vector<VirtualAudioIODevice *> devices;
};

DeviceRegistry &deviceRegistry()
{
    return leakedInstance<DeviceRegistry>();
}

// What a type offers as long as the script has no entry for its name.
std::vector<VirtualDeviceDescription> defaultDevices()
{
    VirtualDeviceDescription device;
    device.name = "Virtual Device";
    device.inputChannelNames = {"Input 1", "Input 2"};
    device.outputChannelNames = {"Output 1", "Output 2"};
    device.defaultSampleRate = 48000.0;
    device.defaultBufferSize = 512;
    return {device};
}

// Every live type named typeName (all of them when empty) rescans and tells its managers,
// on the message thread where the JUCE managers live.
void broadcastTypes(const std::string &typeName)
{
    EngineMessageThread::post([typeName] {
        TypeRegistry &registry = typeRegistry();
        std::lock_guard<std::recursive_mutex> lock(registry.mutex);
        // Listeners may create or delete types while this loop runs, which would invalidate
        // iterators into the registry. The loop therefore walks a copy and looks each pointer up
        // again before using it.
        const std::vector<VirtualAudioIODeviceType *> snapshot = registry.types;
        for (VirtualAudioIODeviceType *type : snapshot) {
            const bool alive = std::find(registry.types.begin(), registry.types.end(), type)
                != registry.types.end();
            if (alive && (typeName.empty() || type->getTypeName().toStdString() == typeName))
                type->broadcastDeviceListChange();
        }
    });
}

// The next scripted failure of a device named name, consumed; empty when it opens.
juce::String takeOpenFailure(const juce::String &name)
{
    if (name.isEmpty())
        return {};
    Script &s = script();
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto found = s.failures.find(name.toStdString());
    if (found == s.failures.end() || found->second.first <= 0)
        return {};
    // With a count of 2, two opens fail and the third finds 0 and goes ahead. The spent entry
    // stays in the map and does no harm there.
    --found->second.first;
    return juce::String(found->second.second);
}

// With both sides present the result is what they share: 44100 and 48000 against 48000 and 96000
// leaves 48000. With one side it is that side's list. Sorting matters to callers that take the
// first entry as the lowest.
template <typename T>
juce::Array<T> common(const std::vector<T> &a, const std::vector<T> &b, bool hasA, bool hasB)
{
    juce::Array<T> result;
    if (hasA && hasB) {
        for (const T value : a)
            if (std::find(b.begin(), b.end(), value) != b.end())
                result.addIfNotAlreadyThere(value);
    } else {
        for (const T value : hasA ? a : b)
            result.addIfNotAlreadyThere(value);
    }
    result.sort();
    return result;
}

// Only the channels the device has: a request for more keeps the ones that exist, as JUCE's
// platform devices do (its managers ask for two channels by default).
juce::BigInteger clampChannels(
    const juce::BigInteger &requested, int count, std::vector<int> &index)
{
    juce::BigInteger active;
    index.clear();
    for (int channel = 0; channel < count; ++channel) {
        if (requested[channel]) {
            active.setBit(channel);
            // Position in index is the buffer number, the value is the device channel. Requesting
            // only channel 1 of 2 gives index {1}, so buffer 0 carries channel 1.
            index.push_back(channel);
        }
    }
    return active;
}

// A thread whose closure type has internal linkage, so the shared library exports nothing
// of it.
template <typename Runner>
std::thread startThread(Runner *runner)
{
    // The thread holds a bare pointer, so the runner must outlive it; the driver ensures this by
    // joining in its destructor.
    return std::thread([runner] { runner->run(); });
}

} // namespace

// --- the driver ---------------------------------------------------------------------------

// Calls the device's callback once per block at real-time pace. Sleeps to a deadline that
// advances by one block, so the pace does not drift with the time a block takes; after a
// stall it starts afresh instead of catching up in a burst.
class VirtualAudioIODevice::Driver
{
public:
    Driver(VirtualAudioIODevice &device, juce::AudioIODeviceCallback &callback)
        : m_device(device)
        , m_callback(callback)
        , m_period(std::chrono::nanoseconds(static_cast<std::int64_t>(
              1.0e9 * device.m_bufferSize / std::max(1.0, device.m_sampleRate))))
    {
        m_thread = startThread(this);
    }

    // Not from the driver's own thread (see requestStop).
    ~Driver()
    {
        // The flag has to be set before the join, or run would keep looping and the join would
        // never return.
        requestStop();
        m_thread.join();
    }

    // Any thread, the driver's own included: no block starts after the current one.
    void requestStop()
    {
        {
            // Changing the flag under the lock keeps it from slipping in between run's check and
            // its wait, where the wake-up would be lost.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_running = false;
        }
        m_wake.notify_all();
    }

    // Lets stop recognize a call from inside a block, where joining would mean a thread waiting
    // for itself.
    bool isDriverThread() const { return m_thread.get_id() == std::this_thread::get_id(); }

    void run()
    {
        juce::Thread::setCurrentThreadName("QOV virtual device");
        auto deadline = std::chrono::steady_clock::now();
        std::unique_lock<std::mutex> lock(m_mutex);
        while (m_running) {
            // The block runs unlocked because the callback may stop the device, and requestStop
            // then takes this mutex on the same thread.
            lock.unlock();
            m_device.runBlock(m_callback);
            lock.lock();
            deadline += m_period;
            const auto now = std::chrono::steady_clock::now();
            // With a 10 ms period, a lag of 30 ms is made up by blocks that follow without a wait,
            // since their deadlines have passed. A lag of 50 ms exceeds four periods, so the
            // deadline moves to now and the missed blocks are dropped.
            if (now - deadline > 4 * m_period)
                deadline = now;
            // Ends at the deadline or as soon as a stop is requested; the predicate ignores
            // spurious wake-ups.
            m_wake.wait_until(lock, deadline, [this] { return !m_running; });
        }
    }

private:
    VirtualAudioIODevice &m_device;
    // Its own copy: stop() clears the device's before it joins the driver.
    juce::AudioIODeviceCallback &m_callback;
    // Length of one block: 512 samples at 48000 Hz give 10666666 ns, the fraction cut off.
    const std::chrono::nanoseconds m_period;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_running = true;
    // Started in the constructor's body, once all other members exist, because run uses them at
    // once.
    std::thread m_thread;
};

// --- the device ---------------------------------------------------------------------------

VirtualAudioIODevice::VirtualAudioIODevice(const juce::String &typeName,
    const VirtualDeviceDescription &output, const VirtualDeviceDescription &input)
    : juce::AudioIODevice(
        output.name.empty() ? juce::String(input.name) : juce::String(output.name), typeName)
    , m_outputName(output.name)
    , m_inputName(input.name)
    , m_output(output)
    , m_input(input)
{
    // Sized by all channels of the device, not just the active ones, so injectInput and
    // takeCapturedOutput take device channel numbers. A missing side has no queues.
    m_injected.resize(hasInputSide() ? m_input.inputChannelNames.size() : 0);
    m_injectedRead.resize(m_injected.size(), 0);
    m_captured.resize(hasOutputSide() ? m_output.outputChannelNames.size() : 0);
}

VirtualAudioIODevice::~VirtualAudioIODevice()
{
    // May still call audioDeviceStopped, so a callback that was never stopped must be alive here.
    close();
}

juce::StringArray VirtualAudioIODevice::getOutputChannelNames()
{
    juce::StringArray names;
    if (hasOutputSide())
        for (const auto &name : m_output.outputChannelNames)
            names.add(juce::String(name));
    return names;
}

juce::StringArray VirtualAudioIODevice::getInputChannelNames()
{
    juce::StringArray names;
    if (hasInputSide())
        for (const auto &name : m_input.inputChannelNames)
            names.add(juce::String(name));
    return names;
}

// A combined device offers what both sides offer.
juce::Array<double> VirtualAudioIODevice::getAvailableSampleRates()
{
    return common(m_output.sampleRates, m_input.sampleRates, hasOutputSide(), hasInputSide());
}

juce::Array<int> VirtualAudioIODevice::getAvailableBufferSizes()
{
    return common(m_output.bufferSizes, m_input.bufferSizes, hasOutputSide(), hasInputSide());
}

int VirtualAudioIODevice::getDefaultBufferSize()
{
    const juce::Array<int> sizes = getAvailableBufferSizes();
    const int preferred = hasOutputSide() ? m_output.defaultBufferSize : m_input.defaultBufferSize;
    // If the preferred size is not on offer, the smallest one is used: a preferred 512 with 128
    // and 256 on offer gives 128.
    if (sizes.contains(preferred) || sizes.isEmpty())
        return preferred;
    return sizes.getFirst();
}

juce::String VirtualAudioIODevice::open(const juce::BigInteger &inputChannels,
    const juce::BigInteger &outputChannels, double sampleRate, int bufferSizeSamples)
{
    // Comes first so that no block runs while the buffers are resized. It also means that a failed
    // open leaves the device closed, even if it was open before.
    close();

    // The input's count is consulted only when the output reported no failure, so a combined
    // device with one name on both sides uses up one failure per failed open.
    juce::String error = takeOpenFailure(m_outputName);
    if (error.isEmpty())
        error = takeOpenFailure(m_inputName);

    const juce::Array<double> rates = getAvailableSampleRates();
    // Zero or less asks for the default rate, or the lowest one offered if the default is not
    // among them.
    if (sampleRate <= 0.0) {
        const double preferred
            = hasOutputSide() ? m_output.defaultSampleRate : m_input.defaultSampleRate;
        sampleRate = rates.contains(preferred) || rates.isEmpty() ? preferred : rates.getFirst();
    }
    if (bufferSizeSamples <= 0)
        bufferSizeSamples = getDefaultBufferSize();
    // Also rejects a default taken above when the two sides share no rate. A scripted failure
    // takes precedence over this error, and this one over a bad buffer size.
    if (error.isEmpty() && !rates.contains(sampleRate))
        error = "unsupported sample rate: " + juce::String(sampleRate);
    if (error.isEmpty() && !getAvailableBufferSizes().contains(bufferSizeSamples))
        error = "unsupported buffer size: " + juce::String(bufferSizeSamples);

    {
        std::lock_guard<std::mutex> errorLock(m_errorMutex);
        // Stored on success too, where the empty string clears the error of an earlier attempt.
        m_lastError = error;
    }
    if (error.isNotEmpty())
        return error;

    std::lock_guard<std::recursive_mutex> lock(m_stateMutex);

    m_activeInputs
        = clampChannels(inputChannels, getInputChannelNames().size(), m_activeInputIndex);
    m_activeOutputs
        = clampChannels(outputChannels, getOutputChannelNames().size(), m_activeOutputIndex);
    m_sampleRate = sampleRate;
    m_bufferSize = bufferSizeSamples;
    {
        std::lock_guard<std::mutex> io(m_ioMutex);
        // One buffer per active channel, allocated here so that runBlock need not allocate.
        m_inputScratch.setSize(static_cast<int>(m_activeInputIndex.size()), m_bufferSize);
        m_outputScratch.setSize(static_cast<int>(m_activeOutputIndex.size()), m_bufferSize);
        m_inputScratch.clear();
        m_outputScratch.clear();
        // These pointers refer to the scratch buffers' memory and must be collected again after
        // each setSize.
        m_inputPointers.assign(m_inputScratch.getArrayOfReadPointers(),
            m_inputScratch.getArrayOfReadPointers() + m_inputScratch.getNumChannels());
        m_outputPointers.assign(m_outputScratch.getArrayOfWritePointers(),
            m_outputScratch.getArrayOfWritePointers() + m_outputScratch.getNumChannels());
    }
    m_isOpen = true;

    DeviceRegistry &registry = deviceRegistry();
    // The registry lock is taken inside m_stateMutex here. close releases it before taking
    // m_stateMutex, which keeps the opposite nesting, and with it a deadlock, from arising.
    std::lock_guard<std::mutex> registryLock(registry.mutex);
    registry.devices.push_back(this);
    return {};
}

void VirtualAudioIODevice::close()
{
    // Runs before any lock is taken, because it may join a driver and calls back into the
    // callback.
    stop();
    {
        DeviceRegistry &registry = deviceRegistry();
        std::lock_guard<std::mutex> registryLock(registry.mutex);
        registry.devices.erase(std::remove(registry.devices.begin(), registry.devices.end(), this),
            registry.devices.end());
    }
    std::lock_guard<std::recursive_mutex> lock(m_stateMutex);
    m_isOpen = false;
}

bool VirtualAudioIODevice::isOpen()
{
    return m_isOpen.load();
}

void VirtualAudioIODevice::start(juce::AudioIODeviceCallback *callback)
{
    if (callback == nullptr)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(m_stateMutex);
        // Starting the callback that already plays changes nothing: it gets no second
        // audioDeviceAboutToStart and the block count goes on.
        if (!m_isOpen || m_callback == callback)
            return;
    }
    stop(); // one callback at a time

    // Called before m_callback is set and before a driver exists, so the callback can prepare
    // itself ahead of its first block.
    callback->audioDeviceAboutToStart(this);
    std::lock_guard<std::recursive_mutex> lock(m_stateMutex);
    m_callback = callback;
    m_isPlaying.store(true);
    m_blockCount.store(0);
    // Read once per start; a later setManualStepping takes effect at the next start.
    m_manual = VirtualDevices::isManualStepping();
    // Last, because the new thread may run a block immediately.
    if (!m_manual)
        m_driver = std::make_unique<Driver>(*this, *callback);
}

void VirtualAudioIODevice::stop()
{
    juce::AudioIODeviceCallback *stopped = nullptr;
    std::unique_ptr<Driver> joined[2];
    {
        // Waits for a block that step() runs on another thread. Drivers are joined after the
        // lock is released, since their block may stop the device too; from inside its own
        // block a driver cannot join itself: it only learns that no further block follows.
        std::lock_guard<std::recursive_mutex> lock(m_stateMutex);
        // Left over from a stop made inside that driver's own block; the first stop from another
        // thread joins it.
        if (m_stoppedDriver != nullptr && !m_stoppedDriver->isDriverThread())
            joined[0] = std::move(m_stoppedDriver);
        if (m_driver != nullptr && m_driver->isDriverThread()) {
            m_driver->requestStop();
            m_stoppedDriver = std::move(m_driver);
        }
        // Empty if the driver was just moved to m_stoppedDriver.
        joined[1] = std::move(m_driver);
        stopped = m_callback;
        // Clearing it ends the loop in step and makes a second stop skip the audioDeviceStopped
        // call.
        m_callback = nullptr;
        m_isPlaying.store(false);
    }
    // Both drivers are joined before the callback hears of the stop, so no driver block follows
    // audioDeviceStopped. Only a stop from inside a block delivers it while that block is still
    // running.
    joined[0].reset();
    joined[1].reset();
    if (stopped != nullptr)
        stopped->audioDeviceStopped();
}

bool VirtualAudioIODevice::isPlaying()
{
    return m_isPlaying.load();
}

juce::String VirtualAudioIODevice::getLastError()
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    return m_lastError;
}

// Called by the callback from inside a block, so without m_stateMutex; open and close do not
// run while blocks do.
int VirtualAudioIODevice::getCurrentBufferSizeSamples()
{
    // Before the first successful open there is no size yet, so the default is reported.
    return m_bufferSize > 0 ? m_bufferSize : getDefaultBufferSize();
}

double VirtualAudioIODevice::getCurrentSampleRate()
{
    return m_sampleRate;
}

int VirtualAudioIODevice::getCurrentBitDepth()
{
    return hasOutputSide() ? m_output.bitDepth : m_input.bitDepth;
}

juce::BigInteger VirtualAudioIODevice::getActiveOutputChannels() const
{
    return m_activeOutputs;
}

juce::BigInteger VirtualAudioIODevice::getActiveInputChannels() const
{
    return m_activeInputs;
}

int VirtualAudioIODevice::getOutputLatencyInSamples()
{
    return 0;
}

int VirtualAudioIODevice::getInputLatencyInSamples()
{
    return 0;
}

bool VirtualAudioIODevice::hasControlPanel() const
{
    return (hasOutputSide() && m_output.hasControlPanel)
        || (hasInputSide() && m_input.hasControlPanel);
}

bool VirtualAudioIODevice::showControlPanel()
{
    return false; // nothing to change
}

int VirtualAudioIODevice::step(int blocks)
{
    // Held for all the blocks, so a stop from another thread waits for the last one. The mutex is
    // recursive, which lets the callback stop the device from this thread.
    std::lock_guard<std::recursive_mutex> lock(m_stateMutex);
    int run = 0;
    // The callback may stop the device from inside a block.
    for (; run < blocks && m_callback != nullptr && m_manual; ++run)
        runBlock(*m_callback);
    // Fewer than requested if the callback stopped the device, and 0 while a driver sets the pace.
    return run;
}

void VirtualAudioIODevice::injectInput(int channel, const std::vector<float> &samples)
{
    std::lock_guard<std::mutex> io(m_ioMutex);
    if (channel < 0 || channel >= static_cast<int>(m_injected.size()))
        return;
    // Appends behind samples not yet read, so successive calls play back to back.
    auto &queue = m_injected[static_cast<std::size_t>(channel)];
    queue.insert(queue.end(), samples.begin(), samples.end());
}

void VirtualAudioIODevice::setCapturing(bool on, int reserveSamples)
{
    std::lock_guard<std::mutex> io(m_ioMutex);
    // Switching capture off keeps what was recorded until it is taken.
    m_capturing = on;
    // The room is added to what is already captured, so this many further samples fit without an
    // allocation in the block.
    if (on && reserveSamples > 0)
        for (auto &captured : m_captured)
            captured.reserve(captured.size() + static_cast<std::size_t>(reserveSamples));
}

std::vector<float> VirtualAudioIODevice::takeCapturedOutput(int channel)
{
    std::lock_guard<std::mutex> io(m_ioMutex);
    std::vector<float> taken;
    if (channel < 0 || channel >= static_cast<int>(m_captured.size()))
        return taken;
    auto &captured = m_captured[static_cast<std::size_t>(channel)];
    // The swap empties the channel, so each captured sample is handed out once.
    taken.swap(captured);
    if (m_capturing)
        captured.reserve(taken.capacity()); // keep the room the test asked for
    return taken;
}

// One device block: the injected input (then silence) in, the callback, the output captured.
// Allocation-free unless a capture outgrows the room reserved for it.
void VirtualAudioIODevice::runBlock(juce::AudioIODeviceCallback &callback)
{
    const int samples = m_bufferSize;
    {
        // Released before the callback runs, so samples can be injected or taken during a block,
        // even by the callback itself.
        std::lock_guard<std::mutex> io(m_ioMutex);
        for (std::size_t k = 0; k < m_activeInputIndex.size(); ++k) {
            const auto channel = static_cast<std::size_t>(m_activeInputIndex[k]);
            float *destination = m_inputScratch.getWritePointer(static_cast<int>(k));
            std::vector<float> &queue = m_injected[channel];
            std::size_t &read = m_injectedRead[channel];
            // With 700 samples queued and blocks of 512, the first block takes 512. The second
            // takes the remaining 188 and is filled up with 324 zeros.
            const std::size_t available = queue.size() - read;
            const std::size_t taken = std::min(available, static_cast<std::size_t>(samples));
            if (taken > 0)
                std::memcpy(destination, queue.data() + read, taken * sizeof(float));
            std::fill(destination + taken, destination + samples, 0.0f);
            read += taken;
            // Samples leave the queue only once all are read; until then the read position moves,
            // which avoids shifting memory in a block.
            if (read == queue.size()) {
                queue.clear(); // keeps the capacity
                read = 0;
            }
        }
    }
    // A callback that leaves a channel unwritten thus yields silence instead of the previous
    // block.
    m_outputScratch.clear();

    juce::AudioIODeviceCallbackContext context;
    callback.audioDeviceIOCallbackWithContext(m_inputPointers.data(),
        static_cast<int>(m_inputPointers.size()), m_outputPointers.data(),
        static_cast<int>(m_outputPointers.size()), samples, context);

    {
        std::lock_guard<std::mutex> io(m_ioMutex);
        if (m_capturing) {
            for (std::size_t k = 0; k < m_activeOutputIndex.size(); ++k) {
                const float *written = m_outputPointers[k];
                // Buffer k holds the k-th active channel but is stored under its device channel
                // number. Inactive channels capture nothing.
                auto &captured = m_captured[static_cast<std::size_t>(m_activeOutputIndex[k])];
                captured.insert(captured.end(), written, written + samples);
            }
        }
    }
    // Counted after the capture, so whoever sees the new count also finds that block's samples
    // recorded.
    m_blockCount.fetch_add(1);
}

// --- the type -----------------------------------------------------------------------------

VirtualAudioIODeviceType::VirtualAudioIODeviceType(const juce::String &typeName)
    : juce::AudioIODeviceType(typeName)
{
    TypeRegistry &registry = typeRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    registry.types.push_back(this);
}

VirtualAudioIODeviceType::~VirtualAudioIODeviceType()
{
    TypeRegistry &registry = typeRegistry();
    // A broadcast holds this lock while it rescans, so a type deleted on another thread waits
    // until the broadcast is done.
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    registry.types.erase(
        std::remove(registry.types.begin(), registry.types.end(), this), registry.types.end());
}

void VirtualAudioIODeviceType::scanForDevices()
{
    // A copy: later script changes stay invisible to this type until the next scan.
    m_devices = VirtualDevices::getDevices(getTypeName().toStdString());
    m_hasScanned = true;
}

juce::StringArray VirtualAudioIODeviceType::getDeviceNames(bool wantInputNames) const
{
    juce::StringArray names;
    for (const auto &device : m_devices) {
        // A device with channels on both sides appears in both lists.
        const bool listed = wantInputNames ? !device.inputChannelNames.empty()
                                           : !device.outputChannelNames.empty();
        if (listed && !device.name.empty())
            names.addIfNotAlreadyThere(juce::String(device.name));
    }
    return names;
}

int VirtualAudioIODeviceType::getDefaultDeviceIndex(bool forInput) const
{
    return getDeviceNames(forInput).isEmpty() ? -1 : 0;
}

int VirtualAudioIODeviceType::getIndexOfDevice(juce::AudioIODevice *device, bool asInput) const
{
    auto *virtualDevice = dynamic_cast<VirtualAudioIODevice *>(device);
    if (virtualDevice == nullptr || virtualDevice->getTypeName() != getTypeName())
        return -1;
    // The name of the side asked for, which is empty on a device without that side and then gives
    // -1.
    const juce::String &name = asInput ? virtualDevice->m_inputName : virtualDevice->m_outputName;
    return name.isEmpty() ? -1 : getDeviceNames(asInput).indexOf(name);
}

bool VirtualAudioIODeviceType::hasSeparateInputsAndOutputs() const
{
    // Asked of the script on each call, so a change applies without a rescan.
    return VirtualDevices::hasSeparateInputsAndOutputs(getTypeName().toStdString());
}

juce::AudioIODevice *VirtualAudioIODeviceType::createDevice(
    const juce::String &outputDeviceName, const juce::String &inputDeviceName)
{
    // Only the sides that the named devices have; a type without separate inputs and outputs
    // opens one device for both (the output's name, else the input's).
    const auto find
        = [this](const juce::String &name, bool asInput) -> const VirtualDeviceDescription * {
        for (const auto &device : m_devices) {
            const bool hasSide
                = asInput ? !device.inputChannelNames.empty() : !device.outputChannelNames.empty();
            if (hasSide && juce::String(device.name) == name)
                return &device;
        }
        return nullptr;
    };

    juce::String outputName = outputDeviceName;
    juce::String inputName = inputDeviceName;
    if (!hasSeparateInputsAndOutputs()) {
        // The output's name wins: with output A and input B, B is ignored and A serves whichever
        // sides it has. If A has no inputs, the device is output-only.
        const juce::String name = outputName.isNotEmpty() ? outputName : inputName;
        outputName = find(name, false) != nullptr ? name : juce::String();
        inputName = find(name, true) != nullptr ? name : juce::String();
        if (outputName.isEmpty() && inputName.isEmpty())
            return nullptr;
    }
    if (outputName.isEmpty() && inputName.isEmpty())
        return nullptr;

    VirtualDeviceDescription output;
    VirtualDeviceDescription input;
    if (outputName.isNotEmpty()) {
        const VirtualDeviceDescription *found = find(outputName, false);
        // A named side that is not listed fails the whole request instead of giving a device with
        // one side missing.
        if (found == nullptr)
            return nullptr;
        output = *found;
    }
    if (inputName.isNotEmpty()) {
        const VirtualDeviceDescription *found = find(inputName, true);
        if (found == nullptr)
            return nullptr;
        input = *found;
    }
    // The caller owns the device. It keeps copies of the descriptions, so a rescan does not alter
    // it.
    return new VirtualAudioIODevice(getTypeName(), output, input);
}

void VirtualAudioIODeviceType::broadcastDeviceListChange()
{
    // Must precede the notification, since listeners that read the names would otherwise get the
    // old list.
    scanForDevices();
    callDeviceChangeListeners();
}

// --- the script ---------------------------------------------------------------------------

namespace VirtualDevices {

void setDevices(const std::string &typeName, std::vector<VirtualDeviceDescription> devices)
{
    {
        // The inner scope frees the script's mutex before the broadcast, whose rescan locks it
        // again through getDevices.
        Script &s = script();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.devices[typeName] = std::move(devices);
    }
    broadcastTypes(typeName);
}

std::vector<VirtualDeviceDescription> getDevices(const std::string &typeName)
{
    Script &s = script();
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto found = s.devices.find(typeName);
    return found != s.devices.end() ? found->second : defaultDevices();
}

void setHasSeparateInputsAndOutputs(const std::string &typeName, bool separate)
{
    Script &s = script();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.separate[typeName] = separate;
}

bool hasSeparateInputsAndOutputs(const std::string &typeName)
{
    Script &s = script();
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto found = s.separate.find(typeName);
    // A type the script says nothing about counts as having separate inputs and outputs.
    return found == s.separate.end() || found->second;
}

void failNextOpens(const std::string &deviceName, int count, const std::string &error)
{
    Script &s = script();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Zero or less cancels pending failures; otherwise the new count replaces the old one and is
    // not added to it.
    if (count <= 0)
        s.failures.erase(deviceName);
    else
        s.failures[deviceName] = {count, error};
}

void setManualStepping(bool manual)
{
    script().manualStepping.store(manual);
}

bool isManualStepping()
{
    return script().manualStepping.load();
}

void addTestTypeName(const std::string &typeName)
{
    Script &s = script();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!typeName.empty()
        && std::find(s.testTypeNames.begin(), s.testTypeNames.end(), typeName)
            == s.testTypeNames.end())
        s.testTypeNames.push_back(typeName);
}

std::vector<std::string> testTypeNames()
{
    Script &s = script();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.testTypeNames;
}

VirtualAudioIODevice *findOpenDevice(const std::string &deviceName)
{
    // Found by its output or its input name. A scripted device may be open twice (as an
    // output-only and an input-only device of two managers): the one opened last wins.
    DeviceRegistry &registry = deviceRegistry();
    // The lock protects the search only. The returned pointer is not owned, and the caller must
    // see to it that the device is not deleted while in use.
    std::lock_guard<std::mutex> lock(registry.mutex);
    const juce::String name(deviceName);
    for (auto it = registry.devices.rbegin(); it != registry.devices.rend(); ++it)
        if ((*it)->m_outputName == name || (*it)->m_inputName == name)
            return *it;
    return nullptr;
}

bool isForced()
{
    // The environment is read on each call, and the value must match the type name exactly, case
    // included.
    const char *chosen = std::getenv("QOV_AUDIO_DEVICE_TYPE");
    return chosen != nullptr && std::strcmp(chosen, VirtualAudioIODeviceType::kTypeName) == 0;
}

void resetScript()
{
    {
        Script &s = script();
        std::lock_guard<std::mutex> lock(s.mutex);
        // testTypeNames is left alone, so names added for tests survive a reset.
        s.devices.clear();
        s.separate.clear();
        s.failures.clear();
        s.manualStepping.store(false);
    }
    // The empty name addresses every live type. Devices already open keep their descriptions and
    // their stepping mode until they are started again.
    broadcastTypes({});
}

} // namespace VirtualDevices

} // namespace qov
