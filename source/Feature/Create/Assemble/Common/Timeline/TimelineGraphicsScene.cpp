/*
 * Bridges global project time and a scene that starts partway into it: conversions shift by the
 * start tick or its time, ask the project or the scale calculator in global terms, then shift
 * back. Signals from the calculator, the state and the shared global state resize the scene,
 * reposition items or mark areas for repaint, and the paint methods then read the current values
 * afresh. A dragged selection lives here as a preview that takes precedence over the state's own
 * range until it is committed or discarded. Mouse events reach the items unless the view is
 * rubber-banding or the middle button is involved.
 */
#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/RIRScaleGraphicsObject.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"

namespace {

// The tolerance is relative, one part in 1e12 of the smaller magnitude. Against 0 it shrinks to
// nothing, so 0 equals only 0, while 960 and 960 + 1e-10 count as equal.
bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

bool fuzzyEqual(const std::pair<double, double> &a, const std::pair<double, double> &b)
{
    return fuzzyEqual(a.first, b.first) && fuzzyEqual(a.second, b.second);
}

// Ticks of the live project (a whole number).
double projectTickDuration()
{
    const Project *project = Project::instance();
    return project ? double(project->duration()) : 0.0;
}

} // namespace

// Only connections are made here; the scene rectangle is not set yet. syncSceneRect needs
// sceneRectHeightProvider, which is pure virtual and cannot be called before the derived object is
// built, so the first rectangle comes from a setter, a signal or a direct call.
TimelineGraphicsScene::TimelineGraphicsScene(
    RIRTimelineScaleXAxisCalculator *calc, TimelineState *state, QObject *parent)
    : RIRGraphicsScene(parent)
    , m_scaleCalcX(calc)
    , m_state(state)
{
    const auto updateVision = [this] {
        if (TimelineView *view = m_state ? m_state->view() : nullptr)
            view->visionUpdate();
    };
    if (m_scaleCalcX) {
        connect(m_scaleCalcX, &RIRScaleAxisCalculator::scaleChanged, this, [this] {
            // The rectangle comes first so that items are repositioned in a scene that already has
            // its new width. invalidate also drops a background the view may have cached, whose
            // grid was drawn at the old scale.
            syncSceneRect();
            invalidate();
            relayoutObjects();
        });
    }
    if (m_state) {
        connect(m_state, &TimelineState::currPlaybackPositionChanged, this,
            [this](double newValue, double oldValue) {
                // The old strip has to be repainted too, or the previous line would stay on
                // screen. The union is one bounding rectangle, so a long jump also repaints
                // everything between the two positions.
                update(playheadStrip(newValue) | playheadStrip(oldValue));
            });
        connect(m_state, &TimelineState::tempoChanged, this, [this] {
            syncSceneRect();
            relayoutObjects();
        });
        connect(m_state, &TimelineState::horizontalSelectionRangeChanged, this, updateVision);
    }
    connect(this, &TimelineGraphicsScene::previewHorizontalSelectionRangeChanged, this, updateVision);
    if (m_state) {
        connect(m_state, &TimelineState::caretChanged, this,
            [this](int oldTrackIdx, int oldTick, int newTrackIdx, int newTick) {
                // Both caret rectangles are included because either may lie outside the visible
                // part. Without a view visionRect is null and adds nothing to the union.
                update(getCaretRect(oldTrackIdx, oldTick) | getCaretRect(newTrackIdx, newTick)
                    | visionRect());
            });
    }
    if (TimelineGlobalState *global = TimelineGlobalState::instance()) {
        connect(global, &TimelineGlobalState::caretBlinkingEntityChanged, this, [this] {
            // This runs on each animation step, so an off-screen caret asks for no repaint and a
            // visible one only for its own rectangle.
            const TimelineView *view = m_state ? m_state->view() : nullptr;
            if (view && view->isCaretInVision())
                update(getCaretRect());
        });
    }
    if (m_state) {
        connect(this, &TimelineGraphicsScene::previewHorizontalSelectionRangeChanged, m_state,
            &TimelineState::viewHorizontalSelectionRangeChanged);
    }
}

