#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <utility>

#include "Feature/Launch/Stage/StagePipelineSupport.h"

// The run/retry/alert/analytics core shared by the stage pipelines (launch, after-login,
// prepare). A manager owns one, builds its queue through it and answers its hooks; the
// member's differences come in through Traits:
//
//   struct Traits {
//       using Task = ...;          // the member's base task
//       using ErrorInfo = ...;     // and its three records
//       using FinishInfo = ...;
//       using ProgressInfo = ...;
//       static constexpr const char *kTranslationContext = ...; // the manager's class name
//       static constexpr const char *kFailEvent = ...;          // nullptr: none
//       static constexpr const char *kEndEvent = ...;
//       static constexpr StageAlertPlacement kAlertPlacement = ...;
//   };
//
// The queue owns its tasks. Only the head's reports count: a report from any other task
// (one that finished, or one that stopAllTask dropped) is ignored, so a stale or repeated
// report never ends another task. A finished task leaves the queue at once, inside its
// report, and is deleted later, so nothing runs on a freed task; the next task still starts
// inside that report. GUI thread only.
template <typename Traits>
class StagePipeline
{
public:
    using Task = typename Traits::Task;
    using ErrorInfo = typename Traits::ErrorInfo;
    using FinishInfo = typename Traits::FinishInfo;
    using ProgressInfo = typename Traits::ProgressInfo;

    // owner: the manager; context of every connection, the timer and the alert's buttons.
    explicit StagePipeline(QObject *owner);
    ~StagePipeline();

    StagePipeline(const StagePipeline &) = delete;
    StagePipeline &operator=(const StagePipeline &) = delete;

    // Where every reported message goes (the launch dialog, or the log).
    void setMessageSink(std::function<void(const QString &)> sink)
    {
        m_messageSink = std::move(sink);
    }
    // Run at the end after the end event (the router's next phase).
    void setEndAction(std::function<void()> action) { m_endAction = std::move(action); }
    // Properties of the end event, asked for at the end.
    void setEndProperties(std::function<QHash<QString, QVariant>()> properties)
    {
        m_endProperties = std::move(properties);
    }
    // "退出" in the pause alert; by default the router's askApplicationExit.
    void setExitRequest(std::function<void()> request) { m_exitRequest = std::move(request); }

    // Written directly by the pipeline's transitions; no signal.
    bool hasFinished() const { return m_hasFinished; }
    void setFinished(bool finished) { m_hasFinished = finished; }

    const QList<Task *> &taskQueue() const { return m_taskQueue; }
    Task *head() const { return m_taskQueue.isEmpty() ? nullptr : m_taskQueue.first(); }
    // A task failed and waits for the answer to its alert.
    bool isPaused() const { return m_pausedTask != nullptr; }

    // Creates a task with no parent, titles it, connects it and appends it.
    template <typename T>
    T *addTask(const QString &title);
    // Connects and appends a task made by the caller (titled and set up already); takes it.
    void appendTask(Task *task);
    void connectTasksSignals(Task *task);

    // Entry: hasFinished := false. The caller then builds its queue and calls startTaskQueue.
    void enter() { m_hasFinished = false; }
    // Starts the head from the event loop 1 ms from now, or ends an empty pipeline then.
    // A head that runs already is left alone: what was appended waits behind it.
    void startTaskQueue();
    // Takes the head off the queue; it is deleted later.
    void removeFinishedTask();
    // On an empty queue ends the pipeline, otherwise starts the head.
    void moveToNextTask();
    void pauseTaskQueue(const ErrorInfo &info);
    void showPausedDialog(QString message);
    // The two answers to the pause alert; an open alert goes with either, since the answer
    // may come from the manager rather than the alert's buttons.
    // "重试": retries the failed head, once per failure; nothing when no failure waits.
    void retryFailedTask();
    // "退出": asks for the exit; the queue stays paused behind it.
    void requestExit();
    // hasFinished := false; every queued task is disconnected, dropped and deleted later; a
    // pending start and an open pause alert go with them.
    void stopAllTask();
    void onAllTasksFinished();

