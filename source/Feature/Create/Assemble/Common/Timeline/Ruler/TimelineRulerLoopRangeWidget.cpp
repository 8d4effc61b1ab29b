/*
 * Turns pointer positions on a ruler lane into edits of the project's loop start and end.
 * hoverUpdate sorts the pointer into a handle, the whole range or nothing; a press copies that
 * area into m_dragMode and starts the matching dragger, whose callback hands later moves to the
 * drag-move methods as ticks. Those snap and limit the value, write it to the project and end in
 * commitLoopChange, whose loopChanged signal brings the repaint. Painting keeps no copy of the
 * loop and reads the project afresh. Scrolling during a drag feeds a made-up move back in, so the
 * edit follows the view.
 */
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerLoopRangeWidget.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>

#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerWidget.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {
constexpr int kLaneHeight = 15;
constexpr int kLaneHintWidth = 800;
constexpr int kBeat = 480;
constexpr int kLineBottom = 14;
// Pixels to each side of a loop end within which its handle can be grabbed.
constexpr int kHandleReach = 4;
const QColor kBackground(0x20, 0x22, 0x26);
const QColor kGridLine(0x29, 0x2C, 0x32);
const QColor kLoopOn(0x90, 0x87, 0xF6);
// The fourth value is alpha, so the grid lines show through a bar that is off.
const QColor kLoopOff(0x64, 0x68, 0x76, 0x7F);

// Nearest whole beat; int() truncates toward zero, so everything in (-720, 240) is 0.
int snapToBeat(double v)
{
    // 700 gives 1.96 and so one beat, 480; 730 gives 2.02 and so 960.
    const double beats = v / kBeat + 0.5;
    // NaN would pass through the clamp below, and converting it to int is undefined.
    if (!std::isfinite(beats))
        return 0;
    // Limited to the beats that fit, so that multiplying by kBeat cannot overflow an int.
    const double clamped = std::clamp(beats, -double(INT_MAX / kBeat), double(INT_MAX / kBeat));
    return int(clamped) * kBeat;
}

// Hover, press and move all round the same way, so a press lands in the area the cursor showed.
int roundedX(const QPointF &pos)
{
    return int(std::lround(pos.x()));
}
} // namespace

TimelineRulerLoopRangeWidget::TimelineRulerLoopRangeWidget(
    TimelineState *state, TimelineRulerWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    // Without tracking, Qt sends moves only while a button is down and the hover cursor would not
    // follow the pointer.
    setMouseTracking(true);

    // All three draggers work in global ticks, so the drag-move methods never see pixels.
    const auto mapping = [this](double x) { return globalTickForX(x); };
    m_rangeDragger = new FunctionDragger<double, double>(mapping, this);
    m_startDragger = new FunctionDragger<double, double>(mapping, this);
    m_endDragger = new FunctionDragger<double, double>(mapping, this);
    m_rangeDragger->connectDragMove(this, [this](double v) { onRangeDragMove(v); });
    m_startDragger->connectDragMove(this, [this](double v) { onStartDragMove(v); });
    m_endDragger->connectDragMove(this, [this](double v) { onEndDragMove(v); });

    if (RIRAudioEngine *engine = RIRAudioEngine::instance()) {
        connect(engine, &RIRAudioEngine::isControlAllowedChanged, this, [this, engine] {
            m_controlAllowed = engine->isControlAllowed();
            update();
        });
    }
    if (RIRTimelineScaleXAxisCalculator *calc = scaleCalcX())
        connect(calc, &RIRScaleAxisCalculator::scaleChanged, this, qOverload<>(&QWidget::update));
    if (TimelineView *view = m_state ? m_state->view() : nullptr) {
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &TimelineRulerLoopRangeWidget::onHorizontalScroll);
    }
    // The edits below call no update() themselves; this connection repaints the lane after them,
    // and after loop changes signalled from elsewhere.
    connect(TimelineState::global(), &TimelineGlobalState::loopChanged, this,
        qOverload<>(&QWidget::update));
}

TimelineRulerLoopRangeWidget::~TimelineRulerLoopRangeWidget() = default;

