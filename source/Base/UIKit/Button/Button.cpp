#include "Base/UIKit/Button/Button.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPointer>

Button::Button(QWidget *parent)
    : QWidget(parent)
{ }

void Button::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_pressed = true;
    emit mousePress();
}

void Button::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    m_pressed = false;
    // Read the position before emitting: a slot may move or delete the button.
    const bool inside = rect().contains(event->position().toPoint());
    const QPointer<Button> self(this);
    emit mouseRelease();
    // Dragging off a button and letting go is the usual way to back out of a click.
    if (inside && self)
        emit clicked();
}

void Button::enterEvent(QEnterEvent *event)
{
    event->accept();
    m_hover = true;
    emit mouseEnter();
}

void Button::leaveEvent(QEvent *event)
{
    event->accept();
    m_hover = false;
    emit mouseExit();
}
