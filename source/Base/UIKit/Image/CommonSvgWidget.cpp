/*
 * Draws an SVG file and then an outlined band on top of it, in place of the label's usual content.
 * Both steps share the corner radius, and the order matters because the outline must come after
 * the picture and outside its clip.
 */
#include "Base/UIKit/Image/CommonSvgWidget.h"

#include <QPainter>
#include <QSvgRenderer>

#include "Base/Core/QPainterPath/QPainterPathHelper.h"
#include "Base/UIKit/Image/internal/RoundedImagePaint.h"

namespace {
constexpr double kBandHeight = 31.0;
}

CommonSvgWidget::CommonSvgWidget(QWidget *parent)
    : QLabel(parent)
{ }

void CommonSvgWidget::setImageUrl(const QString &url)
{
    if (url == m_imageUrl)
        return;
    m_imageUrl = url;
    emit imageUrlChanged();
}

void CommonSvgWidget::setCornerRadius(double radius)
{
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    emit cornerRadiusChanged();
}

void CommonSvgWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    const QRectF bounds = beginRoundedImagePaint(painter, *this, m_cornerRadius);

    QSvgRenderer renderer(m_imageUrl);
    // A file that does not load skips only the picture; the band is still outlined.
    if (renderer.isValid())
        renderer.render(&painter, bounds);

    // The rounded clip set for the picture would otherwise also cut into the outline's stroke.
    painter.setClipping(false);
    painter.setPen(QColor(0x20, 0x22, 0x26));
    painter.setBrush(Qt::NoBrush);
    // In a widget 100 pixels high the band starts at 100 - 31 = 69 and reaches the bottom edge.
    painter.drawPath(QPainterPathHelper::painterPathOfRoundedRect(
        QRectF(0, height() - kBandHeight, width(), kBandHeight), 0, 0, m_cornerRadius,
        m_cornerRadius));
}