QColor TimelineGraphicsScene::backgroundColor() const
{
    return QColor(0x29, 0x2C, 0x32);
}

QColor TimelineGraphicsScene::selectionBackgroundColor() const
{
    return QColor(0x64, 0x68, 0x76);
}

QList<QLineF> TimelineGraphicsScene::invertedPlayheadProvider(
    double position, const QLineF &playheadLine) const
{
    Q_UNUSED(position)
    Q_UNUSED(playheadLine)
    return {};
}

void TimelineGraphicsScene::setTickBegin(double tickBegin)
{
    m_tickBegin = tickBegin;
    syncSceneRect();
}

double TimelineGraphicsScene::tickDur() const
{
    // A negative stored length is a marker, not a size: the result then follows the project as it
    // grows or shrinks. A stored 0 is a real, empty length.
    return m_tickDur < 0 ? projectTickDuration() : m_tickDur;
}

void TimelineGraphicsScene::setTickDur(double tickDur)
{
    m_tickDur = tickDur;
    syncSceneRect();
}

void TimelineGraphicsScene::setLeftPadding(int leftPadding)
{
    m_leftPadding = leftPadding;
    syncSceneRect();
}

// ---- ticks and seconds -------------------------------------------------------------------

double TimelineGraphicsScene::timeBegin() const
{
    // Needs a live project. The result depends on the tempo map before the start tick, so it is
    // worked out on each call and stays right after a tempo change.
    return Project::instance()->pos2Time(m_tickBegin);
}

double TimelineGraphicsScene::sceneTickToGlobal(double tick) const
{
    return tick + m_tickBegin;
}

double TimelineGraphicsScene::globalTickToScene(double tick) const
{
    return tick - m_tickBegin;
}

double TimelineGraphicsScene::sceneTimeToGlobal(double seconds) const
{
    return seconds + timeBegin();
}

double TimelineGraphicsScene::globalTimeToScene(double seconds) const
{
    return seconds - timeBegin();
}

double TimelineGraphicsScene::tickToTimeLocal(double tick) const
{
    // Both ends are mapped globally and then subtracted, because seconds per tick may vary with
    // the tempo. Mapping the local tick alone would use the tempo at the project's start instead
    // of the one at this scene's start.
    return Project::instance()->pos2Time(tick + m_tickBegin) - timeBegin();
}

double TimelineGraphicsScene::timeToTickLocal(double seconds) const
{
    return Project::instance()->time2Pos(timeBegin() + seconds) - m_tickBegin;
}

double TimelineGraphicsScene::getPaintXForTick(double tick) const
{
    // Scene x 0 is the start tick. With a start of 1920, local tick 480 gives x(2400) - x(1920),
    // and local tick 0 gives 0.
    return m_scaleCalcX->getPaintXForTick(tick + m_tickBegin)
        - m_scaleCalcX->getPaintXForTick(m_tickBegin);
}

double TimelineGraphicsScene::getTickForPaintX(double x) const
{
    return m_scaleCalcX->getTickForPaintX(m_scaleCalcX->getPaintXForTick(m_tickBegin) + x)
        - m_tickBegin;
}

double TimelineGraphicsScene::getPaintXForTime(double seconds) const
{
    const double t0 = timeBegin();
    return m_scaleCalcX->getPaintXForTime(t0 + seconds) - m_scaleCalcX->getPaintXForTime(t0);
}

double TimelineGraphicsScene::getTimeForPaintX(double x) const
{
    // Inverse of getPaintXForTime: x is first moved to the calculator's global axis, and the start
    // time is taken off the answer.
    const double t0 = timeBegin();
    return m_scaleCalcX->getTimeForPaintX(m_scaleCalcX->getPaintXForTime(t0) + x) - t0;
}

