#pragma once

#include "HandlerSlot.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace qov {

// The process-wide recorder of the sound input. Application threads start and stop it; the
// input device thread feeds it.
//
// No input device feeds it yet: the input rate stays 0, so a recording cannot start.
class AudioRecorder
{
public:
    // Any thread.
    static AudioRecorder *shared();

    AudioRecorder() = default;
    AudioRecorder(const AudioRecorder &) = delete;
    AudioRecorder &operator=(const AudioRecorder &) = delete;

    // Application thread. Whether an input rate is known and the recording started.
    bool startRecording(const juce::File &file);
    // Application thread.
    void stopRecording();
    // Any thread.
    bool isRecording() const;

    // Any thread. Latency compensation in seconds.
    void setFixedRecordDelayTime(double seconds);
    double getFixedRecordDelayTime() const;

    // Application thread. The samples recorded so far; valid until the next recording block.
    void readRecordData(const float *&data, unsigned long &count);

    // Application thread, while no recording runs.
    static void registerRecorderProgressHandler(std::function<void(double)> handler);
    static void registerRecorderStoppedHandler(std::function<void()> handler);

    static HandlerSlot<void(double)> g_recordProgressHandler;
    static HandlerSlot<void()> g_recordStoppedHandler;

private:
    std::atomic<double> m_sampleRate {0.0};
    std::atomic<double> m_fixedRecordDelayTime {0.0};
    std::mutex m_dataLock;
    std::vector<float> m_recordData;
};

} // namespace qov
