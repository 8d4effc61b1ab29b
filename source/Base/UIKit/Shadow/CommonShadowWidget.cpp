/*
 * Builds the shadow from up to four gradient strips, one per chosen direction, each running from
 * m_edgeColor at the widget's border to m_innerColor. The style picks the colour pair, while
 * distance and opacity are read at paint time.
 */
#include "Base/UIKit/Shadow/CommonShadowWidget.h"

#include <QLinearGradient>
#include <QPainter>

#include "Base/Core/Assert/QOVAssert.h"

CommonShadowWidget::CommonShadowWidget(QWidget *parent)
    : QWidget(parent)
{
    setShadowStyle(Light);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CommonShadowWidget::setShadowStyle(ShadowStyle style)
{
    switch (style) {
    case Light:
        m_edgeColor = QColor::fromRgbF(0.102f, 0.118f, 0.090f, 1.0f);
        m_innerColor = QColor(Qt::transparent);
        break;
    case Dark:
        m_edgeColor = QColor(Qt::black);
        m_innerColor = QColor::fromRgbF(0.125f, 0.133f, 0.149f, 0.0f);
        break;
    default:
        A_UNREACHABLE();
    }
    m_shadowStyle = style;
}

void CommonShadowWidget::paintEvent(QPaintEvent *)
{
    if (m_directions == None)
        return;

    QPainter painter(this);
    painter.setOpacity(m_opacity);
    const double w = width();
    const double h = height();
    const double d = m_distance;

    // Object mode maps 0 to 1 onto the filled rectangle, so an end point of (1, 0) or (0, 1) fits
    // a strip of any size.
    const auto fill
        = [&](const QRectF &rect, const QPointF &end, const QColor &from, const QColor &to) {
              QLinearGradient gradient(QPointF(0, 0), end);
              gradient.setCoordinateMode(QGradient::ObjectMode);
              gradient.setColorAt(0, from);
              gradient.setColorAt(1, to);
              painter.fillRect(rect, QBrush(gradient));
          };

    // The far strips are one pixel deeper and run one pixel past the widget (clipped), so
    // no gap shows at fractional sizes. Corners where two strips meet are painted twice.
    if (m_directions & Left)
        fill(QRectF(0, 0, d, h), QPointF(1, 0), m_edgeColor, m_innerColor);
    if (m_directions & Top)
        fill(QRectF(0, 0, w, d), QPointF(0, 1), m_edgeColor, m_innerColor);
    // The gradient still runs left to right, so the colours swap to keep the edge colour outside.
    // At width 100 and distance 12 the strip spans 88 to 101.
    if (m_directions & Right)
        fill(QRectF(w - d, 0, d + 1, h), QPointF(1, 0), m_innerColor, m_edgeColor);
    if (m_directions & Bottom)
        fill(QRectF(0, h - d, w, d + 1), QPointF(0, 1), m_innerColor, m_edgeColor);
}
