#include "Component/AudioModel/RecordWaveform.h"

#include <algorithm>
#include <climits>

#include "Component/AudioModel/RIRAudioEngine.h"

RecordWaveform::RecordWaveform(int blockSize, const RIRAudioEngine *source)
    : m_source(source ? source : RIRAudioEngine::instance())
{
    m_blockSize = std::max(1, blockSize);
    const int channels = channelCount();
    m_minPeaks.resize(channels);
    m_maxPeaks.resize(channels);
    updatePeak();
}

RecordWaveform::~RecordWaveform() = default;

int RecordWaveform::channelCount() const
{
    return m_source ? std::max(m_source->recordChannelCount(), 0) : 0;
}

int RecordWaveform::sampleRate() const
{
    return m_source ? static_cast<int>(m_source->recordSampleRate()) : 0;
}

int RecordWaveform::samplesPerChannel() const
{
    if (!m_source)
        return 0;
    const float *data = nullptr;
    size_t count = 0;
    m_source->readRecordData(data, count);
    if (!data)
        return 0;
    return static_cast<int>(std::min<size_t>(count, INT_MAX));
}

bool RecordWaveform::readSafely(float *const *dst, int start, int count) const
{
    if (count <= 0 || start < 0 || channelCount() <= 0)
        return true;
    const float *data = nullptr;
    size_t available = 0;
    if (m_source)
        m_source->readRecordData(data, available);
    if (!data)
        available = 0;
    // The count may have grown since the caller asked; it never reads past this call's.
    const size_t first = static_cast<size_t>(start);
    const size_t copied = first < available ? std::min<size_t>(count, available - first) : 0;
    if (copied > 0)
        std::copy_n(data + first, copied, dst[0]);
    std::fill(dst[0] + copied, dst[0] + count, 0.0f);
    return true;
}

void RecordWaveform::updatePeak()
{
    // From the start of the block that was only partly filled, so that it takes its new
    // samples; whole blocks recorded before stay as they are.
    const qint64 blockSize = m_blockSize;
    const qint64 from = m_cachedSamples / blockSize * blockSize;
    const int recorded = samplesPerChannel();
    Waveform::updatePeak(static_cast<int>(from), recorded);
    m_cachedSamples = std::max<qint64>(m_cachedSamples, recorded);
}
