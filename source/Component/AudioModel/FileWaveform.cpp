/*
 * Decodes a whole audio file through qov::AudioTool in the constructor and then answers reads
 * straight from the tool's own sample arrays. The constructor settles validity once: a failed
 * decode leaves the data pointer null and the counts at zero, and the read methods test that
 * pointer before touching samples.
 */
#include "Component/AudioModel/FileWaveform.h"

#include <algorithm>
#include <climits>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QString/QStringHelper.h"
#include "Component/AudioModel/RIRAudioGraphModelUtils.h"
#include "QOVAudioSDK/AudioTool.h"

FileWaveform::FileWaveform(const QString &filePath, int blockSize)
    : m_audioTool(std::make_unique<qov::AudioTool>())
{
    m_valid = m_audioTool->setInputAudioFile(QStringHelper::toAudioBackendStr(filePath));
    if (m_valid) {
        const qov::AudioInfo info = m_audioTool->getAudioInfo();
        // Audio longer than an int of samples cannot be addressed by the painters, and the
        // tool keeps no samples for it.
        m_valid = info.data && info.numChannels > 0 && info.frameCount > 0
            && info.frameCount <= INT_MAX;
        if (m_valid) {
            m_data = info.data;
            m_channelCount
                = std::min<int>(info.numChannels, RIRAudioGraphModelUtils::kEngineChannelArrays);
            m_samplesPerChannel = static_cast<int>(info.frameCount);
            m_sampleRate = static_cast<int>(info.sampleRate);
        }
    }
    if (!m_valid) {
        QOV_LOG_DEBUG << "failed to load audio file:" << filePath;
        return;
    }
    // Comes last, because the peak cache is built from the samples that the fields above describe.
    initPeak(blockSize);
}

// Defined here because the header only forward-declares qov::AudioTool, and unique_ptr needs the
// complete type to delete it.
FileWaveform::~FileWaveform() = default;

int FileWaveform::channelCount() const
{
    return m_channelCount;
}

int FileWaveform::sampleRate() const
{
    return m_sampleRate;
}

int FileWaveform::samplesPerChannel() const
{
    return m_samplesPerChannel;
}

const float *FileWaveform::samplesInPlace(int channel) const
{
    return m_data && channel >= 0 && channel < m_channelCount ? m_data[channel] : nullptr;
}

bool FileWaveform::readSafely(float *const *dst, int start, int count) const
{
    if (!m_data || count <= 0 || start < 0)
        return true;
    // Callers keep inside the source; clamp all the same rather than read past the arrays.
    const int copied = std::min(count, std::max(m_samplesPerChannel - start, 0));
    // With 1000 samples, start 990 and count 20, copied is 10 and the other 10 floats become zero.
    // A channel without an array is zeroed over the full count.
    for (int c = 0; c < m_channelCount; ++c) {
        if (m_data[c])
            std::copy_n(m_data[c] + start, copied, dst[c]);
        std::fill(dst[c] + (m_data[c] ? copied : 0), dst[c] + count, 0.0f);
    }
    return true;
}
