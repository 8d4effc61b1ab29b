#pragma once

#include <QList>
#include <QPointF>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <utility>

#include "Base/Utils/Math/MathUtils.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSDirtyType.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePDrawCommand.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchDraw.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

class QUndoCommand;
class SingPattern;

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
    // The pattern the functions were bound to at the press; its group gets the marks.
    std::shared_ptr<SingPattern> m_pattern;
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
    std::shared_ptr<SingPattern> m_pattern;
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
    std::shared_ptr<SingPattern> m_pattern;
};

// ---- bodies -----------------------------------------------------------------------------

namespace FacePDrawRecords {

// (seconds, value) of a panel position; the value is r itself without a map.
inline QPointF pointOf(const FacePDrawOperation *owner, QPointF pos,
    const std::function<float(float)> &map)
{
    SingPatternEditState *state = owner->state();
    const float t = state ? state->computeTimeX(float(pos.x())) : 0.0f;
    const float r = owner->mouse2ParamR(float(pos.y()));
    return QPointF(double(t), double(map ? map(r) : r));
}

inline float timeOf(const FacePDrawOperation *owner, float x)
{
    SingPatternEditState *state = owner->state();
    return state ? state->computeTimeX(x) : 0.0f;
}

inline std::shared_ptr<SingPattern> patternOf(const FacePDrawOperation *owner)
{
    SingPatternEditState *state = owner->state();
    return state ? state->currPattern() : nullptr;
}

// The command's setter; stays empty for an empty set function.
template<class T>
typename FacePDrawCommand<T>::Setter setterOf(const std::function<void(T)> &set)
{
    if (!set)
        return {};
    return [set](const T &segment) { set(segment); };
}

// Captures [from, to] around the edit: before keeps what the stroke first overwrote, after
// what it last left. Captures without ticks are dropped, so a move between two ticks
// records nothing.
template<class T, class Get, class Edit>
void record(QList<T> &before, QList<T> &after, const Get &get, float from, float to,
    const Edit &edit)
{
    if (!get)
        return;
    NotePitchDrawRecords::add(before, get(from, to), true);
    edit();
    NotePitchDrawRecords::add(after, get(from, to), false);
}

// Ends a free-hand or x-only stroke: one command of the captures, pushed alone or through
// parent; nothing when the stroke changed nothing and there is no parent.
template<class T>
void push(FacePDrawOperation *owner, QList<T> &before, QList<T> &after,
    const std::function<void(T)> &set, const std::shared_ptr<SingPattern> &pattern,
    QUndoCommand *parent)
{
    if (after.isEmpty() && !parent) {
        before.clear();
        return;
    }
    SingPatternEditState *state = owner->state();
    auto *command = new FacePDrawCommand<T>(
        state, before, after, owner->dirtyType(), setterOf(set), parent, pattern);
    before.clear();
    after.clear();
    QUndoCommand *step = parent ? parent : command;
    RIRUndoStack *stack = state ? state->undoStack() : nullptr;
    if (stack)
        stack->push(step);
    else if (!parent)
        delete command;
}

} // namespace FacePDrawRecords

template<class T>
void FacePDrawXY<T>::enter(QPointF pos, Draw draw, Get get, Set set, Map map)
{
    m_map = std::move(map);
    init(std::move(draw), std::move(get), std::move(set));
    m_pattern = FacePDrawRecords::patternOf(m_owner);
    m_lastPoint = FacePDrawRecords::pointOf(m_owner, pos, m_map);
}

template<class T>
void FacePDrawXY<T>::init(Draw draw, Get get, Set set)
{
    m_draw = std::move(draw);
    m_get = std::move(get);
    m_set = std::move(set);
    m_before.clear();
    m_after.clear();
}

template<class T>
void FacePDrawXY<T>::onDraw(QPointF pos, bool keepValue)
{
    QPointF point = FacePDrawRecords::pointOf(m_owner, pos, m_map);
    if (keepValue)
        point.setY(m_lastPoint.y());
    if (point.x() == m_lastPoint.x())
        return;
    const bool forward = point.x() > m_lastPoint.x();
    const QPointF first = forward ? m_lastPoint : point;
    const QPointF second = forward ? point : m_lastPoint;
    FacePDrawRecords::record(m_before, m_after, m_get, float(first.x()), float(second.x()), [&] {
        if (m_draw)
            m_draw({first, second});
    });
    m_lastPoint = point;
    m_owner->update();
}