// ---- snapping ----------------------------------------------------------------------------

int TimelineGraphicsScene::getCelledTickForTick(double tick, CellMode mode) const
{
    // If the start is 100 and the calculator snaps global tick 500 to 480, the result is 380. A
    // cell that begins before the scene gives a negative tick, and int() cuts any fraction toward
    // zero.
    return int(m_scaleCalcX->getCelledTickForTick(tick + m_tickBegin, mode) - m_tickBegin);
}

int TimelineGraphicsScene::getCelledTickForPaintX(double x, CellMode mode) const
{
    return getCelledTickForTick(getTickForPaintX(x), mode);
}

int TimelineGraphicsScene::getCellConsideredTickForTick(double tick, CellMode mode) const
{
    return int(m_scaleCalcX->getCellConsideredTickForTick(tick + m_tickBegin, mode) - m_tickBegin);
}

int TimelineGraphicsScene::getCellConsideredTickForPaintX(double x, CellMode mode) const
{
    return getCellConsideredTickForTick(getTickForPaintX(x), mode);
}

// ---- geometry ----------------------------------------------------------------------------

bool TimelineGraphicsScene::isCaretInScene() const
{
    const int tick = m_state->caretTick();
    return tick >= 0 && tick <= tickDur();
}

QRectF TimelineGraphicsScene::sceneRectEx() const
{
    QRectF rect = sceneRect();
    const TimelineView *view = m_state ? m_state->view() : nullptr;
    if (!view || !view->viewport())
        return rect;
    const QWidget *viewport = view->viewport();
    // Only top and bottom are stretched; left and right stay those of the scene. If the scene is
    // 200 high and the view shows y from 0 to 499, the bottom becomes 499, so the grid and
    // playhead reach the viewport's edge.
    const double top = view->mapToSceneF(QPointF(0, 0)).y();
    const double bottom
        = view->mapToSceneF(QPointF(viewport->width() - 1, viewport->height() - 1)).y();
    rect.setTop(std::min(rect.top(), top));
    rect.setBottom(std::max(rect.bottom(), bottom));
    return rect;
}

QRectF TimelineGraphicsScene::visionRect() const
{
    const TimelineView *view = m_state ? m_state->view() : nullptr;
    if (!view || !view->viewport())
        return {};
    const QWidget *viewport = view->viewport();
    return QRectF(view->mapToSceneF(QPointF(0, 0)),
        view->mapToSceneF(QPointF(viewport->width() - 1, viewport->height() - 1)));
}

QRectF TimelineGraphicsScene::getCaretRect() const
{
    return getCaretRect(m_state->caretTrack(), m_state->caretTick());
}

void TimelineGraphicsScene::syncSceneRect()
{
    // Without a project, or with an empty one, the previous rectangle is kept.
    if (projectTickDuration() <= 0)
        return;
    const double width = m_scaleCalcX->getPaintXForTick(m_tickBegin + tickDur())
        - m_scaleCalcX->getPaintXForTick(m_tickBegin);
    setSceneRect(QRectF(-m_leftPadding, 0, width, sceneRectHeightProvider()));
}

void TimelineGraphicsScene::relayoutObjects()
{
    const QList<QGraphicsItem *> all = items(Qt::DescendingOrder);
    // Items of other kinds are skipped. The cast must be dynamic_cast, since QGraphicsItem is not
    // a QObject and qobject_cast cannot start from it.
    for (QGraphicsItem *item : all) {
        if (auto *object = dynamic_cast<RIRScaleGraphicsObject *>(item))
            object->updatePosition();
    }
}

// ---- preview of the selection range ------------------------------------------------------

bool TimelineGraphicsScene::hasPreviewHorizontalSelectionRange() const
{
    // Both ends must be non-negative, as {-1, -1} stands for no preview. An empty range at {0, 0}
    // still counts as one.
    return m_previewHorizontalSelectionRange.first >= 0
        && m_previewHorizontalSelectionRange.second >= 0;
}

