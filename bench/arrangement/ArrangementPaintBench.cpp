// The arrangement at work: a 1600 x 900 track view over a ten-minute song of 64 tracks (20
// sing, 44 audio) and 2,000 patterns, the audio loaded once by the real engine in plug-in
// render mode (no sound card) from one generated WAV file, as the studio loads a project
// (the project IO's load notice: the arrangement state announces the tracks, the scene makes
// the items, the audio model mirrors them and loads the audio). Each frame resets the view's
// background cache and renders the viewport into a QImage through QWidget::render, the
// view's own paint path.
//
// Select all + delete + undo comes first after that load, with the audio model following
// the arrangement as in the studio: the engine drops and makes the pattern nodes and loads
// the restored audio again, and the gesture lasts until that audio is back. Then the model
// stops following: the other projects (the 64 tracks without patterns, only the patterns in
// sight) and the timed loads are the arrangement's announcements of the live project, which
// a following model would mirror a second time over the nodes it has; the audio items keep
// the waveforms the model loaded.
//
// Prints ms for the empty scene (the 64 rows without patterns: the baseline), the default
// zoom at the song's start, the same with only the patterns in sight in the project, the whole
// song in the width, a step of a 50-item drag, and select all + delete + undo against the
// load, with their targets: default <= 6x and whole song <= 15x the baseline, 2,000 <= 1.2x
// the visible-only project (the two painted side by side), a drag step <= 1.5x a default
// frame (painted in the same rounds), delete-undo <= 3x the load.
// QOV_BENCH_ROUNDS and QOV_BENCH_FRAMES (per round) lower the work for profilers; each
// figure's rounds run in a function of its own (measureDefault, measureWholeSong,
// measureDragStep, measureDeleteUndo, measureLoad), so an instruction counter can collect
// just one of them (callgrind --toggle-collect='*measureDefault*').
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "../support/BenchStats.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "support/EngineRender.h"
#include "support/PointerEvents.h"
#include "support/QtWaiters.h"
#include "../support/BenchStart.h"
#include "support/WavWriter.h"

namespace {

constexpr int kViewWidth = 1600;
constexpr int kViewHeight = 900;
constexpr int kTrackCount = 64;
constexpr int kSingTrackCount = 20;
constexpr int kPatternCount = 2000;
constexpr double kSongSeconds = 600.0;
constexpr int kTicksPerSecond = 960; // 120 bpm
constexpr int kSongTicks = int(kSongSeconds) * kTicksPerSecond;
constexpr int kSingPatternTicks = 9600; // 10 s
constexpr int kNotesPerPattern = 16;
constexpr double kAudioSeconds = 4.0;
constexpr int kAudioRate = 48000;
constexpr int kDragItems = 50;
constexpr int kRounds = 5;
constexpr int kFramesPerRound = 10;
constexpr int kLoadTimeoutMs = 600000;
int g_rounds = kRounds;
int g_framesPerRound = kFramesPerRound;

using BenchStats::median;
using BenchStats::verdict;
using BenchStats::positiveEnv;


void paintFrame(TrackView &view, QImage &image)
{
    view.resetCachedContent();
    view.viewport()->render(&image);
}

// The median over rounds of the mean ms of one frame; beforeFrame runs inside the timing.
double frames(TrackView &view, QImage &image, const std::function<void(int)> &beforeFrame)
{
    std::vector<double> rounds;
    int frame = 0;
    paintFrame(view, image); // the first frame after a change lays everything out
    for (int round = 0; round < g_rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < g_framesPerRound; ++i) {
            if (beforeFrame)
                beforeFrame(frame++);
            paintFrame(view, image);
        }
        rounds.push_back(double(timer.nsecsElapsed()) / 1e6 / g_framesPerRound);
    }
    return median(rounds);
}

// The mean ms of one frame over g_framesPerRound frames after one untimed frame;
// beforeFrame runs inside the timing.
double roundOfFrames(TrackView &view, QImage &image, const std::function<void(int)> &beforeFrame)
{
    paintFrame(view, image);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < g_framesPerRound; ++i) {
        if (beforeFrame)
            beforeFrame(i);
        paintFrame(view, image);
    }
    return double(timer.nsecsElapsed()) / 1e6 / g_framesPerRound;
}

