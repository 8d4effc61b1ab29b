#include "Base/UIKit/ResizableBorder/CommonBorder.h"

#include <QMouseEvent>

CommonBorder::CommonBorder(QWidget *parent)
    : QLabel()
{
    setParent(parent);
}

void CommonBorder::setScaleCursor(ScaleCursor scaleCursor)
{
    switch (scaleCursor) {
    case Horizontal:
        setCursor(Qt::SizeHorCursor);
        break;
    case Vertical:
        setCursor(Qt::SizeVerCursor);
        break;
    case BDiagonal:
        setCursor(Qt::SizeBDiagCursor);
        break;
    case FDiagonal:
        setCursor(Qt::SizeFDiagCursor);
        break;
    default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

void CommonBorder::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_lastGlobalPos = event->globalPosition();
    }
}

void CommonBorder::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPointF moved = event->globalPosition() - m_lastGlobalPos;
    m_lastGlobalPos = event->globalPosition();
    Q_EMIT moveEventSignal(QPoint(static_cast<int>(moved.x()), static_cast<int>(moved.y())));
}

void CommonBorder::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    m_pressed = false;
}