void TimelineGraphicsScene::setPreviewHorizontalSelectionRange(const std::pair<double, double> &range)
{
    // The lower limit of std::clamp must not exceed the upper one, so the length is held at 0 or
    // more. A leftward drag from 960 to 480 in a scene 800 ticks long becomes {480, 800}.
    const double dur = std::max(tickDur(), 0.0);
    const double lo = std::clamp(std::min(range.first, range.second), 0.0, dur);
    const double hi = std::clamp(std::max(range.first, range.second), 0.0, dur);
    doSetPreviewHorizontalSelectionRange({lo, hi});
}

void TimelineGraphicsScene::doSetPreviewHorizontalSelectionRange(
    const std::pair<double, double> &range)
{
    // An unchanged range emits nothing, so small mouse moves that snap to the same ticks cause no
    // repaint, and discarding twice signals once.
    if (fuzzyEqual(m_previewHorizontalSelectionRange, range))
        return;
    m_previewHorizontalSelectionRange = range;
    emit previewHorizontalSelectionRangeChanged();
}

void TimelineGraphicsScene::discardPreviewHorizontalSelectionRange()
{
    // Goes past the clamping setter, which would turn -1 into 0 and leave a valid preview at the
    // scene's start.
    doSetPreviewHorizontalSelectionRange({-1.0, -1.0});
}

std::pair<double, double> TimelineGraphicsScene::viewHorizontalSelectionRange() const
{
    if (hasPreviewHorizontalSelectionRange())
        return m_previewHorizontalSelectionRange;
    return m_state->horizontalSelectionRange();
}

void TimelineGraphicsScene::commitPreviewHorizontalSelectionRange()
{
    if (!hasPreviewHorizontalSelectionRange())
        return;
    // The state takes the range before the preview is dropped. In the reverse order
    // viewHorizontalSelectionRange would briefly return the old selection and the view would
    // flicker back to it. The vertical extend is passed through as it was.
    m_state->setHorizontalSelectionRange(
        m_previewHorizontalSelectionRange, m_state->horizontalSelectionExtend());
    discardPreviewHorizontalSelectionRange();
}

// ---- painting ----------------------------------------------------------------------------

double TimelineGraphicsScene::playheadX(double globalSeconds) const
{
    return getPaintXForTime(globalTimeToScene(globalSeconds));
}

QRectF TimelineGraphicsScene::playheadStrip(double globalSeconds) const
{
    const QRectF ex = sceneRectEx();
    // Seven units wide from x - 3, which leaves room around the one-pixel antialiased line; at x =
    // 100 it covers 97 to 104. The 2 extra units above and below match the margin in
    // drawForeground.
    return QRectF(playheadX(globalSeconds) - 3, ex.top() - 2, 7, ex.height() + 4);
}

void TimelineGraphicsScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    drawBackgroundLayers(painter, rect, {});
}

void TimelineGraphicsScene::drawBackgroundLayers(
    QPainter *painter, const QRectF &rect, const std::function<QColor(const QColor &)> &tint)
{
    // An empty tint leaves colours as they are, which is how drawBackground calls this.
    const auto color = [&tint](const QColor &c) { return tint ? tint(c) : c; };
    painter->fillRect(rect, color(backgroundColor()));

    const bool lineSelection = m_state->isLineSelection();
    QRectF sel = selectionRangeRectToDraw();
    // A line selection may have no width at all; it is widened to 1 so that it still shows. An
    // ordinary selection of zero width is not painted.
    if (lineSelection && sel.width() < 1)
        sel.setWidth(1);
    // Within rect only: a caller may paint the background in stripes.
    if (sel.width() > 0 && sel.height() > 0 && sel.intersects(rect))
        painter->fillRect(
            sel & rect, color(lineSelection ? QColor(Qt::white) : selectionBackgroundColor()));

    const QPen pen = painter->pen();
    painter->setPen(Qt::black);
    // The grid goes over the selection so its lines stay visible there. The scene passes
    // conversions both ways because the lines are placed by global ticks but painted at scene x.
    TickCellLines lines = m_state->tickCellLines(
        painter, sceneRectEx() & rect, [this](double x) { return getTickForPaintX(x); },
        [this](double tick) { return getPaintXForTick(tick); },
        [this](double tick) { return sceneTickToGlobal(tick); },
        [this](double tick) { return globalTickToScene(tick); }, backgroundColor(), Qt::black,
        false, 0.0);
    if (tint) {
        // The pens are tinted after the lines are worked out from the plain background colour, so
        // each finished colour passes through tint once.
        for (QPen &kind : lines.pens)
            kind.setColor(tint(kind.color()));
    }
    TimelineState::drawTickCellLines(painter, lines, nullptr);
    painter->setPen(pen);
}

