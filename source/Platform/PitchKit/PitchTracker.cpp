#include "Platform/PitchKit/PitchTracker.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "Platform/PitchKit/PitchFft.h"

namespace PitchKit {
namespace {

constexpr double kDecimatedRate = 8000.0; // ample for F0 up to 1100 Hz and its second partial
constexpr double kSilentPower = 1e-9;     // mean square of a frame below -90 dBFS

// The vertex offset (-1 to 1) of the parabola through (-1, y0), (0, y1), (1, y2).
double parabolicOffset(double y0, double y1, double y2)
{
    const double curve = y0 - 2.0 * y1 + y2;
    if (curve <= 0.0)
        return 0.0;
    return std::clamp(0.5 * (y0 - y2) / curve, -1.0, 1.0);
}

// Low-passes x (Blackman-windowed sinc) and keeps every factor-th sample.
std::vector<double> decimate(const double *x, int xLength, int factor)
{
    if (factor <= 1)
        return std::vector<double>(x, x + xLength);
    const int taps = 16 * factor + 1;
    const int half = taps / 2;
    const double cutoff = 0.4 / factor; // of the input rate
    std::vector<double> h(taps);
    double sum = 0.0;
    for (int k = 0; k < taps; ++k) {
        const double n = k - half;
        const double sinc = n == 0 ? 2.0 * cutoff : std::sin(2.0 * M_PI * cutoff * n) / (M_PI * n);
        const double phase = 2.0 * M_PI * k / (taps - 1);
        const double window = 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2.0 * phase);
        h[k] = sinc * window;
        sum += h[k];
    }
    for (double &tap : h)
        tap /= sum;

    const int outLength = (xLength + factor - 1) / factor;
    std::vector<double> y(outLength);
    for (int m = 0; m < outLength; ++m) {
        const int first = m * factor - half;
        double acc = 0.0;
        if (first >= 0 && first + taps <= xLength) {
            const double *p = x + first;
            for (int k = 0; k < taps; ++k)
                acc += h[k] * p[k];
        } else {
            for (int k = 0; k < taps; ++k) {
                const int i = first + k;
                if (i >= 0 && i < xLength)
                    acc += h[k] * x[i];
            }
        }
        y[m] = acc;
    }
    return y;
}

// Copies length samples of signal from start on into out, zeros outside the signal.
void copySegment(const double *signal, int signalLength, int start, int length, double *out)
{
    for (int j = 0; j < length; ++j) {
        const int i = start + j;
        out[j] = i >= 0 && i < signalLength ? signal[i] : 0.0;
    }
}

// Where a window of length samples centred at centre starts: pulled inside the signal when
// the signal is long enough, so edge frames see a whole window.
int windowStart(double centre, int length, int signalLength)
{
    int start = static_cast<int>(std::lround(centre - length / 2.0));
    if (signalLength >= length)
        start = std::clamp(start, 0, signalLength - length);
    else
        start = 0;
    return start;
}

// One frame's work space, sized once per buffer.
class FrameDetector
{
public:
    FrameDetector(int window, int tauMin, int tauMax)
        : m_window(window)
        , m_tauMin(tauMin)
        , m_tauMax(tauMax)
        , m_fft(window + tauMax)
        , m_segment(window + tauMax)
        , m_spectrum(m_fft.size())
        , m_cross(m_fft.size())
        , m_energy(window + tauMax + 1)
        , m_difference(tauMax + 1)
        , m_normalised(tauMax + 1)
    { }

    int segmentLength() const { return m_window + m_tauMax; }
    double *segment() { return m_segment.data(); }

