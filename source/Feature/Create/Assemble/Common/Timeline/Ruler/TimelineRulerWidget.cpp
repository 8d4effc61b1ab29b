/*
 * Draws the bar, beat and cell scale of a timeline with its labels and the selected range, and
 * hosts the loop and tempo lanes on top of it. Mouse events reach it when a lane ignores them;
 * they become seeks, scroll drags or zoom drags. Zooming and scrolling are not carried out here
 * but requested through signals that carry a tick and the x position it should end up at. A drag
 * runs from a press (mode 1) over the drag threshold into mode 2, and the release returns it to 0.
 */
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>

#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerLoopRangeWidget.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerTempoWidget.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineUtils.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"

using TimelineRulerPrivate::LabelType;
using TimelineRulerPrivate::TimelineRulerGlobalState;

namespace {
constexpr int kRulerHeight = 40;
constexpr int kRulerHintWidth = 800;
// The tempo lane is placed directly below this height, and its 25 pixels complete the ruler's 40.
// Changing one of the three heights means adjusting the others.
constexpr int kLoopLaneHeight = 15;
constexpr int kTicksPerBeat = 480;
// Slopes that separate the two directions of a drag: flatter than 30 degrees scrolls, steeper than
// 60 degrees zooms, and in between the current mode goes on.
constexpr double kTan30 = 0.5773502691896256;
constexpr double kTan60 = 1.7320508075688767;

bool showSeconds()
{
    TestManager *manager = TestManager::instance();
    const TestConfigs *configs = manager ? manager->configs() : nullptr;
    return configs && configs->showSecOnTimeline();
}
} // namespace

