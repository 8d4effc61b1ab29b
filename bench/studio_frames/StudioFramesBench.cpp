// The studio window's frames: the real window, built by the create manager as the program
// builds it, at 1920 x 1080 on a screen of that size, over a song of 64 tracks (20 sing, 44
// audio) of 30 patterns each, on the tests' fake engine front. Three kinds of frame:
//   - a playback-position frame: a position 1/60 s on from the last reaches the transport's
//     handler of the engine's reports (the time label) and the overview (its play line), and
//     what follows paints;
//   - a panel-animation frame: one step of the track configuration panel's width as the
//     window's layout step makes it (the singer column's width and the splitter's sizes),
//     the relayout and the paint that follow;
//   - the baseline: one whole-window repaint of the idle studio.
// Prints ms per frame for each; targets: a playback-position frame <= 0.3x and a
// panel-animation frame <= 1.5x the baseline. For a look at the whole path it also prints,
// without a target, the frame of the engine's own report (from its thread, to every listener:
// the arrangement's and the editor's play lines too) and what each frame repainted.
// QOV_BENCH_ROUNDS and QOV_BENCH_FRAMES (per round) lower the work for profilers; each
// figure's rounds run in a function of its own (measurePlayback, measureEngineReport,
// measurePanel, measureBaseline).
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QSplitter>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "../support/BenchApplication.h"
#include "../support/BenchStats.h"
#include "Base/Core/Animation/AnimationManager.h"
#include "Base/Core/QDateTime/UtcClock.h"
#include "Base/Core/Theme/ThemeHelper.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Plugin/Font/FontPlugin.h"
#include "Component/Plugin/Localize/LocalizePlugin.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/Syllable.h"
#include "Component/Project/TempoInfo.h"
#include "Feature/Create/Assemble/Topbar/RIRTopbarModel.h"
#include "Feature/Create/Assemble/Track/Head/TrackHeadArea.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/VisionBar/GlobalVision/RIRGlobalVisionWidget.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "support/FakeEngine.h"
#include "support/QtWaiters.h"
#include "support/WavWriter.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kTrackCount = 64;
constexpr int kSingTrackCount = 20;
constexpr int kPatternsPerTrack = 30;
constexpr int kTicksPerBar = 1920;
constexpr int kPatternTicks = 1920; // a bar, one bar apart
constexpr double kAudioSeconds = 2.0;
constexpr int kSingerColumn = 214;
constexpr int kPanelWidth = 416;
constexpr int kPanelStep = 24; // px a frame: 140 ms at 60 Hz give about 8 steps
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kRounds = 5;
constexpr int kFramesPerRound = 30;
constexpr double kPlaybackTarget = 0.3;
constexpr double kPanelTarget = 1.5;
int g_rounds = kRounds;
int g_framesPerRound = kFramesPerRound;

using BenchStats::positiveEnv;
using BenchStats::verdict;

// What the GUI thread does after a report or a layout change: the queued signals, then the
// repaints they asked for and the flush.
void flushPaint()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents();
}

// Paint events by the painted widget's class, to tell what a frame repaints.
class PaintCounter : public QObject
{
public:
    QMap<QString, int> paints;
    int total = 0;

    // The classes with the most paints, "Class n" each, most first.
    QString top(int frames, int count = 8) const
    {
        QList<std::pair<int, QString>> sorted;
        for (auto it = paints.cbegin(); it != paints.cend(); ++it)
            sorted.append({it.value(), it.key()});
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        QStringList out;
        for (int i = 0; i < std::min(count, int(sorted.size())); ++i)
            out << QStringLiteral("%1 %2")
                       .arg(sorted.at(i).second)
                       .arg(double(sorted.at(i).first) / frames, 0, 'f', 1);
        return out.join(QStringLiteral(", "));
    }
    void clear()
    {
        paints.clear();
        total = 0;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            ++paints[QString::fromLatin1(watched->metaObject()->className())];
            ++total;
        }
        return false;
    }
};

double rounds(const std::function<void(int)> &oneFrame)
{
    return BenchStats::medianFrameMs(g_rounds, g_framesPerRound, oneFrame);
}

