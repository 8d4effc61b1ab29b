#include "AudioResource.h"

#include "DebugLog.h"
#include "Resampling.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace qov {

namespace {

constexpr int kResamplingBlockSize = 512;

// Two channels of the interleaved data: a mono file fills both, a file with more channels
// gives its first two (front left and right in the decoder's channel order).
std::unique_ptr<juce::AudioBuffer<float>> splitChannels(const AudioData &data)
{
    const int channels = data.channelCount;
    std::uint64_t frames = (channels > 0 && data.samples) ? data.sampleCount / channels : 0;
    if (frames > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        QOV_SDK_LOG << "audio too long to play: " << frames << " frames";
        frames = 0;
    }
    const int frameCount = static_cast<int>(frames);
    auto buffer = std::make_unique<juce::AudioBuffer<float>>(2, frameCount);
    float *left = buffer->getWritePointer(0);
    float *right = buffer->getWritePointer(1);
    if (channels == 1) {
        std::copy(data.samples, data.samples + frameCount, left);
        std::copy(data.samples, data.samples + frameCount, right);
    } else {
        const float *frame = data.samples;
        for (int i = 0; i < frameCount; ++i, frame += channels) {
            left[i] = frame[0];
            right[i] = frame[1];
        }
    }
    return buffer;
}

} // namespace

AudioResource::AudioResource()
{
    m_referenceSegmentIDs.max_load_factor(1.0f);
}

AudioResource::~AudioResource() = default;

void AudioResource::setPath(std::string path)
{
    m_path = std::move(path);
}

void AudioResource::setAudioData(std::unique_ptr<AudioData> audioData)
{
    m_audioData = std::move(audioData);
}

void AudioResource::setSampleRate(double sampleRate)
{
    if (sampleRate == m_sampleRate) // a rate that is not a number always rebuilds
        return;
    m_sampleRate = sampleRate;
    reloadAudioSampleBuffer();
}

void AudioResource::reloadAudioSampleBuffer()
{
    const juce::ScopedLock guard(m_lock);
    if (!m_audioData)
        return;
    std::unique_ptr<juce::AudioBuffer<float>> buffer = splitChannels(*m_audioData);
    if (m_sampleRate != 0.0 && m_sampleRate != m_audioData->sampleRate) {
        *buffer = Resampling::getResamplingAudioBuffer(
            buffer.get(), m_audioData->sampleRate, m_sampleRate, kResamplingBlockSize);
        if (buffer->getNumChannels() != 2) // refused rates give no audio, still two channels
            buffer->setSize(2, 0);
    }
    m_audioSampleBuffer.publish(std::move(buffer));
}

const juce::AudioBuffer<float> *AudioResource::getAudioSampleBuffer()
{
    const juce::ScopedLock guard(m_lock);
    if (!m_audioSampleBuffer.current())
        reloadAudioSampleBuffer();
    return m_audioSampleBuffer.current();
}

void AudioResource::addReferenceSegmentID(std::int64_t segmentId)
{
    m_referenceSegmentIDs.insert(segmentId);
}

void AudioResource::removeReferenceSegmentID(std::int64_t segmentId)
{
    m_referenceSegmentIDs.erase(segmentId);
}

bool AudioResource::operator==(const AudioResource *other) const
{
    return other && m_path == other->m_path;
}

} // namespace qov
