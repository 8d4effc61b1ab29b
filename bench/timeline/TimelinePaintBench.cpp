// Painting a 1600 x 900 timeline view offscreen: the empty viewport (background, grid,
// caret and playhead) against the same viewport with 5,000 visible scale items, and one
// zoom frame (a factor change, the items' relayout, then the paint). Each frame renders the
// viewport into a QImage through QWidget::render, which runs the view's own paint path.
//
// Prints ms per frame (medians of several rounds), the item/empty ratio and the target:
// the 5,000-item frame under 8 ms. QOV_BENCH_ROUNDS and QOV_BENCH_FRAMES (per round) lower
// the work for profilers.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"
#include "Feature/Create/Assemble/Common/RIRScaleGraphicsObject.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Feature/Create/CreateManager.h"
#include "../support/BenchApplication.h"
#include "support/TimelineLeastEditor.h"
#include "../support/BenchStats.h"

namespace {

constexpr int kViewWidth = 1600;
constexpr int kViewHeight = 900;
constexpr int kColumns = 100;
constexpr int kRows = 50;
constexpr int kItemTicks = 360;   // of a 480-tick column: gaps between the items
constexpr int kColumnTicks = 480; // 16 px at zoom 1
constexpr double kRowHeight = 16.0;
constexpr int kAutoStandardGrid = 2147483646;
constexpr int kFramesPerRound = 40;
constexpr int kRounds = 7;
int g_framesPerRound = kFramesPerRound;
int g_rounds = kRounds;

// A plain rectangle at a tick and a row, as note and pattern items are.
class BenchItem : public RIRScaleGraphicsObject
{
public:
    BenchItem(RIRTimelineScaleXAxisCalculator *calc, int tick, int row)
        : RIRScaleGraphicsObject(calc, nullptr)
        , m_tick(tick)
        , m_row(row)
    {
        updatePosition();
    }

    QRectF boundingRect() const override { return {0.0, 0.0, m_width, kRowHeight - 2.0}; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->fillRect(boundingRect(), QColor(0x90, 0x87, 0xF6));
    }

    void updatePosition() override
    {
        prepareGeometryChange();
        setPos(getPaintXForTick(m_tick), m_row * kRowHeight + 1.0);
        m_width = getPaintXForTick(m_tick + kItemTicks) - getPaintXForTick(m_tick);
    }
    double getPaintXForTick(double tick) const override
    {
        return scaleCalcX()->getPaintXForTick(tick);
    }
    double getTickForPaintX(double x) const override { return scaleCalcX()->getTickForPaintX(x); }
    double getPaintXForTime(double seconds) const override
    {
        return scaleCalcX()->getPaintXForTime(seconds);
    }
    double getTimeForPaintX(double x) const override { return scaleCalcX()->getTimeForPaintX(x); }

private:
    int m_tick;
    int m_row;
    double m_width = 0.0;
};

using BenchStats::median;
using BenchStats::positiveEnv;

// Median over rounds of the mean ms per frame; `beforeFrame` runs inside the timing.
double measure(QWidget *viewport, QImage &image, const std::function<void(int)> &beforeFrame)
{
    std::vector<double> rounds;
    int frame = 0;
    for (int round = 0; round < g_rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < g_framesPerRound; ++i) {
            if (beforeFrame)
                beforeFrame(frame++);
            viewport->render(&image);
        }
        rounds.push_back(double(timer.nsecsElapsed()) / 1e6 / g_framesPerRound);
    }
    return median(rounds);
}

// The 5,000-item frames in a function of their own, for an instruction counter
// (callgrind --toggle-collect='*measureItems*').
Q_NEVER_INLINE double measureItems(QWidget *viewport, QImage &image)
{
    return measure(viewport, image, {});
}

} // namespace

