/*
 * Limits peaks by looking ahead: audio is delayed by m_attack frames while the gain is already
 * lowered for the loudest peak that is still on its way. All the apply calls end in limitFrames,
 * which finds the peak over the last m_attack + 1 frames, turns it into a target gain, smooths
 * that and multiplies the delayed audio by it. Setters that change the delay recompute the sizes,
 * reallocate and clear the history, in that order, so they must not run while audio is being
 * processed.
 */
#include "QOVAudioSDK/PeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kMaxAttackFrames = 16777216.0f; // 2^24, about six minutes at 48 kHz

// Single precision, truncated, as the delay has always been computed.
// Bounded so that absurd settings cannot overflow the conversion.
int attackFramesFor(int sampleRate, float attackMs)
{
    const float frames = static_cast<float>(sampleRate) * attackMs / 1000.0f;
    // Negated so that NaN lands here too and becomes 0. An ordinary case is 5 ms at 44100 Hz:
    // 220.5, cut to 220 frames.
    if (!(frames < kMaxAttackFrames))
        return std::isnan(frames) ? 0 : static_cast<int>(kMaxAttackFrames);
    return static_cast<int>(frames);
}

float attackCoefficient(int attack)
{
    // After attack + 1 steps with this factor a tenth of the distance is left; limitFrames allows
    // for that tenth when it picks its target.
    return static_cast<float>(std::pow(0.1, 1.0 / (attack + 1)));
}

float releaseCoefficient(int sampleRate, float releaseMs)
{
    // The extra frame keeps the divisor at 1 or more, so a release of 0 ms gives a factor of 0.1.
    const float frames = static_cast<float>(sampleRate) * releaseMs / 1000.0f + 1.0f;
    return static_cast<float>(std::pow(0.1, 1.0 / frames));
}

bool isUsableMs(float ms)
{
    return std::isfinite(ms) && ms >= 0.0f;
}

} // namespace

// Unusable settings are replaced here, while the setters refuse them. The attack, channel count
// and sample rate given now are also the upper limits for later changes. m_maxAttackMs is
// initialised from m_attackMs, so the class must declare m_attackMs first.
PeakLimiter::PeakLimiter(
    float attackMs, float releaseMs, float threshold, int channels, int sampleRate)
    : m_attackMs(isUsableMs(attackMs) ? attackMs : 0.0f)
    , m_releaseMs(isUsableMs(releaseMs) ? releaseMs : 0.0f)
    , m_maxAttackMs(m_attackMs)
    , m_threshold(std::isfinite(threshold) && threshold > 0.0f ? threshold : 0.0f)
    , m_channels(std::max(0, channels))
    , m_maxChannels(std::max(0, channels))
    , m_sampleRate(std::max(0, sampleRate))
    , m_maxSampleRate(std::max(0, sampleRate))
{
    setAttackFrames(std::max(1, attackFramesFor(m_sampleRate, m_attackMs)));
    m_releaseConst = releaseCoefficient(m_sampleRate, m_releaseMs);
    allocateBuffers();
    clearState();
}

PeakLimiter::~PeakLimiter() = default;

void PeakLimiter::setAttackFrames(int attack)
{
    m_attack = attack;
    // The window of attack + 1 frames is split into sections of about its square root, so a rescan
    // touches few entries. An attack of 220 gives 221 frames in 16 sections of 14.
    m_secLen = std::max(1, static_cast<int>(std::sqrt(static_cast<float>(attack + 1))));
    m_nMaxBufSlow = static_cast<int>(
        std::ceil(static_cast<float>(attack + 1) / static_cast<float>(m_secLen)));
    m_attackConst = attackCoefficient(attack);
}

void PeakLimiter::allocateBuffers()
{
    if (m_destroyed)
        return;
    m_maxBuf.assign(static_cast<std::size_t>(m_secLen) * m_nMaxBufSlow, 0.0f);
    m_maxBufSlow.assign(m_nMaxBufSlow, 0.0f);
    m_indexMaxBufSlow.assign(m_nMaxBufSlow, 0);
    // Sized for the largest channel count, so setLimiterNChannels can change the count without
    // allocating.
    m_delayBuf.assign(static_cast<std::size_t>(m_attack) * m_maxChannels, 0.0f);
}

void PeakLimiter::clearState()
{
    m_maxBufIdx = 0;
    m_maxBufSlowIdx = 0;
    m_delayBufIdx = 0;
    m_sectionStart = 0;
    m_sectionCounter = 0;
    m_cor = 1.0f;
    m_smoothState = 1.0f;
    m_maxSlow = 0.0f;
    m_maxCur = 0.0f;
    m_maxSlowIdx = 0;
    std::fill(m_maxBuf.begin(), m_maxBuf.end(), 0.0f);
    std::fill(m_maxBufSlow.begin(), m_maxBufSlow.end(), 0.0f);
    std::fill(m_indexMaxBufSlow.begin(), m_indexMaxBufSlow.end(), 0);
    std::fill(m_delayBuf.begin(), m_delayBuf.end(), 0.0f);
}

