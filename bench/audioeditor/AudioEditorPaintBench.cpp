// The audio editor at work: a 1600 x 600 editor view painted at device pixel ratio 2 over a
// 4-minute stereo 48 kHz pattern, its audio loaded by the real engine in plug-in render mode
// (no sound card) from a generated WAV file. Each frame drops the view's background cache and
// renders the viewport into a QImage of ratio 2 through QWidget::render, the view's own paint
// path; the waveform is recomputed from the peak cache on every frame.
//
// The project runs at 120 bpm up to the middle of the long pattern and at 60 bpm after it, so
// that at one zoom the samples per pixel double across the tempo change: the "mixed" frame
// sits on it with the line style on its left and the area style on its right.
//
// Prints ms per frame for the baseline (the same frame with the waveform switch off), the
// area style at about 340 samples a pixel, the mixed styles, the line style with dots at 16 px
// a sample, a 10-s pattern's area frame at the same density as the long one's, and one step
// of a gain drag (a pointer move on the gain slider, then a frame), with the targets: every
// waveform frame <= 5x the baseline, 4 minutes <= 1.2x 10 s, a gain step <= 1.2x an area
// frame. Every round measures each figure once; the figures are medians over the rounds and
// the ratios medians of each round's ratio, so that a machine whose load changes compares
// frames painted close in time. QOV_BENCH_ROUNDS and QOV_BENCH_FRAMES (per round) lower the
// work for profilers; each figure's round runs in a function of its own (measureArea,
// measureMixed, measureDots, measureShortArea, measureGainStep, measureBaseline) for an
// instruction counter's --toggle-collect.
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "../support/BenchStats.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditView.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/Leftbar/Controls/Gain/AudioEditGainSlider.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/RIRAudioPatternEditModel.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"
#include "support/EngineRender.h"
#include "support/PointerEvents.h"
#include "support/QtWaiters.h"
#include "../support/BenchStart.h"
#include "support/WavWriter.h"

namespace {

constexpr int kViewWidth = 1600;
constexpr int kViewHeight = 600;
constexpr double kRatio = 2.0;
constexpr int kRate = 48000;
constexpr double kLongSeconds = 240.0;
constexpr double kShortSeconds = 10.0;
constexpr int kTicksPerSecond = 960; // at 120 bpm
constexpr int kShortPos = 0;
constexpr int kLongPos = 16 * 1920;
// The tempo halves in the middle of the long pattern.
constexpr int kTempoChangeTick = kLongPos + int(kLongSeconds / 2) * kTicksPerSecond;
// x = tick * 32 / 960 * factor and 50 samples a tick at 120 bpm: samples a pixel = 1500 / f.
constexpr double kAreaFactor = 4.4; // about 340 samples a pixel
constexpr double kMixedFactor = 2143.0; // 0.7 a pixel at 120 bpm, 1.4 at 60
constexpr double kDotsFactor = 24000.0; // 16 px a sample
constexpr double kWaveTarget = 5.0;
constexpr double kLengthTarget = 1.2;
constexpr double kGainTarget = 1.2;
constexpr int kRounds = 7;
constexpr int kFramesPerRound = 10;
constexpr int kLoadTimeoutMs = 600000;
int g_rounds = kRounds;
int g_framesPerRound = kFramesPerRound;

using BenchStats::medianFrameMs;
using BenchStats::positiveEnv;
using BenchStats::verdict;

// Two channels a few tones apart, swelling and fading every two seconds, so that the
// envelope has a shape at every zoom.
std::vector<std::vector<float>> music(double seconds)
{
    const int count = int(seconds * kRate);
    std::vector<std::vector<float>> channels(2, std::vector<float>(std::size_t(count)));
    const double pi = std::acos(-1.0);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double swell = 0.3 + 0.6 * std::abs(std::sin(pi * t / 2.0));
        channels[0][std::size_t(i)] = float(swell * std::sin(2 * pi * 220.0 * t));
        channels[1][std::size_t(i)] = float(swell * 0.8 * std::sin(2 * pi * 330.0 * t + 0.3));
    }
    return channels;
}

struct Bench
{
    AudioPatternEditView *view = nullptr;
    AudioPatternEditState *state = nullptr;
    QImage image;
};

void paintFrame(Bench &b)
{
    b.view->resetCachedContent();
    b.view->viewport()->render(&b.image);
}

// The mean ms of one frame over a round; beforeFrame runs inside the timing. The first frame
// after a change, which lays everything out, goes untimed.
double round(Bench &b, const std::function<void(int)> &beforeFrame = {})
{
    paintFrame(b);
    return medianFrameMs(1, g_framesPerRound, [&](int n) {
        if (beforeFrame)
            beforeFrame(n);
        paintFrame(b);
    });
}

