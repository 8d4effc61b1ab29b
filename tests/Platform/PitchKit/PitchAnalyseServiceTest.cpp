#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "Component/Service/PitchAnalyse/PitchAnalyseService.h"
#include "support/WavWriter.h"

namespace {

constexpr double kFrame = 0.01;

double midiOf(double hz)
{
    return 69.0 + 12.0 * std::log2(hz / 440.0);
}

std::vector<double> sine(double hz, double seconds, int rate)
{
    SineSpec spec;
    spec.frequency = hz;
    spec.seconds = seconds;
    spec.sampleRate = rate;
    const std::vector<float> samples = sineSamples(spec);
    return {samples.begin(), samples.end()};
}

// A voice-like tone: partials falling off as 1/k, as a sung vowel's do roughly.
std::vector<double> buzz(double hz, double seconds, int rate)
{
    std::vector<double> x(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < x.size(); ++i) {
        double v = 0.0;
        for (int k = 1; k * hz < rate / 2.0 && k <= 12; ++k)
            v += std::sin(2.0 * M_PI * k * hz * double(i) / rate + 0.3 * k) / k;
        x[i] = 0.25 * v;
    }
    return x;
}

// From..to Hz, exponentially over the whole buffer.
std::vector<double> glide(double fromHz, double toHz, double seconds, int rate)
{
    std::vector<double> x(static_cast<size_t>(seconds * rate));
    double phase = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        x[i] = 0.5 * std::sin(phase);
        const double hz = fromHz * std::pow(toHz / fromHz, double(i) / x.size());
        phase += 2.0 * M_PI * hz / rate;
    }
    return x;
}

PitchLine analyse(const std::vector<double> &x, int rate, PitchAnalyseMethod method)
{
    return PitchAnalyseService::instance()->analysePitch(
        x.data(), int(x.size()), rate, method, kFrame);
}

const PitchAnalyseMethod kMethods[] = {DioMethod, HarvestMethod};

TEST(PitchAnalyseServiceTest, SteadyTonesGiveTheirNoteInEveryFrame)
{
    struct Case
    {
        const char *name;
        std::vector<double> samples;
        int rate;
        double note;
    };
    const std::vector<Case> cases = {
        {"sine 220 Hz", sine(220, 1.0, 44100), 44100, 57},
        {"sine 440 Hz", sine(440, 1.0, 44100), 44100, 69},
        {"sine 880 Hz", sine(880, 1.0, 44100), 44100, 81},
        {"sine 440 Hz at 48 kHz", sine(440, 1.0, 48000), 48000, 69},
        {"sine 440 Hz at 16 kHz", sine(440, 1.0, 16000), 16000, 69},
        {"sine 55 Hz, near the floor", sine(55, 1.0, 44100), 44100, midiOf(55)},
        {"sine 1046.5 Hz, near the ceiling", sine(1046.5, 1.0, 44100), 44100, 84},
        {"buzz 220 Hz, rich in partials", buzz(220, 1.0, 44100), 44100, 57},
        {"buzz 110 Hz, rich in partials", buzz(110, 1.0, 44100), 44100, 45},
    };
    for (PitchAnalyseMethod method : kMethods) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", method " << method);
            const PitchLine line = analyse(c.samples, c.rate, method);
            EXPECT_EQ(line.framePeriod, kFrame);
            ASSERT_EQ(line.pitches.size(), 101);
            for (int i = 0; i < line.pitches.size(); ++i)
                ASSERT_NEAR(line.pitches[i], c.note, 0.1) << "frame " << i;
        }
    }
}

TEST(PitchAnalyseServiceTest, SilenceAndNoiseHaveNoPitch)
{
    const std::vector<double> silence(44100, 0.0);
    std::vector<double> noise(44100);
    std::mt19937 random(7);
    std::normal_distribution<double> gauss(0.0, 0.2);
    for (double &v : noise)
        v = gauss(random);
    for (PitchAnalyseMethod method : kMethods) {
        SCOPED_TRACE(testing::Message() << "method " << method);
        const PitchLine quiet = analyse(silence, 44100, method);
        ASSERT_EQ(quiet.pitches.size(), 101);
        for (double value : quiet.pitches)
            EXPECT_EQ(value, 0.0);

        const PitchLine hiss = analyse(noise, 44100, method);
        ASSERT_EQ(hiss.pitches.size(), 101);
        const auto voiced = std::count_if(
            hiss.pitches.begin(), hiss.pitches.end(), [](double v) { return v != 0.0; });
        EXPECT_LE(voiced, 10);
    }
}

TEST(PitchAnalyseServiceTest, AnOctaveGlideIsTrackedFrameByFrame)
{
    const double seconds = 2.0;
    const std::vector<double> x = glide(220, 440, seconds, 44100);
    for (PitchAnalyseMethod method : kMethods) {
        SCOPED_TRACE(testing::Message() << "method " << method);
        const PitchLine line = analyse(x, 44100, method);
        ASSERT_EQ(line.pitches.size(), 201);
        for (int i = 0; i < line.pitches.size(); ++i) {
            const double expected = 57.0 + 12.0 * std::min(i * kFrame / seconds, 1.0);
            ASSERT_NEAR(line.pitches[i], expected, 0.3) << "frame " << i;
        }
    }
}

TEST(PitchAnalyseServiceTest, TheFrameCountFollowsTheBufferLength)
{
    const std::vector<double> second(44100, 0.0);
    const PitchLine line = analyse(second, 44100, HarvestMethod);
    EXPECT_EQ(line.pitches.size(), 101);
    EXPECT_DOUBLE_EQ(line.duration(), 1.0);

    // Truncated, plus one: 44099 samples are just under 100 periods.
    const std::vector<double> shorter(44099, 0.0);
    EXPECT_EQ(analyse(shorter, 44100, DioMethod).pitches.size(), 100);
    const std::vector<double> one(1, 0.0);
    EXPECT_EQ(analyse(one, 44100, DioMethod).pitches.size(), 1);
    EXPECT_EQ(analyse(one, 44100, DioMethod).duration(), 0.0);

    EXPECT_EQ(PitchLine().duration(), 0.0);
}

TEST(PitchAnalyseServiceTest, SenselessInputGivesAnEmptyLineInsteadOfDividingByZero)
{
    const std::vector<double> x = sine(440, 0.1, 44100);
    PitchAnalyseService *service = PitchAnalyseService::instance();
    EXPECT_TRUE(service->analysePitch(nullptr, 100, 44100, HarvestMethod, kFrame).pitches.isEmpty());
    EXPECT_TRUE(service->analysePitch(x.data(), 0, 44100, HarvestMethod, kFrame).pitches.isEmpty());
    EXPECT_TRUE(service->analysePitch(x.data(), int(x.size()), 0, DioMethod, kFrame).pitches.isEmpty());
    EXPECT_TRUE(service->analysePitch(x.data(), int(x.size()), 44100, DioMethod, 0.0).pitches.isEmpty());
    EXPECT_TRUE(
        service->analysePitch(x.data(), int(x.size()), 44100, DioMethod, std::nan("")).pitches.isEmpty());
}

} // namespace
