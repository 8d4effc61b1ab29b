/*
 * Draws the whole song as stacked rows of coloured boxes, with a rectangle for the visible range
 * and a play line on top, and turns mouse drags into scroll fractions. The rows are kept in a
 * pixmap that is redrawn when the patterns, the duration, the pixel size or the pulse change. A
 * drag does not move the rectangle itself: moveTo emits curPercentChanged, and the rectangle
 * changes when updateMoveRect is called with a new range. Ticks are scaled by the duration, so
 * below kMinDuration neither rows nor play line are drawn.
 */
#include "Feature/Create/Assemble/VisionBar/GlobalVision/RIRGlobalVisionWidget.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSpacerItem>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"

namespace {

const QColor kBackground(32, 34, 38);
// Below this the project has no length to scale by.
constexpr double kMinDuration = 1.0;

} // namespace

RIRGlobalVisionWidget::RIRGlobalVisionWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Equal lower and upper bounds fix the height. The painting code uses both height() and
    // kHeight and relies on the two being the same.
    setMinimumSize(0, kHeight);
    setMaximumSize(QWIDGETSIZE_MAX, kHeight);
    // Every paint fills the whole widget: the bar behind it need not repaint with it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

RIRGlobalVisionWidget::~RIRGlobalVisionWidget() = default;

void RIRGlobalVisionWidget::updatePatternView(const RIRGlobalVisionPatternMap &patterns)
{
    m_patterns = patterns;
    m_rowsValid = false;
    update();
}

void RIRGlobalVisionWidget::updateDuration(double duration)
{
    m_duration = duration;
    m_rowsValid = false;
    update();
}

void RIRGlobalVisionWidget::updateMoveRect(double beginTick, double endTick)
{
    if (m_duration < kMinDuration)
        return;
    const double w = width();
    // With a duration of 10000 and a width of 500, the range 2000 to 4000 gives left 101 and width
    // 100. A negative begin is placed at the left edge, x = 1.
    const int left = int(std::max(beginTick, 0.0) / m_duration * w + 1);
    const int rectWidth = int((endTick - beginTick) / m_duration * w);
    m_viewportRect = QRect(left, 1, rectWidth, kHeight - 1);
    update();
}

void RIRGlobalVisionWidget::setPlayTime(double seconds)
{
    const Project *project = Project::instance();
    const double duration = project->duration();
    if (duration < kMinDuration)
        return;
    const double fraction = project->time2Pos(seconds) / duration;
    if (qFuzzyCompare(fraction, m_playFraction))
        return;
    // Only the strips under the old and the new line change, not the whole song.
    const int oldX = playLineX();
    m_playFraction = fraction;
    const int newX = playLineX();
    // Many position updates stay within one pixel: at a width of 800, fractions 0.25 and 0.2505
    // both give x = 200, and nothing is repainted.
    if (oldX != newX) {
        update(playLineStrip(oldX));
        update(playLineStrip(newX));
    }
}

int RIRGlobalVisionWidget::playLineX() const
{
    return int(width() * m_playFraction);
}

QRect RIRGlobalVisionWidget::playLineStrip(int x) const
{
    // The antialiased half-pixel pen reaches one pixel either side.
    return QRect(x - 1, 0, 3, height());
}

void RIRGlobalVisionWidget::resetViews()
{
    // The timer has this widget as its context, so the callback is dropped if the widget is
    // destroyed within the 10 ms. The travel is measured when the callback runs, not when the
    // reset is requested.
    QTimer::singleShot(10, this, [this] {
        if (travel() > 0)
            emit curPercentChanged(0.0);
        update();
    });
}

// The distance the rectangle can move: a 500 px strip with a 100 px rectangle gives 400. At zero
// or less there is nothing to scroll, so callers emit no fraction, which also keeps moveTo from
// dividing by zero.
int RIRGlobalVisionWidget::travel() const
{
    return width() - m_viewportRect.width();
}

void RIRGlobalVisionWidget::moveTo(const QPointF &pos)
{
    const int available = travel();
    // The grab offset turns the pointer position into the rectangle's left edge. With a travel of
    // 400, a pointer at 250 and an offset of 50 give 200 and so the fraction 0.5; clamping to 0
    // and the travel keeps the fraction between 0 and 1.
    int b = std::max(pos.toPoint().x() - m_grabOffset.x(), 0);
    if (available > 0) {
        b = std::min(b, available);
        emit curPercentChanged(double(b) / available);
    }
    update();
}

void RIRGlobalVisionWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::LeftButton)
        return;
    m_dragging = true;
    const QPoint p = event->position().toPoint();
    if (!m_viewportRect.contains(p)) {
        // The centre jumps to the pointer, then the drag holds the pointer there.
        m_grabOffset = m_viewportRect.center() - m_viewportRect.topLeft();
        moveTo(event->position());
    }
    // Measured after any jump, against the rectangle as it now stands, so that later moves keep
    // this distance. A press inside the rectangle only records the offset and emits nothing.
    m_grabOffset = p - m_viewportRect.topLeft();
}

