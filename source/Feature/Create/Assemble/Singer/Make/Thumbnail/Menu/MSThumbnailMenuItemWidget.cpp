/*
 * Draws the catalogue picture for one index, scaled to a fixed square, and reports that index when
 * a mouse button is released on it. The picture is requested from MixSinger again on each paint.
 */
#include "Feature/Create/Assemble/Singer/Make/Thumbnail/Menu/MSThumbnailMenuItemWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Singer/MixSinger.h"

MSThumbnailMenuItemWidget::MSThumbnailMenuItemWidget(int index, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
{
    setFixedSize(kSide, kSide);
}

void MSThumbnailMenuItemWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    emit avatarSelected(m_index);
}

void MSThumbnailMenuItemWidget::paintEvent(QPaintEvent *)
{
    const double ratio = devicePixelRatioF();
    // Asks for physical pixels so the picture stays sharp on scaled screens: a side of 54 at ratio
    // 1.25 is 67.5, rounded to 68.
    const QSize deviceSize(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)));
    const QImage picture = MixSinger::getHead(m_index, deviceSize);
    if (picture.isNull()) {
        QOV_LOG_WARN << "Failed to load avatar pixmap.";
        return;
    }
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), picture);
}