TimelineRulerWidget::TimelineRulerWidget(TimelineState *state, TimelineView *parent)
    : QWidget(parent)
    , m_state(state)
{
    setFixedHeight(kRulerHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMouseTracking(true);

    // Both lanes must exist before the first resize, as resizeEvent uses them without a check.
    m_loopRangeWidget = new TimelineRulerLoopRangeWidget(state, this);
    m_tempoWidget = new TimelineRulerTempoWidget(state, this);

    if (m_state) {
        connect(m_state, &TimelineState::isPlayingChanged, this, qOverload<>(&QWidget::update));
        connect(m_state, &TimelineState::viewHorizontalSelectionRangeChanged, this,
            qOverload<>(&QWidget::update));
        // Position changes during playback come in a steady stream and are skipped; the connection
        // to isPlayingChanged covers the start and the stop.
        connect(m_state, &TimelineState::currPlaybackPositionChanged, this, [this]() {
            if (!m_state->isPlaying())
                update();
        });
    }
    if (parent && parent->scaleCalcX())
        connect(parent->scaleCalcX(), &RIRScaleAxisCalculator::scaleChanged, this,
            qOverload<>(&QWidget::update));
    // The studio renews the switch set before it builds its editors, so the set of now is
    // the one to follow.
    if (TestManager *manager = TestManager::instance()) {
        if (TestConfigs *configs = manager->configs())
            connect(configs, &TestConfigs::showSecOnTimelineChanged, this,
                qOverload<>(&QWidget::update));
    }
}

TimelineRulerGlobalState *TimelineRulerWidget::gState()
{
    return TimelineRulerGlobalState::instance();
}

TimelineView *TimelineRulerWidget::view() const
{
    return m_state ? m_state->view() : nullptr;
}

RIRTimelineScaleXAxisCalculator *TimelineRulerWidget::scaleCalcX() const
{
    return m_state ? m_state->scaleCalcX() : nullptr;
}

QFont TimelineRulerWidget::labelFont() const
{
    // This and the following font getters read the shared state without a null check, so they may
    // be called only while it exists.
    return gState()->labelFont();
}
QFontMetricsF TimelineRulerWidget::labelFontMetrics() const
{
    return gState()->labelFontMetrics();
}
double TimelineRulerWidget::maxFontWidth() const
{
    return gState()->maxFontWidth();
}
double TimelineRulerWidget::maxFontHeight() const
{
    return gState()->maxFontHeight();
}
double TimelineRulerWidget::pointFontWidth() const
{
    return gState()->pointFontWidth();
}
double TimelineRulerWidget::fontDescent() const
{
    return gState()->fontDescent();
}

QSize TimelineRulerWidget::sizeHint() const
{
    return QSize(kRulerHintWidth, kRulerHeight);
}

int TimelineRulerWidget::getBarCount() const
{
    const Project *project = Project::instance();
    const int barTicks = RIRTimelineScaleXAxisCalculator::getBarTickCount();
    if (!project || barTicks <= 0)
        return 0;
    // Counts whole bars: with 1920 ticks to a bar, a duration of 10000 gives 5 and the rest is
    // dropped.
    return project->duration() / barTicks;
}

// True when the scene begins before global tick 0, in which case bar labels can carry a minus
// sign.
bool TimelineRulerWidget::hasNegativeLabel() const
{
    const TimelineGraphicsScene *scene = m_state ? m_state->scene() : nullptr;
    return scene && scene->sceneTickToGlobal(0) < 0;
}

int TimelineRulerWidget::getBarLabelLogicWidth() const
{
    // A project shorter than one bar still shows bar 1: one digit.
    const int bars = std::max(1, getBarCount());
    // Digit count of the highest bar number times the widest digit: 120 bars give floor(2.08) + 1
    // = 3 digits. Since bars is at least 1, the logarithm is defined.
    double width = maxFontWidth() * (std::floor(std::log10(double(bars))) + 1);
    if (hasNegativeLabel())
        width += maxFontWidth();
    return int(width);
}

// Finds how many bars to advance from one label to the next so that they do not overlap. The gap
// grows in powers of two, which keeps the labels of a coarser step a subset of those of a finer
// one.
int TimelineRulerWidget::getBarLabelIgnoreSpace(int spacing) const
{
    const RIRTimelineScaleXAxisCalculator *calc = scaleCalcX();
    const double px = calc ? calc->getPaintXForTick(spacing) : 0;
    // Written as a negation so that a NaN width ends here as well.
    if (!(px > 0))
        return 0; // no usable zoom: label every bar rather than divide by zero
    // With a spacing of 1920 ticks taking 10 pixels and a label width of 30, the ratio is 3.4 and
    // the exponent 2, so the step is 4 * 4 = 16. At 100 pixels the exponent is -1, 0.5 is cut to
    // 0, and the step of 0 labels every bar.
    const double exponent = std::ceil(std::log2((getBarLabelLogicWidth() + 4) / px));
    // Without a lower zoom bound (empty scene) the factor can outgrow an int; a step that
    // large labels no bar in sight anyway, so cap it instead of overflowing.
    const double step = (spacing / kTicksPerBeat) * std::trunc(std::pow(2.0, exponent));
    return step < double(INT_MAX) ? int(step) : INT_MAX;
}

bool TimelineRulerWidget::shouldDrawBarLabel(int step, int barLabel)
{
    // Counting starts at bar 1, so a step of 4 labels 1, 5 and 9. Steps below 2 are caught first,
    // which also keeps a step of 0 out of the remainder.
    return step < 2 || (barLabel - 1) % step == 0;
}

bool TimelineRulerWidget::shouldDrawBeatLabel() const
{
    const RIRTimelineScaleXAxisCalculator *calc = scaleCalcX();
    if (!calc)
        return false;
    // Room for the longest bar number, a point, one more digit and 8 pixels of spacing. The
    // decision is made once for all beats, so they are either all labelled or all bare.
    double need = getBarLabelLogicWidth() + pointFontWidth() + maxFontWidth() + 8;
    if (hasNegativeLabel())
        need += maxFontWidth();
    return calc->getPaintXForTick(kTicksPerBeat) > need;
}

void TimelineRulerWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    paintRuler(painter, event->rect());
}

