#pragma once

#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

// Hand-built pointer events sent straight to a widget: unlike QTest's, they carry the held
// buttons and modifiers of a move, and the exact point of a release. GUI thread only.
namespace qovtest {

inline void sendMouse(QWidget *target, QEvent::Type type, const QPointF &pos,
    Qt::MouseButton button, Qt::MouseButtons buttons,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

inline void sendEnter(QWidget *target, const QPointF &pos)
{
    QEnterEvent event(pos, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &event);
}

inline void sendLeave(QWidget *target)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(target, &event);
}

} // namespace qovtest
