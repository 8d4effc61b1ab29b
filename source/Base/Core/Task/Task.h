#pragma once

#include "Base/Core/Task/IStartable.h"
#include "Base/Core/Task/TaskSignalCarrier.h"

template <typename... Q>
class TaskQueue;

// An asynchronous job: handle() starts the work, finished(R...) reports its end with every
// result, errors included. With auto-delete set the task deletes itself (deferred) right
// after finished. Connect to finished with connectFinished. GUI thread unless a kind says
// otherwise.
template <typename... R>
class Task : public TaskSignalCarrier, private IStartable
{
public:
    explicit Task(QObject *parent = nullptr)
        : TaskSignalCarrier(parent)
    { }

    // Starts the work; each kind says what a second call does.
    virtual void handle() = 0;

    void setAutoDelete(bool autoDelete) { m_autoDelete = autoDelete; }
    bool autoDelete() const { return m_autoDelete; }

    // Connects the signal finished(R...) to f, called in context's thread.
    template <typename F>
    QMetaObject::Connection connectFinished(
        const QObject *context, F &&f, Qt::ConnectionType type = Qt::AutoConnection) const
    {
        return qov::detail::TypedFinished<R...>::connect(this, context, std::forward<F>(f), type);
    }

    // Emits finished(results...), then schedules the deletion when auto-deleting.
    void finish(R... results)
    {
        qov::detail::TypedFinished<R...>::emitOn(this, std::move(results)...);
        if (m_autoDelete)
            deleteLater();
    }

    // The stage side of a queue with results Q... that runs this kind of task.
    template <typename... Q>
    class Connecter;

private:
    void start() override { handle(); }

    bool m_autoDelete = false;
};

namespace qov::detail {

// The results R... of a task type T derived from Task<R...>.
template <typename... R>
std::tuple<R...> taskResultsOf(const Task<R...> *);

template <typename T>
using TaskResultsOf = decltype(taskResultsOf(static_cast<const T *>(nullptr)));

} // namespace qov::detail
