/*
 * Paints an image file in place of the label's usual content. The setters store the path and
 * radius, and paintEvent reads both afresh, leaving the clip to beginRoundedImagePaint.
 */
#include "Base/UIKit/Image/CommonImageWidget.h"

#include <QPainter>
#include <QPixmap>

#include "Base/UIKit/Image/internal/RoundedImagePaint.h"

CommonImageWidget::CommonImageWidget(QWidget *parent)
    : QLabel(parent)
{ }

void CommonImageWidget::setImageUrl(const QString &url)
{
    m_imageUrl = url;
    emit imageUrlChanged();
}

void CommonImageWidget::setCornerRadius(double radius)
{
    // The comparison is relative, so starting from 0 any nonzero radius counts as a change.
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    emit cornerRadiusChanged();
}

void CommonImageWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    const QRectF bounds = beginRoundedImagePaint(painter, *this, m_cornerRadius);

    const QPixmap pixmap(m_imageUrl);
    if (pixmap.isNull())
        return;
    // The whole picture is mapped onto the whole widget, so its proportions follow the widget.
    painter.drawPixmap(bounds, pixmap, QRectF(pixmap.rect()));
}
