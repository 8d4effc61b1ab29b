#pragma once

#include <QObject>

#include "Base/UIKit/Dragger/TemplateSignal.h"

// The state of one drag: the grab offset taken at the press and whether the mouse has moved
// since. Each update reports, through dragMove(coor), where the origin of the dragged thing
// should go: mouse2coor(mouse - grab offset). T is the coordinate type, M the mouse side
// (QPointF for window handles, double for time-based editors). GUI thread only.
template <typename T, typename M>
class Dragger : public QObject
{
public:
    explicit Dragger(QObject *parent = nullptr)
        : QObject(parent)
    { }

    // offset: the distance between the grab point and the origin of the dragged thing.
    void dragStart(M offset)
    {
        m_pressOffset = offset;
        m_pressed = true;
        m_moved = false;
    }

    void dragUpdate(M mouse)
    {
        m_moved = true;
        m_dragMove.emitSignal(mouse2coor(mouse - m_pressOffset));
    }

    void dragEnd() { m_pressed = false; }

    M pressOffset() const { return m_pressOffset; }
    bool isPressed() const { return m_pressed; }
    bool isMoved() const { return m_moved; }

    // Connects the signal dragMove(T coor).
    template <typename F>
    QMetaObject::Connection connectDragMove(
        const QObject *context, F &&f, Qt::ConnectionType type = Qt::AutoConnection) const
    {
        return m_dragMove.connect(context, std::forward<F>(f), type);
    }

    // Maps a mouse-side value to a coordinate; the identity here.
    virtual T mouse2coor(M mouse) const { return static_cast<T>(mouse); }

protected:
    M m_pressOffset {};
    bool m_pressed = false;
    bool m_moved = false;

private:
    TemplateSignal<T> m_dragMove;
};
