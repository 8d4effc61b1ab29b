#pragma once

#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWidget>

// Hand-built pointer events for the toolbar controls: sent straight to the control, so the
// button state of a drag and the exact release point are what the test says.
namespace controltest {

inline void sendMouse(QWidget *w, QEvent::Type type, Qt::MouseButton button,
    Qt::MouseButtons buttons, const QPointF &pos)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier,
        QPointingDevice::primaryPointingDevice());
    QApplication::sendEvent(w, &event);
}

inline void press(QWidget *w, const QPointF &pos, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(w, QEvent::MouseButtonPress, button, button, pos);
}

inline void release(QWidget *w, const QPointF &pos, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(w, QEvent::MouseButtonRelease, button, Qt::NoButton, pos);
}

inline void drag(QWidget *w, const QPointF &pos, Qt::MouseButtons held = Qt::LeftButton)
{
    sendMouse(w, QEvent::MouseMove, Qt::NoButton, held, pos);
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
    const QPointF pos = centre(w);
    QEnterEvent event(pos, pos, w->mapToGlobal(pos));
    QApplication::sendEvent(w, &event);
}

inline void leave(QWidget *w)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(w, &event);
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