    // The reports; sender is the task that reported.
    void onTaskDidStart(Task *sender, const QString &message);
    void onTaskProgressDidChange(Task *sender, const ProgressInfo &info);
    void onTaskDidFinish(Task *sender, const FinishInfo &info);
    void onTaskDidFail(Task *sender, const ErrorInfo &info);

private:
    bool acceptReport(Task *sender, const char *report) const;
    void closePauseAlert();
    void showMessage(const QString &message);
    void dropTask(Task *task);

    QObject *m_owner = nullptr;
    QList<Task *> m_taskQueue;
    // The head once started; a second start of the same head is refused.
    Task *m_startedTask = nullptr;
    Task *m_pausedTask = nullptr;
    QPointer<QWidget> m_pauseAlert;
    QTimer m_startTimer;
    bool m_hasFinished = false;
    std::function<void(const QString &)> m_messageSink;
    std::function<void()> m_endAction;
    std::function<QHash<QString, QVariant>()> m_endProperties;
    std::function<void()> m_exitRequest;
};

template <typename Traits>
StagePipeline<Traits>::StagePipeline(QObject *owner)
    : m_owner(owner)
{
    m_startTimer.setSingleShot(true);
    m_startTimer.setTimerType(Qt::PreciseTimer);
    m_startTimer.setInterval(1);
    QObject::connect(&m_startTimer, &QTimer::timeout, owner, [this] {
        if (m_taskQueue.isEmpty()) {
            onAllTasksFinished();
            return;
        }
        if (m_startedTask == head())
            return;
        moveToNextTask();
    });
}

template <typename Traits>
StagePipeline<Traits>::~StagePipeline()
{
    const QList<Task *> tasks = std::exchange(m_taskQueue, {});
    for (Task *task : tasks) {
        QObject::disconnect(task, nullptr, m_owner, nullptr);
        delete task;
    }
}

template <typename Traits>
template <typename T>
T *StagePipeline<Traits>::addTask(const QString &title)
{
    T *task = new T(nullptr);
    task->setTitle(title);
    appendTask(task);
    return task;
}

template <typename Traits>
void StagePipeline<Traits>::appendTask(Task *task)
{
    if (!task)
        return;
    connectTasksSignals(task);
    m_taskQueue.append(task);
}

template <typename Traits>
void StagePipeline<Traits>::connectTasksSignals(Task *task)
{
    // The task itself is bound into each connection: sender() would name the task too, but
    // only inside a slot of the owner.
    QObject::connect(task, &Task::taskDidStart, m_owner,
        [this, task](const QString &message) { onTaskDidStart(task, message); });
    QObject::connect(task, &Task::taskProgressDidChange, m_owner,
        [this, task](const ProgressInfo &info) { onTaskProgressDidChange(task, info); });
    QObject::connect(task, &Task::taskDidFinish, m_owner,
        [this, task](const FinishInfo &info) { onTaskDidFinish(task, info); });
    QObject::connect(task, &Task::taskDidFail, m_owner,
        [this, task](const ErrorInfo &info) { onTaskDidFail(task, info); });
}

template <typename Traits>
void StagePipeline<Traits>::startTaskQueue()
{
    m_startTimer.start();
}

template <typename Traits>
void StagePipeline<Traits>::removeFinishedTask()
{
    if (m_taskQueue.isEmpty())
        return;
    Task *task = m_taskQueue.takeFirst();
    if (m_startedTask == task)
        m_startedTask = nullptr;
    if (m_pausedTask == task) {
        // It finished without the retry its alert offers: the alert has nothing to retry.
        m_pausedTask = nullptr;
        closePauseAlert();
    }
    QObject::disconnect(task, nullptr, m_owner, nullptr);
    task->deleteLater();
}

template <typename Traits>
void StagePipeline<Traits>::moveToNextTask()
{
    if (m_taskQueue.isEmpty()) {
        onAllTasksFinished();
        return;
    }
    Task *task = head();
    m_startedTask = task;
    task->start();
}

template <typename Traits>
void StagePipeline<Traits>::pauseTaskQueue(const ErrorInfo &info)
{
    showPausedDialog(info.message);
}

