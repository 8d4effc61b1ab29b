// Painting a 1600 x 900 piano roll offscreen with 13 px rows: the empty pattern (background,
// key rows, grid, caret and playhead) against the same viewport with 5,000 notes spread
// over the visible rows and time, each wide enough to show its lyric ("la", "啦", "ら"), 80
// of them selected. Each frame resets the view's background cache and renders the viewport
// into a QImage through QWidget::render, which runs the view's own paint path.
//
// Prints ms per frame (medians of several rounds) and the notes/empty ratio (the median of
// the rounds' ratios; the two patterns' rounds alternate), with their targets: the 5,000-note
// frame under 8 ms, at most 4 times the empty one. The scene keeps its note lists while no
// note changes. Two figures without a target follow: frames with one note changing before
// each, as scrolls, zooms and edits make them, and a hit test at a point, as every pointer
// move makes one. QOV_BENCH_ROUNDS and QOV_BENCH_FRAMES (per round) lower the work for
// profilers; the empty and the 5,000-note rounds run in measureEmpty and measureNotes alone,
// so an instruction counter can collect just them (callgrind --toggle-collect='*measureNotes*').
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "BenchLanguageTables.h"
#include "../support/BenchApplication.h"
#include "../support/BenchPianoRoll.h"
#include "../support/BenchSingProject.h"
#include "../support/BenchStats.h"
#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"

namespace {

constexpr int kViewWidth = 1600;
constexpr int kViewHeight = 900;
constexpr double kRowHeight = 13.0;
constexpr int kNoteCount = 5000;
constexpr int kSelectedCount = 80;
constexpr int kPatternPos = 1920;
constexpr int kPatternDur = 480 * 400;
constexpr int kFramesPerRound = 20;
constexpr int kHitTests = 100;
constexpr int kRounds = 7;
int g_framesPerRound = kFramesPerRound;
int g_rounds = kRounds;
constexpr double kScaleX = 0.85;

using BenchStats::median;

void paintFrame(SingPatternEditView &view, QImage &image)
{
    view.resetCachedContent();
    view.viewport()->render(&image);
}

// Renders one round of frames into the image and returns its ms per frame. With changing,
// that note item changes before every frame, so that the scene builds its note lists anew
// each time, as scrolls, zooms and edits make it.
double paintRound(
    SingPatternEditView &view, QImage &image, SingNoteGraphicsObject *changing = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < g_framesPerRound; ++i) {
        if (changing)
            changing->update();
        paintFrame(view, image);
    }
    return double(timer.nsecsElapsed()) / 1e6 / g_framesPerRound;
}

Q_NEVER_INLINE double measureEmpty(SingPatternEditView &view, QImage &image)
{
    return paintRound(view, image);
}

Q_NEVER_INLINE double measureNotes(SingPatternEditView &view, QImage &image)
{
    return paintRound(view, image);
}

Q_NEVER_INLINE double measureChanging(
    SingPatternEditView &view, QImage &image, SingNoteGraphicsObject *item)
{
    return paintRound(view, image, item);
}

// 76 columns of 700 ticks fill the width: every note is 20 px, wide enough for its lyric,
// while 480 ticks stay under 15 px, where the pitch curves are faded out.
const BenchPianoRoll::Sight kSight {
    QSize(kViewWidth, kViewHeight), kRowHeight, kScaleX, 0.0, 96};

} // namespace