ProjectInfo buildProject(const QString &wav)
{
    ProjectInfo info = defaultProjectInfo();
    info.tracks.clear();
    info.tempos = {std::make_shared<TempoInfo>(0, 120.0, false)};
    info.beatsPerBar = 4;
    info.duration = 2 * kPatternsPerTrack * kTicksPerBar;
    const int audioTicks = int(kAudioSeconds * 960); // 120 bpm: 960 ticks a second
    for (int t = 0; t < kTrackCount; ++t) {
        const QString colour = Project::colors.at(t % Project::colors.size());
        if (t < kSingTrackCount) {
            auto sing = std::make_shared<SingTrackInfo>(
                colour, EmptySinger::defaultInfo(), LanguageNS::Language::ENG);
            sing->name = QStringLiteral("sing %1").arg(t + 1);
            for (int p = 0; p < kPatternsPerTrack; ++p) {
                QList<std::shared_ptr<SingNoteInfo>> notes;
                for (int n = 0; n < 4; ++n)
                    notes.append(std::make_shared<SingNoteInfo>(n * 480, 400, 60 + (n + p) % 12,
                        QStringLiteral("la"), Syllable(), LanguageNS::Language::ENG, QList<int>(),
                        QList<int>(), nullptr, 0));
                sing->patterns.append(std::make_shared<SingPatternInfo>(
                    QStringLiteral("s%1").arg(p), 2 * p * kTicksPerBar, kPatternTicks, 0,
                    kPatternTicks, true, notes, ParametersInfo()));
            }
            info.tracks.append(sing);
        } else {
            auto audio = std::make_shared<AudioTrackInfo>(colour);
            audio->name = QStringLiteral("audio %1").arg(t + 1);
            for (int p = 0; p < kPatternsPerTrack; ++p) {
                auto pattern = std::make_shared<AudioPatternInfo>(
                    wav, (2 * p + 1) * kTicksPerBar, audioTicks, 0.0f);
                pattern->name = QStringLiteral("a%1").arg(p);
                pattern->clipDur = audioTicks;
                audio->patterns.append(pattern);
            }
            info.tracks.append(audio);
        }
    }
    return info;
}

// A position 1/60 s on, as the transport's engine handler and the overview take it.
void playbackFrame(RIRGlobalVisionWidget *overview, int frame)
{
    const double seconds = 1.0 + frame * kFrameSeconds;
    RIRTopbarModel::playProcessCallBack(seconds);
    overview->setPlayTime(seconds);
    flushPaint();
}

// One position report of the engine, 1/60 s on; the engine front publishes it only when the
// clock moved on past its throttle, so the pinned clock moves with it.
void engineReportFrame(int frame)
{
    UtcClock::advance(17);
    FakeEngine::fireProgress(1.0 + frame * kFrameSeconds, FakeEngine::Wait::No);
    FakeEngine::waitIdle();
    flushPaint();
}

// One step of the panel's width as the window's layout step sets it: the singer column keeps
// its width, the splitter gives the panel w and the edit area the rest.
void panelFrame(QWidget *window, QWidget *singerColumn, QSplitter *splitter, int frame)
{
    const int steps = kPanelWidth / kPanelStep;
    const int k = frame % (2 * steps);
    const int w = kPanelStep * (k < steps ? k + 1 : 2 * steps - k);
    singerColumn->setFixedWidth(kSingerColumn);
    splitter->setSizes({w, window->width() - kSingerColumn - w});
    flushPaint();
}

Q_NEVER_INLINE double measurePlayback(RIRGlobalVisionWidget *overview, int &frame)
{
    return rounds([&](int) { playbackFrame(overview, ++frame); });
}

Q_NEVER_INLINE double measureEngineReport(int &frame)
{
    return rounds([&](int) { engineReportFrame(++frame); });
}

Q_NEVER_INLINE double measurePanel(QWidget *window, QWidget *singerColumn, QSplitter *splitter)
{
    return rounds([=](int n) { panelFrame(window, singerColumn, splitter, n); });
}

