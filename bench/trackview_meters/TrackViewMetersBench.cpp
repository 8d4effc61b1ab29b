// The mixer's meters at playback rate: a track view tall enough to show 64 audio tracks at
// once (1600 x 40 + 65 rows), mixer open, on the tests' fake engine front. Each frame moves
// the audio model's level clock on by 16.7 ms (one 60 Hz frame, past the model's 8 ms
// throttle), sends 65 levels (64 tracks and the master) through the model's engine handlers
// from the fake engine's thread, as the engine's notifier does, and flushes the paint that
// follows: the queued level signals, the repaints they ask for and the window's flush.
//
// Prints ms per frame for changing levels ("meters"), for the same levels sent again
// ("unchanged levels": the model drops them, nothing may repaint) and for the baseline, one
// whole-window repaint of the idle view; targets: meters <= 0.5x and unchanged <= 0.05x the
// baseline. QOV_BENCH_ROUNDS and QOV_BENCH_FRAMES (per round) lower the work for profilers.
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QImage>
#include <QPushButton>
#include <QWidget>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "../support/BenchApplication.h"
#include "../support/BenchStats.h"
#include "Base/Core/Animation/AnimationManager.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerArea.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerItemWidget.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerLevelMeterWidget.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerMasterWidget.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "support/DemoMain.h"
#include "support/FakeEngine.h"
#include "support/QtWaiters.h"

namespace {

constexpr int kTrackCount = 64;
constexpr int kViewWidth = 1600;
constexpr int kRulerHeight = 40;
constexpr qint64 kFrameMicros = 16700;
constexpr int kRounds = 5;
constexpr int kFramesPerRound = 30;
constexpr double kMetersTarget = 0.5;
constexpr double kUnchangedTarget = 0.05;
int g_rounds = kRounds;
int g_framesPerRound = kFramesPerRound;

using BenchStats::positiveEnv;
using BenchStats::verdict;

// Paint events that reached the watched widgets.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The model's level clock, moved by hand; read on the fake engine's thread.
std::atomic<qint64> g_clockMicros {0};
const QDateTime kClockStart = QDateTime::fromMSecsSinceEpoch(1'000'000, Qt::UTC);

// What the GUI thread does after the engine reported: the queued level signals, then the
// repaints they asked for and the flush.
void flushPaint()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents();
}

// A level for every track and the master that differs from frame to frame.
float levelFor(int channel, int frame)
{
    return float(0.05 + 0.45 * (0.5 + 0.5 * std::sin(0.37 * frame + 0.11 * channel)));
}

struct Meters
{
    QList<qint64> nodes; // the tracks' engine nodes, in track order
};

// One frame: the clock moves on, the engine reports 65 levels from its thread, the GUI
// thread takes them in and paints.
void frame(const Meters &meters, int levelFrame)
{
    g_clockMicros += kFrameMicros;
    for (int i = 0; i < meters.nodes.size(); ++i)
        FakeEngine::fireTrackRMS(meters.nodes.at(i), levelFor(2 * i, levelFrame),
            levelFor(2 * i + 1, levelFrame), FakeEngine::Wait::No);
    FakeEngine::fireMasterRMS(
        levelFor(-2, levelFrame), levelFor(-1, levelFrame), FakeEngine::Wait::No);
    FakeEngine::waitIdle();
    flushPaint();
}

double rounds(const std::function<void(int)> &oneFrame)
{
    return BenchStats::medianFrameMs(g_rounds, g_framesPerRound, oneFrame);
}

Q_NEVER_INLINE double measureMeters(const Meters &meters, int &levelFrame)
{
    return rounds([&](int) { frame(meters, ++levelFrame); });
}

Q_NEVER_INLINE double measureUnchanged(const Meters &meters, int levelFrame)
{
    return rounds([&](int) { frame(meters, levelFrame); });
}

// Every widget of the window painted once, into an image of the window's size.
Q_NEVER_INLINE double measureBaseline(QWidget *window, QImage &image)
{
    return rounds([window, &image](int) {
        window->render(&image);
        flushPaint();
    });
}

} // namespace