void TimelineRulerWidget::paintRuler(QPainter &painter, const QRect &dirty)
{
    const int h = height();
    const int bottom = h - 1;
    double x0 = 0;
    double x1 = width();
    // A partial repaint is widened by a pixel on each side, so that lines on the edge of the
    // exposed area are drawn again too.
    if (dirty.width() < width()) {
        x0 = dirty.left() - 1;
        x1 = dirty.right() + 1;
    }
    painter.fillRect(
        QRectF(x0, kLoopLaneHeight, x1 - x0 + 1, h - kLoopLaneHeight), QColor(0x1A, 0x1B, 0x1F));
    painter.setPen(QColor(0x34, 0x37, 0x40));
    painter.drawLine(QPointF(0, kLoopLaneHeight), QPointF(width(), kLoopLaneHeight));

    TimelineView *tlView = view();
    TimelineGraphicsScene *scene = m_state ? m_state->scene() : nullptr;
    RIRTimelineScaleXAxisCalculator *calc = scaleCalcX();
    const Project *project = Project::instance();
    // The background and the dividing line are already painted, so a ruler without a scene or
    // project still shows as an empty strip.
    if (!tlView || !scene || !calc || !project)
        return;

    const RulerCellViewEntitys entities = m_state->calcRulerCellViewEntitys(x0, x1);
    // The step is measured for two cells, so label density follows the grid that is currently
    // shown.
    const int step = getBarLabelIgnoreSpace(2 * calc->cellSpacing());
    const double ratio = devicePixelRatioF();
    const bool seconds = showSeconds();
    const int beatsPerBar = std::max(1, project->beatsPerBar());
    TimelineRulerGlobalState *global = gState();

    // Places the time, with two decimals, above the bar or beat number. The lambda uses the
    // painter and the scene of this call and must not outlive it.
    auto drawSeconds = [&](const RulerCellViewEntity &entry, LabelType type) {
        const QString text = QString::number(scene->tickToTimeLocal(entry.sceneTick), 'f', 2);
        const QPixmap pixmap = global->getLabelPixmap(text, type, ratio);
        const QSizeF size = pixmap.deviceIndependentSize();
        painter.drawPixmap(QPointF(entry.x + 4, bottom - 10 - size.height()), pixmap);
    };

    QList<QLineF> barLines;
    for (const RulerCellViewEntity &entry : entities.bars) {
        // The line is moved to a whole pixel to stay sharp, while the label keeps the exact
        // position.
        const double x = std::floor(entry.x);
        barLines.append(QLineF(x, bottom - 8, x, bottom));
        // With four beats to a bar, tick 3840 is beat 8 and index 2, shown as bar 3; tick -1920 is
        // index -1, shown as -1. At a step of 4, the indices -4, 0 and 4 are labelled, as -4, 1
        // and 5.
        const int barIndex = (entry.globalTick / kTicksPerBeat) / beatsPerBar;
        if (step < 2 || barIndex % step == 0) {
            // There is no bar 0: the bar after -1 is 1.
            const int label = barIndex >= 0 ? barIndex + 1 : barIndex;
            const QPixmap pixmap
                = global->getLabelPixmap(QString::number(label), LabelType::BarLabel, ratio);
            painter.drawPixmap(
                QPointF(entry.x + 4, bottom - pixmap.deviceIndependentSize().height()), pixmap);
            if (seconds)
                drawSeconds(entry, LabelType::BarSecLabel);
        }
    }

    // Evaluated once before the loop, since the answer depends on the zoom and the project but not
    // on the single beat.
    const bool beatLabels = shouldDrawBeatLabel();
    QList<QLineF> beatLines;
    for (const RulerCellViewEntity &entry : entities.beats) {
        const double x = std::floor(entry.x);
        beatLines.append(QLineF(x, bottom - 4, x, bottom));
        if (!beatLabels)
            continue;
        const QPixmap pixmap = global->getLabelPixmap(
            TimelineUtils::getBeatStr(entry.globalTick), LabelType::BeatLabel, ratio);
        painter.drawPixmap(
            QPointF(entry.x + 4, bottom - pixmap.deviceIndependentSize().height()), pixmap);
        if (seconds)
            drawSeconds(entry, LabelType::BeatSecLabel);
    }

    QList<QLineF> cellLines;
    for (const RulerCellViewEntity &entry : entities.cells) {
        const double x = std::floor(entry.x);
        cellLines.append(QLineF(x, bottom - 2, x, bottom));
    }

    // The lines are drawn together after the labels, at half opacity. Saving the painter keeps
    // that opacity from affecting the selection band below.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, m_state->isFractionalScaling());
    painter.setOpacity(0.5);
    painter.setPen(Qt::white);
    painter.drawLines(barLines);
    painter.drawLines(beatLines);
    painter.drawLines(cellLines);
    painter.restore();

    if (m_state->hasViewHorizontalSelectionRange() || m_state->isLineSelection()) {
        const std::pair<double, double> range = m_state->viewHorizontalSelectionRange();
        const double xs = tlView->getPaintXForTick(range.first);
        const double xe = tlView->getPaintXForTick(range.second);
        // A line selection starts and ends at the same tick, so it is widened to one pixel: 100 to
        // 100 becomes 100 to 101. A range narrower than a pixel is treated alike.
        const double xr = xe - xs < 1 ? xs + 1 : xe;
        QColor band(0x64, 0x68, 0x76, 0x33);
        // Reaches from row 14 to the bottom of the 40 pixel ruler; the solid line is then drawn on
        // its last row, 39.
        painter.fillRect(QRect(int(xs), 14, int(xr - xs), 26), band);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::white);
        painter.drawLine(QPointF(xs + 1, 39), QPointF(xr - 1, 39));
        const double extend = m_state->horizontalSelectionExtend();
        // The extension is a length in ticks before the start of the range, drawn as a dashed
        // continuation to the left of the solid line.
        if (extend > 0 && std::abs(extend) > 1e-12) {
            QPen dashed(Qt::white);
            dashed.setDashPattern({2, 2});
            painter.setPen(dashed);
            painter.drawLine(
                QPointF(tlView->getPaintXForTick(range.first - extend), 39), QPointF(xs, 39));
        }
        painter.restore();
    }
}