void RIRGlobalVisionWidget::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

void RIRGlobalVisionWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || event->buttons() != Qt::LeftButton)
        return;
    moveTo(event->position());
}

void RIRGlobalVisionWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(kBackground);
    painter.setPen(QPen(kBackground, 1));
    painter.drawRect(rect());

    // Without a length nothing scales: no rows and no play line.
    const bool hasDuration = m_duration >= kMinDuration;
    // The rows go on before the rectangle and the play line, so the translucent rectangle tints
    // them and the line stays visible above both.
    if (hasDuration)
        painter.drawPixmap(0, 0, rowsPixmap());

    const QPen pen(Qt::white, 0.5);
    painter.setPen(pen);
    painter.setBrush(QColor(255, 255, 255, 13));
    painter.drawRoundedRect(QRectF(m_viewportRect.x(), m_viewportRect.y(), m_viewportRect.width(),
                                m_viewportRect.height()),
        2, 2);

    if (hasDuration) {
        const int x = playLineX();
        painter.drawLine(QPointF(x, 1), QPointF(x, kHeight - 1));
    }
}

const QPixmap &RIRGlobalVisionWidget::rowsPixmap()
{
    // The rows change with the song, not with the rectangle or the play line, which move on
    // every scroll and playback frame: they are drawn once and kept.
    const qreal ratio = devicePixelRatioF();
    const double pulse = TimelineGlobalState::instance()->renderingHintAnimatedEntity();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // The pulse belongs to the cache check because it sets the opacity of boxes that are not
    // rendered yet.
    if (!m_rowsValid || m_rows.size() != pixels || m_rowsPulse != pulse) {
        m_rows = QPixmap(pixels);
        // The pixmap is sized in device pixels; with the ratio set before the painter is opened,
        // paintTrackList can keep using the widget's logical coordinates.
        m_rows.setDevicePixelRatio(ratio);
        m_rows.fill(Qt::transparent);
        QPainter painter(&m_rows);
        painter.setRenderHint(QPainter::Antialiasing);
        paintTrackList(&painter);
        m_rowsValid = true;
        m_rowsPulse = pulse;
    }
    return m_rows;
}

void RIRGlobalVisionWidget::paintTrackList(QPainter *painter)
{
    if (m_patterns.isEmpty())
        return;
    m_rowCursor = 3.0;
    const double n = m_patterns.size();
    // The available height is shared among the tracks after taking off 0.5 for each, and capped at
    // 12. For a height of 44, ten tracks get (40 - 5) / 10 = 3.5 each, while two would get 19.5
    // and are held to 12. The check for an empty map above keeps n from being zero.
    m_rowHeight = std::min(12.0, ((height() - 4) - 0.5 * n) / n);
    for (auto it = m_patterns.cbegin(); it != m_patterns.cend(); ++it)
        m_rowCursor = paintTrack(painter, it.value());
}

double RIRGlobalVisionWidget::paintTrack(
    QPainter *painter, const QList<RIRGlobalVisionPattern> &patterns)
{
    if (patterns.isEmpty())
        return m_rowCursor + 0.5 + m_rowHeight;
    if (m_duration < kMinDuration)
        return m_rowCursor;
    const double scaleWidth = width() - 3;
    // The exact comparison works because std::min returns the literal 12.0 when the cap applies. A
    // capped row draws boxes 11 high and advances the cursor by 13; a row of 3.5 draws them 3 high
    // and advances it by 4.
    const double gap = m_rowHeight == 12.0 ? 1.0 : 0.5;
    // Maps a hint of 0 to half opacity and 1 to full opacity, so waiting boxes don't fade out
    // completely in that range.
    const double pulse = 0.5 + 0.5 * TimelineGlobalState::instance()->renderingHintAnimatedEntity();
    const double y = m_rowCursor;
    const double h = m_rowHeight - gap;
    for (const RIRGlobalVisionPattern &box : patterns) {
        painter->save();
        painter->setOpacity(box.rendered ? 1.0 : pulse);
        painter->setBrush(box.color);
        // With a scale width of 800 and a duration of 8000, a box starting at 2000 and 1000 long
        // runs from x = 200 to 300.
        const double x = box.start / m_duration * scaleWidth;
        const double w = box.length / m_duration * scaleWidth;
        // Rows this low are drawn as a single line as thick as the row, since a 1 px outline would
        // take up most of such a box.
        if (m_rowHeight < 3.0) {
            painter->setPen(QPen(box.color, m_rowHeight));
            painter->drawLine(QPointF(x, y + h / 2), QPointF(x + w, y + h / 2));
        } else {
            painter->setPen(QPen(box.color, 1));
            painter->drawRoundedRect(QRectF(x, y, w, h), 1, 1);
        }
        painter->restore();
    }
    return m_rowCursor + gap + m_rowHeight;
}