Q_NEVER_INLINE double measureEmpty(TrackView &view, QImage &image)
{
    return frames(view, image, {});
}

Q_NEVER_INLINE double measureVisibleOnly(TrackView &view, QImage &image)
{
    return frames(view, image, {});
}

Q_NEVER_INLINE double measureDefault(TrackView &view, QImage &image)
{
    return frames(view, image, {});
}

Q_NEVER_INLINE double measureWholeSong(TrackView &view, QImage &image)
{
    return frames(view, image, {});
}

struct DragRound
{
    std::function<void()> begin; // presses and starts the drag
    std::function<void(int)> step;
    std::function<void()> end; // releases, undoes, clears the selection
};

struct DragFigures
{
    double dragMs = -1.0; // median of the rounds' mean ms of a step and its frame
    double defaultMs = -1.0; // the same of the default frames beside them
    double ratio = 0.0; // median of the rounds' drag / default
};

// One round: a drag's steps, then default frames, each timed over g_framesPerRound frames
// after one untimed frame.
Q_NEVER_INLINE DragFigures measureDragStep(TrackView &view, QImage &image, const DragRound &round)
{
    std::vector<double> drags;
    std::vector<double> defaults;
    std::vector<double> ratios;
    const auto timed = [&](const std::function<void(int)> &beforeFrame) {
        return roundOfFrames(view, image, beforeFrame);
    };
    for (int r = 0; r < g_rounds; ++r) {
        round.begin();
        const double dragMs = timed(round.step);
        round.end();
        const double defaultMs = timed({});
        drags.push_back(dragMs);
        defaults.push_back(defaultMs);
        ratios.push_back(defaultMs > 0 ? dragMs / defaultMs : 0.0);
    }
    return {median(drags), median(defaults), median(ratios)};
}

// Loads the engine has reported since the last reset.
int g_loadsReported = 0;

int audioPatternCount()
{
    int count = 0;
    Project::instance()->foreachTrack([&](std::shared_ptr<BaseTrack> track) {
        if (const auto audio = std::dynamic_pointer_cast<AudioTrack>(track))
            count += audio->patternCount();
    });
    return count;
}

// Waits until the engine has reported a load of every audio pattern of the project since
// the counter was reset.
bool waitForAudio()
{
    const int expected = audioPatternCount();
    const bool done
        = qovtest::waitUntil([expected] { return g_loadsReported >= expected; }, kLoadTimeoutMs);
    if (!done)
        std::fprintf(stderr, "%d of %d audio loads reported\n", g_loadsReported, expected);
    return done;
}

// Runs what the load left queued on the GUI thread: the scene's deferred pattern notices.
void settle(QApplication &app)
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        app.processEvents();
    }
}

// The studio's first load of the live project: the engine mirrors it and loads the audio.
// False when the audio did not come in.
bool loadIntoEngine(QApplication &app)
{
    g_loadsReported = 0;
    QElapsedTimer timer;
    timer.start();
    emit RIRProjectIO::instance()->projectLoaded();
    settle(app);
    RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
    const bool loaded
        = qovtest::waitUntil([model] { return !model->projectBackendReloading(); }, kLoadTimeoutMs)
        && waitForAudio();
    std::fprintf(stderr, "engine load of %d audio patterns: %.1f s\n", audioPatternCount(),
        double(timer.nsecsElapsed()) / 1e9);
    settle(app);
    return loaded;
}

// The arrangement's load of the live project as it stands (items dropped, tracks announced,
// items made, patterns announced), timed to the end of its GUI-thread work.
double announce(QApplication &app, TrackViewState &state)
{
    QElapsedTimer timer;
    timer.start();
    state.announceProjectContent();
    settle(app);
    return double(timer.nsecsElapsed()) / 1e6;
}

