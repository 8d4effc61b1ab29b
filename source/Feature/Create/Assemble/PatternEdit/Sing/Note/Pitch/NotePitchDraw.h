#pragma once

#include <QList>
#include <QPointF>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchDrawCommand.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchDrawOperation.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

class SingPattern;

namespace NotePitchDrawRecords {

// Adds a capture to a stroke's list, merging it with every record it overlaps or meets so
// the list never holds two records for one tick. keepOlder: the earlier capture wins where
// they overlap (what the stroke overwrote first); else the newer one (what it left last).
// A capture without ticks changes nothing and is dropped.
template<class T>
void add(QList<T> &list, T record, bool keepOlder)
{
    if (record.end() <= record.start())
        return;
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        const T &other = list.at(i);
        if (other.end() >= record.start() && record.end() >= other.start()) {
            record = keepOlder ? record.coverBy(other) : other.coverBy(record);
            list.removeAt(i);
        }
    }
    list.append(std::move(record));
}

// Ends a recorder's stroke: its command goes under parent, or stands alone when there is
// something to record; with push, the parent, or else the command, goes on the undo stack,
// which runs its redo. A lone command that is not pushed has no owner and is dropped. Both
// lists are emptied.
template<class T>
void finish(NotePitchDrawOperation *operation, QList<T> &before, QList<T> &after,
    const std::function<void(const T &)> &set, const std::shared_ptr<SingPattern> &pattern,
    QUndoCommand *parent, bool push)
{
    QUndoCommand *command = nullptr;
    if (!after.isEmpty() || parent) {
        command = new NotePitchDrawCommand<T>(
            operation->state(), before, after, operation->dirtyType(), set, parent, pattern);
    }
    before.clear();
    after.clear();
    if (!push) {
        if (!parent)
            delete command;
        return;
    }
    QUndoCommand *step = parent ? parent : command;
    if (!step)
        return;
    SingPatternEditState *state = operation->state();
    RIRUndoStack *stack = state ? state->undoStack() : RIRUndoStack::instance();
    if (stack)
        stack->push(step);
    else
        delete step;
}

inline float timeOfViewX(NotePitchDrawOperation *operation, float viewX)
{
    SingPatternEditState *state = operation->state();
    return state ? state->computeTimeX(viewX) : 0.0f;
}

} // namespace NotePitchDrawRecords

// What both recorders share: the layer's reader and writer, the two capture lists and the
// pattern the stroke belongs to.
template<class T>
class NotePitchDrawRecorder
{
public:
    using Get = std::function<T(float, float)>;
    using Set = std::function<void(const T &)>;

    void exitButNotPush(QUndoCommand *parent) { finish(parent, false); }
    void pushUndoStack(QUndoCommand *parent) { finish(parent, true); }

    const QList<T> &before() const { return m_before; }
    const QList<T> &after() const { return m_after; }

protected:
    explicit NotePitchDrawRecorder(NotePitchDrawOperation *operation)
        : m_operation(operation)
    { }

    // pattern: the pattern the functions act on, which the command marks dirty; null takes
    // the one shown when the stroke ends.
    void begin(Get get, Set set, std::shared_ptr<SingPattern> pattern)
    {
        m_get = std::move(get);
        m_set = std::move(set);
        m_pattern = std::move(pattern);
        m_before.clear();
        m_after.clear();
    }

    // Captures the range [from, to] (seconds) around apply, then repaints the view columns
    // fromX..toX it spans.
    template<class Apply>
    void step(float from, float to, float fromX, float toX, const Apply &apply)
    {
        if (m_get)
            NotePitchDrawRecords::add(m_before, m_get(from, to), true);
        apply();
        if (m_get)
            NotePitchDrawRecords::add(m_after, m_get(from, to), false);
        m_operation->updateColumns(fromX, toX);
    }

    float timeOfViewX(float viewX) const
    {
        return NotePitchDrawRecords::timeOfViewX(m_operation, viewX);
    }