int PeakLimiter::destroyLimiter()
{
    // The flag makes limitFrames return before it touches the emptied buffers, and allocateBuffers
    // does not fill them again. Swapping with a temporary gives the memory back, which clear()
    // need not do.
    m_destroyed = true;
    std::vector<float>().swap(m_maxBuf);
    std::vector<float>().swap(m_maxBufSlow);
    std::vector<float>().swap(m_delayBuf);
    std::vector<std::int32_t>().swap(m_indexMaxBufSlow);
    return 0;
}

int PeakLimiter::resetLimiter()
{
    clearState();
    return 0;
}

// sampleAt(c, i) returns a reference to frame i of channel c, so one loop serves both separate and
// interleaved buffers and writes in place.
template <typename SampleAt>
void PeakLimiter::limitFrames(int n, SampleAt sampleAt)
{
    if (m_destroyed)
        return;
    const int channels = m_channels;
    for (int i = 0; i < n; ++i) {
        // Starting at the threshold means that quieter frames all count as equal and lead to a
        // gain of 1.
        float peak = m_threshold;
        for (int c = 0; c < channels; ++c)
            peak = std::max(peak, std::fabs(sampleAt(c, i)));
        m_maxBuf[m_maxBufIdx] = peak;

        // Keep m_maxCur the maximum of the current section; rescan it only when its maximum
        // was the position just overwritten.
        if (m_indexMaxBufSlow[m_maxBufSlowIdx] == m_maxBufIdx) {
            int best = m_sectionStart;
            for (int k = m_sectionStart + 1; k < m_sectionStart + m_secLen; ++k) {
                if (m_maxBuf[k] > m_maxBuf[best])
                    best = k;
            }
            m_maxCur = m_maxBuf[best];
            m_indexMaxBufSlow[m_maxBufSlowIdx] = best;
        } else if (peak > m_maxCur) {
            m_maxCur = peak;
            m_indexMaxBufSlow[m_maxBufSlowIdx] = m_maxBufIdx;
        }

        // A section being refilled still holds older frames behind the write position, and
        // m_maxCur covers them as well. Together with the maximum of the other sections this spans
        // the whole window, the current frame included.
        const float windowMax = std::max(m_maxCur, m_maxSlow);

        const int p = m_maxBufIdx;
        ++m_maxBufIdx;
        ++m_sectionCounter;
        // The second test closes a last section that is shorter than the rest: with 221 frames and
        // sections of 14, the sixteenth has only 11.
        if (m_sectionCounter == m_secLen || p >= m_attack) {
            m_sectionCounter = 0;
            const int completed = m_maxBufSlowIdx;
            m_maxBufSlow[completed] = m_maxCur;
            if (++m_maxBufSlowIdx == m_nMaxBufSlow)
                m_maxBufSlowIdx = 0;
            // The next section's old maximum moves into m_maxCur, and its slot is zeroed so that
            // m_maxSlow speaks only for the other sections.
            m_maxCur = m_maxBufSlow[m_maxBufSlowIdx];
            m_maxBufSlow[m_maxBufSlowIdx] = 0.0f;
            // A full rescan is needed only if the largest value sat in one of the two slots just
            // changed; otherwise only the completed section can raise it.
            if (m_maxSlowIdx == completed || m_maxSlowIdx == m_maxBufSlowIdx) {
                m_maxSlowIdx = 0;
                for (int k = 1; k < m_nMaxBufSlow; ++k) {
                    if (m_maxBufSlow[k] > m_maxBufSlow[m_maxSlowIdx])
                        m_maxSlowIdx = k;
                }
                m_maxSlow = m_maxBufSlow[m_maxSlowIdx];
            } else if (m_maxBufSlow[completed] > m_maxSlow) {
                m_maxSlow = m_maxBufSlow[completed];
                m_maxSlowIdx = completed;
            }
            m_sectionStart += m_secLen;
        }
        if (p >= m_attack) {
            m_maxBufIdx = 0;
            m_sectionStart = 0;
        }

        const float gain = windowMax > m_threshold ? m_threshold / windowMax : 1.0f;
        // Aims below the needed gain, since the smoothing covers only nine tenths of the way. From
        // 1 to a gain of 0.625 the target is 0.5833, and attack + 1 steps end at 0.625 just as the
        // peak leaves the delay. std::min keeps a smaller peak from weakening a drop already under
        // way.
        if (gain < m_smoothState)
            m_cor = std::min(m_cor, (gain - 0.1f * m_smoothState) * 1.1111112f);
        else
            m_cor = gain;
        if (m_cor < m_smoothState) {
            m_smoothState = m_attackConst * (m_smoothState - m_cor) + m_cor;
            // The target lies below the needed gain, so this stops the drop there.
            m_smoothState = std::max(m_smoothState, gain);
        } else {
            m_smoothState = m_releaseConst * (m_smoothState - m_cor) + m_cor;
        }

        float *delayed = m_delayBuf.data() + static_cast<std::size_t>(m_delayBufIdx) * channels;
        for (int c = 0; c < channels; ++c) {
            float &sample = sampleAt(c, i);
            const float out = delayed[c] * m_smoothState;
            delayed[c] = sample;
            // The final clamp catches what rounding in the smoothed gain leaves above the
            // threshold.
            sample = std::min(std::max(out, -m_threshold), m_threshold);
        }
        if (++m_delayBufIdx == m_attack)
            m_delayBufIdx = 0;
    }
}

