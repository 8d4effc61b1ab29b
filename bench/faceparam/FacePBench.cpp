// The parameter panel's paint, offscreen: a 1772 x 124 curve view under an 800-note pattern
// with every layer set (predictions of every curve and the pitch, so voiced and unvoiced
// stretches; envelopes of all five curves; direct values over every other note; a watched
// category). The view paints itself into a QImage at device pixel ratio 2, as on a HiDPI
// screen. Measured, per round:
//   - a direct-mode paint (energy in front, air watched) and an envelope-mode paint (air in
//     front, energy watched);
//   - a pen move in each mode: one 8 px move of a pen stroke that writes the curve, plus one
//     paint;
//   - the baseline: fill a full-panel ARGB buffer (3544 x 248 pixels), wrap it in a QImage
//     and draw it into the panel image; compiled at the optimisation of the build users run
//     whatever this build's type (FacePBaseline.cpp).
// Targets: each paint at most 6 x the baseline; a pen move at most 1.2 x a paint of its mode.
// Each ratio pairs every timed frame with one of what it is set against, next to it and in
// turn first (a paint with a baseline paint, a move with a paint of the stroke's picture), and
// takes the median of the pairs' ratios: a busy machine's changes of speed and preemptions
// then weigh on both sides of a pair, and seldom on most pairs. Both sides count wall time:
// the baseline's draw hands most of its blend to Qt's thread pool, so its own thread's CPU
// time would leave out most of its cost.
// QOV_BENCH_ROUNDS repeats the rounds (default 5) and the medians are reported, each ratio the
// median of the rounds' own. After them, where a direct-mode paint goes: each layer of the
// render timed on its own, and the sample times alone.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "../support/BenchApplication.h"
#include "../support/BenchSingProject.h"
#include "../support/BenchStats.h"
#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteInfo.h"
#include "FacePBaseline.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FaceP.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePContainer.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePView.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePBaseRender.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

constexpr int kPanelWidth = FacePBenchPanel::kWidth;
constexpr int kPanelHeight = FacePBenchPanel::kHeight;
constexpr double kRatio = FacePBenchPanel::kRatio;
constexpr int kNoteCount = 800;
constexpr int kNoteStep = 300; // ticks from one note's start to the next
constexpr int kNoteTicks = 240;
constexpr int kPatternPos = 1920;
constexpr int kPatternDur = kNoteCount * kNoteStep + 480;
constexpr double kScaleX = 3; // a beat 48 px: the panel shows every layer at full opacity
constexpr int kPaints = 20;
constexpr int kMoves = 100;
constexpr int kMoveStepPx = 8;
constexpr int kStrokeStartX = 200;
constexpr int kRounds = 5;
constexpr double kPaintTarget = 6.0;
constexpr double kMoveTarget = 1.2;
constexpr double kPi = 3.14159265358979323846;

struct Round
{
    double directMs = 0;
    double envelopeMs = 0;
    double directMoveMs = 0;
    double envelopeMoveMs = 0;
    double baselineMs = 0;
    double directRatio = 0; // over the baseline, pair by pair
    double envelopeRatio = 0;
    double directMoveRatio = 0; // over a paint, pair by pair
    double envelopeMoveRatio = 0;
};

using BenchStats::median;