Q_NEVER_INLINE double measureLoad(QApplication &app, TrackViewState &state)
{
    std::vector<double> rounds;
    for (int round = 0; round < g_rounds; ++round)
        rounds.push_back(announce(app, state));
    return median(rounds);
}

// The whole gesture as the studio runs it, the audio model following the arrangement: until
// the engine has reported every restored audio pattern loaded again (its waveform is back and
// it sounds). Each round starts from a song whose audio is all in.
Q_NEVER_INLINE double measureDeleteUndo(QApplication &app, TrackGraphicsScene *scene)
{
    std::vector<double> rounds;
    for (int round = 0; round < g_rounds; ++round) {
        g_loadsReported = 0;
        QElapsedTimer timer;
        timer.start();
        scene->selectAllPattern();
        scene->deleteSelectedPatterns();
        RIRUndoStack::instance()->undo();
        settle(app);
        const double commandsMs = double(timer.nsecsElapsed()) / 1e6;
        if (!waitForAudio())
            std::fprintf(stderr, "delete-undo round %d: the audio did not come back\n", round);
        settle(app);
        rounds.push_back(double(timer.nsecsElapsed()) / 1e6);
        std::fprintf(stderr, "delete-undo round %d: %.1f ms, of which the commands %.1f ms\n",
            round, rounds.back(), commandsMs);
    }
    return median(rounds);
}

std::shared_ptr<SingPattern> singPattern(int index, int pos)
{
    QList<std::shared_ptr<SingNoteInfo>> notes;
    const int noteTicks = kSingPatternTicks / kNotesPerPattern;
    for (int i = 0; i < kNotesPerPattern; ++i)
        notes.append(std::make_shared<SingNoteInfo>(i * noteTicks, noteTicks * 3 / 4,
            55 + (index + i * 5) % 17, QStringLiteral("la"), Syllable(), LanguageNS::Language::CHN,
            QList<int>(), QList<int>(), nullptr, 0));
    return std::make_shared<SingPattern>(
        std::make_shared<SingPatternInfo>(QStringLiteral("sing %1").arg(index), pos,
            kSingPatternTicks, 0, kSingPatternTicks, true, notes, ParametersInfo()));
}

std::shared_ptr<AudioPattern> audioPattern(int index, int pos, const QString &path)
{
    const int ticks = int(kAudioSeconds * kTicksPerSecond);
    auto info = std::make_shared<AudioPatternInfo>(path, pos, ticks, 0.0f);
    info->name = QStringLiteral("audio %1").arg(index);
    return std::make_shared<AudioPattern>(info);
}

// A strummed tone decaying twice a second, so that the waveform has a shape.
std::vector<float> strum()
{
    const int count = int(kAudioSeconds * kAudioRate);
    std::vector<float> samples(static_cast<std::size_t>(count), 0.0f);
    const double pi = std::acos(-1.0);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kAudioRate;
        samples[std::size_t(i)]
            = float(0.8 * std::exp(-4.0 * std::fmod(t, 0.5)) * std::sin(2 * pi * 220.0 * t));
    }
    return samples;
}

struct Song
{
    QList<std::shared_ptr<PatternTrack>> tracks;
    // The patterns of each track, in order.
    QList<QList<std::shared_ptr<BasePattern>>> patterns;
};

Song makeSong(const QString &wavPath)
{
    Song song;
    int made = 0;
    int sing = 0;
    for (int t = 0; t < kTrackCount; ++t) {
        const QString colour = Project::colors.at(t % Project::colors.size());
        std::shared_ptr<PatternTrack> track;
        const bool isSing = sing < kSingTrackCount && t % 3 == 0;
        if (isSing) {
            track = std::make_shared<SingTrack>(std::make_shared<SingTrackInfo>(
                colour, EmptySinger::defaultInfo(), LanguageNS::Language::CHN));
            ++sing;
        } else {
            track = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>(colour));
        }
        track->setName(QStringLiteral("track %1").arg(t + 1));
        // 2,000 spread evenly: the first tracks take one more.
        const int count = kPatternCount / kTrackCount + (t < kPatternCount % kTrackCount ? 1 : 0);
        const int slot = kSongTicks / count;
        QList<std::shared_ptr<BasePattern>> patterns;
        for (int i = 0; i < count; ++i) {
            const int pos = i * slot + (t * 240) % (slot / 4);
            if (isSing)
                patterns.append(singPattern(made, pos));
            else
                patterns.append(audioPattern(made, pos, wavPath));
            ++made;
        }
        song.tracks.append(track);
        song.patterns.append(patterns);
    }
    return song;
}

