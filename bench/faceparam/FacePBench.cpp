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
// QOV_BENCH_ROUNDS repeats the rounds (default 5) and the medians are reported, each ratio the
// median of the rounds' own (the baseline is measured at a round's start and end). After them,
// where a direct-mode paint goes: each layer of the render timed on its own, and the
// sample times alone.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdio>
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

Q_NEVER_INLINE double measurePaint(FacePView *view, QImage &image)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kPaints; ++i)
        paintView(view, image);
    return double(timer.nsecsElapsed()) / 1e6 / kPaints;
}

void sendMouse(FacePView *view, QEvent::Type type, QPoint pos, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    QMouseEvent event(
        type, QPointF(pos), QPointF(view->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

// A pen stroke that writes on every move: press, kMoves moves of 8 px on a slope, release;
// each move is handled and then painted. Returns the mean per move.
Q_NEVER_INLINE double measureMoves(FacePView *view, QImage &image)
{
    const auto pointAt = [](int i) {
        const int y = 20 + int(std::lround(40 + 30 * std::sin(i * 0.15)));
        return QPoint(kStrokeStartX + i * kMoveStepPx, y);
    };
    sendMouse(view, QEvent::MouseButtonPress, pointAt(0), Qt::LeftButton, Qt::LeftButton);
    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= kMoves; ++i) {
        sendMouse(view, QEvent::MouseMove, pointAt(i), Qt::NoButton, Qt::LeftButton);
        paintView(view, image);
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6 / kMoves;
    sendMouse(view, QEvent::MouseButtonRelease, pointAt(kMoves), Qt::LeftButton, Qt::NoButton);
    return ms;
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
    RIRUndoStack *undo = RIRUndoStack::instance();
    std::vector<Round> results;
    for (int round = 0; round < rounds; ++round) {
        Round r;
        // The baseline before and after the round's paints, so that both meet the same state
        // of a busy machine; the ratios are taken within the round.
        r.baselineMs = measureFacePBaseline(image, kPaints);
        use(state, FaceP::PA_Energy, FaceP::PA_Air, FaceP::PM_Direct);
        paintView(view, image); // warm
        r.directMs = measurePaint(view, image);
        r.directMoveMs = measureMoves(view, image);
        if (undo->canUndo())
            undo->undo();
        use(state, FaceP::PA_Air, FaceP::PA_Energy, FaceP::PM_Envelop);
        paintView(view, image);
        r.envelopeMs = measurePaint(view, image);
        r.envelopeMoveMs = measureMoves(view, image);
        if (undo->canUndo())
            undo->undo();
        r.baselineMs = (r.baselineMs + measureFacePBaseline(image, kPaints)) / 2;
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
    const auto ratioOf = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    // The median of the rounds' own ratios of the two fields.
    const auto ratio = [&](double Round::*over, double Round::*under) {
        std::vector<double> values;
        for (const Round &r : results)
            values.push_back(ratioOf(r.*over, r.*under));
        return median(values);
    };
    const double directRatio = ratio(&Round::directMs, &Round::baselineMs);
    const double envelopeRatio = ratio(&Round::envelopeMs, &Round::baselineMs);
    const double directMoveRatio = ratio(&Round::directMoveMs, &Round::directMs);
    const double envelopeMoveRatio = ratio(&Round::envelopeMoveMs, &Round::envelopeMs);
    const auto verdict
        = [](double value, double target) { return value <= target ? "PASS" : "FAIL"; };

    std::printf("panel %d x %d at ratio %.0f (%d x %d device pixels), %d notes, %.0f ticks in "
                "sight, opacity %.2f, %d rounds (medians; ratios within each round)\n",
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