template <typename Traits>
void StagePipeline<Traits>::showPausedDialog(QString message)
{
    closePauseAlert();
    m_pauseAlert = stage::showPauseAlert(
        Traits::kTranslationContext, message, Traits::kAlertPlacement, m_owner,
        [this] {
            m_pauseAlert = nullptr;
            retryFailedTask();
        },
        [this] {
            m_pauseAlert = nullptr;
            requestExit();
        });
}

template <typename Traits>
void StagePipeline<Traits>::retryFailedTask()
{
    Task *task = head();
    if (!task || task != m_pausedTask)
        return;
    m_pausedTask = nullptr;
    closePauseAlert();
    task->retry();
}

template <typename Traits>
void StagePipeline<Traits>::requestExit()
{
    closePauseAlert();
    if (m_exitRequest)
        m_exitRequest();
    else
        stage::askApplicationExit();
}

template <typename Traits>
void StagePipeline<Traits>::stopAllTask()
{
    m_hasFinished = false;
    m_startTimer.stop();
    const QList<Task *> tasks = std::exchange(m_taskQueue, {});
    for (Task *task : tasks)
        dropTask(task);
    m_startedTask = nullptr;
    m_pausedTask = nullptr;
    closePauseAlert();
}

template <typename Traits>
void StagePipeline<Traits>::onAllTasksFinished()
{
    m_hasFinished = true;
    stage::logAllTasksFinished(Traits::kTranslationContext);
    stage::recordEvent(QString::fromLatin1(Traits::kEndEvent),
        m_endProperties ? m_endProperties() : QHash<QString, QVariant> {});
    if (m_endAction)
        m_endAction();
}

template <typename Traits>
void StagePipeline<Traits>::onTaskDidStart(Task *sender, const QString &message)
{
    if (!acceptReport(sender, "start"))
        return;
    stage::logReport(sender, "start", message);
    showMessage(message);
}

template <typename Traits>
void StagePipeline<Traits>::onTaskProgressDidChange(Task *sender, const ProgressInfo &info)
{
    if (!acceptReport(sender, "progress"))
        return;
    stage::logReport(sender, "progress", info.message, info.progress);
    showMessage(info.message);
}

template <typename Traits>
void StagePipeline<Traits>::onTaskDidFinish(Task *sender, const FinishInfo &info)
{
    if (!acceptReport(sender, "finish"))
        return;
    stage::logReport(sender, "finish", info.message);
    showMessage(info.message);
    removeFinishedTask();
    moveToNextTask();
}

template <typename Traits>
void StagePipeline<Traits>::onTaskDidFail(Task *sender, const ErrorInfo &info)
{
    if (!acceptReport(sender, "failure"))
        return;
    if (m_pausedTask == sender) {
        // Its alert is open already; one failure, one alert.
        stage::logIgnoredReport(sender, "repeated failure");
        return;
    }
    stage::logReport(sender, "failure", info.message, info.code);
    m_pausedTask = sender;
    if (Traits::kFailEvent) {
        stage::recordEvent(QString::fromLatin1(Traits::kFailEvent),
            {{QStringLiteral("fail_reason"), info.message},
                {QStringLiteral("task_name"), sender->title()}});
    }
    showMessage(info.message);
    pauseTaskQueue(info);
}

template <typename Traits>
bool StagePipeline<Traits>::acceptReport(Task *sender, const char *report) const
{
    if (sender && sender == head())
        return true;
    stage::logIgnoredReport(sender, report); // not the running task
    return false;
}

template <typename Traits>
void StagePipeline<Traits>::closePauseAlert()
{
    if (QWidget *alert = std::exchange(m_pauseAlert, nullptr).data())
        alert->close();
}

template <typename Traits>
void StagePipeline<Traits>::showMessage(const QString &message)
{
    if (m_messageSink)
        m_messageSink(message);
}

template <typename Traits>
void StagePipeline<Traits>::dropTask(Task *task)
{
    QObject::disconnect(task, nullptr, m_owner, nullptr);
    task->deleteLater();
}