// No layout manages the lanes, so each resize has to place them by hand: the loop lane at the top,
// the tempo lane from kLoopLaneHeight down.
void TimelineRulerWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int loopHeight = m_loopRangeWidget->sizeHint().height();
    m_loopRangeWidget->setGeometry(0, 0, width(), loopHeight);
    m_tempoWidget->setGeometry(0, kLoopLaneHeight, width(), m_tempoWidget->sizeHint().height());
}

void TimelineRulerWidget::hoverUpdate(const QPointF &pos)
{
    if (m_dragMode != 0)
        return;
    // Area 1 is everything below the loop lane. The height is rounded first, so 14.6 already
    // counts as 15 and belongs to it.
    m_hoverArea = std::round(pos.y()) >= kLoopLaneHeight ? 1 : 0;
    unsetCursor();
}

// Records the point, the tick and the zoom a drag is measured from. They must be taken together:
// the zoom is computed from the point and the scale, and the alignment from the tick.
void TimelineRulerWidget::anchorGesture(const QPointF &globalPos, double tick)
{
    m_anchorPoint = globalPos;
    m_anchorTick = tick;
    if (const RIRTimelineScaleXAxisCalculator *calc = scaleCalcX())
        m_anchorScale = calc->scaleFactor();
}

void TimelineRulerWidget::mousePressEvent(QMouseEvent *event)
{
    hoverUpdate(event->position());
    // The middle button drags from anywhere on the ruler and can only scroll. The left button
    // needs area 1 and can switch between scrolling and zooming.
    if (event->button() == Qt::MiddleButton) {
        m_dragMode = 1;
        m_middleDrag = true;
        setCursor(Qt::ClosedHandCursor);
    } else if (event->button() == Qt::LeftButton && m_hoverArea == 1) {
        m_dragMode = 1;
        m_middleDrag = false;
    }
    // A right press does not move the action focus, and a ruler whose base focus is None leaves it
    // alone altogether.
    if (m_hoverArea == 1 && event->button() != Qt::RightButton
        && m_baseFocus != ActionFocus::None) {
        if (ActionFocus *focus = ActionFocus::instance())
            focus->grabFocus(m_baseFocus);
    }
    m_anchorPoint = event->globalPosition();
}