    NotePitchDrawOperation *m_operation;

private:
    void finish(QUndoCommand *parent, bool push)
    {
        NotePitchDrawRecords::finish(m_operation, m_before, m_after, m_set, m_pattern, parent, push);
    }

    Get m_get;
    Set m_set;
    QList<T> m_before;
    QList<T> m_after;
    std::shared_ptr<SingPattern> m_pattern;
};

// Records a stroke that sweeps a time range of one per-tick layer: each step applies the
// edit to the range swept since the last step and captures the layer before and after.
template<class T>
class NotePitchDrawX : public NotePitchDrawRecorder<T>
{
public:
    using Apply = std::function<void(float, float)>;
    using typename NotePitchDrawRecorder<T>::Get;
    using typename NotePitchDrawRecorder<T>::Set;

    explicit NotePitchDrawX(NotePitchDrawOperation *operation)
        : NotePitchDrawRecorder<T>(operation)
    { }

    void enter(Apply apply, Get get, Set set, float viewX,
        std::shared_ptr<SingPattern> pattern = nullptr)
    {
        m_apply = std::move(apply);
        this->begin(std::move(get), std::move(set), std::move(pattern));
        m_lastTime = this->timeOfViewX(viewX);
        m_lastViewX = viewX;
    }

    void move(float viewX)
    {
        const float t = this->timeOfViewX(viewX);
        if (t == m_lastTime)
            return;
        const float from = std::min(t, m_lastTime);
        const float to = std::max(t, m_lastTime);
        this->step(from, to, std::min(viewX, m_lastViewX), std::max(viewX, m_lastViewX), [&] {
            if (m_apply)
                m_apply(from, to);
        });
        m_lastTime = t;
        m_lastViewX = viewX;
    }

private:
    Apply m_apply;
    float m_lastTime = 0.0f;
    float m_lastViewX = 0.0f;
};

// Records a free-hand stroke through time and value: each step draws the straight line from
// the last mouse point to the new one into the layer and captures it before and after.
template<class T>
class NotePitchDrawXY : public NotePitchDrawRecorder<T>
{
public:
    using Apply = std::function<void(const QList<QPointF> &)>;
    using typename NotePitchDrawRecorder<T>::Get;
    using typename NotePitchDrawRecorder<T>::Set;
    using ValueMap = std::function<float(float)>;

    explicit NotePitchDrawXY(NotePitchDrawOperation *operation)
        : NotePitchDrawRecorder<T>(operation)
    { }

    // pattern: as NotePitchDrawX::enter. Writes nothing yet.
    void enter(Apply apply, Get get, Set set, ValueMap valueMap, QPointF viewPos,
        std::shared_ptr<SingPattern> pattern = nullptr)
    {
        m_apply = std::move(apply);
        m_valueMap = std::move(valueMap);
        this->begin(std::move(get), std::move(set), std::move(pattern));
        m_lastPoint = pointOf(viewPos);
        m_lastViewX = float(viewPos.x());
    }

    void move(QPointF viewPos)
    {
        const QPointF point = pointOf(viewPos);
        if (point.x() == m_lastPoint.x())
            return;
        const QPointF first = point.x() < m_lastPoint.x() ? point : m_lastPoint;
        const QPointF second = point.x() < m_lastPoint.x() ? m_lastPoint : point;
        const float viewX = float(viewPos.x());
        this->step(float(first.x()), float(second.x()), std::min(viewX, m_lastViewX),
            std::max(viewX, m_lastViewX), [&] {
                if (m_apply)
                    m_apply({first, second});
            });
        m_lastPoint = point;
        m_lastViewX = viewX;
    }

private:
    // (seconds, value) of a view position.
    QPointF pointOf(QPointF viewPos) const
    {
        const float t = this->timeOfViewX(float(viewPos.x()));
        const float raw = this->m_operation->mouse2ParamR(float(viewPos.y()));
        const float value = m_valueMap ? m_valueMap(raw) : raw;
        return QPointF(double(t), double(value));
    }

    Apply m_apply;
    ValueMap m_valueMap;
    QPointF m_lastPoint;
    float m_lastViewX = 0.0f;
};
