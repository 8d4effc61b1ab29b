#include "Base/UIKit/Scroll/ScrollAreaVScrollBar.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kRepeatDelayMs = 300;
constexpr int kRepeatIntervalMs = 30;

} // namespace

ScrollAreaVScrollBar::ScrollAreaVScrollBar(QWidget *parent)
    : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    m_delayTimer = new QTimer(this);
    m_delayTimer->setSingleShot(true);
    m_repeatTimer = new QTimer(this);
    connect(
        m_delayTimer, &QTimer::timeout, this, [this] { m_repeatTimer->start(kRepeatIntervalMs); });
    connect(m_repeatTimer, &QTimer::timeout, this, &ScrollAreaVScrollBar::repeatStep);
}

void ScrollAreaVScrollBar::setMinimum(int minimum)
{
    if (m_minimum != minimum)
        m_minimum = minimum;
}

void ScrollAreaVScrollBar::setMaximum(int maximum)
{
    if (m_maximum != maximum)
        m_maximum = maximum;
}

void ScrollAreaVScrollBar::setPageStep(int pageStep)
{
    if (m_pageStep != pageStep)
        m_pageStep = pageStep;
}

void ScrollAreaVScrollBar::setSingleStep(int singleStep)
{
    if (m_singleStep != singleStep)
        m_singleStep = singleStep;
}

void ScrollAreaVScrollBar::setValue(int value)
{
    emit valueChanged(value);
}

void ScrollAreaVScrollBar::syncValue(int value)
{
    // The dragged handle follows the pointer, not the owner's echo of it.
    if (m_pressMode == PressDrag)
        return;
    m_value = std::clamp(value, 0, std::max(0, m_maximum));
    updateSliderRect();
    update();
}

void ScrollAreaVScrollBar::syncFromQScrollBar(QScrollBar *bar)
{
    if (!bar)
        return;
    setMinimum(bar->minimum());
    setMaximum(bar->maximum());
    setSingleStep(bar->singleStep());
    setPageStep(bar->pageStep());
    syncValue(bar->value());
}

double ScrollAreaVScrollBar::documentLength() const
{
    return static_cast<double>(m_maximum - m_minimum) + m_pageStep;
}

double ScrollAreaVScrollBar::scrollingRange() const
{
    return static_cast<double>(m_maximum - m_minimum);
}

bool ScrollAreaVScrollBar::needSlider() const
{
    return m_minimum < m_maximum;
}

void ScrollAreaVScrollBar::setScrollBarColor(const QColor &borderColor, const QColor &fillColor)
{
    m_borderColor = borderColor;
    m_fillColor = fillColor;
}

void ScrollAreaVScrollBar::updateSliderRect()
{
    const double document = documentLength();
    if (document <= 0) {
        m_sliderRect = QRectF();
        return;
    }
    const double h = height();
    m_sliderRect = QRectF(0, m_value / document * h, width(), m_pageStep / document * h);
}

int ScrollAreaVScrollBar::valueAtSliderTop() const
{
    if (height() <= 0)
        return 0;
    return static_cast<int>(documentLength() * m_sliderRect.top() / height());
}

void ScrollAreaVScrollBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    if (!needSlider())
        return;
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(m_borderColor);
    painter.drawRoundedRect(m_sliderRect, 4, 4);
    painter.setBrush(m_fillColor);
    painter.drawRoundedRect(m_sliderRect.adjusted(1, 1, -1, -1), 3, 3);
}

void ScrollAreaVScrollBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The handle is laid out in pixels of the bar; a drag keeps its own position.
    if (m_pressMode != PressDrag)
        updateSliderRect();
}

void ScrollAreaVScrollBar::wheelEvent(QWheelEvent *event)
{
    if (!needSlider()) {
        event->ignore();
        return;
    }
    // A purely horizontal swipe (no vertical delta) steps down, like a wheel turned back.
    const int step = event->angleDelta().y() > 0 ? -m_singleStep : m_singleStep;
    emit valueChanged(m_value + step);
}

void ScrollAreaVScrollBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !needSlider())
        return;
    const QPoint pos = event->position().toPoint();
    if (m_sliderRect.contains(QPointF(pos))) {
        m_pressMode = PressDrag;
        m_lastGlobalPos = event->globalPosition();
        m_grabOffset = m_lastGlobalPos - mapToGlobal(m_sliderRect.topLeft());
        m_edgeState = EdgeFree;
        return;
    }
    if (m_sliderRect.top() > pos.y()) {
        m_pressMode = PressPageUp;
        emit valueChanged(m_value - m_pageStep);
    } else if (m_sliderRect.top() + m_sliderRect.height() < pos.y()) {
        m_pressMode = PressPageDown;
        emit valueChanged(m_value + m_pageStep);
    } else {
        m_pressMode = PressNone;
        return;
    }
    m_delayTimer->start(kRepeatDelayMs);
}

void ScrollAreaVScrollBar::repeatStep()
{
    const QPointF pos = mapFromGlobal(QPointF(QCursor::pos()));
    if (!m_sliderRect.contains(pos) && QRectF(rect()).contains(pos)) {
        emit valueChanged(m_pressMode == PressPageUp ? m_value - m_pageStep : m_value + m_pageStep);
        return;
    }
    m_repeatTimer->stop();
}

void ScrollAreaVScrollBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_pressMode != PressDrag)
        return;
    const double threshold = mapToGlobal(m_sliderRect.topLeft()).y() + m_grabOffset.y();
    const QPointF global = event->globalPosition();
    const int dy = static_cast<int>(global.y() - m_lastGlobalPos.y());
    m_lastGlobalPos = global;

    if (dy < 0 && m_sliderRect.top() <= 0) {
        m_edgeState = EdgeTop;
        m_sliderRect.moveTop(0);
        m_value = 0;
        update();
        return;
    }
    // The last pixel row of the bar itself, wherever the bar sits in its parent.
    const double bottomEdge = height() - 1;
    if (dy > 0 && m_sliderRect.top() + m_sliderRect.height() >= bottomEdge) {
        m_edgeState = EdgeBottom;
        m_sliderRect.moveTop(bottomEdge - m_sliderRect.height());
        m_value = valueAtSliderTop();
        update();
        return;
    }
    // A pinned handle follows again only once the pointer is back where it grabbed it.
    if (m_edgeState == EdgeTop && global.y() <= threshold)
        return;
    if (m_edgeState == EdgeBottom && global.y() >= threshold)
        return;

    m_edgeState = EdgeFree;
    m_sliderRect.translate(0, dy);
    m_value = valueAtSliderTop();
    update();
    emit valueChanged(m_value);
}

void ScrollAreaVScrollBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressMode = PressNone;
    m_edgeState = EdgeFree;
    m_lastGlobalPos = QPointF();
    m_grabOffset = QPointF();
    m_delayTimer->stop();
    m_repeatTimer->stop();
}