void TimelineRulerWidget::mouseMoveEvent(QMouseEvent *event)
{
    TimelineView *tlView = view();
    const double tick = tlView ? tlView->getTickForPaintX(event->position().x()) : 0;
    hoverUpdate(event->position());
    const QPointF g = event->globalPosition();

    if (m_dragMode == 1) {
        const double distance
            = std::abs(m_anchorPoint.x() - g.x()) + std::abs(m_anchorPoint.y() - g.y());
        // Anchors again where the threshold is crossed, so that the content does not jump by the
        // distance travelled so far.
        if (distance >= QApplication::startDragDistance()) {
            m_dragMode = 2;
            anchorGesture(g, tick);
            m_lastPoint = g;
        }
    } else if (m_dragMode == 2) {
        bool zoom = false;
        if (m_middleDrag) {
            setCursor(Qt::ClosedHandCursor);
        } else {
            // The slope is that of the last movement, not of the whole drag. With dx 10, a dy of 5
            // gives 0.5 and scrolls, 20 gives 2 and zooms, and 10 keeps the mode. A purely
            // vertical move divides by zero to infinity and zooms; no movement gives NaN, which
            // fails both comparisons.
            const double r = std::abs((g.y() - m_lastPoint.y()) / (g.x() - m_lastPoint.x()));
            if (r < kTan30)
                zoom = false;
            else if (r > kTan60)
                zoom = true;
            else
                zoom = m_zooming; // between the thresholds, or no movement: keep going
            setCursor(CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Zoom, this));
        }
        const QPointF parentPos = mapToParent(event->position());
        if (!zoom) {
            // Coming from a zoom, the anchor is renewed so that scrolling starts from the tick now
            // under the pointer.
            if (m_zooming)
                anchorGesture(g, tick);
            emit alignTickToXAsked(m_anchorTick, parentPos.x());
            m_zooming = false;
        } else {
            if (!m_zooming)
                anchorGesture(g, tick);
            // The factor applies to the zoom at the anchor, not to the current one, so moving back
            // restores the old zoom. Going 60 pixels down multiplies it by e, about 2.72, and 60
            // up divides it by the same.
            emit scaleChangeAsked(m_anchorScale * std::exp((g.y() - m_anchorPoint.y()) / 60));
            // Sent after the scale change, since the alignment has to hold at the new zoom. It
            // aims at the anchor point rather than the pointer, so sideways movement does not
            // shift the content while zooming.
            emit alignTickToXAsked(m_anchorTick, mapToParent(mapFromGlobal(m_anchorPoint)).x());
            m_zooming = true;
        }
    }
    m_lastPoint = g;
}

void TimelineRulerWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Modes up to 1 mean that no drag took place. Mode 0 counts too, because a right press, and a
    // left press over the loop lane, do not enter mode 1.
    if ((event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        && m_dragMode <= 1) {
        if (TimelineRulerGlobalState *global = gState())
            global->askSeekByMouseClick(m_state, event);
    }
    // Reset before hoverUpdate, which does nothing during a drag and would leave the drag cursor
    // in place.
    m_dragMode = 0;
    m_middleDrag = false;
    hoverUpdate(event->position());
}

// Replaces Qt's default, which would treat the double click as another press and so prepare a
// drag.
void TimelineRulerWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    hoverUpdate(event->position());
}

void TimelineRulerWidget::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // Purely horizontal wheel movement is forwarded as a scroll request; mixed movement is not,
    // and acts through its vertical part below.
    if (delta.x() != 0 && delta.y() == 0)
        emit scrollEventAsked(event);
    TimelineView *tlView = view();
    const double tick = tlView ? tlView->getTickForPaintX(event->position().x()) : 0;
    // A standard notch of 120 units zooms in by 1.4, and one the other way by 1 / 1.4, about 0.71,
    // so the two cancel out. Without vertical movement the factor is 1. The tick under the pointer
    // is sent along so that it can stay in place.
    emit scaleAndAlignAsked(
        std::pow(1.4, delta.y() / 120.0), tick, mapToParent(event->position()).x());
}