void TimelineGraphicsScene::drawForeground(QPainter *painter, const QRectF &rect)
{
    if (m_state->shouldDrawPlayheads()) {
        const QRectF area
            = sceneRectEx() & QRectF(rect.x(), rect.y() - 2, rect.width(), rect.height() + 4);
        const double position = m_state->currPlaybackPosition();
        const double x = playheadX(position);
        // The line is drawn only when its x lies in the exposed area; the strip given to update is
        // wider than the line for this reason.
        if (rect.left() <= x && x <= rect.left() + rect.width()) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->setPen(QPen(Qt::white, 1));
            const QLineF playhead(x, area.top(), x, area.bottom());
            painter->drawLine(playhead);
            // The black segments go over the white line, so they replace it where a subclass asks
            // for contrast.
            const QList<QLineF> inverted = invertedPlayheadProvider(position, playhead);
            if (!inverted.isEmpty()) {
                painter->setPen(QPen(Qt::black, 1));
                painter->drawLines(inverted);
            }
            painter->restore();
        }
    }

    const TimelineView *view = m_state->view();
    if (view && view->isCaretInVision()) {
        painter->save();
        const QRectF caret = getCaretRect();
        painter->setPen(Qt::NoPen);
        // The solid colour lies under a white fill whose opacity is the blink value: 1 gives
        // white, 0 the base colour, 0.5 an even mix. The caret therefore changes colour and does
        // not vanish. restore() puts the opacity back.
        painter->fillRect(caret, QColor(0x90, 0x87, 0xF6));
        const TimelineGlobalState *global = TimelineGlobalState::instance();
        painter->setOpacity(global ? global->caretBlinkingEntity() : 1.0);
        painter->fillRect(caret, Qt::white);
        painter->restore();
    }
}

// ---- mouse -------------------------------------------------------------------------------

bool TimelineGraphicsScene::shouldWithholdMouseEvent(QGraphicsSceneMouseEvent *event) const
{
    // A move event carries no button of its own, so this test concerns presses, releases and
    // double clicks. Moves are held back only by rubber-banding.
    if (event->button() == Qt::MiddleButton)
        return true;
    const TimelineView *view = m_state ? m_state->view() : nullptr;
    return view && view->isRubberBanding();
}

void TimelineGraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!shouldWithholdMouseEvent(event))
        QGraphicsScene::mousePressEvent(event);
    // Runs even when the press was withheld from the items, so during fractional scaling a middle
    // click also repaints the whole scene and the viewport.
    if (m_state && m_state->isFractionalScaling()) {
        update();
        if (TimelineView *view = m_state->view())
            view->viewport()->update();
    }
}

void TimelineGraphicsScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!shouldWithholdMouseEvent(event))
        QGraphicsScene::mouseMoveEvent(event);
}

void TimelineGraphicsScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!shouldWithholdMouseEvent(event))
        QGraphicsScene::mouseReleaseEvent(event);
}

void TimelineGraphicsScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (!shouldWithholdMouseEvent(event))
        QGraphicsScene::mouseDoubleClickEvent(event);
}