RIRTimelineScaleXAxisCalculator *TimelineRulerLoopRangeWidget::scaleCalcX() const
{
    return m_state ? m_state->scaleCalcX() : nullptr;
}

QSize TimelineRulerLoopRangeWidget::sizeHint() const
{
    return QSize(kLaneHintWidth, kLaneHeight);
}

double TimelineRulerLoopRangeWidget::globalTickForX(double x) const
{
    return m_state ? m_state->globalTickForPaintX(x) : 0;
}

double TimelineRulerLoopRangeWidget::xForGlobalTick(double tick) const
{
    return m_state ? m_state->paintXForGlobalTick(tick) : 0;
}

// ---- painting ------------------------------------------------------------------------------

void TimelineRulerLoopRangeWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    double left = 0;
    double right = width();
    // On a partial repaint only the exposed strip is redrawn, one pixel wider on the left.
    // QRect::right() is the last column inside, so adding 1 gives the outer edge: x 100 with width
    // 50 becomes 99 to 150.
    if (exposed.width() < width()) {
        left = exposed.left() - 1;
        right = exposed.right() + 1;
    }
    // Filled before the checks, so a lane without a view or scene still gets its background.
    painter.fillRect(QRectF(left, 0, right - left, height()), kBackground);

    if (!m_state || !m_state->view() || !m_state->scene())
        return;

    const RulerCellViewEntitys cells = m_state->calcRulerCellViewEntitys(left, right);
    const auto linesOf = [](const QList<RulerCellViewEntity> &entities) {
        QList<QLineF> lines;
        lines.reserve(entities.size());
        for (const RulerCellViewEntity &e : entities) {
            const double x = std::floor(e.x);
            lines.append(QLineF(x, 0, x, kLineBottom));
        }
        return lines;
    };
    QList<QLineF> strong = linesOf(cells.bars);
    strong.append(linesOf(cells.beats));
    const QList<QLineF> weak = linesOf(cells.cells);

    painter.setRenderHint(QPainter::Antialiasing, m_state->isFractionalScaling());
    painter.setPen(kGridLine);
    painter.setOpacity(1);
    painter.drawLines(strong);
    // Only the finest grid lines are faded; the opacity is put back afterwards because the loop
    // bar uses the same painter.
    painter.setOpacity(0.5);
    painter.drawLines(weak);
    painter.setOpacity(1);

    const Project *project = Project::instance();
    if (!project)
        return;
    const double xs = xForGlobalTick(project->loopStart());
    const double xe = xForGlobalTick(project->loopEnd());
    if (!std::isfinite(xs) || !std::isfinite(xe))
        return;
    // Far off-screen ends are clamped so that the integer maths below cannot overflow.
    const double reach = 1 << 24;
    const int s = int(std::clamp(xs, -reach, reach));
    const int e = int(std::clamp(xe, -reach, reach));
    // Hook size, at most 8 and at most half the range, so the two hooks cannot cross. A range from
    // 100 to 110 gives 5 and a bar 9 high; one from 100 to 200 gives 8 and a bar 6 high. The bar's
    // lower edge thus meets the top of the hooks.
    const int m = std::min((e - s) / 2, 8);
    // A loop that is on is still drawn in the off colour while control is not allowed.
    const QColor colour = project->loop() && m_controlAllowed ? kLoopOn : kLoopOff;
    painter.fillRect(QRectF(s, 0, (e - 1) - s, std::max(kLineBottom - m, 6)), colour);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const QPointF leftHook[]
        = {QPointF(s, kLineBottom), QPointF(s, kLineBottom - m), QPointF(s + m, kLineBottom - m)};
    const QPointF rightHook[]
        = {QPointF(e, kLineBottom), QPointF(e, kLineBottom - m), QPointF(e - m, kLineBottom - m)};
    painter.drawPolygon(leftHook, 3);
    painter.drawPolygon(rightHook, 3);
}

// ---- pointer ---------------------------------------------------------------------------------

