#pragma once

#include <QList>

#include <functional>
#include <memory>

#include "Feature/Create/UndoStack/NotePitchCommands.h"

// One recorder's share of a pitch stroke: what the stroke overwrote and what it wrote in
// one per-tick layer of its pattern. The records neither overlap nor meet, so their order
// only matters for the dirty marks. The setter is bound to the stroke's pattern; the marks
// go to that pattern too, whatever the editor shows at undo.
template<class T>
class NotePitchDrawCommand : public NotePitchBaseCommand
{
public:
    using Setter = std::function<void(const T &)>;

    // pattern: the one the records belong to; null takes the one the editor shows now. A
    // stroke ended because the editor switched patterns passes its own.
    NotePitchDrawCommand(SingPatternEditState *state, const QList<T> &before,
        const QList<T> &after, SVSDirtyType dirtyLevel, Setter setter, QUndoCommand *parent = nullptr,
        std::shared_ptr<SingPattern> pattern = nullptr)
        : NotePitchBaseCommand(state, std::move(pattern), parent)
        , m_before(before)
        , m_after(after)
        , m_setter(std::move(setter))
        , m_dirtyLevel(dirtyLevel)
    { }

    void undo() override
    {
        for (auto it = m_before.crbegin(); it != m_before.crend(); ++it)
            write(*it);
        markDirtyAndRepaint(rangesOf(m_before), m_dirtyLevel);
    }

    void redo() override
    {
        for (const T &record : std::as_const(m_after))
            write(record);
        markDirtyAndRepaint(rangesOf(m_after), m_dirtyLevel);
    }

    const QList<T> &before() const { return m_before; }
    const QList<T> &after() const { return m_after; }

private:
    void write(const T &record) const
    {
        if (m_setter)
            m_setter(record);
    }

    // From the first tick's time to the time of the tick after the last one.
    QList<RangeF> rangesOf(const QList<T> &records) const
    {
        QList<RangeF> ranges;
        for (const T &record : records)
            ranges.append(RangeF(m_target.timeOf(record.start()), m_target.timeOf(record.end())));
        return ranges;
    }

    QList<T> m_before;
    QList<T> m_after;
    Setter m_setter;
    SVSDirtyType m_dirtyLevel;
};
