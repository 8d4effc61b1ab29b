#pragma once

#include <QList>
#include <QPointF>

#include <functional>
#include <memory>

#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSDirtyType.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePDrawCommand.h"

class QUndoCommand;
class SingPatternEditState;

// What a stroke recorder asks of its owner.
class FacePDrawOperation
{
public:
    virtual SingPatternEditState *state() const = 0;
    // The level the stroke's command marks its ranges dirty with.
    virtual int dirtyType() const = 0;
    // Repaint after the curve changed.
    virtual void update() = 0;
    // Panel y to the normalised value (0 bottom margin, 1 top margin), unclamped.
    virtual float mouse2ParamR(float y) const = 0;

protected:
    ~FacePDrawOperation() = default;
};

// A free-hand stroke: each move draws a straight piece from the previous point.
template<class T>
class FacePDrawXY
{
public:
    using Draw = std::function<void(QList<QPointF>)>;
    using Get = std::function<T(float, float)>;
    using Set = std::function<void(T)>;
    using Map = std::function<float(float)>;

    explicit FacePDrawXY(FacePDrawOperation *owner) : m_owner(owner) { }

    void enter(QPointF pos, Draw draw, Get get, Set set, Map map);
    void init(Draw draw, Get get, Set set);
    void onDraw(QPointF pos, bool keepValue);
    void pushUndoStack(QUndoCommand *parent);

    const QList<T> &before() const { return m_before; }
    const QList<T> &after() const { return m_after; }

private:
    FacePDrawOperation *m_owner;
    Draw m_draw;
    Get m_get;
    Set m_set;
    Map m_map;
    QList<T> m_before;
    QList<T> m_after;
    QPointF m_lastPoint;
};

// An x-only stroke (eraser, fixed brush): each move runs the action over the swept span.
template<class T>
class FacePDrawX
{
public:
    using Action = std::function<void(float, float)>;
    using Get = std::function<T(float, float)>;
    using Set = std::function<void(T)>;

    explicit FacePDrawX(FacePDrawOperation *owner) : m_owner(owner) { }

    void enter(float x, Action action, Get get, Set set);
    void onDraw(float x);
    void pushUndoStack(QUndoCommand *parent);

    const QList<T> &before() const { return m_before; }
    const QList<T> &after() const { return m_after; }

private:
    FacePDrawOperation *m_owner;
    Action m_action;
    Get m_get;
    Set m_set;
    QList<T> m_before;
    QList<T> m_after;
    float m_lastTime = 0;
};

// A straight-line stroke from the press point: each move replaces the previous line.
template<class T>
class FacePDrawLine
{
public:
    using Draw = std::function<void(QList<QPointF>)>;
    using Get = std::function<T(float, float)>;
    using Set = std::function<void(T)>;
    using Map = std::function<float(float)>;

    explicit FacePDrawLine(FacePDrawOperation *owner) : m_owner(owner) { }

    void enter(QPointF pos, Draw draw, Get get, Set set, Map map);
    void init(Draw draw, Get get, Set set);
    void onDraw(QPointF pos);
    // The line's command, held until the owner pushes it; null when none.
    std::unique_ptr<FacePDrawCommand<T>> takeCommand();
    bool hasCommand() const { return bool(m_command); }
    // The line's values at the times, NaN outside it.
    QList<float> tempValues(const QList<float> &times) const;

private:
    FacePDrawOperation *m_owner;
    Draw m_draw;
    Get m_get;
    Set m_set;
    Map m_map;
    std::unique_ptr<FacePDrawCommand<T>> m_command;
    QPointF m_anchor;
    QPointF m_current;
};

// ---- skeleton bodies; the strokes slice replaces them ----------------------------------

template<class T> void FacePDrawXY<T>::enter(QPointF, Draw, Get, Set, Map) { }
template<class T> void FacePDrawXY<T>::init(Draw, Get, Set) { }
template<class T> void FacePDrawXY<T>::onDraw(QPointF, bool) { }
template<class T> void FacePDrawXY<T>::pushUndoStack(QUndoCommand *) { }
template<class T> void FacePDrawX<T>::enter(float, Action, Get, Set) { }
template<class T> void FacePDrawX<T>::onDraw(float) { }
template<class T> void FacePDrawX<T>::pushUndoStack(QUndoCommand *) { }
template<class T> void FacePDrawLine<T>::enter(QPointF, Draw, Get, Set, Map) { }
template<class T> void FacePDrawLine<T>::init(Draw, Get, Set) { }
template<class T> void FacePDrawLine<T>::onDraw(QPointF) { }
template<class T> std::unique_ptr<FacePDrawCommand<T>> FacePDrawLine<T>::takeCommand()
{
    return std::move(m_command);
}
template<class T> QList<float> FacePDrawLine<T>::tempValues(const QList<float> &times) const
{
    return QList<float>(times.size(), 0.f);
}
