#include "record/AudioRecorder.h"

#include "DebugLog.h"
#include "EngineMessageThread.h"
#include "EngineNotifier.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace qov {

namespace {

// About 0.68 s at 48 kHz: what the queue absorbs while the disk stalls.
constexpr int kQueueSamples = 32768;
constexpr int kStreamBufferBytes = 32768;
// How often the recorder's thread empties the queue; the device thread never wakes it,
// since waking takes a lock.
constexpr int kDrainIntervalMs = 5;
constexpr int kZeroChunk = 4096;
const float kZeros[kZeroChunk] = {};

void deliverProgress(const EngineEvent &event)
{
    AudioRecorder::g_recordProgressHandler.call(event.value);
}

void logDroppedBlock(const EngineEvent &event)
{
    // Names the device entry, where the samples were lost, not the notifier thread.
    DebugLog(__FILE__, "audioDeviceIOCallback", __LINE__) << "Write data failed: "
                                                          << "numSamples: " << event.id;
}

} // namespace

// One take: the file writer and the queue that carries the first input channel from the
// device thread to the recorder's thread, which writes the file and grows the memory copy
// with the same samples, so both always hold the same timeline.
class AudioRecorder::TakeWriter : public juce::TimeSliceClient
{
public:
    TakeWriter(AudioRecorder &owner, std::unique_ptr<juce::AudioFormatWriter> writer,
        double sampleRate, std::int64_t delaySamples)
        : m_delaySamples(delaySamples)
        , m_owner(owner)
        , m_writer(std::move(writer))
        , m_sampleRate(sampleRate)
        , m_fifo(kQueueSamples + 1) // the fifo keeps one slot free
        , m_queue(static_cast<std::size_t>(kQueueSamples + 1), 0.0f)
    { }

    // Device thread, under the writer lock. Samples that find no room are counted and later
    // replaced by as many zeros, before any newer sample, so the take keeps its length.
    void push(const float *samples, int count)
    {
        if (m_owedZeros > 0) {
            const auto zeros
                = static_cast<int>(std::min<std::int64_t>(m_owedZeros, m_fifo.getFreeSpace()));
            enqueue(nullptr, zeros);
            m_owedZeros -= zeros;
            if (m_owedZeros > 0) {
                m_owedZeros += count;
                return;
            }
        }
        const int accepted = std::min(count, m_fifo.getFreeSpace());
        enqueue(samples, accepted);
        if (accepted < count) {
            m_owedZeros += count - accepted;
            if (!m_reportedDrop) {
                m_reportedDrop = true;
                EngineEvent event;
                event.deliver = &logDroppedBlock;
                event.id = count;
                EngineNotifier::post(event);
            }
        }
    }

    // Recorder thread.
    int useTimeSlice() override
    {
        if (drain() > 0) {
            EngineEvent event;
            event.deliver = &deliverProgress;
            event.value = static_cast<double>(m_recordedCount) / m_sampleRate;
            EngineNotifier::post(event);
        }
        return kDrainIntervalMs;
    }

    // The closing thread, once the take is off the device path and the recorder's thread.
    // Writes what is queued and the zeros still owed, then completes the file.
    void finish()
    {
        drain();
        while (m_owedZeros > 0) {
            const auto zeros = static_cast<int>(std::min<std::int64_t>(m_owedZeros, kZeroChunk));
            writeOut(kZeros, zeros);
            m_owedZeros -= zeros;
        }
        m_writer.reset(); // writes the header and closes the file
    }

    // Input samples still to discard for latency compensation; device thread.
    std::int64_t m_delaySamples = 0;

private:
    void enqueue(const float *samples, int count)
    {
        if (count <= 0)
            return;
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        m_fifo.prepareToWrite(count, start1, size1, start2, size2);
        float *queue = m_queue.data();
        if (samples) {
            std::copy_n(samples, size1, queue + start1);
            std::copy_n(samples + size1, size2, queue + start2);
        } else {
            std::fill_n(queue + start1, size1, 0.0f);
            std::fill_n(queue + start2, size2, 0.0f);
        }
        m_fifo.finishedWrite(size1 + size2);
    }

    int drain()
    {
        const int ready = m_fifo.getNumReady();
        if (ready <= 0)
            return 0;
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        m_fifo.prepareToRead(ready, start1, size1, start2, size2);
        writeOut(m_queue.data() + start1, size1);
        writeOut(m_queue.data() + start2, size2);
        m_fifo.finishedRead(size1 + size2);
        return size1 + size2;
    }

