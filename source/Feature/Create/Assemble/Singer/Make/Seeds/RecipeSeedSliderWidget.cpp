/*
 * A vertical bar whose value is not stored but derived from m_pos.y() and the height. With m_isUp
 * the bar grows from the bottom edge, otherwise from the top. Mouse input emits
 * sliderValueChanged; setValue and resetToZero only move the bar and repaint.
 */
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedSliderWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedWidget.h"

RecipeSeedSliderWidget::RecipeSeedSliderWidget(QWidget *parent)
    : QWidget(parent)
{ }

RecipeSeedSliderWidget::~RecipeSeedSliderWidget() = default;

void RecipeSeedSliderWidget::setValue(int value)
{
    if (value <= 0) {
        resetToZero();
        return;
    }
    const int bar = std::min(value, 100);
    const double h = height();
    // At height 200 a value of 30 puts y at 140 when m_isUp is set, else at 60.
    m_pos = QPointF(0, m_isUp ? h * (100 - bar) / 100.0 : h * bar / 100.0);
    update();
}

int RecipeSeedSliderWidget::getValue() const
{
    const double h = height();
    if (h <= 0)
        return 0;
    const double p = m_isUp ? (h - m_pos.y()) / h * 100.0 : m_pos.y() / h * 100.0;
    // A drag can leave the widget and m_pos keeps the raw position, so the range is enforced here.
    return RecipeSeedWidget::percentOf(std::clamp(p, 0.0, 100.0) / 100.0);
}

void RecipeSeedSliderWidget::setRectColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

// Hides QWidget::setEnabled and does not call it: the widget still receives mouse events, and the
// press, move and double-click handlers test m_enabled themselves.
void RecipeSeedSliderWidget::setEnabled(bool enabled)
{
    m_enabled = enabled;
    m_opacity = enabled ? 1.0 : 0.5;
    update();
}

void RecipeSeedSliderWidget::resetToZero()
{
    // Just outside the bar, so that none of it shows.
    m_pos = QPointF(0, m_isUp ? height() + 1 : -1);
    update();
}

void RecipeSeedSliderWidget::mousePressEvent(QMouseEvent *event)
{
    // Accepted before the test, so that a press the slider ignores does not reach the parent
    // widget either.
    event->accept();
    if (event->button() != Qt::LeftButton || !m_enabled)
        return;
    // Taken before m_pos moves, to keep the value from before the press.
    m_preValue = getValue();
    m_pos = event->position();
    update();
    Q_EMIT sliderValueChanged(getValue());
}

void RecipeSeedSliderWidget::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!(event->buttons() & Qt::LeftButton) || !m_enabled)
        return;
    m_pos = event->position();
    update();
    Q_EMIT sliderValueChanged(getValue());
}

void RecipeSeedSliderWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    Q_EMIT sliderStopped(getValue());
}

void RecipeSeedSliderWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_enabled)
        return;
    resetToZero();
    Q_EMIT sliderValueChanged(0);
}

void RecipeSeedSliderWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillRect(rect(), QColor(0x20, 0x22, 0x26));
    painter.setOpacity(m_opacity);
    // Brings the position from resetToZero back to the edge: y of height + 1 becomes height, a bar
    // of no height. The opacity set after the background dims only the bar.
    const double y = std::clamp(m_pos.y(), 0.0, double(height()));
    const QRectF bar = m_isUp ? QRectF(0, y, width(), height() - y) : QRectF(0, 0, width(), y);
    painter.fillRect(bar, m_color);
}