template<class T>
void FacePDrawXY<T>::pushUndoStack(QUndoCommand *parent)
{
    FacePDrawRecords::push(m_owner, m_before, m_after, m_set, m_pattern, parent);
}

template<class T>
void FacePDrawX<T>::enter(float x, Action action, Get get, Set set)
{
    m_action = std::move(action);
    m_get = std::move(get);
    m_set = std::move(set);
    m_pattern = FacePDrawRecords::patternOf(m_owner);
    m_lastTime = FacePDrawRecords::timeOf(m_owner, x);
}

template<class T>
void FacePDrawX<T>::onDraw(float x)
{
    const float t = FacePDrawRecords::timeOf(m_owner, x);
    if (t == m_lastTime)
        return;
    const float from = std::min(t, m_lastTime);
    const float to = std::max(t, m_lastTime);
    FacePDrawRecords::record(m_before, m_after, m_get, from, to, [&] {
        if (m_action)
            m_action(from, to);
    });
    m_lastTime = t;
    m_owner->update();
}

template<class T>
void FacePDrawX<T>::pushUndoStack(QUndoCommand *parent)
{
    FacePDrawRecords::push(m_owner, m_before, m_after, m_set, m_pattern, parent);
}

template<class T>
void FacePDrawLine<T>::enter(QPointF pos, Draw draw, Get get, Set set, Map map)
{
    m_map = std::move(map);
    init(std::move(draw), std::move(get), std::move(set));
    m_pattern = FacePDrawRecords::patternOf(m_owner);
    m_anchor = FacePDrawRecords::pointOf(m_owner, pos, m_map);
    m_current = m_anchor;
}

template<class T>
void FacePDrawLine<T>::init(Draw draw, Get get, Set set)
{
    m_draw = std::move(draw);
    m_get = std::move(get);
    m_set = std::move(set);
    // A line left over from a stroke that never ended has been written; take it back.
    if (m_command) {
        m_command->undo();
        m_command.reset();
    }
}

template<class T>
void FacePDrawLine<T>::onDraw(QPointF pos)
{
    m_current = FacePDrawRecords::pointOf(m_owner, pos, m_map);
    if (m_current.x() == m_anchor.x())
        return;
    const bool forward = m_current.x() > m_anchor.x();
    const QPointF left = forward ? m_anchor : m_current;
    const QPointF right = forward ? m_current : m_anchor;
    if (m_command) {
        m_command->undo();
        m_command.reset();
    }
    if (!m_get)
        return;
    const float from = float(left.x());
    const float to = float(right.x());
    const T before = m_get(from, to);
    if (m_draw)
        m_draw({left, right});
    const T after = m_get(from, to);
    // A line between two ticks changes nothing: no step for it.
    if (after.end() > after.start()) {
        m_command = std::make_unique<FacePDrawCommand<T>>(m_owner->state(), QList<T> {before},
            QList<T> {after}, m_owner->dirtyType(), FacePDrawRecords::setterOf(m_set), nullptr,
            m_pattern);
    }
    m_owner->update();
}

template<class T>
std::unique_ptr<FacePDrawCommand<T>> FacePDrawLine<T>::takeCommand()
{
    return std::move(m_command);
}

template<class T>
QList<float> FacePDrawLine<T>::tempValues(const QList<float> &times) const
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    QList<float> values(times.size(), nan);
    if (m_anchor.x() == m_current.x())
        return values;
    const bool forward = m_current.x() > m_anchor.x();
    const QPointF left = forward ? m_anchor : m_current;
    const QPointF right = forward ? m_current : m_anchor;
    for (qsizetype i = 0; i < times.size(); ++i) {
        const float t = times.at(i);
        if (t >= left.x() && t <= right.x())
            values[i] = float(MathUtils::LineValue(left, right, t));
    }
    return values;
}
