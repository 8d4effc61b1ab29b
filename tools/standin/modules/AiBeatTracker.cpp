#include "modules/AiBeatTracker.h"

#include <algorithm>
#include <cmath>

namespace standin {

namespace {

constexpr double kFrameSec = 0.0025;
constexpr double kSmoothSec = 0.01; // the onset envelope's Gaussian, standard deviation
// An onset peak below this share of the strongest carries no beat.
constexpr double kPeakShare = 0.1;
// Tempos far from a moderate one are less likely: a period and its double score alike on a
// plain pulse.
constexpr double kPreferredBpm = 120.0;

std::vector<double> onsetEnvelope(const float *samples, size_t count, int frameLength)
{
    const size_t frames = count / size_t(frameLength);
    std::vector<double> onset(frames, 0.0);
    double previous = 0;
    for (size_t i = 0; i < frames; ++i) {
        double energy = 0;
        for (int k = 0; k < frameLength; ++k) {
            const double x = samples[i * size_t(frameLength) + size_t(k)];
            energy += x * x;
        }
        const double level = std::sqrt(energy / frameLength);
        onset[i] = std::max(0.0, level - previous);
        previous = level;
    }
    return onset;
}

std::vector<double> smooth(const std::vector<double> &values, double sigmaFrames)
{
    const int reach = int(std::ceil(3 * sigmaFrames));
    std::vector<double> kernel(size_t(2 * reach + 1));
    for (int k = -reach; k <= reach; ++k)
        kernel[size_t(k + reach)] = std::exp(-0.5 * (k / sigmaFrames) * (k / sigmaFrames));
    std::vector<double> out(values.size(), 0.0);
    for (size_t i = 0; i < values.size(); ++i) {
        double sum = 0;
        for (int k = -reach; k <= reach; ++k) {
            const long long j = (long long)i + k;
            if (j >= 0 && j < (long long)values.size())
                sum += values[size_t(j)] * kernel[size_t(k + reach)];
        }
        out[i] = sum;
    }
    return out;
}

// The offset of the vertex of the parabola through three values around a peak, -0.5 to 0.5.
double vertexOffset(double before, double at, double after)
{
    const double curve = before - 2 * at + after;
    return curve < 0 ? std::clamp(0.5 * (before - after) / curve, -0.5, 0.5) : 0.0;
}

// The beat period in frames with fraction, or 0.
double beatPeriod(const std::vector<double> &envelope, double framesPerSec)
{
    const int minLag = std::max(2, int(std::floor(framesPerSec * 60.0 / AiBeatTracker::MaxBpm)));
    const int maxLag = int(std::ceil(framesPerSec * 60.0 / AiBeatTracker::MinBpm));
    if ((long long)envelope.size() <= maxLag + 1)
        return 0;
    std::vector<double> correlation(size_t(maxLag) + 2, 0.0);
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double sum = 0;
        for (size_t i = 0; i + size_t(lag) < envelope.size(); ++i)
            sum += envelope[i] * envelope[i + size_t(lag)];
        correlation[size_t(lag)] = sum;
    }
    int best = -1;
    double bestScore = 0;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        const double c = correlation[size_t(lag)];
        if (c < correlation[size_t(lag) - 1] || c < correlation[size_t(lag) + 1])
            continue;
        const double octaves = std::log2(framesPerSec * 60.0 / lag / kPreferredBpm);
        const double score = c * std::exp(-0.5 * octaves * octaves);
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    if (best < 0)
        return 0;
    return best
        + vertexOffset(correlation[size_t(best) - 1], correlation[size_t(best)],
            correlation[size_t(best) + 1]);
}

} // namespace

AiBeatTracker::Beats AiBeatTracker::track(const float *samples, size_t count, int sampleRate)
{
    Beats beats;
    const int frameLength = std::max(1, int(std::lround(kFrameSec * sampleRate)));
    if (!samples || sampleRate <= 0 || count < size_t(frameLength) * 4)
        return beats;
    const double framesPerSec = double(sampleRate) / frameLength;
    const std::vector<double> envelope
        = smooth(onsetEnvelope(samples, count, frameLength), kSmoothSec * framesPerSec);
    const double period = beatPeriod(envelope, framesPerSec);
    const double strongest = *std::max_element(envelope.begin(), envelope.end());
    if (period <= 0 || strongest <= 0)
        return beats;
    beats.bpm = 60.0 * framesPerSec / period;

    // The phase whose grid gathers most of the envelope.
    const long long frames = (long long)envelope.size();
    double bestPhase = 0;
    double bestSum = -1;
    for (int phase = 0; phase < int(period); ++phase) {
        double sum = 0;
        for (double t = phase; t < frames; t += period)
            sum += envelope[size_t(std::llround(std::min<double>(t, frames - 1)))];
        if (sum > bestSum) {
            bestSum = sum;
            bestPhase = phase;
        }
    }

    // Walk the grid, each beat on the strongest peak within a quarter period of where it was
    // due; where no peak is, the grid goes on without a beat.
    const double reach = period / 4;
    double due = bestPhase;
    while (due - reach < frames) {
        const long long from = std::max(0LL, (long long)std::ceil(due - reach));
        const long long to = std::min(frames - 1, (long long)std::floor(due + reach));
        long long peak = -1;
        for (long long i = from; i <= to; ++i) {
            if (peak < 0 || envelope[size_t(i)] > envelope[size_t(peak)])
                peak = i;
        }
        if (peak >= 0 && envelope[size_t(peak)] >= kPeakShare * strongest) {
            double at = double(peak);
            if (peak > 0 && peak + 1 < frames)
                at += vertexOffset(
                    envelope[size_t(peak) - 1], envelope[size_t(peak)], envelope[size_t(peak) + 1]);
            // A frame's rise belongs to its middle.
            beats.timesSec.push_back((at + 0.5) / framesPerSec);
            due = at + period;
        } else {
            due += period;
        }
    }
    return beats;
}

} // namespace standin