    void writeOut(const float *samples, int count)
    {
        if (count <= 0)
            return;
        if (!m_writer->writeFromFloatArrays(&samples, 1, count) && !m_reportedWriteError) {
            m_reportedWriteError = true;
            QOV_SDK_LOG << "Writing the record file failed; numSamples: " << count;
        }
        m_recordedCount = m_owner.appendRecordData(samples, count);
    }

    AudioRecorder &m_owner;
    std::unique_ptr<juce::AudioFormatWriter> m_writer;
    const double m_sampleRate;
    juce::AbstractFifo m_fifo;
    std::vector<float> m_queue;
    // Device thread until the take is closed.
    std::int64_t m_owedZeros = 0;
    bool m_reportedDrop = false;
    // Recorder thread until the take is closed.
    std::size_t m_recordedCount = 0;
    bool m_reportedWriteError = false;
};

HandlerSlot<void(double)> AudioRecorder::g_recordProgressHandler;
HandlerSlot<void()> AudioRecorder::g_recordStoppedHandler;

AudioRecorder *AudioRecorder::shared()
{
    static AudioRecorder recorder;
    return &recorder;
}

// The writer thread starts with the first take: an idle thread of its kind still looks for
// clients twice a second.
AudioRecorder::AudioRecorder() = default;

AudioRecorder::~AudioRecorder()
{
    std::unique_ptr<TakeWriter> take;
    {
        std::lock_guard<std::mutex> control(m_controlLock);
        take = detachTake();
    }
    if (take) {
        m_writerThread.removeTimeSliceClient(take.get());
        take->finish();
    }
    m_writerThread.stopThread(4000);
}

std::unique_ptr<AudioRecorder::TakeWriter> AudioRecorder::detachTake()
{
    const juce::ScopedLock writerGuard(m_writerLock);
    m_activeWriter.store(nullptr);
    return std::move(m_takeWriter);
}

bool AudioRecorder::startRecording(const juce::File &file)
{
    EngineNotifier::start(); // the device thread reports dropped samples through it

    std::lock_guard<std::mutex> control(m_controlLock);
    if (std::unique_ptr<TakeWriter> previous = detachTake()) {
        m_writerThread.removeTimeSliceClient(previous.get());
        previous->finish();
    }

    const double rate = m_sampleRate.load();
    if (rate <= 0.0)
        return false;

    // A folder is never replaced by a take; an old file that cannot be deleted is overwritten
    // from its start (the stream would otherwise append to it).
    if (file.isDirectory()) {
        QOV_SDK_LOG << "Cannot create the record file: " << file.getFullPathName();
        return false;
    }
    file.deleteFile();
    std::unique_ptr<juce::FileOutputStream> stream = file.createOutputStream(kStreamBufferBytes);
    if (stream && (!stream->setPosition(0) || stream->truncate().failed()))
        stream.reset();
    if (!stream) {
        QOV_SDK_LOG << "Cannot create the record file: " << file.getFullPathName();
        return false;
    }
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(stream.get(), rate, 1, 16, {}, 0));
    if (!writer) {
        QOV_SDK_LOG << "Cannot create the WAV writer: " << file.getFullPathName();
        stream.reset();
        file.deleteFile();
        return false;
    }
    stream.release(); // the writer owns it now

    // Converted only inside the integer range: a delay beyond it discards the whole take,
    // a negative or undefined one nothing.
    const double delay = m_fixedRecordDelayTime.load() * rate;
    std::int64_t delaySamples = 0;
    if (delay >= 0x1p63)
        delaySamples = std::numeric_limits<std::int64_t>::max();
    else if (delay > 0.0)
        delaySamples = static_cast<std::int64_t>(delay);
    auto take = std::make_unique<TakeWriter>(*this, std::move(writer), rate, delaySamples);
    clearRecordData();
    if (!m_writerThread.isThreadRunning())
        m_writerThread.startThread();
    m_writerThread.addTimeSliceClient(take.get());

    const juce::ScopedLock writerGuard(m_writerLock);
    m_activeWriter.store(take.get());
    m_takeWriter = std::move(take);
    return true;
}

