/*
 * Presents the loaded audio of a pattern as a waveform by asking RIRAudioGraphModel for metadata
 * and samples. init() takes the metadata first and then builds the peak cache; later reads go back
 * to the model and hold no samples here. A pattern that is null or not loaded leaves the counts at
 * zero.
 */
#include "Component/AudioModel/PatternWaveform.h"

#include <algorithm>
#include <climits>

#include "Base/Core/Assert/QOVAssert.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/Pattern/AudioPattern.h"

PatternWaveform::PatternWaveform(std::shared_ptr<AudioPattern> pattern, int blockSize)
    : m_pattern(std::move(pattern))
    , m_initBlockSize(blockSize)
{
    if (m_pattern && m_pattern->loadSuccess())
        init(m_initBlockSize);
}

PatternWaveform::~PatternWaveform() = default;

int PatternWaveform::channelCount() const
{
    // Clamped before the cast, as a larger 64-bit count would not fit the int.
    return static_cast<int>(std::min<std::uint64_t>(m_channelCount, INT_MAX));
}

int PatternWaveform::sampleRate() const
{
    return m_sampleRate;
}

int PatternWaveform::samplesPerChannel() const
{
    // Painters address samples with ints; the model zero-fills whatever lies beyond.
    return static_cast<int>(std::min<std::uint64_t>(m_samplesPerChannel, INT_MAX));
}

bool PatternWaveform::readSafely(float *const *dst, int start, int count) const
{
    if (count <= 0 || start < 0)
        return true;
    RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
    const int channels = channelCount();
    // Without a model each channel is filled with silence, so the caller's buffers hold defined
    // values either way.
    for (int c = 0; c < channels; ++c) {
        if (model) {
            model->readAudioPatternAudioData(m_pattern, static_cast<size_t>(c), dst[c],
                static_cast<size_t>(start), static_cast<size_t>(count));
        } else {
            std::fill_n(dst[c], count, 0.0f);
        }
    }
    return true;
}

bool PatternWaveform::readSpansSafely(
    float *const *dst, const WaveformReadSpan *spans, qsizetype count) const
{
    if (count <= 0)
        return true;
    if (RIRAudioGraphModel *model = RIRAudioGraphModel::instance()) {
        model->readAudioPatternAudioSpans(m_pattern, channelCount(), dst, spans, count);
        return true;
    }
    // The qualified call picks the base class's version; an unqualified one would recurse into
    // this override.
    return Waveform::readSpansSafely(dst, spans, count);
}

void PatternWaveform::init(int blockSize)
{
    A_ASSERT(m_pattern);
    if (m_pattern)
        A_ASSERT(m_pattern->loadSuccess());
    unsigned long channels = 0;
    unsigned long frames = 0;
    int rate = 0;
    // Audio that is not loaded reports nothing: the metadata stays and the blocks read zeros.
    RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
    // The call fills locals, and the members change only on success, so a failed re-read cannot
    // leave a mix of old and new metadata.
    if (m_pattern && model
        && model->readAudioPatternAudioMetadata(m_pattern, channels, frames, rate)) {
        m_channelCount = channels;
        m_samplesPerChannel = frames;
        m_sampleRate = rate;
    }
    initPeak(blockSize);
}

void PatternWaveform::reset()
{
    // Uses the constructor's block size, even if init() was called with another one since.
    init(m_initBlockSize);
}
