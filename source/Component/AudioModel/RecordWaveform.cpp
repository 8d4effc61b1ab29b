#include "Component/AudioModel/RecordWaveform.h"

#include <algorithm>
#include <climits>

#include "Component/AudioModel/RIRAudioEngine.h"

RecordWaveform::RecordWaveform(int blockSize, const RIRAudioEngine *source)
    : m_source(source ? source : RIRAudioEngine::instance())
    , m_blockSize(std::max(1, blockSize))
{
    const int channels = channelCount();
    m_minPeaks.resize(channels);
    m_maxPeaks.resize(channels);
    updatePeak(0, samplesPerChannel());
}

int RecordWaveform::channelCount() const
{
    return m_source->recordChannelCount();
}

int RecordWaveform::sampleRate() const
{
    return static_cast<int>(m_source->recordSampleRate());
}

int RecordWaveform::samplesPerChannel() const
{
    const float *data = nullptr;
    size_t count = 0;
    m_source->readRecordData(data, count);
    if (!data)
        return 0;
    return static_cast<int>(std::min<size_t>(count, INT_MAX));
}

void RecordWaveform::updatePeak()
{
    // From the start of the block that was partly filled, so its peak takes the new samples.
    updatePeak(m_cachedSamples / m_blockSize * m_blockSize, samplesPerChannel());
}

void RecordWaveform::updatePeak(int from, int to)
{
    // Read once: the recorder goes on appending, and only samples below the count it
    // reported are safe to read.
    const float *data = nullptr;
    size_t count = 0;
    m_source->readRecordData(data, count);
    if (!data)
        count = 0;
    from = std::max(from, 0);
    to = static_cast<int>(std::min<size_t>(std::max(to, 0), count));
    if (from >= to || m_minPeaks.isEmpty())
        return;

    const int firstBlock = from / m_blockSize;
    const int endBlock = (to + m_blockSize - 1) / m_blockSize;
    // One recorded channel: every channel list shows it.
    for (qsizetype channel = 0; channel < m_minPeaks.size(); ++channel) {
        QList<float> &mins = m_minPeaks[channel];
        QList<float> &maxs = m_maxPeaks[channel];
        if (mins.size() < endBlock) {
            mins.resize(endBlock, 0.0f);
            maxs.resize(endBlock, 0.0f);
        }
        for (int block = firstBlock; block < endBlock; ++block) {
            const int begin = block * m_blockSize;
            const int end = std::min(begin + m_blockSize, to);
            float low = data[begin];
            float high = data[begin];
            for (int i = begin + 1; i < end; ++i) {
                low = std::min(low, data[i]);
                high = std::max(high, data[i]);
            }
            mins[block] = low;
            maxs[block] = high;
        }
    }
    m_cachedSamples = std::max(m_cachedSamples, to);
}
