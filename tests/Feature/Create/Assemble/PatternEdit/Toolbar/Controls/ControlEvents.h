#pragma once

#include <QWidget>

#include "support/PointerEvents.h"

// Hand-built pointer events for the toolbar controls: sent straight to the control, so the
// button state of a drag and the exact release point are what the test says.
namespace controltest {

inline void press(QWidget *w, const QPointF &pos, Qt::MouseButton button = Qt::LeftButton)
{
    qovtest::sendMouse(w, QEvent::MouseButtonPress, pos, button, button);
}

inline void release(QWidget *w, const QPointF &pos, Qt::MouseButton button = Qt::LeftButton)
{
    qovtest::sendMouse(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

inline void drag(QWidget *w, const QPointF &pos, Qt::MouseButtons held = Qt::LeftButton)
{
    qovtest::sendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, held);
}

inline void click(QWidget *w, const QPointF &pos, Qt::MouseButton button = Qt::LeftButton)
{
    press(w, pos, button);
    release(w, pos, button);
}

inline QPointF centre(const QWidget *w)
{
    return QPointF(w->width() / 2.0, w->height() / 2.0);
}

inline void enter(QWidget *w)
{
    qovtest::sendEnter(w, centre(w));
}

inline void leave(QWidget *w)
{
    qovtest::sendLeave(w);
}

// The own style sheet of the control's child with that object name; empty when none.
inline QString childStyle(const QWidget *control, const char *objectName)
{
    const auto *child = control->findChild<QWidget *>(QLatin1String(objectName));
    return child ? child->styleSheet() : QStringLiteral("<missing %1>").arg(objectName);
}

// A resource path from a style value "url(:/res/...)".
inline QString resourceOf(const QString &styleValue)
{
    const qsizetype open = styleValue.indexOf(QLatin1String("url("));
    const qsizetype close = styleValue.indexOf(QLatin1Char(')'), open);
    if (open < 0 || close < 0)
        return {};
    return styleValue.mid(open + 4, close - open - 4);
}

} // namespace controltest
