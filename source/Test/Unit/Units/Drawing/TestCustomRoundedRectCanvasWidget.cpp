/*
 * Holds a rectangle and four corner radii and paints the shape they describe. Each setter passes
 * through assignIfChanged() and emits its signal only for a real change; the constructor ties
 * those signals to update(), so setting an equal value costs no repaint.
 */
#include "Test/Unit/Units/Drawing/TestCustomRoundedRectCanvasWidget.h"

#include <QPainter>

#include "Base/Core/QPainterPath/QPainterPathHelper.h"

namespace {

// Store the value and tell whether it changed, by Qt's fuzzy comparison (QRectF's equality
// is fuzzy on position and size).
bool assignIfChanged(double &stored, double value)
{
    // The tolerance is relative to the smaller value: 10 and 10.000000000005 count as equal, while
    // 0 equals only 0, so a step from 0 to 0.01 is stored.
    if (qFuzzyCompare(stored, value))
        return false;
    stored = value;
    return true;
}

bool assignIfChanged(QRectF &stored, const QRectF &value)
{
    if (stored == value)
        return false;
    stored = value;
    return true;
}

} // namespace

TestCustomRoundedRectCanvasWidget::TestCustomRoundedRectCanvasWidget(QWidget *parent)
    : QWidget(parent)
{
    // update() only schedules a paint, so several properties changed in one go are drawn together
    // once.
    const auto repaint = [this]() { update(); };
    connect(this, &TestCustomRoundedRectCanvasWidget::baseRectChanged, this, repaint);
    connect(this, &TestCustomRoundedRectCanvasWidget::topLeftChanged, this, repaint);
    connect(this, &TestCustomRoundedRectCanvasWidget::topRightChanged, this, repaint);
    connect(this, &TestCustomRoundedRectCanvasWidget::bottomRightChanged, this, repaint);
    connect(this, &TestCustomRoundedRectCanvasWidget::bottomLeftChanged, this, repaint);
}

void TestCustomRoundedRectCanvasWidget::setBaseRect(const QRectF &baseRect)
{
    if (assignIfChanged(m_baseRect, baseRect))
        emit baseRectChanged();
}

void TestCustomRoundedRectCanvasWidget::setTopLeft(double radius)
{
    if (assignIfChanged(m_topLeft, radius))
        emit topLeftChanged();
}

void TestCustomRoundedRectCanvasWidget::setTopRight(double radius)
{
    if (assignIfChanged(m_topRight, radius))
        emit topRightChanged();
}

void TestCustomRoundedRectCanvasWidget::setBottomRight(double radius)
{
    if (assignIfChanged(m_bottomRight, radius))
        emit bottomRightChanged();
}

void TestCustomRoundedRectCanvasWidget::setBottomLeft(double radius)
{
    if (assignIfChanged(m_bottomLeft, radius))
        emit bottomLeftChanged();
}

void TestCustomRoundedRectCanvasWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.setBrush(QBrush(Qt::darkRed, Qt::SolidPattern));
    // The rectangle is in widget pixels and is not scaled to the widget. The radii go clockwise
    // from the top left; all are doubles, so a swapped pair would still compile.
    painter.drawPath(QPainterPathHelper::painterPathOfRoundedRect(
        m_baseRect, m_topLeft, m_topRight, m_bottomRight, m_bottomLeft));
}
