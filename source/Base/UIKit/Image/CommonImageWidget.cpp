#include "Base/UIKit/Image/CommonImageWidget.h"

#include <QPainter>
#include <QPixmap>

#include "Base/Core/QPainterPath/QPainterPathHelper.h"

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
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    emit cornerRadiusChanged();
}

void CommonImageWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF bounds(0, 0, width(), height());
    painter.setClipPath(
        QPainterPathHelper::painterPathOfRoundedRect(bounds, m_cornerRadius), Qt::ReplaceClip);

    const QPixmap pixmap(m_imageUrl);
    if (pixmap.isNull())
        return;
    painter.drawPixmap(bounds, pixmap, QRectF(pixmap.rect()));
}
