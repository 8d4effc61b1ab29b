#pragma once

#include "QOVAudioSDK/QOVAudioExport.h"

#include <cstdint>
#include <vector>

// A look-ahead peak limiter for interleaved or per-channel float audio. The output is the
// input delayed by getLimiterDelay() frames, scaled by a gain that has already fallen when a
// loud frame leaves the delay line, and hard-limited to the threshold as a last resort.
//
// One thread at a time. The limiting calls never allocate; the setters and the constructor
// do. Results: 0 for success, kRefused (-98) for a refused argument, which changes nothing.
class QOV_AUDIO_API PeakLimiter
{
public:
    static constexpr int kRefused = -98;

    // attackMs, channels and sampleRate are also the largest values the setters accept.
    PeakLimiter(float attackMs, float releaseMs, float threshold, int channels, int sampleRate);
    ~PeakLimiter();
    PeakLimiter(const PeakLimiter &) = delete;
    PeakLimiter &operator=(const PeakLimiter &) = delete;

    // Frees the buffers; afterwards the limiting calls leave the audio as it is.
    int destroyLimiter();
    // Silence in the delay line, gain 1.0.
    int resetLimiter();

    // Per-channel buffers: copies n frames of every channel from input to output, then limits
    // output in place.
    int applyLimiter(const float **input, float **output, int n);
    int applyLimiter_I(float **buffers, int n);
    // Interleaved frames: n frames are n × channels floats.
    int applyLimiter_E(const float *input, float *output, int n);
    int applyLimiter_E_I(float *buffer, int n);

    int getLimiterDelay() const; // frames
    float getLimiterAttack() const; // ms
    float getLimiterRelease() const; // ms
    float getLimiterThreshold() const; // linear
    int getLimiterSampleRate() const; // Hz
    float getLimiterMaxGainReduction() const; // dB, 0 when the gain is 1.0

    // These reset the state as resetLimiter does.
    int setLimiterNChannels(int channels);
    int setLimiterSampleRate(int sampleRate);
    int setLimiterAttack(float attackMs);
    // These act from the next frame on; the state stays.
    int setLimiterRelease(float releaseMs);
    int setLimiterThreshold(float threshold);

protected:
    // delay, section size and count for an attack in frames
    void setAttackFrames(int attack);
    void allocateBuffers();
    void clearState();
    template <typename SampleAt>
    void limitFrames(int n, SampleAt sampleAt);

    std::int32_t m_attack = 1;
    float m_attackConst = 0.0f;
    float m_releaseConst = 0.0f;
    float m_attackMs = 0.0f;
    float m_releaseMs = 0.0f;
    float m_maxAttackMs = 0.0f;
    float m_threshold = 1.0f;
    std::int32_t m_channels = 0;
    std::int32_t m_maxChannels = 0;
    std::int32_t m_sampleRate = 0;
    std::int32_t m_maxSampleRate = 0;
    float m_cor = 1.0f;
    std::vector<float> m_maxBuf;
    std::vector<float> m_maxBufSlow;
    std::vector<float> m_delayBuf;
    std::int32_t m_maxBufIdx = 0;
    std::int32_t m_maxBufSlowIdx = 0;
    std::int32_t m_delayBufIdx = 0;
    std::int32_t m_secLen = 1;
    std::int32_t m_nMaxBufSlow = 1;
    std::int32_t m_sectionStart = 0;
    std::int32_t m_sectionCounter = 0;
    float m_smoothState = 1.0f;
    float m_maxSlow = 0.0f;
    float m_maxCur = 0.0f;
    std::int32_t m_maxSlowIdx = 0;
    std::vector<std::int32_t> m_indexMaxBufSlow;
    bool m_destroyed = false;
};
