#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include "Feature/AiPluginTask/UI/AiPluginTaskUI.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIOpInfo.h"
// Complete: uiOperation turns the QPointer into a plain pointer.
#include "Feature/AiPluginTask/UI/AiPluginTaskUIOperation.h"

// One queued AI job, from the user's request to its end. Always owned by a shared pointer:
// the kind scheduler creates it and its queue holds it while it waits or runs. From
// bootstrap on, a task row shows it (waiting, running, then gone at its end) and a cancel
// of that row in the task list cancels it. The job reports its end exactly once, by
// informFinished (success or failure, both Finished) or by cancel; the end signal is the
// last thing either does, and a second end is refused. GUI thread only.
class AiPluginTaskBaseAttempt : public QObject
{
    Q_OBJECT

public:
    enum Status {
        Scheduled = 0,
        Running = 1,
        Finished = 2,
        Cancelled = 3,
    };
    Q_ENUM(Status)

    explicit AiPluginTaskBaseAttempt(const QUuid &id);
    // Touches neither the task row nor the queue.
    ~AiPluginTaskBaseAttempt() override;

    QUuid id() const { return m_id; }
    void setId(const QUuid &id) { m_id = id; }

    Status status() const { return m_status; }
    bool isScheduled() const { return m_status == Scheduled; }
    bool isRunning() const { return m_status == Running; }
    bool isFinished() const { return m_status == Finished; }
    bool isCancelled() const { return m_status == Cancelled; }
    // Emits statusChanged only on a change.
    void setStatus(Status status);
    bool isBootstraped() const { return m_bootstraped; }
    // The task row; null before bootstrap and once the row is gone.
    AiPluginTaskUIOperation *uiOperation() const { return m_uiOperation.data(); }

    virtual AiPluginTaskUI::GroupType uiGroupType() const = 0;
    virtual QString uiTitile() const = 0;
    virtual bool isPauseSupported() const = 0;
    virtual bool isPaused() const { return false; }
    virtual void pause() { }
    virtual void resume() { }

    // Called by the scheduler when the attempt is the head of an unpaused queue.
    void run();
    // Also when the user cancels the task row. An attempt that already ended stays as it is.
    void cancel();

signals:
    void statusChanged();
    void finished(bool success, const QString &msg);
    void cancelled();

public slots:
    // Readies the attempt for its queue: adds its waiting task row. Once, before it is
    // queued; overrides call the base last.
    virtual void bootstrap();

protected slots:
    virtual void onCancel() = 0;
    // Starts the job, which ends later (or at once) with informFinished.
    virtual void onRun() = 0;
    // Ends a running attempt; msg is the text the user sees in the toast. Refused on an
    // attempt that is not running.
    void informFinished(bool success, const QString &msg);

private:
    // Removes the row from the task UI; the guarded pointer clears itself.
    void deleteUiOperation();
    void onUiOperationCancelled(const AiPluginTaskUIOpInfo &op);

    QUuid m_id;
    QPointer<AiPluginTaskUIOperation> m_uiOperation;
    Status m_status = Scheduled;
    bool m_bootstraped = false;
};