int main(int argc, char *argv[])
{
    BenchApplication bench(argc, argv);
    if (!bench.isValid())
        return 1;
    g_rounds = positiveEnv("QOV_BENCH_ROUNDS", kRounds);
    g_framesPerRound = positiveEnv("QOV_BENCH_FRAMES", kFramesPerRound);

    // The application starts the animation clock at start-up; the mixer slides open on it.
    AnimationManager::Start();
    qovtest::makeDemoProject(100 * 1920);
    Project *project = Project::instance();
    QList<std::shared_ptr<BaseTrack>> tracks;
    for (int t = 0; t < kTrackCount; ++t) {
        auto track = std::make_shared<AudioTrack>(
            std::make_shared<AudioTrackInfo>(Project::colors.at(t % Project::colors.size())));
        track->setName(QStringLiteral("track %1").arg(t + 1));
        project->addTrack(track);
        tracks.append(track);
    }

    // The engine front's context, then the studio counts as built: the audio model follows
    // the arrangement state and gives every announced track its engine node.
    RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
    emit RIRProjectIO::instance()->projectLoaded();
    model->setLevelClockForTest([] { return kClockStart.addMSecs(g_clockMicros.load() / 1000); });
    TrackViewState state;
    qovtest::announceStudioWindow();

    QWidget window;
    auto *view = new TrackView(&state);
    qovtest::fillDemoWindow(&window, view);
    auto *mixerButton = new QPushButton(&window);
    mixerButton->setCheckable(true);
    mixerButton->hide();
    view->initExternalMixerButton(mixerButton);
    const int rowHeight = view->trackScaleCalcY()->trackHeight();
    // Every row and the add row in sight, and the horizontal scroll bar's height to spare.
    window.resize(kViewWidth, kRulerHeight + (kTrackCount + 1) * rowHeight + 20);
    window.show();
    QCoreApplication::processEvents();
    state.announceProjectContent();

    Meters meters;
    const bool mirrored = qovtest::waitUntil(
        [&] {
            for (const auto &track : tracks) {
                if (model->getTrackNodeID(track) == RIRAudioGraphModel::kNullNodeID)
                    return false;
            }
            return true;
        },
        20000);
    for (const auto &track : tracks)
        meters.nodes.append(model->getTrackNodeID(track));
    mixerButton->click();
    const bool opened = qovtest::waitUntil(
        [&] { return !view->isMixerAnimating() && view->mixer()->isVisible(); }, 5000);
    if (!mirrored || !opened || view->mixer()->strips().size() != kTrackCount) {
        std::fprintf(stderr, "set-up failed: %s\n",
            !mirrored     ? "tracks without engine nodes"
                : !opened ? "the mixer did not open"
                          : "not one strip per track");
        return 1;
    }
    for (int i = 0; i < 5; ++i)
        flushPaint();

    // Counted on every meter and the master's, to tell painting frames from idle ones.
    PaintCounter counter;
    for (MixerItemWidget *strip : view->mixer()->strips())
        strip->levelMeter()->installEventFilter(&counter);
    view->masterWidget()->levelMeter()->installEventFilter(&counter);

    int levelFrame = 0;
    frame(meters, ++levelFrame); // the first levels lay nothing out anew, but warm the caches
    counter.paints = 0;
    const double metersMs = measureMeters(meters, levelFrame);
    const int frames = g_rounds * g_framesPerRound;
    const double metersPaints = double(counter.paints) / frames;
    counter.paints = 0;
    const double unchangedMs = measureUnchanged(meters, levelFrame);
    const double unchangedPaints = double(counter.paints) / frames;
    counter.paints = 0;
    QImage image(window.size() * window.devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(window.devicePixelRatio());
    const double baselineMs = measureBaseline(&window, image);
    const double baselinePaints = double(counter.paints) / frames;

    const double metersRatio = baselineMs > 0 ? metersMs / baselineMs : 0.0;
    const double unchangedRatio = baselineMs > 0 ? unchangedMs / baselineMs : 0.0;
    std::printf("window %d x %d, %d audio tracks, rows %d px, mixer %d px wide, rounds %d x %d "
                "frames\n",
        window.width(), window.height(), kTrackCount, rowHeight, view->mixer()->width(), g_rounds,
        g_framesPerRound);
    std::printf("whole-window repaint    %.3f ms   (baseline)\n", baselineMs);
    std::printf("meters                  %.3f ms/frame   %.3f x baseline   (target <= %g: %s)\n",
        metersMs, metersRatio, kMetersTarget, verdict(metersRatio <= kMetersTarget));
    std::printf("unchanged levels        %.3f ms/frame   %.3f x baseline   (target <= %g: %s)\n",
        unchangedMs, unchangedRatio, kUnchangedTarget, verdict(unchangedRatio <= kUnchangedTarget));
    std::printf("meter paints per frame  %.1f changing, %.1f unchanged, %.1f whole window (of %d "
                "meters)\n",
        metersPaints, unchangedPaints, baselinePaints, kTrackCount + 1);
    std::fflush(stdout);

    model->setLevelClockForTest({});
    return 0;
}
