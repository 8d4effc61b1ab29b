/*
 * Measures each block and reports levels from the render thread, while settings arrive from the
 * application thread under m_lock. processBlock sums up a block once per channel, measure adds the
 * result to the RMS and the peak window in turn, and the handlers get the running values. Window
 * lengths are set in seconds and turned into samples once the rate is known.
 */
#include "process/LimiterAudioProcessor.h"

#include "device/RenderContext.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qov {

namespace {

constexpr float kLimiterAttackMs = 20.0f;
constexpr float kLimiterReleaseMs = 20.0f;
constexpr float kLimiterThreshold = 1.0f;
constexpr int kDefaultRate = 48000;
// Longer windows are no meter any more; the bound keeps absurd settings from overflowing.
constexpr double kMaxWindowSeconds = 3600.0;

} // namespace

LimiterAudioProcessor::LimiterAudioProcessor()
{
    rebuildLimiters();
}

LimiterAudioProcessor::~LimiterAudioProcessor() = default;

void LimiterAudioProcessor::rebuildLimiters()
{
    // The constructor comes here before any rate is set, hence the default.
    const int rate = m_sampleRate > 0.0 ? static_cast<int>(m_sampleRate) : kDefaultRate;
    m_firstLimiter = std::make_unique<PeakLimiter>(
        kLimiterAttackMs, kLimiterReleaseMs, kLimiterThreshold, 1, rate);
    m_secondLimiter = std::make_unique<PeakLimiter>(
        kLimiterAttackMs, kLimiterReleaseMs, kLimiterThreshold, 1, rate);
}

void LimiterAudioProcessor::registerRMSHandler(Handler handler)
{
    const juce::ScopedLock guard(m_lock);
    // The old handler moves into the parameter, which is destroyed after the guard, so its cleanup
    // does not hold the lock.
    std::swap(m_rmsHandler, handler);
}

void LimiterAudioProcessor::registerPeakHandler(Handler handler)
{
    const juce::ScopedLock guard(m_lock);
    std::swap(m_peakHandler, handler);
}

void LimiterAudioProcessor::resizeWindow(Window &window) const
{
    // Before the first prepareToPlay there is no rate; the length in seconds is kept and converted
    // there.
    if (m_sampleRate == 0.0)
        return;
    // Half a second at 44100 Hz gives 22050 samples.
    window.lengthSamples = static_cast<std::int64_t>(m_sampleRate * window.lengthSeconds);
    window.accumulated[0] = window.accumulated[1] = 0.0;
}

void LimiterAudioProcessor::setLength(Window &window, double seconds)
{
    if (!(seconds >= 0.0)) // also NaN
        seconds = 0.0;
    const juce::ScopedLock guard(m_lock);
    window.lengthSeconds = std::min(seconds, kMaxWindowSeconds);
    resizeWindow(window);
}

void LimiterAudioProcessor::setRMSLengthCount(double seconds)
{
    setLength(m_rms, seconds);
}

void LimiterAudioProcessor::setPeakLengthCount(double seconds)
{
    setLength(m_peak, seconds);
}

void LimiterAudioProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const juce::ScopedLock guard(m_lock);
    // Goes first: the limiters and both windows are computed from the rate it stores.
    BaseAudioProcessor::prepareToPlay(sampleRate, maximumExpectedSamplesPerBlock);
    rebuildLimiters();
    resizeWindow(m_rms);
    resizeWindow(m_peak);
}

void LimiterAudioProcessor::measure(
    Window &window, int n, const double (&block)[2], bool rms, float &left, float &right)
{
    // With a window of 48000 samples and blocks of 512, 93 blocks reach 47616; the 94th would make
    // 48128, so it starts the window over and is its first content. A block longer than the window
    // starts it over every time and is reported by itself.
    if (window.position + n > window.lengthSamples) {
        window.position = 0;
        window.accumulated[0] = window.accumulated[1] = 0.0;
    }
    window.position += n;
    float values[2];
    for (int channel = 0; channel < 2; ++channel) {
        double &accumulated = window.accumulated[channel];
        if (rms) {
            accumulated += block[channel];
            // Position stays 0 when an empty block meets an empty window; the test avoids dividing
            // by it. For 512 samples of 0.5 the sum is 128, the mean 0.25 and the RMS 0.5.
            values[channel] = window.position > 0
                ? static_cast<float>(std::sqrt(accumulated / static_cast<double>(window.position)))
                : 0.0f;
        } else {
            accumulated = std::max(accumulated, block[channel]);
            values[channel] = static_cast<float>(accumulated);
        }
    }
    left = values[0];
    right = values[1];
}

void LimiterAudioProcessor::processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &)
{
    if (buffer.getNumChannels() < 2)
        return;
    // The acquire pairs with the release in setRenderContext, so a context seen here is seen with
    // all that was written before it was set.
    if (const RenderContext *context = m_renderContext.load(std::memory_order_acquire);
        context != nullptr && context->getIsExporting()) {
        // Needs no lock, as only processBlock uses this flag.
        m_skipped = true;
        return;
    }
    const juce::ScopedTryLock guard(m_lock);
    if (!guard.isLocked())
        return;
    // Handled only once the lock is held: if the try fails, the flag stays set and the next
    // measured block starts the windows over. Otherwise audio from before the export would count
    // in the first report after it.
    if (m_skipped) {
        m_skipped = false;
        for (Window *window : {&m_rms, &m_peak}) {
            window->position = 0;
            window->accumulated[0] = window->accumulated[1] = 0.0;
        }
    }
    // One pass over each channel serves both windows.
    const int n = buffer.getNumSamples();
    double squares[2];
    double peaks[2];
    for (int channel = 0; channel < 2; ++channel) {
        float peak = 0.0f;
        squares[channel] = sumOfSquares(buffer.getReadPointer(channel), n, &peak);
        peaks[channel] = peak;
    }
    float left = 0.0f;
    float right = 0.0f;
    measure(m_rms, n, squares, true, left, right);
    // Called with m_lock held, so once registerRMSHandler or registerPeakHandler returns, the
    // handler it replaced is no longer running. A slow handler would make the application thread
    // wait as well.
    if (m_rmsHandler)
        m_rmsHandler(static_cast<long long>(m_trackID), left, right);
    measure(m_peak, n, peaks, false, left, right);
    if (m_peakHandler)
        m_peakHandler(static_cast<long long>(m_trackID), left, right);
}

void LimiterAudioProcessor::reset()
{
    const juce::ScopedLock guard(m_lock);
    m_firstLimiter->resetLimiter();
    m_secondLimiter->resetLimiter();
    m_rms.accumulated[0] = m_rms.accumulated[1] = 0.0;
}

} // namespace qov