void TimelineRulerLoopRangeWidget::hoverUpdate(const QPointF &pos)
{
    // A running drag keeps its area and cursor even when the pointer leaves the bar.
    if (m_dragMode != None)
        return;
    // Cleared before the early returns, so that a press after one of them starts no drag.
    m_hoverArea = None;
    if (!m_controlAllowed) {
        unsetCursor();
        return;
    }
    const Project *project = Project::instance();
    if (!project || !m_state || !m_state->view() || !m_state->scene()) {
        unsetCursor();
        return;
    }
    const double xs = xForGlobalTick(project->loopStart());
    const double xe = xForGlobalTick(project->loopEnd());
    const int px = roundedX(pos);
    // Usually 4, but it shrinks and turns negative for short ranges so that about 8 pixels stay
    // available for moving the whole: a width of 10 gives 1, a width of 4 gives -2, which reaches
    // past both ends.
    const double margin = std::min(double(int((xe - xs - 8) / 2)), 4.0);
    // Tested before the handles, so the whole range wins where they overlap. With ends at 100 and
    // 200 it takes 105 to 195, and the start handle takes 97 to 103.
    if (xs + margin < px && px < xe - margin) {
        m_hoverArea = WholeRange;
        setCursor(CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::OpenHand, this));
    } else if (xs - kHandleReach < px && px < xs + kHandleReach) {
        m_hoverArea = StartHandle;
        setCursor(CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::StrechLeft, this));
    } else if (xe - kHandleReach < px && px < xe + kHandleReach) {
        m_hoverArea = EndHandle;
        setCursor(CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::StrechRight, this));
    } else {
        unsetCursor();
    }
}

void TimelineRulerLoopRangeWidget::mousePressEvent(QMouseEvent *event)
{
    // Refreshes m_hoverArea for this exact position, since the switch below relies on it.
    hoverUpdate(event->position());
    Project *project = Project::instance();
    if (!project)
        return;
    const int px = roundedX(event->position());
    switch (m_hoverArea) {
    case StartHandle:
        // Passes the pointer's distance from the handle, 2 for a press at 102 on a handle at 100.
        m_startDragger->dragStart(px - xForGlobalTick(project->loopStart()));
        m_dragMode = StartHandle;
        break;
    case EndHandle:
        m_endDragger->dragStart(px - xForGlobalTick(project->loopEnd()));
        m_dragMode = EndHandle;
        break;
    case WholeRange: {
        // onRangeDragMove works from these press-time values on every move, so limits and rounding
        // do not add up over a drag.
        m_startAtPress = project->loopStart();
        m_endAtPress = project->loopEnd();
        const double tick = globalTickForX(px);
        m_pressTick
            = std::isfinite(tick) ? int(std::clamp(tick, double(INT_MIN), double(INT_MAX))) : 0;
        // No offset here, because onRangeDragMove subtracts m_pressTick itself.
        m_rangeDragger->dragStart(0);
        m_moved = false;
        // Read before looping is switched on below. A click on a bar that is off thus turns it on
        // at the press, and the release does not turn it straight off again.
        m_loopWasOn = project->loop();
        m_dragMode = WholeRange;
        if (!m_loopWasOn) {
            project->setLoop(true);
            // Switching looping on is a change of the document like any loop drag.
            if (RIRUndoStack *undo = RIRUndoStack::instance())
                undo->makeExtraDirty();
            Q_EMIT TimelineState::global()->loopChanged();
        }
        setCursor(CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::CloseHand, this));
        Q_EMIT loopPressed();
        break;
    }
    default:
        break;
    }
}

void TimelineRulerLoopRangeWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragMode == None) {
        hoverUpdate(event->position());
        return;
    }
    const QPoint rounded(roundedX(event->position()), int(std::lround(event->position().y())));
    // Auto-scroll moves the scroll bar, which comes back through onHorizontalScroll and continues
    // the drag under a still pointer.
    if (TimelineView *view = m_state ? m_state->view() : nullptr)
        view->scheduleAutoScroll(rounded, true, false);
    switch (m_dragMode) {
    case StartHandle:
        m_startDragger->dragUpdate(rounded.x());
        break;
    case EndHandle:
        m_endDragger->dragUpdate(rounded.x());
        break;
    case WholeRange:
        // Set by any move, even one too small to shift the loop by a beat, so the release no
        // longer counts as a click.
        m_moved = true;
        m_rangeDragger->dragUpdate(rounded.x());
        break;
    default:
        break;
    }
}