int main(int argc, char *argv[])
{
    BenchApplication bench(argc, argv);
    if (!bench.isValid())
        return 1;
    if (!BenchLanguageTables::load())
        return 1;
    QApplication &app = bench.app();
    g_rounds = BenchSingProject::positiveEnv("QOV_BENCH_ROUNDS", kRounds);
    g_framesPerRound = BenchSingProject::positiveEnv("QOV_BENCH_FRAMES", kFramesPerRound);

    const BenchSingProject::Sing sing
        = BenchSingProject::makePattern(app, kPatternPos, kPatternDur);
    const std::shared_ptr<SingTrack> track = sing.track;
    const std::shared_ptr<SingPattern> pattern = sing.pattern;
    Project *project = Project::instance();

    // The empty pattern lies on the same track, so neither shows the other's notes as another
    // pattern's.
    const auto emptyPattern = std::make_shared<SingPattern>(
        std::make_shared<SingPatternInfo>(QStringLiteral("empty"), kPatternPos, kPatternDur, 0,
            kPatternDur, true, QList<std::shared_ptr<SingNoteInfo>> {}, ParametersInfo()));
    track->appendPattern(emptyPattern);

    // The studio always has an arrangement state; painting asks it about pattern selection.
    TrackViewState trackState;
    SingPatternEditState state;
    SingPatternEditView view(&state);
    SingPatternEditGraphicsScene *scene = view.scene();
    BenchPianoRoll::showPattern(app, state, view, track, pattern, kSight);
    RIRPianoScaleYAxisCalculator *calcY = state.scaleCalcY();

    const double begin = view.getTickForViewBegin();
    const double end = view.getTickForViewEnd();
    const QRectF sight = view.mapToScene(view.viewport()->rect()).boundingRect();
    const int topRow = int(std::floor(calcY->getSemitoneForPaintY(sight.top()))) - 1;
    const int bottomRow = int(std::ceil(calcY->getSemitoneForPaintY(sight.bottom())));
    const int rows = std::max(1, topRow - bottomRow + 1);
    const int columns = (kNoteCount + rows - 1) / rows;
    const int columnTicks = std::max(2, int((end - begin) / columns));
    const int noteTicks = std::max(1, columnTicks * 9 / 10);
    const QString lyrics[] = {QStringLiteral("la"), QStringLiteral("啦"), QStringLiteral("ら")};

    TimelineGlobalState::instance()->setCaret(0, kPatternPos + int(begin) + columnTicks * 3);
    emit RIRAudioEngine::instance()->playbackPositionChanged(
        project->pos2Time(kPatternPos + begin + columnTicks * 7));
    if (ActionFocus *focus = ActionFocus::instance())
        focus->grabFocus(ActionFocus::Note);
    app.processEvents();

    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);

    // The notes go into the pattern, then the scene makes their items anew.
    for (int i = 0; i < kNoteCount; ++i) {
        const int column = i / rows;
        const int row = bottomRow + i % rows;
        pattern->addNote(BenchSingProject::makeNote(
            int(begin) + 1 + column * columnTicks, noteTicks, row, lyrics[i % 3]));
    }
    // Opening a pattern makes its note items anew; 80 of them are selected.
    QList<SingNoteGraphicsObject *> items;
    int selected = 0;
    const auto show = [&](const std::shared_ptr<SingPattern> &shown) {
        BenchPianoRoll::showPattern(app, state, view, track, shown, kSight);
        items = scene->noteItems();
        selected = 0;
        for (int i = 0; i < items.size() && selected < kSelectedCount;
             i += std::max<qsizetype>(1, items.size() / kSelectedCount)) {
            items.at(i)->setSelected(true);
            ++selected;
        }
        app.processEvents();
    };
    scene->rebuild();
    show(pattern);
    int lyricShown = 0;
    int shown = 0;
    for (const SingNoteGraphicsObject *item : std::as_const(items)) {
        shown += sight.intersects(item->sceneBoundingRect()) ? 1 : 0;
        lyricShown += item->lyricShown() ? 1 : 0;
    }

    // Rounds of the empty and the 5,000-note pattern alternate, so that the ratio compares
    // frames the machine painted under the same load. The first frame after a switch, which
    // lays out every note, is not counted.
    std::vector<double> emptyRounds;
    std::vector<double> notesRounds;
    std::vector<double> ratios;
    for (int i = 0; i < g_rounds; ++i) {
        show(emptyPattern);
        paintFrame(view, image);
        emptyRounds.push_back(measureEmpty(view, image));
        show(pattern);
        paintFrame(view, image);
        notesRounds.push_back(measureNotes(view, image));
        ratios.push_back(notesRounds.back() / emptyRounds.back());
    }
    const double emptyMs = median(emptyRounds);
    const double notesMs = median(notesRounds);
    const double ratio = median(ratios);
    std::vector<double> changingRounds;
    for (int i = 0; i < g_rounds; ++i)
        changingRounds.push_back(measureChanging(view, image, items.first()));
    const double changingMs = median(changingRounds);

    // The scene keeps no item index, so a hit test (every pointer move) asks each note item.
    QElapsedTimer hitTimer;
    hitTimer.start();
    qsizetype hits = 0;
    for (int i = 0; i < kHitTests; ++i)
        hits += scene->items(sight.center() + QPointF(i, 0)).size();
    const double hitMs = double(hitTimer.nsecsElapsed()) / 1e6 / kHitTests;

    std::printf("viewport %d x %d (view %d x %d), rows %.1f px (%d in sight), %d columns of "
                "%d ticks (%.1f px)\n",
        view.viewport()->width(), view.viewport()->height(), kViewWidth, kViewHeight,
        calcY->semitoneHeight(), rows, columns, columnTicks,
        scene->getPaintXForTick(columnTicks) - scene->getPaintXForTick(0));
    std::printf("notes in sight          %d of %lld, lyric shown on %d, %d selected\n", shown,
        static_cast<long long>(items.size()), lyricShown, selected);
    std::printf("caret shown             %s\n", view.isCaretInVision() ? "yes" : "no");
    std::printf("480 ticks               %.1f px (pitch curves %s)\n",
        scene->getPaintXForTick(480) - scene->getPaintXForTick(0),
        scene->getPaintXForTick(480) - scene->getPaintXForTick(0) <= 15 ? "faded out" : "drawn");
    std::printf("empty pattern           %.3f ms/frame\n", emptyMs);
    std::printf("5,000 notes             %.3f ms/frame   (target < 8 ms: %s)\n", notesMs,
        notesMs < 8.0 ? "met" : "MISSED");
    std::printf("notes / empty           %.2f   (target < 4: %s)\n", ratio,
        ratio > 0 && ratio < 4.0 ? "met" : "MISSED");
    std::printf("5,000 notes, one changing per frame  %.3f ms/frame\n", changingMs);
    std::printf("hit test at a point     %.3f ms (%lld items found in %d tests)\n", hitMs,
        static_cast<long long>(hits), kHitTests);
    return 0;
}
