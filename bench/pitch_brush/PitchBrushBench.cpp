// One fixed-brush stroke over a 1600 x 900 piano roll in pitch mode, offscreen: a
// 2,000-note pattern with an AI pitch (and so a default voicing) on every tick, a group of
// three anchors on every 8th note and the default vibrato on every 4th. The stroke is a
// press, 200 moves 4 px apart and a release, sent to the scene as its own mouse events. A
// move is what the user waits for: the scene's move handling, then the repaint it asks for,
// delivered through the event loop and painted by the view into its backing store (the
// background, the notes, the pitch layer and whatever else the view paints there). The
// baseline, in the same run, samples the curves the brush tool shows (values, run ends,
// voicing) at the 1600 column times, without drawing.
//
// Prints ms per move (mean, max), the baseline, their ratio, the release and the target:
// at most 2 ms per move. QOV_BENCH_ROUNDS repeats the stroke (each from the same start, the
// previous one undone) and reports the median round.
#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsSceneMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Project/VibratoInfo.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "../support/BenchPianoRoll.h"
#include "../support/BenchSingProject.h"
#include "../pianoroll/BenchLanguageTables.h"
#include "../support/BenchApplication.h"

namespace {

constexpr int kViewWidth = 1600;
constexpr int kViewHeight = 900;
constexpr double kRowHeight = 13.0;
constexpr int kNoteCount = 2000;
constexpr int kNoteTicks = 240;
constexpr int kPatternPos = 1920;
constexpr int kPatternDur = kNoteCount * kNoteTicks;
constexpr int kMoves = 200;
constexpr int kMoveStepPx = 4;
constexpr int kStrokeStartX = 300;
constexpr double kScaleX = 10;
constexpr double kTargetMs = 2.0;
constexpr int kRounds = 3;

struct StrokeTimes
{
    double meanMs = 0;
    double maxMs = 0;
    double releaseMs = 0;
    // The two halves of a move, means.
    double handlingMs = 0;
    double paintMs = 0;
    // Viewport paints per move and the share of the viewport they covered, means.
    double paints = 0;
    double coverage = 0;
};

// Counts the viewport's paint events and the area they cover.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    qint64 area = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                area += qint64(r.width()) * r.height();
        }
        return QObject::eventFilter(watched, event);
    }
};

void sendMouse(QGraphicsScene *scene, QEvent::Type type, const QPointF &scenePos,
    Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(scenePos);
    event.setScreenPos(scenePos.toPoint());
    event.setLastScenePos(scenePos);
    event.setButton(button);
    event.setButtons(buttons);
    event.setButtonDownScenePos(Qt::LeftButton, scenePos);
    event.setAccepted(false);
    QCoreApplication::sendEvent(scene, &event);
}

// The repaint a move asked for: the scene's queued update reaches the view, which marks its
// viewport dirty, and the window's update request paints it, as the event loop does between
// two pointer events.
void deliverRepaint()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents();
}

Q_NEVER_INLINE StrokeTimes measureStroke(
    SingPatternEditView &view, SingPatternEditGraphicsScene *scene, double y)
{
    StrokeTimes times;
    PaintCounter counter;
    view.viewport()->installEventFilter(&counter);
    deliverRepaint();
    counter.paints = 0;
    counter.area = 0;
    std::vector<double> moves;
    moves.reserve(kMoves);
    const auto scenePointAt = [&](int viewX) {
        return view.mapToScene(QPoint(viewX, 0)).x();
    };
    sendMouse(scene, QEvent::GraphicsSceneMousePress, QPointF(scenePointAt(kStrokeStartX), y),
        Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= kMoves; ++i) {
        const QPointF p(scenePointAt(kStrokeStartX + i * kMoveStepPx), y);
        QElapsedTimer timer;
        timer.start();
        sendMouse(scene, QEvent::GraphicsSceneMouseMove, p, Qt::NoButton, Qt::LeftButton);
        const qint64 handled = timer.nsecsElapsed();
        deliverRepaint();
        const qint64 total = timer.nsecsElapsed();
        moves.push_back(double(total) / 1e6);
        times.handlingMs += double(handled) / 1e6 / kMoves;
        times.paintMs += double(total - handled) / 1e6 / kMoves;
    }
    QElapsedTimer timer;
    timer.start();
    sendMouse(scene, QEvent::GraphicsSceneMouseRelease,
        QPointF(scenePointAt(kStrokeStartX + kMoves * kMoveStepPx), y), Qt::LeftButton,
        Qt::NoButton);
    times.releaseMs = double(timer.nsecsElapsed()) / 1e6;
    view.viewport()->removeEventFilter(&counter);
    times.paints = double(counter.paints) / kMoves;
    times.coverage = double(counter.area) / kMoves
        / (double(view.viewport()->width()) * view.viewport()->height());
    double sum = 0;
    for (double ms : moves) {
        sum += ms;
        times.maxMs = std::max(times.maxMs, ms);
    }
    times.meanMs = sum / double(moves.size());
    return times;
}

