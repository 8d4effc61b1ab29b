#pragma once

#include "HandlerSlot.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace qov {

// The process-wide recorder of the sound input: the first input channel goes to a mono 16-bit
// WAV file and to a memory copy the application draws while the take grows. Application
// threads start and stop takes; the input device thread feeds blocks; the recorder's own
// thread writes the file and grows the memory copy, so the device thread only queues samples.
class AudioRecorder
{
public:
    // Any thread.
    static AudioRecorder *shared();

    // Starts the recorder's thread.
    AudioRecorder();
    // Closes a running take (no stopped handler: handlers do not outlive the engine), then
    // stops the recorder's thread.
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder &) = delete;
    AudioRecorder &operator=(const AudioRecorder &) = delete;

    // Application thread, never the device thread. Closes a running take without the
    // stopped handler, then starts a new one into file at the input rate. False when no
    // input rate is known or the file or its writer cannot be created; the new take starts
    // with an empty memory copy.
    bool startRecording(const juce::File &file);
    // Application thread, never the device thread. Closes a running take (queued samples are
    // written, the file is complete), has the stopped handler called on the notifier thread
    // and waits for it, then empties the memory copy. Nothing when no take runs. The
    // stopped handler must not wait for the thread that stops the recording.
    void stopRecording();
    // Any thread.
    bool isRecording() const;

    // Device thread, must not block: never allocates, waits or takes a lock other than by
    // trying it. Records the first of numInputChannels channels. A block arriving while a
    // start or stop switches takes is skipped.
    void audioDeviceIOCallback(
        const float *const *inputChannelData, int numInputChannels, int numSamples);
    // Device thread or application thread. The input device's rate; 0 while none runs.
    void setSampleRate(double sampleRate);

    // Any thread. Latency compensation in seconds, applied when a take starts.
    void setFixedRecordDelayTime(double seconds);
    double getFixedRecordDelayTime() const;

    // Any thread but the device thread. The samples of the current take so far (null and 0
    // when none). The memory stays valid and unchanged until the next readRecordData call,
    // also while the take grows or after it stops.
    void readRecordData(const float *&data, unsigned long &count);

    // Application thread, while no recording runs. Both handlers run on the notifier thread.
    static void registerRecorderProgressHandler(std::function<void(double)> handler);
    static void registerRecorderStoppedHandler(std::function<void()> handler);

    static HandlerSlot<void(double)> g_recordProgressHandler;
    static HandlerSlot<void()> g_recordStoppedHandler;

    // Tests only: the recorder's thread, so that a test can hold it with a client of its own.
    juce::TimeSliceThread &recorderThreadForTests() { return m_writerThread; }

private:
    class TakeWriter;
    friend class TakeWriter;

    // Application thread; under m_controlLock. The running take, taken off the device path.
    std::unique_ptr<TakeWriter> detachTake();
    // Recorder thread or the thread closing a take. Grows the memory copy; returns its size.
    std::size_t appendRecordData(const float *samples, int count);
    // Any thread but the device thread. Starts an empty memory copy.
    void clearRecordData();
    // Under m_dataLock. Empties the memory copy and returns the storage to free, or keeps it
    // while a reader holds it.
    std::vector<float> releaseRecordDataLocked();

    std::atomic<double> m_sampleRate {0.0};
    std::atomic<double> m_fixedRecordDelayTime {0.0};

    // Serialises starts and stops among application threads; never held while a handler runs.
    std::mutex m_controlLock;
    // Guards the switch of the active take and the whole device block; the device thread
    // only tries it.
    juce::CriticalSection m_writerLock;
    std::atomic<TakeWriter *> m_activeWriter {nullptr};
    std::unique_ptr<TakeWriter> m_takeWriter;
    juce::TimeSliceThread m_writerThread {"QOV Audio Recorder Thread"};

    std::mutex m_dataLock;
    std::vector<float> m_recordData;
    // The storage readRecordData last handed out, kept when a take grows past it or ends
    // until the next readRecordData call.
    const float *m_handedOut = nullptr;
    std::vector<float> m_retiredData;
    // Counts memory copies; a stop empties only the copy of its own take.
    std::uint64_t m_recordGeneration = 0;
};

} // namespace qov
