#include "Component/Service/PitchAnalyse/PitchAnalyseService.h"

#include <cmath>
#include <vector>

#include "Base/SingletonDefine/SingletonHelper.h"
#include "Platform/PitchKit/PitchKit.h"

namespace {

constexpr double kF0FloorHz = 50.0;
constexpr double kF0CeilHz = 1100.0;

// The F0 of every frame by one estimator, its options at their defaults but for the range
// and the period.
template <typename Option, typename Init, typename Count, typename Estimator>
std::vector<double> estimate(Init init, Count count, Estimator estimator, const double *samples,
    int length, int sampleRate, double periodMs)
{
    Option option;
    init(&option);
    option.f0Floor = kF0FloorHz;
    option.f0Ceil = kF0CeilHz;
    option.framePeriod = periodMs;
    const int frames = count(sampleRate, length, periodMs);
    std::vector<double> times(frames);
    std::vector<double> f0(frames);
    estimator(samples, length, sampleRate, &option, times.data(), f0.data());
    return f0;
}

} // namespace

PitchAnalyseService *PitchAnalyseService::instance()
{
    return singletonInstance<PitchAnalyseService>();
}

PitchAnalyseService::PitchAnalyseService(QObject *parent)
    : QObject(parent)
{ }

PitchLine PitchAnalyseService::analysePitch(const double *samples, int count, int sampleRate,
    PitchAnalyseMethod method, double framePeriod) const
{
    static const double ln2 = 0.6931471805599453;
    static const double semitonesPerLn = 12.0 / ln2;

    PitchLine line;
    line.framePeriod = framePeriod;
    // A null buffer, a rate or period of 0 or a NaN would divide by zero in the frame count.
    if (!samples || count <= 0 || sampleRate <= 0 || !(framePeriod > 0.0))
        return line;
    const double periodMs = 1000.0 * framePeriod;

    const std::vector<double> f0 = method == DioMethod
        ? estimate<DioOption>(InitializeDioOption, GetSamplesForDIO, Dio, samples, count,
            sampleRate, periodMs)
        : estimate<HarvestOption>(InitializeHarvestOption, GetSamplesForHarvest, Harvest,
            samples, count, sampleRate, periodMs);

    line.pitches.reserve(qsizetype(f0.size()));
    for (double hz : f0)
        line.pitches.append(hz == 0.0 ? 0.0 : std::log(hz / 440.0) * semitonesPerLn + 69.0);
    return line;
}
