#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

#include "Feature/Create/Prepare/RIRPrepareStageTraits.h"
#include "Feature/Launch/Stage/StagePipeline.h"

// The prepare pipeline: once per run, after the studio has loaded its first project, it offers
// the recovery of an unsaved project, uploads crash reports, checks the notice board and
// starts the guides, one task after another; a failed task waits behind "重试"/"退出". It has
// no dialog (every reported message goes to the log) and hands nothing over at its end: it
// only records how long it took. Not a registry singleton: the create manager owns the one
// object of a run, so a new sign-in does not run it again; only work that a forced sign-out
// kept for recovery is offered again, after the next load. GUI thread only.
class RIRPrepareModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasFinished READ hasFinished WRITE setHasFinished NOTIFY hasFinishedChanged)
    Q_PROPERTY(bool hasPrepared READ hasPrepared WRITE setHasPrepared NOTIFY hasPreparedChanged)
    Q_PROPERTY(
        bool shouldUseTest READ shouldUseTest WRITE setShouldUseTest NOTIFY shouldUseTestChanged)

public:
    explicit RIRPrepareModel(QObject *parent = nullptr);
    ~RIRPrepareModel() override;

    // The entry after every project load; only the first call of a run builds and runs the
    // queue (its head starts 1 ms later, from the event loop). Records "AfterCreateStart".
    // A later call offers a recovery record that is set and not yet checked, alone.
    void prepare();
    // prepare() without its guard, clock and event.
    void start();

    // True from the end of the queue until the next entry.
    bool hasFinished() const;
    void setHasFinished(bool hasFinished);
    // Set by the first prepare() of the run; nothing in the pipeline clears it.
    bool hasPrepared() const { return m_hasPrepared; }
    void setHasPrepared(bool hasPrepared);
    // Test mode builds no queue: the pipeline ends 1 ms after its entry.
    bool shouldUseTest() const { return m_shouldUseTest; }
    void setShouldUseTest(bool shouldUseTest);

    // The pipeline has no dialog: these do nothing.
    void showPrepareDialog();
    void dismissPrepareDialog();
    // Writes a reported message to the debug log.
    void updateDialogInfoMessage(const QString &message);

    // The queue, over the shared stage pipeline (StagePipeline tells each step).
    void startTaskQueue();
    void removeFinishedTask();
    void moveToNextTask();
    void pauseTaskQueue(const RIRPrepareTaskErrorInfo &info);
    void showPausedDialog(QString message);
    // Nothing: the alert closes itself once answered, and closed unanswered it would leave
    // the queue paused with no way on.
    void dismissPausedDialog();
    // Retry the failed head, once per failure; nothing while no failure waits, so a running
    // task is never started twice.
    void resumeTaskQueue();
    void retryFailedTask();
    // Ends the pipeline: hasFinished and the end event with its time cost.
    void onAllTasksFinished();

    // For tests: the queue.
    const QList<RIRPrepareBaseTask *> &taskQueue() const { return m_pipeline->taskQueue(); }

Q_SIGNALS:
    void hasFinishedChanged();
    void hasPreparedChanged();
    void shouldUseTestChanged();

private Q_SLOTS:
    // The pause alert's answers, "退出" and "重试": the exit request, or the retry of the
    // failed head; either closes the alert.
    void onPauseDialogDidCancel();
    void onPauseDialogDidResume();

private:
    void makeTaskQueue();
    void makeTestTaskQueue() { }
    QHash<QString, QVariant> endProperties();

    void offerKeptWorkIfNeeded();

    std::unique_ptr<StagePipeline<RIRPrepareStageTraits>> m_pipeline;
    // The recovery offer of a later load while it runs.
    QPointer<RIRPrepareBaseTask> m_laterRecovery;
    // From prepare() to the end of the queue; null otherwise.
    std::unique_ptr<QElapsedTimer> m_elapsedTimer;
    bool m_hasPrepared = false;
    bool m_shouldUseTest = false;
};
