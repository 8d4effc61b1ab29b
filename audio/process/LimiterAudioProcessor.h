#pragma once

#include "QOVAudioSDK/PeakLimiter.h"
#include "process/BaseAudioProcessor.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace qov {

class RenderContext;

// The level and peak meter at the end of a track chain and in the master chain. The audio
// passes unchanged. After every block it reports, for each channel, the RMS and the peak of
// all samples since its window last started over; a window starts over with the first block
// that would not fit into it, so with 1-second windows each report covers up to one second.
// While its render context exports, the meter neither measures nor reports (the context drops
// the reports then); the first block after that starts both windows over.
class LimiterAudioProcessor : public BaseAudioProcessor
{
public:
    // (track id, left, right); the master meter reports track id 0.
    using Handler = std::function<void(long long, float, float)>;

    LimiterAudioProcessor();
    ~LimiterAudioProcessor() override;

    // Application thread.
    void setTrackNodeUid(std::uint32_t uid) { m_trackNodeUid = uid; }
    std::uint32_t getTrackNodeUid() const { return m_trackNodeUid; }
    void setTracID(std::int64_t trackId) { m_trackID = trackId; }
    std::int64_t getTrackID() const { return m_trackID; }

    // Application thread. The handlers run on the render thread and must not block: they
    // hand the values on (EngineNotifier::post).
    void registerRMSHandler(Handler handler);
    void registerPeakHandler(Handler handler);

    // Application thread. The context whose exports the meter sits out; it outlives the
    // meter's graph. Null (the default): the meter measures every block.
    void setRenderContext(const RenderContext *context)
    {
        m_renderContext.store(context, std::memory_order_release);
    }

    // Application thread. Window lengths in seconds; the window starts empty.
    void setRMSLengthCount(double seconds);
    void setPeakLengthCount(double seconds);

    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    // Audio thread; never waits (a block that meets a settings change is not measured).
    void processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &midi) override;
    // Application thread. Resets both limiters and empties the RMS window; the peak window
    // and both write positions stay.
    void reset() override;

private:
    // One measuring window. Only what a report needs is kept: the samples written since the
    // window started over, and their sum of squares (RMS) or their largest size (peak).
    struct Window
    {
        double lengthSeconds = 1.0;
        std::int64_t lengthSamples = 0;
        std::int64_t position = 0;
        double accumulated[2] = {0.0, 0.0};
    };

    void setLength(Window &window, double seconds);
    void resizeWindow(Window &window) const;
    void rebuildLimiters();
    // Adds one block of n samples to the window: per channel its sum of squares (rms) or
    // its largest size.
    static void measure(
        Window &window, int n, const double (&block)[2], bool rms, float &left, float &right);

    std::uint32_t m_trackNodeUid = 0;
    std::int64_t m_trackID = 0;
    std::atomic<const RenderContext *> m_renderContext {nullptr};
    // Render thread: blocks were left out since the windows last started over.
    bool m_skipped = false;
    std::unique_ptr<PeakLimiter> m_firstLimiter;
    std::unique_ptr<PeakLimiter> m_secondLimiter;
    Handler m_rmsHandler;
    Handler m_peakHandler;
    Window m_rms;
    Window m_peak;
};

} // namespace qov
