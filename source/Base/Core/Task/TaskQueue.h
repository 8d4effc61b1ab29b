#pragma once

#include <QPointer>

#include <deque>
#include <functional>

#include "Base/Core/Task/Task.h"

// How a stage hands its results on: finished(transfer, results...). GUI thread.
template <typename T_Transfer, typename... R>
class TaskConnecterFinishedSignal : public TaskSignalCarrier
{
public:
    template <typename F>
    QMetaObject::Connection connectFinished(
        const QObject *context, F &&f, Qt::ConnectionType type = Qt::AutoConnection) const
    {
        return qov::detail::TypedFinished<T_Transfer, R...>::connect(
            this, context, std::forward<F>(f), type);
    }

protected:
    void emitFinished(T_Transfer transfer, R... results)
    {
        qov::detail::TypedFinished<T_Transfer, R...>::emitOn(
            this, std::move(transfer), std::move(results)...);
    }
};

// Lets a stage's handler end the whole queue at once with the queue's results.
template <typename... Q>
class TaskTransfer
{
public:
    explicit TaskTransfer(TaskQueue<Q...> *queue = nullptr)
        : m_queue(queue)
    { }

    // Stops the queue and emits its finished(results...) now; no later stage starts. Does
    // nothing once the queue is gone.
    void finish(Q... results) const;

private:
    QPointer<TaskSignalCarrier> m_queue;
};

// The stage's way into the queue that owns it.
template <typename... Q>
class TaskQueueFriend
{
protected:
    explicit TaskQueueFriend(TaskQueue<Q...> *queue)
        : m_queue(queue)
    { }
    TaskQueue<Q...> *queue() const { return m_queue; }
    // The running stage is done: take it off and go on.
    void stageDone() { m_queue->stageFinished(); }

private:
    TaskQueue<Q...> *m_queue;
};

template <typename... R>
template <typename... Q>
class Task<R...>::Connecter : public TaskConnecterFinishedSignal<TaskTransfer<Q...>, R...>,
                              public TaskQueueFriend<Q...>
{
public:
    explicit Connecter(TaskQueue<Q...> *queue)
        : TaskQueueFriend<Q...>(queue)
    { }

    // The stage's task has finished: its handler sees the results first and may end the
    // queue through the transfer; then the queue moves on.
    void onTaskFinished(R... results)
    {
        this->emitFinished(TaskTransfer<Q...>(this->queue()), std::move(results)...);
        this->stageDone();
    }
};

namespace qov::detail {

template <typename Tuple>
struct TaskOfTuple;

template <typename... R>
struct TaskOfTuple<std::tuple<R...>>
{
    using type = Task<R...>;
};

// Task<R...>, the task base of a task type T.
template <typename T>
using TaskBaseOf = typename TaskOfTuple<TaskResultsOf<T>>::type;

} // namespace qov::detail

// Runs stage tasks one after another and emits its own finished(Q...) once: when a stage's
// handler ends it through the transfer, or with default results after the last stage. A
// failing stage stops the queue only through its handler. Deletes itself after finished.
// GUI thread.
template <typename... Q>
class TaskQueue : public Task<Q...>
{
public:
    template <typename T>
    class TaskDelegate;

    explicit TaskQueue(QObject *parent = nullptr)
        : Task<Q...>(parent)
    {
        this->setAutoDelete(true);
    }

    ~TaskQueue() override { disposeStages(); }

    void handle() override
    {
        m_running = true;
        advance();
    }

    // A stage that makes a new T from these arguments when it starts; the task deletes
    // itself after it finished.
    template <typename T, typename... Args>
    TaskDelegate<T> *addTask(Args... args)
    {
        auto *delegate = new TaskDelegate<T>(
            this, [args...] { return new T(args...); }, nullptr);
        m_stages.push_back(delegate);
        return delegate;
    }

    // A stage around an existing task, which keeps its own auto-delete flag.
    template <typename T>
    TaskDelegate<T> *addTask(T *existing)
    {
        auto *delegate = new TaskDelegate<T>(
            this, [existing] { return existing; }, existing);
        m_stages.push_back(delegate);
        return delegate;
    }

private:
    friend class TaskQueueFriend<Q...>;
    friend class TaskTransfer<Q...>;

    void advance()
    {
        if (!m_running) {
            disposeStages();
            return;
        }
        if (m_stages.empty()) {
            this->finish(Q {}...);
            return;
        }
        m_stages.front()->start(); // stays listed while it runs
    }

    void stageFinished()
    {
        if (!m_stages.empty()) {
            dispose(m_stages.front());
            m_stages.pop_front();
        }
        advance();
    }

    void stop(Q... results)
    {
        m_running = false;
        this->finish(std::move(results)...);
    }

    void disposeStages()
    {
        for (IStartable *stage : m_stages)
            dispose(stage);
        m_stages.clear();
    }

    static void dispose(IStartable *stage)
    {
        if (auto *object = dynamic_cast<QObject *>(stage))
            object->deleteLater();
        else
            delete stage;
    }

    std::deque<IStartable *> m_stages;
    bool m_running = true;
};

template <typename... Q>
void TaskTransfer<Q...>::finish(Q... results) const
{
    if (auto *queue = static_cast<TaskQueue<Q...> *>(m_queue.data()))
        queue->stop(std::move(results)...);
}

// One stage of a queue: builds its task when the queue reaches it and hands the task's
// results on with finished(transfer, results...).
template <typename... Q>
template <typename T>
class TaskQueue<Q...>::TaskDelegate : public qov::detail::TaskBaseOf<T>::template Connecter<Q...>,
                                      private IStartable
{
public:
    using Factory = std::function<T *()>;

    TaskDelegate(TaskQueue<Q...> *queue, Factory factory, T *pending)
        : qov::detail::TaskBaseOf<T>::template Connecter<Q...>(queue)
        , m_factory(std::move(factory))
        , m_pending(pending)
    { }

    ~TaskDelegate() override
    {
        // The queue stopped before this stage: a pending task that deletes itself would
        // otherwise never go.
        if (m_pending && m_pending->autoDelete())
            m_pending->deleteLater();
    }

    // How the task's finished reaches this stage; automatic unless changed.
    void setConnectionType(Qt::ConnectionType type) { m_connectionType = type; }

private:
    friend class TaskQueue<Q...>;

    void start() override
    {
        T *task = m_factory(); // an empty factory throws std::bad_function_call
        if (!m_pending && !task->autoDelete())
            task->setAutoDelete(true);
        m_pending = nullptr;
        const qov::detail::TaskBaseOf<T> *base = task;
        base->connectFinished(
            this, [this](const auto &...results) { this->onTaskFinished(results...); },
            m_connectionType);
        task->handle();
    }

    Qt::ConnectionType m_connectionType = Qt::AutoConnection;
    Factory m_factory;
    T *m_pending = nullptr;
};
