#pragma once

// Stand-ins for the two halves of an AI attempt's job, the audio export and the service
// task, so that tests on the fake engine front drive an attempt by hand. Header-only: the
// arrangement and audio editor tests use them too.

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "Base/Core/Task/Task.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskBaseAttempt.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIManager.h"
#include "Feature/Create/AudioModel/AiPluginResourceExportSource.h"

namespace qovtest {

// A service job that does nothing until the test ends it with finish(...); it deletes
// itself (deferred) after it finished, as the service's jobs do.
template <typename... R>
class StubTask : public Task<R...>
{
public:
    StubTask() { this->setAutoDelete(true); }

    void handle() override
    {
        ++handled;
        if (onHandle)
            onHandle(this);
    }

    int handled = 0;
    // Runs inside handle(), e.g. to finish at once.
    std::function<void(StubTask *)> onHandle;
};

// The jobs a stub maker made, in order; entries go null once a job is deleted.
template <typename T>
struct StubTasks
{
    QList<QPointer<T>> made;

    T *last() const { return made.isEmpty() ? nullptr : made.last().data(); }
    T *make()
    {
        auto *task = new T;
        made.append(task);
        return task;
    }
};

// Records the export requests of attempts. With answerAtOnce set, a request is answered
// inside the call (as a reused export is), else it waits for answer().
class ExportStub
{
public:
    struct Request
    {
        AiPluginResourceExportSource source;
        std::function<void(QString)> callback;
    };

    std::function<void(const AiPluginResourceExportSource &, std::function<void(QString)>)>
    exporter()
    {
        return [this](const AiPluginResourceExportSource &source,
                   std::function<void(QString)> callback) {
            sources.append(source);
            if (answerAtOnce)
                callback(*answerAtOnce);
            else
                pending.append({source, std::move(callback)});
        };
    }

    // Answers the oldest waiting request; false when none waits.
    bool answer(const QString &path)
    {
        if (pending.isEmpty())
            return false;
        const Request request = pending.takeFirst();
        request.callback(path);
        return true;
    }

    std::optional<QString> answerAtOnce;
    QList<AiPluginResourceExportSource> sources;
    QList<Request> pending;
};

// Destroys an attempt without an end, as the last owner letting go does, and takes away the
// task row it leaves behind so that later tests start with an empty task list.
template <typename T>
void destroyWithoutEnd(std::shared_ptr<T> &attempt)
{
    AiPluginTaskUIOpInfo row;
    if (AiPluginTaskUIOperation *op = attempt ? attempt->uiOperation() : nullptr)
        row = {op->groupType(), op->taskId()};
    attempt.reset();
    if (row.taskId != 0)
        AiPluginTaskUIManager::instance()->deleteOperation(row);
}

} // namespace qovtest
