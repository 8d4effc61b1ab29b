#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QPointer>

#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "Base/Core/Task/Task.h"

// Holds the results of an inner task that may start long before this task is handled: it
// finishes with them once both handle() was called and the inner task has finished, in
// either order. The inner task's results may be emitted on another thread; they arrive on
// this task's thread. Takes ownership of the inner task.
template <typename... R>
class PreHandleTask : public Task<R...>
{
public:
    explicit PreHandleTask(Task<R...> *inner, QObject *parent = nullptr)
        : Task<R...>(parent)
        , m_inner(inner)
    {
        if (m_inner) {
            m_inner->connectFinished(this,
                [this](const auto &...values) { onInnerFinished(values...); });
        }
    }

    ~PreHandleTask() override
    {
        if (m_inner)
            m_inner->deleteLater();
    }

    // Starts the inner task unless that happened before.
    void startInner()
    {
        if (m_innerStarted || !m_inner)
            return;
        m_innerStarted = true;
        m_inner->handle();
    }

    bool innerStarted() const { return m_innerStarted; }

    // Starts the inner task if nobody has, then finishes as soon as its results are there.
    // Later calls do nothing.
    void handle() override
    {
        if (m_handled)
            return;
        m_handled = true;
        startInner(); // may deliver the results at once
        finishWhenReady();
    }

private:
    using Results = std::tuple<std::decay_t<R>...>;

    void onInnerFinished(const std::decay_t<R> &...values)
    {
        {
            const QMutexLocker lock(&m_mutex);
            if (!m_results)
                m_results.emplace(values...);
        }
        finishWhenReady();
    }

    void finishWhenReady()
    {
        std::optional<Results> results;
        {
            const QMutexLocker lock(&m_mutex);
            if (!m_handled || m_finished || !m_results)
                return;
            m_finished = true;
            results = std::move(m_results);
        }
        std::apply([this](auto &...values) { this->finish(std::move(values)...); }, *results);
    }

    QPointer<Task<R...>> m_inner; // an auto-deleting inner task may go by itself
    QMutex m_mutex;
    std::optional<Results> m_results; // under m_mutex
    bool m_finished = false;          // under m_mutex
    bool m_handled = false;
    bool m_innerStarted = false;
};
