#include "AudioResource.h"

#include "DebugLog.h"
#include "Resampling.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace qov {

namespace {

constexpr int kResamplingBlockSize = 512;

// The playable form at the file's own rate: two channels that refer to the data's own
// buffers, no copy. A mono file plays in both, a file with more channels gives its first two
// (front left and right in the decoder's channel order).
std::unique_ptr<juce::AudioBuffer<float>> playableChannels(AudioData &data)
{
    std::uint64_t frames = data.channelCount > 0
            && data.channels.size() >= static_cast<std::size_t>(data.channelCount)
        ? data.frameCount
        : 0;
    for (const std::vector<float> &channel : data.channels)
        frames = std::min<std::uint64_t>(frames, channel.size());
    if (frames > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        QOV_SDK_LOG << "audio too long to play: " << frames << " frames";
        frames = 0;
    }
    if (frames == 0)
        return std::make_unique<juce::AudioBuffer<float>>(2, 0);
    float *pointers[2]
        = {data.channels[0].data(), data.channels[data.channelCount > 1 ? 1 : 0].data()};
    return std::make_unique<juce::AudioBuffer<float>>(pointers, 2, static_cast<int>(frames));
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
    const juce::ScopedLock guard(m_lock);
    // The buffer may refer to the old data: no reader may hold it once that goes.
    m_audioSampleBuffer.publish(nullptr);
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
    std::unique_ptr<juce::AudioBuffer<float>> buffer = playableChannels(*m_audioData);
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