QImage panelImage()
{
    QImage image(
        int(kPanelWidth * kRatio), int(kPanelHeight * kRatio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kRatio);
    image.fill(Qt::black);
    return image;
}

// The view's own paint event into the image, at the image's ratio.
void paintView(FacePView *view, QImage &image)
{
    view->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
}

void use(SingPatternEditState &state, FaceP::Category front, FaceP::Category back,
    FaceP::FacePEditMode mode)
{
    state.setParamsFront(front);
    state.setParamsBack(back);
    state.setParamsEditMode(mode);
    state.setParamsEditTool(FaceP::PT_Pen);
}

// ms of a and of b run one after the other, a first when i is even: pairs in turn first, so
// that neither side always runs on caches the other has just warmed or cooled.
template <typename A, typename B>
std::pair<double, double> timedInTurn(int i, A a, B b)
{
    double first = 0;
    double second = 0;
    for (int side = 0; side < 2; ++side) {
        QElapsedTimer timer;
        timer.start();
        if ((side == 0) == (i % 2 == 0)) {
            a();
            first = double(timer.nsecsElapsed()) / 1e6;
        } else {
            b();
            second = double(timer.nsecsElapsed()) / 1e6;
        }
    }
    return {first, second};
}

struct Paints
{
    double paintMs = 0; // mean
    double baselineMs = 0; // median
    double ratio = 0; // median of the pairs' own
};

// kPaints paints of the view, each beside a baseline paint, the two in turn first.
Q_NEVER_INLINE Paints measurePaints(FacePView *view, QImage &image, FacePBaseline &yardstick)
{
    static int frame = 0;
    paintView(view, image); // warm
    yardstick.paint(image, frame++);
    std::vector<double> baselines;
    std::vector<double> ratios;
    double total = 0;
    for (int i = 0; i < kPaints; ++i) {
        const auto [base, paint] = timedInTurn(
            i, [&] { yardstick.paint(image, frame++); }, [&] { paintView(view, image); });
        total += paint;
        baselines.push_back(base);
        ratios.push_back(base > 0 ? paint / base : 0.0);
    }
    return {total / kPaints, median(baselines), median(ratios)};
}

void sendMouse(FacePView *view, QEvent::Type type, QPoint pos, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    QMouseEvent event(
        type, QPointF(pos), QPointF(view->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

struct Moves
{
    double moveMs = 0; // mean
    double ratio = 0; // over a paint, the median of the pairs' own
};

// A pen stroke that writes on every move: press, kMoves moves of 8 px on a slope, release;
// each move is handled and then painted. Each move is paired with a paint of the stroke's
// picture next to it, the two in turn first, as measurePaints pairs the paints.
Q_NEVER_INLINE Moves measureMoves(FacePView *view, QImage &image)
{
    const auto pointAt = [](int i) {
        const int y = 20 + int(std::lround(40 + 30 * std::sin(i * 0.15)));
        return QPoint(kStrokeStartX + i * kMoveStepPx, y);
    };
    sendMouse(view, QEvent::MouseButtonPress, pointAt(0), Qt::LeftButton, Qt::LeftButton);
    std::vector<double> ratios;
    double total = 0;
    for (int i = 1; i <= kMoves; ++i) {
        const auto [paint, move] = timedInTurn(
            i, [&] { paintView(view, image); },
            [&] {
                sendMouse(view, QEvent::MouseMove, pointAt(i), Qt::NoButton, Qt::LeftButton);
                paintView(view, image);
            });
        total += move;
        ratios.push_back(paint > 0 ? move / paint : 0.0);
    }
    sendMouse(view, QEvent::MouseButtonRelease, pointAt(kMoves), Qt::LeftButton, Qt::NoButton);
    return {total / kMoves, median(ratios)};
}

// One layer of a direct-mode paint, drawn kPaints times into the image; mean ms.
template <typename F>
double timeLayer(QImage &image, F draw)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kPaints; ++i)
        draw(&painter);
    return double(timer.nsecsElapsed()) / 1e6 / kPaints;
}

Q_NEVER_INLINE void printLayers(SingPatternEditState &state, FacePView *view, QImage &image)
{
    use(state, FaceP::PA_Energy, FaceP::PA_Air, FaceP::PM_Direct);
    paintView(view, image); // the view's opacity for this zoom
    FacePBaseRender *render = view->renderOf(FaceP::PA_Energy);
    if (!render)
        return;
    const QRect rect(0, 0, kPanelWidth, kPanelHeight);
    const auto envelope = render->getEnvelope(FaceP::PA_Energy);
    const auto final = render->getFinalParam(FaceP::PA_Energy);
    const auto direct = render->getUserParam(FaceP::PA_Energy);
    const auto watched = render->getFinalParam(FaceP::PA_Air);
    const auto directY = render->getDirect2Y(rect);
    const auto envelopeY = render->getEnvelop2Y(FaceP::PA_Energy, rect);
    const QColor colour(63, 169, 245, 76);
    QList<float> times;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kPaints; ++i) {
        times.clear();
        for (int k = 0; k < int(kPanelWidth * kRatio); ++k)
            times.append(state.computeTimeX(float(k / kRatio)));
    }
    const double timesMs = double(timer.nsecsElapsed()) / 1e6 / kPaints;
    timer.restart();
    for (int i = 0; i < kPaints; ++i)
        final(times);
    const double finalMs = double(timer.nsecsElapsed()) / 1e6 / kPaints;
    std::printf("where a direct paint goes (each layer alone, ms):\n");
    std::printf("  %d sample times (computeTimeX)      %8.3f\n", int(times.size()), timesMs);
    std::printf("  final source at those times          %8.3f\n", finalMs);
    std::printf("  envelope line (drawEnvelope)         %8.3f\n",
        timeLayer(image,
            [&](QPainter *p) { render->drawEnvelope(p, rect, envelope, envelopeY, colour); }));
    std::printf("  watched area (drawArea)              %8.3f\n",
        timeLayer(
            image, [&](QPainter *p) { render->drawArea(p, rect, watched, directY, colour); }));
    std::printf("  final area (drawReal)                %8.3f\n",
        timeLayer(image, [&](QPainter *p) { render->drawReal(p, rect, final, direct, directY); }));
    std::printf("  note lines (drawNoteLine)            %8.3f\n",
        timeLayer(image, [&](QPainter *p) { render->drawNoteLine(p, rect, state.currPattern()); }));
    std::printf("  direct lines (drawUser)              %8.3f\n",
        timeLayer(image, [&](QPainter *p) { render->drawUser(p, rect, direct, directY); }));
    std::printf(
        "  grid and warning lines               %8.3f\n", timeLayer(image, [&](QPainter *p) {
            render->drawRealGrid(p, rect);
            render->drawWarning(p, rect, FaceP::PA_Energy);
        }));
}

void fillPattern(SingPattern &pattern)
{
    Project *project = Project::instance();
    const auto timeOf = [&](int tick) { return project->pos2Time(kPatternPos + tick); };
    for (int i = 0; i < kNoteCount; ++i) {
        auto note = BenchSingProject::makeNote(i * kNoteStep, kNoteTicks, 60 + (i * 5) % 12);
        if (i % 4 == 1)
            note->setBrLen(40);
        pattern.addNote(note);
    }
    const float begin = float(timeOf(0));
    const float end = float(timeOf(kPatternDur));
    const auto curve = [&](double base, double amplitude, double period, int step) {
        QList<QPointF> points;
        for (int t = 0; t <= kPatternDur; t += step)
            points.append(QPointF(timeOf(t), base + amplitude * std::sin(2 * kPi * t / period)));
        return points;
    };
    pattern.setDefaultEnergy(curve(0.5, 0.2, 1900, 30), begin, end);
    pattern.setDefaultBreathiness(curve(0.3, 0.1, 1300, 30), begin, end);
    pattern.setDefaultFalsetto(curve(0.25, 0.1, 1700, 30), begin, end);
    pattern.setDefaultTension(curve(0.5, 0.15, 2300, 30), begin, end);
    for (int i = 0; i < kNoteCount; ++i) {
        const auto note = pattern.getNoteAt(i);
        const float from = float(timeOf(note->pos()));
        const float to = float(timeOf(note->pos() + note->dur()));
        pattern.setDefaultPitch(
            {QPointF(from, note->pitch() + 0.3), QPointF(to, note->pitch() - 0.2)}, from, to);
    }
    pattern.setEnergy(curve(1.0, 0.4, 2900, 120));
    pattern.setBreathiness(curve(1.2, 0.6, 3100, 120));
    pattern.setFalsetto(curve(1.0, 0.5, 3700, 120));
    pattern.setTension(curve(1.0, 0.5, 4100, 120));
    pattern.setGender(curve(0.0, 0.5, 2700, 120));
    for (int i = 0; i < kNoteCount; i += 2) {
        const int from = i * kNoteStep;
        const auto direct = [&](double base) {
            QList<QPointF> points;
            for (int t = from; t <= from + kNoteTicks; t += 30)
                points.append(QPointF(timeOf(t), base + 0.1 * std::sin(t * 0.01)));
            return points;
        };
        pattern.setRealEnergy(direct(0.6));
        pattern.setRealBreathiness(direct(0.35));
        pattern.setRealFalsetto(direct(0.3));
        pattern.setRealTension(direct(0.55));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    BenchApplication bench(argc, argv);
    if (!bench.isValid())
        return 1;
    QApplication &app = bench.app();
    const int rounds = BenchSingProject::positiveEnv("QOV_BENCH_ROUNDS", kRounds);

    const BenchSingProject::Sing sing
        = BenchSingProject::makePattern(app, kPatternPos, kPatternDur);
    fillPattern(*sing.pattern);

    TrackViewState trackState;
    SingPatternEditState state;
    SingPatternEditView roll(&state);
    roll.resize(kPanelWidth + 83, 500);
    roll.show();
    state.setCurrPattern(sing.track, sing.pattern);
    app.processEvents();
    FacePContainer container(&state);
    container.resize(kPanelWidth + 83, kPanelHeight + 44);
    container.show();
    app.processEvents();
    FacePView *view = container.view();
    view->setFixedSize(kPanelWidth, kPanelHeight);
    roll.setScaleX(kScaleX);
    roll.alignTickToX(kPatternDur / 2, 0);
    app.processEvents();
    if (ActionFocus *focus = ActionFocus::instance())
        focus->grabFocus(ActionFocus::None);

    QImage image = panelImage();
    FacePBaseline yardstick;
    RIRUndoStack *undo = RIRUndoStack::instance();
    std::vector<Round> results;
    // One mode's paints and pen moves, its strokes undone after.
    const auto measureMode = [&](const Paints &paints, double *paintMs, double *paintRatio,
                                 double *moveMs, double *moveRatio) {
        *paintMs = paints.paintMs;
        *paintRatio = paints.ratio;
        const Moves moves = measureMoves(view, image);
        *moveMs = moves.moveMs;
        *moveRatio = moves.ratio;
        if (undo->canUndo())
            undo->undo();
        return paints.baselineMs;
    };
    for (int round = 0; round < rounds; ++round) {
        Round r;
        use(state, FaceP::PA_Energy, FaceP::PA_Air, FaceP::PM_Direct);
        const double directBaseline = measureMode(measurePaints(view, image, yardstick),
            &r.directMs, &r.directRatio, &r.directMoveMs, &r.directMoveRatio);
        use(state, FaceP::PA_Air, FaceP::PA_Energy, FaceP::PM_Envelop);
        const double envelopeBaseline = measureMode(measurePaints(view, image, yardstick),
            &r.envelopeMs, &r.envelopeRatio, &r.envelopeMoveMs, &r.envelopeMoveRatio);
        r.baselineMs = (directBaseline + envelopeBaseline) / 2;
        results.push_back(r);
        app.processEvents();
    }
    const auto pick = [&](double Round::*field) {
        std::vector<double> values;
        for (const Round &r : results)
            values.push_back(r.*field);
        return median(values);
    };
    const double direct = pick(&Round::directMs);
    const double envelope = pick(&Round::envelopeMs);
    const double directMove = pick(&Round::directMoveMs);
    const double envelopeMove = pick(&Round::envelopeMoveMs);
    const double baseline = pick(&Round::baselineMs);
    const double directRatio = pick(&Round::directRatio);
    const double envelopeRatio = pick(&Round::envelopeRatio);
    const double directMoveRatio = pick(&Round::directMoveRatio);
    const double envelopeMoveRatio = pick(&Round::envelopeMoveRatio);
    const auto verdict
        = [](double value, double target) { return value <= target ? "PASS" : "FAIL"; };

    std::printf("panel %d x %d at ratio %.0f (%d x %d device pixels), %d notes, %.0f ticks in "
                "sight, opacity %.2f, %d rounds (medians; paint ratios by pairs)\n",
        kPanelWidth, kPanelHeight, kRatio, image.width(), image.height(), kNoteCount,
        double(kPanelWidth) * 30.0 / kScaleX, view->opacity(), rounds);
    std::printf("baseline (fill + draw one ARGB buffer) %8.3f ms\n", baseline);
    std::printf(
        "direct paint                           %8.3f ms  %5.2f x baseline  (<= %.0f: %s)\n",
        direct, directRatio, kPaintTarget, verdict(directRatio, kPaintTarget));
    std::printf(
        "envelope paint                         %8.3f ms  %5.2f x baseline  (<= %.0f: %s)\n",
        envelope, envelopeRatio, kPaintTarget, verdict(envelopeRatio, kPaintTarget));
    std::printf(
        "pen move, direct (8 px + paint)        %8.3f ms  %5.2f x its paint (<= %.1f: %s)\n",
        directMove, directMoveRatio, kMoveTarget, verdict(directMoveRatio, kMoveTarget));
    std::printf(
        "pen move, envelope (8 px + paint)      %8.3f ms  %5.2f x its paint (<= %.1f: %s)\n",
        envelopeMove, envelopeMoveRatio, kMoveTarget, verdict(envelopeMoveRatio, kMoveTarget));
    const bool pass = directRatio <= kPaintTarget && envelopeRatio <= kPaintTarget
        && directMoveRatio <= kMoveTarget && envelopeMoveRatio <= kMoveTarget;
    std::printf("%s\n", pass ? "PASS" : "FAIL");
    printLayers(state, view, image);
    return 0;
}