// The curves the brush tool shows, sampled at the view's column times: the anchors applied,
// the user pitch and the vibrato, each with its voicing and the values at its run ends.
template <typename Start, typename End>
double runEnds(const QList<float> &times, const QList<float> &values, Start start, End end)
{
    double sum = 0;
    const qsizetype n = values.size();
    for (qsizetype o = 0; o < n;) {
        if (std::isnan(values.at(o))) {
            ++o;
            continue;
        }
        qsizetype e = o;
        while (e < n && !std::isnan(values.at(e)))
            ++e;
        if (o > 0)
            sum += std::isnan(start(times.at(o))) ? 0 : 1;
        sum += std::isnan(end(times.at(e - 1))) ? 0 : 1;
        o = e;
    }
    return sum;
}

float firstNumber(float a, float b)
{
    return std::isnan(a) ? b : a;
}

Q_NEVER_INLINE double measureBaseline(SingPatternEditState &state, const SingPattern &pattern)
{
    QList<float> times;
    times.reserve(kViewWidth);
    for (int x = 0; x < kViewWidth; ++x)
        times.append(state.computeTimeX(float(x)));
    const SingPattern *p = &pattern;
    double checksum = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kMoves; ++i) {
        const QList<float> origin = p->getOriginPitch(times);
        const AnchorGroups &anchors = p->pitchDeltaAnchors();
        const QList<float> applyAnchor = p->getApplyAnchorPitch(times, origin);
        const QList<bool> applyAnchorVoiced = p->getApplyAnchorVUV(times, anchors);
        checksum += runEnds(times, applyAnchor,
            [p](float t) {
                return firstNumber(p->findStartAnchorValue(p->pitchDeltaAnchors(), t),
                    p->findStartDefaultPitch(t));
            },
            [p](float t) {
                return firstNumber(p->findEndAnchorValue(p->pitchDeltaAnchors(), t),
                    p->findEndDefaultPitch(t));
            });
        const QList<float> user = p->getUserPitch(times, origin);
        const QList<bool> userVoiced = p->getApplyUserVUV(times);
        checksum += runEnds(times, user, [p](float t) { return p->findStartUserPitch(t); },
            [p](float t) { return p->findEndUserPitch(t); });
        const QList<float> vibrato = SingPattern::pitchDelta2pitch(
            p->getPitch(times, origin), p->getVibratoPitchDelta(times));
        const QList<bool> voiced = p->getVUV(times, anchors);
        checksum += runEnds(times, vibrato, [p](float t) { return p->findStartVibratoPitch(t); },
            [p](float t) { return p->findEndVibratoPitch(t); });
        checksum += applyAnchor.value(i) + applyAnchorVoiced.count(true) + userVoiced.count(true)
            + voiced.count(true);
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6 / kMoves;
    if (std::isinf(checksum))
        std::printf("(checksum %f)\n", checksum);
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchApplication bench(argc, argv);
    if (!bench.isValid())
        return 1;
    if (!BenchLanguageTables::load())
        return 1;
    QApplication &app = bench.app();
    const int rounds = BenchSingProject::positiveEnv("QOV_BENCH_ROUNDS", kRounds);

    const BenchSingProject::Sing sing = BenchSingProject::makePattern(app, kPatternPos, kPatternDur);
    const std::shared_ptr<SingTrack> track = sing.track;
    const std::shared_ptr<SingPattern> pattern = sing.pattern;
    Project *project = Project::instance();

    const auto timeOf = [&](int patternTick) {
        return float(project->pos2Time(kPatternPos + patternTick));
    };
    for (int i = 0; i < kNoteCount; ++i) {
        const int pos = i * kNoteTicks;
        const int pitch = 60 + (i * 5) % 12;
        pattern->addNote(BenchSingProject::makeNote(pos, kNoteTicks, pitch));
    }
    // The AI pitch on every tick; the default voicing follows it.
    for (int i = 0; i < kNoteCount; ++i) {
        const auto note = pattern->getNoteAt(i);
        const float from = timeOf(note->pos());
        const float to = timeOf(note->endPos());
        pattern->setDefaultPitch({QPointF(from, note->pitch() + 0.4), QPointF(to, note->pitch() + 0.2)},
            from, to);
        if (i % 4 == 0)
            note->setVibrato(VibratoInfo::DefaultVibrato());
        if (i % 8 == 0) {
            const int p = note->pos();
            pattern->pitchDeltaAnchors().insert(
                QList<AnchorUIInfo>({AnchorUIInfo(p + 30, note->pitch() + 0.5, 0, false),
                    AnchorUIInfo(p + 120, note->pitch() + 1, 0, false),
                    AnchorUIInfo(p + 210, note->pitch() + 0.5, 0, false)}),
                nullptr);
        }
    }

    TrackViewState trackState;
    SingPatternEditState state;
    SingPatternEditView view(&state);
    auto *scene = view.scene();
    if (!scene) {
        std::fprintf(stderr, "the view has no scene\n");
        return 1;
    }
    BenchPianoRoll::showPattern(app, state, view, track, pattern,
        {QSize(kViewWidth, kViewHeight), kRowHeight, kScaleX, kPatternDur / 2.0, 84});
    RIRPianoScaleYAxisCalculator *calcY = state.scaleCalcY();
    state.setToolMode(PianoTools::PTM_Pitch);
    state.setPitchModeTool(PianoTools::PIT_Fixed);
    if (ActionFocus *focus = ActionFocus::instance())
        focus->grabFocus(ActionFocus::None);
    app.processEvents();

    const double y = calcY->getPaintYForSemitone(66.5);
    const double sightTicks = view.getTickForViewEnd() - view.getTickForViewBegin();

    const double baselineMs = measureBaseline(state, *pattern);
    RIRUndoStack *undo = RIRUndoStack::instance();
    std::vector<StrokeTimes> results;
    for (int round = 0; round < rounds; ++round) {
        results.push_back(measureStroke(view, scene, y));
        app.processEvents();
        if (undo->canUndo())
            undo->undo();
    }
    std::sort(results.begin(), results.end(),
        [](const StrokeTimes &a, const StrokeTimes &b) { return a.meanMs < b.meanMs; });
    const StrokeTimes median = results[results.size() / 2];

    std::printf("viewport %d x %d, %.0f ticks in sight (%d-tick notes), 480 ticks %.1f px\n",
        view.viewport()->width(), view.viewport()->height(), sightTicks, kNoteTicks,
        scene->getPaintXForTick(480) - scene->getPaintXForTick(0));
    std::printf("stroke                  %d moves of %d px, %d rounds, undo steps %d\n", kMoves,
        kMoveStepPx, rounds, undo->count());
    std::printf("per move (mean)         %.3f ms   (target <= %.0f ms: %s)\n", median.meanMs,
        kTargetMs, median.meanMs <= kTargetMs ? "met" : "MISSED");
    std::printf("per move (max)          %.3f ms\n", median.maxMs);
    std::printf("  scene move handling   %.3f ms (mean)\n", median.handlingMs);
    std::printf("  repaint               %.3f ms (mean; %.2f viewport paints a move, "
                "%.0f %% of the viewport)\n",
        median.paintMs, median.paints, median.coverage * 100);
    std::printf("baseline (curves only)  %.3f ms\n", baselineMs);
    std::printf("move / baseline         %.2f\n", baselineMs > 0 ? median.meanMs / baselineMs : 0.0);
    std::printf("release                 %.3f ms\n", median.releaseMs);
    return 0;
}