int PeakLimiter::applyLimiter(const float **input, float **output, int n)
{
    if (!input || !output || n < 0)
        return kRefused;
    // All pointers are checked before the first copy, so a refused call leaves the output
    // untouched.
    for (int c = 0; c < m_channels; ++c) {
        if (!input[c] || !output[c])
            return kRefused;
    }
    for (int c = 0; c < m_channels; ++c) {
        if (input[c] != output[c])
            std::memmove(output[c], input[c], sizeof(float) * static_cast<std::size_t>(n));
    }
    return applyLimiter_I(output, n);
}

int PeakLimiter::applyLimiter_I(float **buffers, int n)
{
    if (!buffers || n < 0)
        return kRefused;
    for (int c = 0; c < m_channels; ++c) {
        if (!buffers[c])
            return kRefused;
    }
    limitFrames(n, [buffers](int c, int i) -> float & { return buffers[c][i]; });
    return 0;
}

int PeakLimiter::applyLimiter_E(const float *input, float *output, int n)
{
    if (!input || !output || n < 0)
        return kRefused;
    if (input != output)
        std::memmove(output, input,
            sizeof(float) * static_cast<std::size_t>(n) * static_cast<std::size_t>(m_channels));
    return applyLimiter_E_I(output, n);
}

int PeakLimiter::applyLimiter_E_I(float *buffer, int n)
{
    if (!buffer || n < 0)
        return kRefused;
    const int channels = m_channels;
    limitFrames(n, [buffer, channels](int c, int i) -> float & {
        // In stereo, channel 1 of frame 3 is element 7.
        return buffer[static_cast<std::size_t>(i) * channels + c];
    });
    return 0;
}

int PeakLimiter::getLimiterDelay() const
{
    return m_attack;
}
float PeakLimiter::getLimiterAttack() const
{
    return m_attackMs;
}
float PeakLimiter::getLimiterRelease() const
{
    return m_releaseMs;
}
float PeakLimiter::getLimiterThreshold() const
{
    return m_threshold;
}
int PeakLimiter::getLimiterSampleRate() const
{
    return m_sampleRate;
}

float PeakLimiter::getLimiterMaxGainReduction() const
{
    // Reduction in decibels as a positive number, taken from the gain of the latest frame: a gain
    // of 0.5 gives about 6.02.
    return -20.0f * std::log10(m_smoothState);
}

int PeakLimiter::setLimiterNChannels(int channels)
{
    if (channels > m_maxChannels || channels < 0)
        return kRefused;
    m_channels = channels;
    // The delay buffer is laid out by the current channel count, so old content would land in the
    // wrong channels.
    clearState();
    return 0;
}

int PeakLimiter::setLimiterSampleRate(int sampleRate)
{
    if (sampleRate > m_maxSampleRate || sampleRate <= 0)
        return kRefused;
    const int attack = attackFramesFor(sampleRate, m_attackMs);
    // A delay below one frame is refused before anything changes.
    if (attack < 1)
        return kRefused;
    setAttackFrames(attack);
    m_releaseConst = releaseCoefficient(sampleRate, m_releaseMs);
    m_sampleRate = sampleRate;
    allocateBuffers();
    clearState();
    return 0;
}

int PeakLimiter::setLimiterAttack(float attackMs)
{
    if (!isUsableMs(attackMs) || attackMs > m_maxAttackMs)
        return kRefused;
    // An attack of 0 ms still delays by one frame, while getLimiterAttack reports 0.
    setAttackFrames(std::max(1, attackFramesFor(m_sampleRate, attackMs)));
    m_attackMs = attackMs;
    allocateBuffers();
    clearState();
    return 0;
}

int PeakLimiter::setLimiterRelease(float releaseMs)
{
    if (!isUsableMs(releaseMs))
        return kRefused;
    // Only the smoothing factor changes, so the history stays and audio runs on without a gap.
    m_releaseConst = releaseCoefficient(m_sampleRate, releaseMs);
    m_releaseMs = releaseMs;
    return 0;
}

int PeakLimiter::setLimiterThreshold(float threshold)
{
    if (!std::isfinite(threshold) || threshold < 0.0f)
        return kRefused;
    m_threshold = threshold;
    return 0;
}
