#pragma once

#include <QFrame>
#include <QMouseEvent>
#include <QPointF>
#include <QWidget>

#include <cmath>
#include <type_traits>

#include "Base/UIKit/Dragger/FunctionDragger.h"
#include "Base/UIKit/Dragger/TemplateSignal.h"

namespace MovableWidgetHelperPrivate {

// Moves window so that handle's top-left lands on globalTopLeft; a top-level window is
// first offered to the platform's own move. GUI thread only.
void moveWindowTo(QWidget *window, const QWidget *handle, const QPoint &globalTopLeft);
// Restores a maximised or full-screen window, else maximises it. GUI thread only.
void toggleMaximized(QWidget *window);
// Gives contentFrame a one-pixel border in the native frame colour of an active and an
// inactive window, through its style sheet; a second call adds nothing. GUI thread only.
void fakeNativeFrame(QWidget *window, QFrame *contentFrame);

// The drag handle of a frameless window (usually its top bar): dragging it with any button
// reports moveTo(p), the global position its top-left should take; a double click reports
// doubleClick(). The connect operations turn those into moving and maximising a window.
// T is QWidget or QFrame. GUI thread only.
template <typename T>
class MovableWidgetHelperImpl : public T
{
    static_assert(std::is_base_of_v<QWidget, T>, "a handle is a widget");

public:
    explicit MovableWidgetHelperImpl(QWidget *parent = nullptr)
        : T(parent)
    {
        m_dragger.connectDragMove(this, [this](const QPointF &coor) {
            // Half-way points go away from zero, like the pixels of the platform.
            m_moveTo.emitSignal(QPoint(
                static_cast<int>(std::lround(coor.x())), static_cast<int>(std::lround(coor.y()))));
        });
        this->setWindowFlags(Qt::FramelessWindowHint);
        this->setAttribute(Qt::WA_TranslucentBackground);
    }

    // Moves window along with the drag, replacing the window given before. Null stops it.
    void connectMoveSignalWith(QWidget *window)
    {
        if (m_moveConnection)
            QObject::disconnect(m_moveConnection);
        m_moveConnection = {};
        if (!window)
            return;
        m_moveConnection = m_moveTo.connect(
            window, [this, window](const QPoint &p) { moveWindowTo(window, this, p); });
    }

    // Toggles window's maximisation on a double click, replacing the window given before.
    void connectDoubleClickWithMaximize(QWidget *window)
    {
        if (m_maximizeConnection)
            QObject::disconnect(m_maximizeConnection);
        m_maximizeConnection = {};
        if (!window)
            return;
        m_maximizeConnection
            = m_doubleClick.connect(window, [window]() { toggleMaximized(window); });
    }

    // A handle that is not movable lets every mouse event through to its parent.
    void setMovable(bool movable) { m_movable = movable; }
    bool isMovable() const { return m_movable; }
    bool isDragging() const { return m_dragging; }

    // Connects the signal doubleClick().
    template <typename F>
    QMetaObject::Connection connectDoubleClick(
        const QObject *context, F &&f, Qt::ConnectionType type = Qt::AutoConnection) const
    {
        return m_doubleClick.connect(context, std::forward<F>(f), type);
    }

    // Connects the signal moveTo(QPoint p).
    template <typename F>
    QMetaObject::Connection connectMoveTo(
        const QObject *context, F &&f, Qt::ConnectionType type = Qt::AutoConnection) const
    {
        return m_moveTo.connect(context, std::forward<F>(f), type);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (!m_movable) {
            event->ignore();
            return;
        }
        m_dragger.dragStart(event->position());
        m_dragging = true;
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!m_movable) {
            event->ignore();
            return;
        }
        m_dragging = false;
        m_dragger.dragEnd();
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (!m_movable) {
            event->ignore();
            return;
        }
        m_doubleClick.emitSignal();
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_movable) {
            event->ignore();
            return;
        }
        if (m_dragging)
            m_dragger.dragUpdate(event->globalPosition());
    }

private:
    bool m_movable = true;
    bool m_dragging = false;
    FunctionDragger<QPointF, QPointF> m_dragger;
    QMetaObject::Connection m_moveConnection;
    QMetaObject::Connection m_maximizeConnection;
    TemplateSignal<> m_doubleClick;
    TemplateSignal<QPoint> m_moveTo;
};

} // namespace MovableWidgetHelperPrivate
