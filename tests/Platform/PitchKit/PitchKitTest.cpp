#include <gtest/gtest.h>

#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <vector>

#include "Component/Service/PitchAnalyse/PitchAnalyseService.h"
#include "Platform/PitchKit/PitchKit.h"

namespace {

constexpr int kRate = 44100;

// A tone of hz between startS and endS seconds of a silent buffer.
std::vector<double> burst(double hz, double seconds, double startS, double endS)
{
    std::vector<double> x(static_cast<size_t>(seconds * kRate), 0.0);
    for (size_t i = size_t(startS * kRate); i < size_t(endS * kRate) && i < x.size(); ++i)
        x[i] = 0.5 * std::sin(2.0 * M_PI * hz * double(i) / kRate);
    return x;
}

int voicedFrames(const std::vector<double> &f0)
{
    return int(std::count_if(f0.begin(), f0.end(), [](double v) { return v > 0.0; }));
}

TEST(PitchKitTest, FramesStandAtMultiplesOfThePeriodAndOnlyHarvestDropsBlips)
{
    const std::vector<double> x = burst(330, 0.5, 0.2, 0.218); // 18 ms
    const int frames = GetSamplesForHarvest(kRate, int(x.size()), 5.0);
    ASSERT_EQ(frames, GetSamplesForDIO(kRate, int(x.size()), 5.0));
    ASSERT_EQ(frames, 101);
    std::vector<double> times(frames, -1.0);
    std::vector<double> f0(frames, -1.0);

    HarvestOption harvest;
    InitializeHarvestOption(&harvest);
    harvest.f0Floor = 50.0;
    harvest.f0Ceil = 1100.0;
    Harvest(x.data(), int(x.size()), kRate, &harvest, times.data(), f0.data());
    for (int i = 0; i < frames; ++i)
        ASSERT_DOUBLE_EQ(times[i], i * 0.005);
    EXPECT_EQ(voicedFrames(f0), 0) << "an 18 ms blip is no sung note";
    const std::vector<double> note = burst(330, 0.5, 0.2, 0.25);
    Harvest(note.data(), int(note.size()), kRate, &harvest, times.data(), f0.data());
    EXPECT_GE(voicedFrames(f0), 10) << "a 50 ms note stays";

    DioOption dio;
    InitializeDioOption(&dio);
    EXPECT_EQ(dio.channelsInOctave, 2.0);
    EXPECT_EQ(dio.speed, 1);
    EXPECT_EQ(dio.allowedRange, 0.1);
    dio.f0Floor = 50.0;
    dio.f0Ceil = 1100.0;
    Dio(x.data(), int(x.size()), kRate, &dio, times.data(), f0.data());
    EXPECT_GT(voicedFrames(f0), 0);
}

TEST(PitchKitTest, AnalysesOnSeveralThreadsAtOnceAgreeWithOneAlone)
{
    const std::vector<double> x = burst(261.63, 1.0, 0.1, 0.9);
    PitchAnalyseService *service = PitchAnalyseService::instance();
    const auto run = [&x, service] {
        return service->analysePitch(x.data(), int(x.size()), kRate, HarvestMethod, 0.01).pitches;
    };
    const QList<double> alone = run();
    std::vector<QFuture<QList<double>>> runs;
    for (int i = 0; i < 4; ++i)
        runs.push_back(QtConcurrent::run(run));
    for (QFuture<QList<double>> &future : runs)
        EXPECT_EQ(future.result(), alone);
    EXPECT_GT(std::count(alone.begin(), alone.end(), 0.0), 0); // the silent edges
    EXPECT_NEAR(alone[50], 60.0, 0.1);
}

} // namespace
