#pragma once

#include <QLineEdit>
#include <QWidget>

#include "support/PointerEvents.h"

// Pointer helpers for the transport bar's controls: events go straight to the control, so a
// drag's held button and the exact release point are what the test says. GUI thread only.
namespace bartest {

inline void press(QWidget *w, const QPointF &pos, Qt::MouseButton button = Qt::LeftButton)
{
    qovtest::sendMouse(w, QEvent::MouseButtonPress, pos, button, button);
}

inline void moveHeld(QWidget *w, const QPointF &pos, Qt::MouseButtons held = Qt::LeftButton)
{
    qovtest::sendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, held);
}

inline void release(QWidget *w, const QPointF &pos, Qt::MouseButton button = Qt::LeftButton)
{
    qovtest::sendMouse(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

inline void doubleClick(QWidget *w, const QPointF &pos)
{
    qovtest::sendMouse(w, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
}

// A whole drag from one point to another, in one move.
inline void dragBy(QWidget *w, const QPointF &from, double dx)
{
    press(w, from);
    moveHeld(w, from + QPointF(dx, 0));
    release(w, from + QPointF(dx, 0));
}

inline QLineEdit *openEditor(QWidget *field)
{
    return field->findChild<QLineEdit *>();
}

} // namespace bartest

namespace bartest {

// A form's widget by its object name (the forms' generated headers are the library's own).
template <typename T = QWidget>
T *child(const QObject *root, const char *objectName)
{
    return root->findChild<T *>(QLatin1String(objectName));
}

} // namespace bartest