    // The period in samples of the segment, 0 when unvoiced.
    double period(const TrackerSettings &settings)
    {
        const int n = m_fft.size();
        for (int j = 0; j < n; ++j) {
            const double a = j < m_window ? m_segment[j] : 0.0;
            const double b = j < segmentLength() ? m_segment[j] : 0.0;
            m_spectrum[j] = {a, b};
        }
        m_energy[0] = 0.0;
        for (int j = 0; j < segmentLength(); ++j)
            m_energy[j + 1] = m_energy[j] + m_segment[j] * m_segment[j];
        const double e0 = m_energy[m_window];
        if (e0 / m_window < kSilentPower)
            return 0.0;

        // Both real signals in one transform; their cross spectrum gives
        // r(tau) = sum a[j] b[j + tau].
        m_fft.forward(m_spectrum.data());
        for (int k = 0; k < n; ++k) {
            const std::complex<double> z = m_spectrum[k];
            const std::complex<double> zc = std::conj(m_spectrum[(n - k) % n]);
            const std::complex<double> a = 0.5 * (z + zc);
            const std::complex<double> b(0.5 * (z - zc).imag(), -0.5 * (z - zc).real());
            m_cross[k] = std::conj(a) * b;
        }
        m_fft.inverse(m_cross.data());

        double running = 0.0;
        m_difference[0] = 0.0;
        m_normalised[0] = 1.0;
        for (int tau = 1; tau <= m_tauMax; ++tau) {
            const double r = m_cross[tau].real() / n;
            const double et = m_energy[tau + m_window] - m_energy[tau];
            const double d = std::max(0.0, e0 + et - 2.0 * r);
            m_difference[tau] = d;
            running += d;
            m_normalised[tau] = running > 0.0 ? d * tau / running : 1.0;
        }

        int best = -1;
        for (int tau = m_tauMin; tau <= m_tauMax; ++tau) {
            if (m_normalised[tau] < settings.dipThreshold) {
                while (tau < m_tauMax && m_normalised[tau + 1] < m_normalised[tau])
                    ++tau;
                best = tau;
                break;
            }
        }
        if (best < 0) {
            best = m_tauMin;
            for (int tau = m_tauMin + 1; tau <= m_tauMax; ++tau) {
                if (m_normalised[tau] < m_normalised[best])
                    best = tau;
            }
            if (m_normalised[best] > settings.voicingLimit)
                return 0.0;
        }
        if (best >= m_tauMax || best <= 1)
            return 0.0; // the range's end, not a dip
        return best + parabolicOffset(
            m_difference[best - 1], m_difference[best], m_difference[best + 1]);
    }

private:
    int m_window;
    int m_tauMin;
    int m_tauMax;
    PitchFft m_fft;
    std::vector<double> m_segment;
    std::vector<std::complex<double>> m_spectrum;
    std::vector<std::complex<double>> m_cross;
    std::vector<double> m_energy; // prefix sums of the squared segment
    std::vector<double> m_difference;
    std::vector<double> m_normalised;
};

// Refines a period found on the decimated signal with a few lags at the full rate.
double refinePeriod(const double *x, int xLength, double centre, int window, double period,
    int spread, std::vector<double> &scratch)
{
    const int low = std::max(2, static_cast<int>(std::floor(period)) - spread);
    const int high = static_cast<int>(std::ceil(period)) + spread;
    const int length = window + high;
    scratch.resize(length);
    copySegment(x, xLength, windowStart(centre, length, xLength), length, scratch.data());

    std::vector<double> d(high - low + 1);
    for (int lag = low; lag <= high; ++lag) {
        double sum = 0.0;
        const double *a = scratch.data();
        const double *b = scratch.data() + lag;
        for (int j = 0; j < window; ++j) {
            const double diff = a[j] - b[j];
            sum += diff * diff;
        }
        d[lag - low] = sum;
    }
    const auto minimum = std::min_element(d.begin(), d.end()) - d.begin();
    if (minimum == 0 || minimum == static_cast<long>(d.size()) - 1)
        return period; // no dip in reach: keep the coarse value
    return low + minimum + parabolicOffset(d[minimum - 1], d[minimum], d[minimum + 1]);
}

} // namespace

int frameCount(int fs, int xLength, double framePeriodMs)
{
    if (fs <= 0 || xLength < 0 || !(framePeriodMs > 0.0))
        return 0;
    return static_cast<int>(1000.0 * xLength / fs / framePeriodMs) + 1;
}

int estimateFrames(const double *x, int xLength, int fs, const TrackerSettings &settings,
    double *temporalPositions, double *f0)
{
    const int frames = frameCount(fs, xLength, settings.framePeriodMs);
    for (int i = 0; i < frames; ++i)
        temporalPositions[i] = i * settings.framePeriodMs / 1000.0;
    trackPitch(x, xLength, fs, settings, frames, f0);
    return frames;
}

void trackPitch(const double *x, int xLength, int fs, const TrackerSettings &settings,
    int frames, double *f0)
{
    std::fill(f0, f0 + std::max(frames, 0), 0.0);
    const double floorHz = std::max(settings.f0Floor, 1.0);
    const double ceilHz = std::min(settings.f0Ceil, fs / 2.0);
    if (!x || xLength <= 0 || fs <= 0 || frames <= 0 || !(ceilHz > floorHz))
        return;

    int factor = std::max(1, static_cast<int>(fs / kDecimatedRate))
        * std::max(1, settings.extraDecimation);
    while (factor > 1 && fs / double(factor) < 2.5 * ceilHz)
        --factor;
    const std::vector<double> y = decimate(x, xLength, factor);
    const int yLength = static_cast<int>(y.size());
    const double rate = double(fs) / factor;

    const int tauMax = static_cast<int>(std::ceil(rate / floorHz));
    const int tauMin = std::max(2, static_cast<int>(std::floor(rate / ceilHz)));
    if (tauMax <= tauMin + 1)
        return;
    const int window = tauMax;
    FrameDetector detector(window, tauMin, tauMax);
    std::vector<double> scratch;

    for (int i = 0; i < frames; ++i) {
        const double seconds = i * settings.framePeriodMs / 1000.0;
        const int start = windowStart(seconds * rate, detector.segmentLength(), yLength);
        copySegment(y.data(), yLength, start, detector.segmentLength(), detector.segment());
        double period = detector.period(settings);
        if (period <= 0.0)
            continue;
        period *= factor;
        if (factor > 1)
            period = refinePeriod(x, xLength, seconds * fs, window * factor, period, factor, scratch);
        const double hz = fs / period;
        if (hz < floorHz * 0.97 || hz > ceilHz * 1.03)
            continue;
        f0[i] = std::clamp(hz, floorHz, ceilHz);
    }
}

} // namespace PitchKit