int main(int argc, char *argv[])
{
    BenchApplication bench(argc, argv);
    if (!bench.isValid())
        return 1;
    QApplication &app = bench.app();
    g_rounds = positiveEnv("QOV_BENCH_ROUNDS", kRounds);
    g_framesPerRound = positiveEnv("QOV_BENCH_FRAMES", kFramesPerRound);

    // A project as long as the scene at 120 bpm in 4/4: the scene rectangle follows the
    // project's length, and the playhead's x its tempo map.
    const int sceneTicks = kColumns * kColumnTicks * 4;
    Project *project = Project::instance();
    project->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false)});
    project->setBeatsPerBar(4);
    project->setDuration(sceneTicks);
    TimelineGlobalState *global = TimelineGlobalState::instance();
    emit global->tempoChanged();
    // Stands in for the studio window: the engine front's reports reach the global state
    // from the next turn of the event loop on.
    emit CreateManager::instance()->mainStudioWidgetConstructed();
    app.processEvents();

    LeastTimelineState state;
    LeastTimelineView view(&state, kAutoStandardGrid, 64.0);
    LeastTimelineScene scene(view.scaleCalcX(), &state, kRows * kRowHeight);
    scene.setTickDur(double(sceneTicks));
    view.setScene(&scene);
    view.resize(kViewWidth, kViewHeight);
    view.show();
    view.setScaleX(1.0);
    view.centerOnTick(double(kColumns) * kColumnTicks / 2);
    app.processEvents();

    // Caret and playhead both in sight: a stopped playhead shows only away from the caret.
    const int caretTick = kColumns * kColumnTicks / 2;
    global->setCaret(0, caretTick);
    emit RIRAudioEngine::instance()->playbackPositionChanged(
        project->pos2Time(caretTick + 10 * kColumnTicks));
    view.centerOnTick(double(caretTick));
    app.processEvents();

    QWidget *viewport = view.viewport();
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    const double playheadX
        = view.getPaintXForTime(scene.globalTimeToScene(state.currPlaybackPosition()));
    const bool playheadShown
        = state.shouldDrawPlayheads() && playheadX >= 0 && playheadX < viewport->width();
    std::printf("viewport %d x %d (view %d x %d), grid setting %d, caret shown %s, playhead "
                "shown %s (x %.1f)\n",
        viewport->width(), viewport->height(), kViewWidth, kViewHeight, kAutoStandardGrid,
        view.isCaretInVision() ? "yes" : "no", playheadShown ? "yes" : "no", playheadX);

    measure(viewport, image, {}); // warm-up
    const double emptyMs = measure(viewport, image, {});
    // The antialiased 1 px line at a whole x lights the two columns around it.
    bool playheadPainted = false;
    for (int x = int(std::floor(playheadX)) - 1; x <= int(std::ceil(playheadX)); ++x) {
        if (x >= 0 && x < image.width() && qGray(image.pixel(x, image.height() / 2)) > 120)
            playheadPainted = true;
    }
    std::printf("playhead painted        %s\n", playheadPainted ? "yes" : "no");

    const double begin = view.getTickForViewBegin();
    const double end = view.getTickForViewEnd();
    const int firstTick = int(begin) + 1;
    const int columnTicks = std::max(1, int((end - begin - kItemTicks - 2) / kColumns));
    std::vector<BenchItem *> items;
    items.reserve(kColumns * kRows);
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            auto *item = new BenchItem(view.scaleCalcX(), firstTick + column * columnTicks, row);
            scene.addItem(item);
            items.push_back(item);
        }
    }
    app.processEvents();
    const QRectF visible = view.mapToScene(viewport->rect()).boundingRect();
    int shown = 0;
    for (const BenchItem *item : items)
        shown += visible.intersects(item->sceneBoundingRect()) ? 1 : 0;

    measure(viewport, image, {});
    const double itemsMs = measureItems(viewport, image);

    const double factor = view.scaleCalcX()->scaleFactor();
    const double zoomMs = measure(
        viewport, image, [&](int frame) { view.setScaleX(frame % 2 ? factor : factor * 1.02); });

    std::printf("items in sight          %d of %zu\n", shown, items.size());
    std::printf("empty viewport          %.3f ms/frame\n", emptyMs);
    std::printf("5,000 items             %.3f ms/frame   (target < 8 ms: %s)\n", itemsMs,
        itemsMs < 8.0 ? "met" : "MISSED");
    std::printf("items / empty           %.2f\n", emptyMs > 0 ? itemsMs / emptyMs : 0.0);
    std::printf(
        "zoom frame (5,000)      %.3f ms/frame   (factor change, relayout, paint)\n", zoomMs);
    return 0;
}