Q_NEVER_INLINE double measureBaseline(Bench &b)
{
    return round(b);
}
Q_NEVER_INLINE double measureArea(Bench &b)
{
    return round(b);
}
Q_NEVER_INLINE double measureMixed(Bench &b)
{
    return round(b);
}
Q_NEVER_INLINE double measureDots(Bench &b)
{
    return round(b);
}
Q_NEVER_INLINE double measureShortArea(Bench &b)
{
    return round(b);
}
Q_NEVER_INLINE double measureGainStep(Bench &b, const std::function<void(int)> &step)
{
    return round(b, step);
}

// The figures of every round, and the ratios each round gives.
struct Series
{
    std::vector<double> ms;
    double median() const { return BenchStats::median(ms); }
};
double medianRatio(const Series &a, const Series &b)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < std::min(a.ms.size(), b.ms.size()); ++i)
        ratios.push_back(a.ms[i] / b.ms[i]);
    return BenchStats::median(ratios);
}

void settle(QApplication &app)
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        app.processEvents();
    }
}

// Edits the pattern and shows the scene tick at the viewport's left edge at the zoom.
void show(Bench &b, QApplication &app, const std::shared_ptr<AudioTrack> &track,
    const std::shared_ptr<AudioPattern> &pattern, double factor, double leftTick)
{
    b.state->setSelectedPatterns({AudioTrackPatternPair(track, pattern)});
    settle(app);
    b.view->setScaleX(factor);
    b.view->alignTickToX(leftTick, 0);
    settle(app);
}

double samplesPerPixel(const Bench &b, double x)
{
    return (b.view->getTimeForPaintX(x + 100) - b.view->getTimeForPaintX(x)) * kRate / 100;
}

void printRatio(const char *what, double ms, double ratio, const char *of, double target)
{
    std::printf("%-26s %8.3f ms/frame %6.2f x %s (target <= %.1f: %s)\n", what, ms, ratio, of,
        target, verdict(ratio <= target));
}

} // namespace