void AudioRecorder::stopRecording()
{
    std::uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> control(m_controlLock);
        std::unique_ptr<TakeWriter> take = detachTake();
        if (!take)
            return;
        m_writerThread.removeTimeSliceClient(take.get());
        take->finish();
        std::lock_guard<std::mutex> dataGuard(m_dataLock);
        generation = m_recordGeneration;
    }

    const auto release = [this, generation] {
        std::vector<float> freed; // released outside the lock
        std::lock_guard<std::mutex> dataGuard(m_dataLock);
        // A take started meanwhile owns the memory copy.
        if (generation == m_recordGeneration)
            freed = releaseRecordDataLocked();
    };

    // The handler reads the whole take, so the memory copy stays until it has run.
    if (g_recordStoppedHandler.isSet()) {
        if (EngineNotifier::isNotifierThread()) {
            g_recordStoppedHandler.call();
        } else if (EngineMessageThread::isThisTheMessageThread()) {
            // A device stop. A handler may be waiting for this thread, so this thread does
            // not wait for the handlers: the stopped handler frees the copy once it ran.
            if (EngineNotifier::postTask([release] {
                    g_recordStoppedHandler.call();
                    release();
                }))
                return;
            g_recordStoppedHandler.call();
        } else if (!EngineNotifier::postTask([] { g_recordStoppedHandler.call(); })) {
            g_recordStoppedHandler.call();
        } else if (!EngineNotifier::waitUntilDelivered()) {
            QOV_SDK_LOG << "The record stopped handler did not return in time";
        }
    }
    release();
}

bool AudioRecorder::isRecording() const
{
    return m_activeWriter.load() != nullptr;
}

void AudioRecorder::audioDeviceIOCallback(
    const float *const *inputChannelData, int numInputChannels, int numSamples)
{
    if (m_activeWriter.load() == nullptr)
        return;
    const juce::ScopedTryLock writerGuard(m_writerLock);
    if (!writerGuard.isLocked())
        return; // a start or stop is switching takes; the block belongs to neither
    TakeWriter *take = m_activeWriter.load();
    if (!take || numInputChannels <= 0 || !inputChannelData || !inputChannelData[0]
        || numSamples <= 0 || m_sampleRate.load() == 0.0)
        return;

    const float *samples = inputChannelData[0];
    int count = numSamples;
    if (take->m_delaySamples > 0) {
        if (count <= take->m_delaySamples) {
            take->m_delaySamples -= count;
            return;
        }
        samples += take->m_delaySamples;
        count -= static_cast<int>(take->m_delaySamples);
        take->m_delaySamples = 0;
    }
    take->push(samples, count);
}

void AudioRecorder::setSampleRate(double sampleRate)
{
    m_sampleRate.store(sampleRate);
}

void AudioRecorder::setFixedRecordDelayTime(double seconds)
{
    m_fixedRecordDelayTime.store(seconds);
}

double AudioRecorder::getFixedRecordDelayTime() const
{
    return m_fixedRecordDelayTime.load();
}

void AudioRecorder::readRecordData(const float *&data, unsigned long &count)
{
    std::vector<float> freed; // the storage handed out last time, released outside the lock
    std::lock_guard<std::mutex> guard(m_dataLock);
    freed.swap(m_retiredData);
    data = m_recordData.empty() ? nullptr : m_recordData.data();
    count = static_cast<unsigned long>(m_recordData.size());
    m_handedOut = data;
}

std::size_t AudioRecorder::appendRecordData(const float *samples, int count)
{
    std::vector<float> freed; // released outside the lock
    std::lock_guard<std::mutex> guard(m_dataLock);
    const std::size_t needed = m_recordData.size() + static_cast<std::size_t>(count);
    if (needed > m_recordData.capacity()) {
        // Grown by hand so that storage a reader still holds is kept instead of freed.
        std::vector<float> grown;
        grown.reserve(std::max(needed, 2 * m_recordData.capacity()));
        grown.assign(m_recordData.begin(), m_recordData.end());
        freed = releaseRecordDataLocked();
        m_recordData = std::move(grown);
    }
    m_recordData.insert(m_recordData.end(), samples, samples + count);
    return m_recordData.size();
}

void AudioRecorder::clearRecordData()
{
    std::vector<float> freed; // released outside the lock
    std::lock_guard<std::mutex> guard(m_dataLock);
    ++m_recordGeneration;
    freed = releaseRecordDataLocked();
}

std::vector<float> AudioRecorder::releaseRecordDataLocked()
{
    std::vector<float> released = std::move(m_recordData);
    m_recordData = {};
    if (m_handedOut && m_handedOut == released.data()) {
        m_retiredData = std::move(released);
        released = {};
    }
    return released;
}

void AudioRecorder::registerRecorderProgressHandler(std::function<void(double)> handler)
{
    if (handler)
        EngineNotifier::start();
    g_recordProgressHandler.set(std::move(handler));
}

void AudioRecorder::registerRecorderStoppedHandler(std::function<void()> handler)
{
    if (handler)
        EngineNotifier::start();
    g_recordStoppedHandler.set(std::move(handler));
}

} // namespace qov
