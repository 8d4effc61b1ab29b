#include "record/AudioRecorder.h"

#include "EngineNotifier.h"

#include <utility>

namespace qov {

HandlerSlot<void(double)> AudioRecorder::g_recordProgressHandler;
HandlerSlot<void()> AudioRecorder::g_recordStoppedHandler;

AudioRecorder *AudioRecorder::shared()
{
    static AudioRecorder recorder;
    return &recorder;
}

bool AudioRecorder::startRecording(const juce::File &)
{
    return m_sampleRate.load() > 0.0;
}

void AudioRecorder::stopRecording()
{ }

bool AudioRecorder::isRecording() const
{
    return false;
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
    std::lock_guard<std::mutex> guard(m_dataLock);
    data = m_recordData.empty() ? nullptr : m_recordData.data();
    count = static_cast<unsigned long>(m_recordData.size());
}

void AudioRecorder::registerRecorderProgressHandler(std::function<void(double)> handler)
{
    if (handler)
        EngineNotifier::start();
    g_recordProgressHandler.set(std::move(handler));
}

void AudioRecorder::registerRecorderStoppedHandler(std::function<void()> handler)
{
    g_recordStoppedHandler.set(std::move(handler));
}

} // namespace qov