int main(int argc, char *argv[])
{
    BenchStart start(argc, argv);
    if (!start.isValid())
        return 1;
    QApplication &app = start.app();
    g_rounds = positiveEnv("QOV_BENCH_ROUNDS", kRounds);
    g_framesPerRound = positiveEnv("QOV_BENCH_FRAMES", kFramesPerRound);

    QTemporaryDir dir;
    const QString longPath = dir.filePath(QStringLiteral("long.wav"));
    const QString shortPath = dir.filePath(QStringLiteral("short.wav"));
    if (!dir.isValid() || !writeWav(longPath, music(kLongSeconds), kRate)
        || !writeWav(shortPath, music(kShortSeconds), kRate)) {
        std::fprintf(stderr, "cannot write the audio files\n");
        return 1;
    }

    EngineRender render(false);
    ProjectInfo info = Project::instance()->getProjectInfo();
    info.tracks.clear();
    info.tempos = {std::make_shared<TempoInfo>(0, 120.0, false),
        std::make_shared<TempoInfo>(kTempoChangeTick, 60.0, false)};
    Project::changeProject(info);
    Project *project = Project::instance();
    project->setBeatsPerBar(4);
    project->setDuration(kLongPos + int(kLongSeconds) * kTicksPerSecond);
    TimelineGlobalState *global = TimelineGlobalState::instance();
    emit global->tempoChanged();
    emit global->beatsPerBarChanged();

    // The arrangement's state (the audio model follows it) and the editor, then the studio
    // counts as built.
    TrackViewState trackState;
    RIRAudioPatternEditModel module;
    int loads = 0;
    QObject::connect(RIRAudioGraphModel::instance(), &RIRAudioGraphModel::audioPatternLoadComplete,
        &app, [&loads] { ++loads; });
    emit CreateManager::instance()->mainStudioWidgetConstructed();
    settle(app);

    auto track
        = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>(QStringLiteral("#F4A070")));
    const int longTicks = int(
        std::lround(project->time2Pos(project->pos2Time(kLongPos) + kLongSeconds) - kLongPos));
    auto longPattern = std::make_shared<AudioPattern>(
        std::make_shared<AudioPatternInfo>(longPath, kLongPos, longTicks, 0.0f));
    auto shortPattern = std::make_shared<AudioPattern>(std::make_shared<AudioPatternInfo>(
        shortPath, kShortPos, int(kShortSeconds * kTicksPerSecond), 0.0f));
    track->appendPattern(shortPattern);
    track->appendPattern(longPattern);
    project->addTrack(track);

    // The studio's load of the project: the audio model mirrors it and loads the audio.
    emit RIRProjectIO::instance()->projectLoaded();
    RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
    qovtest::waitUntil([model] { return !model->projectBackendReloading(); }, kLoadTimeoutMs);
    const bool loaded = qovtest::waitUntil(
        [&] {
            return model->getAudioPatternWaveform(longPattern)
                && model->getAudioPatternWaveform(shortPattern);
        },
        kLoadTimeoutMs);
    settle(app);
    if (!loaded) {
        std::fprintf(stderr, "the audio did not load (%d loads reported)\n", loads);
        return 1;
    }

    Bench b;
    b.view = module.view();
    b.state = module.audioState();
    b.view->resize(kViewWidth, kViewHeight);
    b.view->show();
    settle(app);
    b.image = QImage(b.view->viewport()->size() * kRatio, QImage::Format_ARGB32_Premultiplied);
    b.image.setDevicePixelRatio(kRatio);
    std::printf("viewport %dx%d at ratio %.0f\n", b.view->viewport()->width(),
        b.view->viewport()->height(), kRatio);

    // The views: the long pattern in the middle of its first half at the area zoom, the tempo
    // change in the middle of the viewport at the mixed zoom, the dots' zoom, the short
    // pattern at the area zoom.
    const double areaTick = (kTempoChangeTick - kLongPos) / 2.0;
    const double changeTick = kTempoChangeTick - kLongPos;
    const double halfWidth = b.view->viewport()->width() / 2.0;
    const auto showArea = [&] { show(b, app, track, longPattern, kAreaFactor, areaTick); };
    const auto showMixed = [&] {
        show(b, app, track, longPattern, kMixedFactor, 0);
        b.view->alignTickToX(changeTick, halfWidth);
        settle(app);
    };
    const auto showDots = [&] { show(b, app, track, longPattern, kDotsFactor, areaTick); };
    const auto showShort = [&] { show(b, app, track, shortPattern, kAreaFactor, 0); };
    showArea();
    std::printf("area at %.0f samples a pixel\n", samplesPerPixel(b, 0));
    showMixed();
    std::printf("mixed: %.2f samples a pixel left, %.2f right\n", samplesPerPixel(b, 0),
        samplesPerPixel(b, b.view->viewport()->width() - 101));
    showDots();
    std::printf("dots at %.1f px a sample\n", 1.0 / samplesPerPixel(b, 0));
    showShort();
    std::printf("10 s at %.0f samples a pixel\n", samplesPerPixel(b, 0));

    // Every round measures each figure once, so that the ratios compare frames painted close
    // in time on a machine whose load changes.
    TestConfigs *configs = TestManager::instance()->configs();
    Series baseline, area, mixed, dots, shortArea, gain, areaBesideGain;
    for (int r = 0; r < g_rounds; ++r) {
        showArea();
        configs->setDrawWaveform(false);
        baseline.ms.push_back(measureBaseline(b));
        configs->setDrawWaveform(true);
        area.ms.push_back(measureArea(b));
        showMixed();
        mixed.ms.push_back(measureMixed(b));
        showDots();
        dots.ms.push_back(measureDots(b));
        showShort();
        shortArea.ms.push_back(measureShortArea(b));

        // A gain drag on the long pattern at the area zoom: the press begins the preview,
        // every step moves the pointer to another gain (the patterns' gains and everything
        // that draws them follow), and a frame follows; the release commits.
        showArea();
        auto *slider = b.view->findChild<AudioEditGainSlider *>();
        if (!slider) {
            std::fprintf(stderr, "no gain slider in the view\n");
            return 1;
        }
        // Gains of -5 to +2 dB, about the area frame's 0 dB, so that both fill alike.
        const double y = slider->height() / 2.0;
        const double x0 = slider->getPaintXForLevel(0.0) - 10;
        qovtest::sendMouse(
            slider, QEvent::MouseButtonPress, QPointF(x0, y), Qt::LeftButton, Qt::LeftButton);
        gain.ms.push_back(measureGainStep(b, [&](int n) {
            qovtest::sendMouse(slider, QEvent::MouseMove, QPointF(x0 + 1 + n % 20, y), Qt::NoButton,
                Qt::LeftButton);
        }));
        qovtest::sendMouse(
            slider, QEvent::MouseButtonRelease, QPointF(x0 + 10, y), Qt::LeftButton, Qt::NoButton);
        slider->beginPreview();
        slider->setPreviewGain(0.0);
        slider->commitPreview();
        settle(app);
        areaBesideGain.ms.push_back(measureArea(b));
    }

    std::printf("baseline (waveform off)   %8.3f ms/frame\n", baseline.median());
    printRatio("area", area.median(), medianRatio(area, baseline), "baseline", kWaveTarget);
    printRatio(
        "mixed styles", mixed.median(), medianRatio(mixed, baseline), "baseline", kWaveTarget);
    printRatio("lines, dots at 16 px", dots.median(), medianRatio(dots, baseline), "baseline",
        kWaveTarget);
    printRatio(
        "10 s area", shortArea.median(), medianRatio(shortArea, baseline), "baseline", kWaveTarget);
    const double length = medianRatio(area, shortArea);
    std::printf("4 min / 10 s area         %8.2f (target <= %.1f: %s)\n", length, kLengthTarget,
        verdict(length <= kLengthTarget));
    printRatio("gain drag step", gain.median(), medianRatio(gain, areaBesideGain), "an area frame",
        kGainTarget);
    return 0;
}