// Replaces every track's patterns by those the filter keeps.
void fillSong(const Song &song, const std::function<bool(int, const BasePattern &)> &keep)
{
    for (int t = 0; t < song.tracks.size(); ++t) {
        const auto &track = song.tracks.at(t);
        track->clearPattern();
        for (const auto &pattern : song.patterns.at(t)) {
            if (keep(t, *pattern))
                track->appendPattern(pattern);
        }
    }
}

void showDefaultVision(TrackView &view, double defaultFactor, QApplication &app)
{
    view.setScaleX(defaultFactor);
    view.alignTickToX(0, 0);
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->minimum());
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->minimum());
    app.processEvents();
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
    const QString wavPath = dir.filePath(QStringLiteral("strum.wav"));
    if (!dir.isValid() || !writeWav(wavPath, {strum()}, kAudioRate)) {
        std::fprintf(stderr, "cannot write the audio file\n");
        return 1;
    }

    EngineRender render(false);
    ProjectInfo info = Project::instance()->getProjectInfo();
    info.tracks.clear();
    info.tempos = {std::make_shared<TempoInfo>(0, 120.0, false)};
    Project::changeProject(info);
    Project *project = Project::instance();
    project->setBeatsPerBar(4);
    project->setDuration(kSongTicks + 4 * 1920);
    TimelineGlobalState *global = TimelineGlobalState::instance();
    emit global->tempoChanged();
    emit global->beatsPerBarChanged();

    // The studio's arrangement state, then the studio counts as built: the audio model
    // follows the state from here on.
    TrackViewState state;
    QObject::connect(RIRAudioGraphModel::instance(), &RIRAudioGraphModel::audioPatternLoadComplete,
        &app, [] { ++g_loadsReported; });
    emit CreateManager::instance()->mainStudioWidgetConstructed();
    app.processEvents();
    TrackView view(&state);
    view.resize(kViewWidth, kViewHeight);
    view.show();
    app.processEvents();
    TrackGraphicsScene *scene = view.trackScene();
    const double defaultFactor = view.scaleCalcX()->scaleFactor();

    const Song song = makeSong(wavPath);
    for (const auto &track : song.tracks)
        project->addTrack(track);
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);

    // The song goes through the engine once.
    fillSong(song, [](int, const BasePattern &) { return true; });
    if (!loadIntoEngine(app))
        std::fprintf(stderr, "%d of %d audio loads reported; going on with those\n",
            g_loadsReported, audioPatternCount());
    showDefaultVision(view, defaultFactor, app);
    const double deleteUndoMs = measureDeleteUndo(app, scene);
    scene->clearSelection();
    state.clearSelection();
    QObject::disconnect(&state, nullptr, RIRAudioGraphModel::instance(), nullptr);
    showDefaultVision(view, defaultFactor, app);
    const double beginTick = view.getTickForViewBegin();
    const double endTick = view.getTickForViewEnd();
    const int trackHeight = view.trackScaleCalcY()->trackHeight();
    const int lastTrackInSight = std::min(kTrackCount - 1,
        view.trackScaleCalcY()->getTrackIndexForPaintY(
            view.mapToScene(view.viewport()->rect()).boundingRect().bottom()));

    // The baseline: the 64 rows without a pattern.
    fillSong(song, [](int, const BasePattern &) { return false; });
    announce(app, state);
    showDefaultVision(view, defaultFactor, app);
    const double emptyMs = measureEmpty(view, image);

    // Only what the default vision shows.
    const auto inSight = [&](int t, const BasePattern &p) {
        return t <= lastTrackInSight && p.pos() + p.clipPos() < endTick
            && p.pos() + p.clipPos() + p.clipDur() > beginTick;
    };
    fillSong(song, inSight);
    int visibleCount = 0;
    for (int t = 0; t < song.tracks.size(); ++t)
        for (const auto &p : song.patterns.at(t))
            visibleCount += inSight(t, *p) ? 1 : 0;
    announce(app, state);
    showDefaultVision(view, defaultFactor, app);
    const double visibleMs = measureVisibleOnly(view, image);

    // The whole song.
    fillSong(song, [](int, const BasePattern &) { return true; });
    announce(app, state);
    showDefaultVision(view, defaultFactor, app);
    const int items = int(scene->patternItems().size());
    const double defaultMs = measureDefault(view, image);

    // 2000 / visible: the two projects' frames side by side, in turn first, the ratio taken
    // per pair. They are two projects, a load apart, and a loaded machine's speed drifts
    // between two figures taken seconds apart; the song ends as the whole song again.
    std::vector<double> visiblePairs;
    for (int pair = 0; pair < g_rounds; ++pair) {
        double whole = 0.0;
        double visible = 0.0;
        for (int side = 0; side < 2; ++side) {
            const bool wholeSide = (side == 0) == (pair % 2 == 1);
            fillSong(song, [&](int t, const BasePattern &p) { return wholeSide || inSight(t, p); });
            announce(app, state);
            showDefaultVision(view, defaultFactor, app);
            (wholeSide ? whole : visible) = frames(view, image, {});
        }
        visiblePairs.push_back(visible > 0 ? whole / visible : 0.0);
    }
    fillSong(song, [](int, const BasePattern &) { return true; });
    announce(app, state);
    showDefaultVision(view, defaultFactor, app);

    // TimelineView::applyHorVision knows only the pattern editors' views; the same by hand.
    view.setScaleX(
        view.scaleCalcX()->calculateScaleFactorByTick(0, kSongTicks, view.viewport()->width()));
    view.alignTickToX(0, 0);
    app.processEvents();
    const double wholeBegin = view.getTickForViewBegin();
    const double wholeEnd = view.getTickForViewEnd();
    const double wholeMs = measureWholeSong(view, image);
    showDefaultVision(view, defaultFactor, app);

    // A drag step: the user holds a selection of 50 patterns (the first ones of each track
    // in sight) by a header and drags it right, a beat a step, and three tracks (tracks of the
    // same kinds) down and back in turn, every pointer move previewing the whole move, then a
    // frame. Every step reaches a place the drag has not been to, as in a drag under way: a
    // drag between two places only would find both looks of every moved item kept. Each
    // round presses, starts the drag with two untimed steps, times its steps, releases and
    // undoes the move, then times default frames: a loaded machine's speed swings within a
    // second, so the ratio is taken per round from frames painted side by side.
    const int perTrack = std::max(1, kDragItems / (lastTrackInSight + 1));
    const int selectionEnd = perTrack * (kSongTicks / (kPatternCount / kTrackCount + 1)) - 1;
    const auto selectDragged = [&] {
        state.setHorizontalSelectionRange(0, selectionEnd, 0);
        state.setVerticalSelection({0, lastTrackInSight});
        scene->syncPatternSelectedStateWithSelectionRange();
    };
    const auto clearSelection = [&] {
        scene->clearSelection();
        state.clearSelection();
        app.processEvents();
    };
    selectDragged();
    const int dragged = int(scene->fullySelectedPatternItems().size());
    PatternBaseGraphicsObject *held = nullptr;
    const QRectF sight = view.mapToScene(view.viewport()->rect()).boundingRect();
    for (PatternBaseGraphicsObject *item : scene->fullySelectedPatternItems()) {
        const QRectF header = item->mapRectToScene(item->headerRect());
        if (!held && sight.contains(header.center()) && item->viewTrackIndex(false) == 0)
            held = item;
    }
    DragFigures drag;
    if (held) {
        QWidget *viewport = view.viewport();
        const QRectF header = held->mapRectToScene(held->headerRect());
        const QPoint press = view.mapFromScene(header.center() + QPointF(header.width() / 4, 0));
        RIRUndoStack *stack = RIRUndoStack::instance();
        const int undoIndex = stack->index();
        const int beat
            = int(std::lround(view.getPaintXForTick(480) - view.getPaintXForTick(0)));
        const QPoint near(QApplication::startDragDistance() + 2, 0);
        int steps = 0;
        const auto move = [&] {
            const int step = steps++;
            const QPoint to = press + near + QPoint(step * beat, step % 2 ? 0 : 3 * trackHeight);
            qovtest::sendMouse(viewport, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        };
        DragRound round;
        // The drag starts with two steps, untimed: the timed ones are those of a drag under
        // way.
        round.begin = [&] {
            selectDragged();
            steps = 0;
            qovtest::sendMouse(
                viewport, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
            move();
            paintFrame(view, image);
            move();
        };
        round.step = [&](int) { move(); };
        round.end = [&] {
            qovtest::sendMouse(
                viewport, QEvent::MouseButtonRelease, press + near, Qt::LeftButton, Qt::NoButton);
            settle(app);
            // The gesture's step (if any) goes, so that the song is as it was.
            while (stack->index() > undoIndex)
                stack->undo();
            settle(app);
            clearSelection();
        };
        drag = measureDragStep(view, image, round);
    }
    clearSelection();

    const double loadMs = measureLoad(app, state);

    const double defaultRatio = emptyMs > 0 ? defaultMs / emptyMs : 0.0;
    const double wholeRatio = emptyMs > 0 ? wholeMs / emptyMs : 0.0;
    const double visibleRatio = median(visiblePairs);
    const double dragMs = drag.dragMs;
    const double dragRatio = drag.ratio;
    const double deleteRatio = loadMs > 0 ? deleteUndoMs / loadMs : 0.0;

    std::printf("viewport %d x %d (view %d x %d), rows %d px, %d tracks (%d sing), %d items, "
                "rounds %d x %d frames\n",
        view.viewport()->width(), view.viewport()->height(), kViewWidth, kViewHeight, trackHeight,
        kTrackCount, kSingTrackCount, items, g_rounds, g_framesPerRound);
    std::printf("default vision          ticks %.0f - %.0f, tracks 1 - %d, %d patterns in sight\n",
        beginTick, endTick, lastTrackInSight + 1, visibleCount);
    std::printf("whole song vision       ticks %.0f - %.0f\n", wholeBegin, wholeEnd);
    std::printf("empty scene             %.3f ms/frame   (baseline)\n", emptyMs);
    std::printf("visible only            %.3f ms/frame\n", visibleMs);
    std::printf("default zoom            %.3f ms/frame   %.2f x baseline   (target <= 6: %s)\n",
        defaultMs, defaultRatio, verdict(defaultRatio <= 6.0));
    std::printf("2,000 / visible only    %.2f   (target <= 1.2: %s)\n", visibleRatio,
        verdict(visibleRatio <= 1.2));
    std::printf("whole song              %.3f ms/frame   %.2f x baseline   (target <= 15: %s)\n",
        wholeMs, wholeRatio, verdict(wholeRatio <= 15.0));
    std::printf("drag step, %d items     %.3f ms   %.2f x a default frame   (target <= 1.5: %s)\n",
        dragged, dragMs, dragRatio, verdict(dragMs > 0 && dragRatio <= 1.5));
    std::printf("default beside drag     %.3f ms/frame   (the drag's rounds)\n", drag.defaultMs);
    std::printf("load                    %.3f ms\n", loadMs);
    std::printf("select all, delete, undo  %.3f ms   %.2f x the load   (target <= 3: %s)\n",
        deleteUndoMs, deleteRatio, verdict(deleteRatio <= 3.0));
    std::fflush(stdout);

    // The engine would take minutes to take 2,000 nodes down one graph rebuild at a time;
    // the figures are out, nothing is kept.
    std::_Exit(0);
}
