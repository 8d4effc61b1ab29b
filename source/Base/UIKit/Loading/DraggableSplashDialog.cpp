/*
 * Moves the dialog with a left drag: a press stores the start positions, each move places the
 * window relative to them, and a release of any button ends the drag.
 */
#include "Base/UIKit/Loading/DraggableSplashDialog.h"

#include <QMouseEvent>

DraggableSplashDialog::DraggableSplashDialog(QWidget *parent)
    : NavigatorDialog(parent)
{ }

void DraggableSplashDialog::setCanMoved(bool canMoved)
{
    m_canMoved = canMoved;
}

void DraggableSplashDialog::onMoved(int x, int y)
{
    move(pos() + QPoint(x, y));
}

void DraggableSplashDialog::mousePressEvent(QMouseEvent *event)
{
    NavigatorDialog::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_pressGlobalPos = event->globalPosition();
    m_pressFrameTopLeft = frameGeometry().topLeft();
}

void DraggableSplashDialog::mouseReleaseEvent(QMouseEvent *event)
{
    NavigatorDialog::mouseReleaseEvent(event);
    m_pressed = false;
}

void DraggableSplashDialog::mouseMoveEvent(QMouseEvent *event)
{
    NavigatorDialog::mouseMoveEvent(event);
    if (!m_canMoved || !m_pressed)
        return;
    // Measured from the press, so rounding never accumulates: window at (400, 200), pressed at
    // (500, 300), cursor now at (510, 295) gives (410, 195).
    const QPointF target = m_pressFrameTopLeft + (event->globalPosition() - m_pressGlobalPos);
    const int x = static_cast<int>(target.x());
    const int y = static_cast<int>(target.y());
    Q_EMIT canMoved(x, y);
    move(x, y);
}