// Every widget of the window painted once. Through the backing store a top-level repaint()
// leaves out the opaque children that are not dirty themselves (the edit area, the overview),
// so the whole tree is rendered into an image of the window's size instead.
Q_NEVER_INLINE double measureBaseline(QWidget *window)
{
    QImage image(window->size() * window->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(window->devicePixelRatio());
    return rounds([window, &image](int) {
        image.fill(Qt::transparent);
        window->render(&image);
    });
}

// A 1920 x 1080 screen for the offscreen platform (the default), unless the caller named
// another platform or gave the offscreen one options of its own.
bool useWideScreen(QTemporaryDir &dir)
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != QLatin1String("offscreen"))
        return true;
    QFile config(dir.filePath(QStringLiteral("screen.json")));
    if (!dir.isValid() || !config.open(QIODevice::WriteOnly))
        return false;
    config.write(QStringLiteral("{\"screens\": [{\"name\": \"Wide\", \"x\": 0, \"y\": 0, "
                                "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                                "\"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                     .arg(kWidth)
                     .arg(kHeight)
                     .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir screenDir;
    if (!useWideScreen(screenDir)) {
        std::fprintf(stderr, "cannot write the screen configuration\n");
        return 1;
    }
    BenchApplication bench(argc, argv);
    if (!bench.isValid())
        return 1;
    g_rounds = positiveEnv("QOV_BENCH_ROUNDS", kRounds);
    g_framesPerRound = positiveEnv("QOV_BENCH_FRAMES", kFramesPerRound);

    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("loop.wav"));
    SineSpec sine;
    sine.seconds = kAudioSeconds;
    if (!dir.isValid() || !writeSineWav(wav, sine)) {
        std::fprintf(stderr, "cannot write the audio file\n");
        return 1;
    }

    // As the program starts: its dark theme and fonts, the animation clock, the studio window,
    // then a project load.
    ThemeHelper::overrideSystemThemeToDark();
    FontPlugin::instance()->loadFontResource();
    LocalizePlugin::instance()->loadLocalizationFiles(qApp);
    AnimationManager::Start();
    CreateManager::instance()->constructMainStudioWidget();
    MainStudioWidget *studio = CreateManager::instance()->getMainStudioWidget();
    RIRProjectIO *io = RIRProjectIO::instance();
    if (!studio || !io) {
        std::fprintf(stderr, "set-up failed: no studio window\n");
        return 1;
    }
    io->unloadCurrentProject();
    Project::changeProject(buildProject(wav));
    Q_EMIT io->projectLoaded();
    if (!studio->isVisible())
        studio->showMaximized();
    studio->setGeometry(0, 0, kWidth, kHeight);
    TrackView *view = studio->findChild<TrackView *>();
    QWidget *singerColumn = studio->findChild<QWidget *>(QStringLiteral("singerFrame"));
    QWidget *panel = studio->findChild<QWidget *>(QStringLiteral("singerMixFrame"));
    QSplitter *splitter = studio->findChild<QSplitter *>(QStringLiteral("splitter"));
    auto *overview = studio->findChild<RIRGlobalVisionWidget *>();
    const bool loaded = view
        && qovtest::waitUntil(
            [&] { return view->thWidget()->headers().size() == kTrackCount; }, 60000);
    if (!loaded || !singerColumn || !panel || !splitter || !overview
        || studio->size() != QSize(kWidth, kHeight)) {
        std::fprintf(stderr, "set-up failed: %s\n",
            !loaded                   ? "the arrangement did not show every track"
                : !splitter || !panel ? "no panel splitter in the window"
                : !overview           ? "no overview in the vision bar"
                                      : "the window is not 1920 x 1080");
        return 1;
    }
    // Open the panel as the user does, and let it finish, so the frames start from an open
    // window; then everything settled.
    studio->showMixSingerPanel(true);
    qovtest::waitUntil(
        [&] { return panel->isVisible() && studio->controlPanelWidth() > 0; }, 10000);
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        flushPaint();
    }

    PaintCounter counter;
    qApp->installEventFilter(&counter);
    const int frames = g_rounds * g_framesPerRound;

    FakeEngine::setPlaying(true);
    int frame = 0;
    playbackFrame(overview, frame); // warms the caches
    counter.clear();
    const double playbackMs = measurePlayback(overview, frame);
    const QString playbackPaints = counter.top(frames);
    const double playbackTotal = double(counter.total) / frames;

    UtcClock::pin(QDateTime::fromMSecsSinceEpoch(1'000'000'000, Qt::UTC));
    engineReportFrame(++frame);
    counter.clear();
    const double reportMs = measureEngineReport(frame);
    const QString reportPaints = counter.top(frames);
    const double reportTotal = double(counter.total) / frames;
    UtcClock::unpin();
    FakeEngine::setPlaying(false);

    panelFrame(studio, singerColumn, splitter, 0);
    counter.clear();
    const double panelMs = measurePanel(studio, singerColumn, splitter);
    const QString panelPaints = counter.top(frames);
    const double panelTotal = double(counter.total) / frames;
    splitter->setSizes({kPanelWidth, kWidth - kSingerColumn - kPanelWidth});
    flushPaint();
    counter.clear();
    const double baselineMs = measureBaseline(studio);
    const QString baselinePaints = counter.top(frames);
    const double baselineTotal = double(counter.total) / frames;
    qApp->removeEventFilter(&counter);

    const double playbackRatio = baselineMs > 0 ? playbackMs / baselineMs : 0.0;
    const double panelRatio = baselineMs > 0 ? panelMs / baselineMs : 0.0;
    std::printf("window %d x %d, %d tracks (%d sing) of %d patterns, rounds %d x %d frames\n",
        studio->width(), studio->height(), kTrackCount, kSingTrackCount, kPatternsPerTrack,
        g_rounds, g_framesPerRound);
    std::printf("whole-window repaint    %.3f ms   (baseline)\n", baselineMs);
    std::printf("playback position       %.3f ms/frame   %.3f x baseline   (target <= %g: %s)\n",
        playbackMs, playbackRatio, kPlaybackTarget, verdict(playbackRatio <= kPlaybackTarget));
    std::printf("panel animation         %.3f ms/frame   %.3f x baseline   (target <= %g: %s)\n",
        panelMs, panelRatio, kPanelTarget, verdict(panelRatio <= kPanelTarget));
    std::printf("engine position report  %.3f ms/frame   %.3f x baseline   (every listener; no "
                "target)\n",
        reportMs, baselineMs > 0 ? reportMs / baselineMs : 0.0);
    std::printf("widget paints per frame  %.1f playback, %.1f engine report, %.1f panel, %.1f "
                "whole window\n",
        playbackTotal, reportTotal, panelTotal, baselineTotal);
    std::printf("playback frame paints    %s\n", qPrintable(playbackPaints));
    std::printf("engine report paints     %s\n", qPrintable(reportPaints));
    std::printf("panel frame paints       %s\n", qPrintable(panelPaints));
    std::printf("whole window paints      %s\n", qPrintable(baselinePaints));
    std::fflush(stdout);
    // As the program ends: the services go while the application object is still there.
    if (SingletonHelper *helper = singletonHelper())
        helper->destroyAll();
    return 0;
}