void TimelineRulerLoopRangeWidget::mouseReleaseEvent(QMouseEvent *event)
{
    switch (m_dragMode) {
    case StartHandle:
        m_startDragger->dragEnd();
        break;
    case EndHandle:
        m_endDragger->dragEnd();
        break;
    case WholeRange:
        m_rangeDragger->dragEnd();
        // Only a click without movement on a loop that was already on switches it off.
        if (m_loopWasOn && !m_moved) {
            if (Project *project = Project::instance()) {
                project->setLoop(false);
                if (RIRUndoStack *undo = RIRUndoStack::instance())
                    undo->makeExtraDirty();
                Q_EMIT TimelineState::global()->loopChanged();
            }
        }
        Q_EMIT loopReleased();
        break;
    default:
        break;
    }
    // Must come before hoverUpdate, which returns at once during a drag and would leave the drag
    // cursor in place.
    m_dragMode = None;
    hoverUpdate(event->position());
    if (TimelineView *view = m_state ? m_state->view() : nullptr)
        view->stopAutoScroll();
}

void TimelineRulerLoopRangeWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // QWidget's own handler would treat the second click as another press; ignoring it passes the
    // event to the parent, and the release that follows finds no drag.
    event->ignore();
}

void TimelineRulerLoopRangeWidget::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}

void TimelineRulerLoopRangeWidget::onHorizontalScroll()
{
    if (m_dragMode == None)
        return;
    // The same x now lies over another tick, so the move is replayed at the pointer. The temporary
    // event lives until the call returns.
    mouseMoveEvent(TimelineRulerPrivate::mouseMoveAtCursor(this).get());
}

// ---- loop edits ------------------------------------------------------------------------------

void TimelineRulerLoopRangeWidget::commitLoopChange()
{
    // Runs on each step of a drag, after the project has been written, so that listeners to
    // loopChanged read the new range.
    if (RIRUndoStack *undo = RIRUndoStack::instance())
        undo->makeExtraDirty();
    Q_EMIT TimelineState::global()->loopChanged();
}

void TimelineRulerLoopRangeWidget::onStartDragMove(double value)
{
    Project *project = Project::instance();
    if (!project)
        return;
    // Keeps the loop at least one beat long and never starts it before 0. With the end at 1920, a
    // value of 1700 snaps to 1920 and is held at 1440.
    project->setLoopStart(std::max(0, std::min(project->loopEnd() - kBeat, snapToBeat(value))));
    commitLoopChange();
}

void TimelineRulerLoopRangeWidget::onEndDragMove(double value)
{
    Project *project = Project::instance();
    if (!project)
        return;
    // Last whole beat inside the project: a duration of 2000 gives 1920. The one-beat minimum is
    // applied after this cap and wins over it.
    const int cap = (project->duration() / kBeat) * kBeat;
    project->setLoopEnd(std::max(project->loopStart() + kBeat, std::min(cap, snapToBeat(value))));
    commitLoopChange();
}

void TimelineRulerLoopRangeWidget::onRangeDragMove(double value)
{
    Project *project = Project::instance();
    if (!project)
        return;
    // The distance is snapped, not the position, so the range keeps its length and any offset from
    // the beat. With a loop from 480 to 1440, a duration of 2000 and a press at 600, a value of
    // 1500 snaps to 960, is cut to 480 and gives 960 to 1920.
    int delta = snapToBeat(value - m_pressTick);
    delta = std::min(delta, ((project->duration() - m_endAtPress) / kBeat) * kBeat);
    // Applied last, so the limit at tick 0 wins over the one at the project's end.
    delta = std::max(delta, -m_startAtPress);
    project->setLoopStart(m_startAtPress + delta);
    project->setLoopEnd(m_endAtPress + delta);
    commitLoopChange();
}
