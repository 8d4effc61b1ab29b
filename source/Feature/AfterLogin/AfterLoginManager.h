#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

#include "Feature/AfterLogin/AfterLoginStageTraits.h"
#include "Feature/Launch/Stage/StagePipeline.h"

class AfterLoginDialog;

// The after-login pipeline: behind its loading dialog, what the studio needs once somebody
// is signed in (intro guide, singers, avatar, audio and synthesis back ends), one task after
// another; a failed task waits behind "重试"/"退出". Its end asks the router for the studio.
// GUI thread only.
class AfterLoginManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasFinished READ hasFinished WRITE setHasFinished NOTIFY hasFinishedChanged)
    Q_PROPERTY(
        bool shouldUseTest READ shouldUseTest WRITE setShouldUseTest NOTIFY shouldUseTestChanged)

public:
    static AfterLoginManager *instance();

    explicit AfterLoginManager(QObject *parent = nullptr);
    ~AfterLoginManager() override;

    // The entry after every sign-in: records "AfterLoginStart", then start().
    void prepare();
    // prepare() without the event.
    void start();

    // Shows and raises the loading dialog, creating it when there is none.
    void showLoadingDialog();
    // Closes the loading dialog (it deletes itself); nothing without one.
    void dismissLoadingDialog();
    // The dialog shows no task texts: while it exists the message goes to the log.
    void updateDialogInfoMessage(const QString &message);
    // A logout before the end: the queue is emptied and its tasks are deleted later; their
    // late reports reach nobody.
    void stopAllTask();

    // The queue, over the shared stage pipeline (StagePipeline tells each step).
    void startTaskQueue();
    void removeFinishedTask();
    void moveToNextTask();
    void pauseTaskQueue(const AfterLoginTaskErrorInfo &info);
    void showPausedDialog(QString message);
    // Nothing: the alert closes itself once answered, and closed unanswered it would leave
    // the queue paused with no way on.
    void dismissPausedDialog();
    // Retry the failed head, once per failure; nothing while no failure waits, so a running
    // task is never started twice.
    void resumeTaskQueue();
    void retryFailedTask();
    // Ends the pipeline: hasFinished, the end event, then the studio.
    void onAllTasksFinished();

    bool hasFinished() const;
    void setHasFinished(bool hasFinished);
    bool shouldUseTest() const { return m_shouldUseTest; }
    void setShouldUseTest(bool shouldUseTest) { m_shouldUseTest = shouldUseTest; }

    // For tests: the loading dialog while it exists, and the queue.
    AfterLoginDialog *loadingDialog() const;
    const QList<AfterLoginBaseTask *> &taskQueue() const { return m_pipeline->taskQueue(); }

Q_SIGNALS:
    void hasFinishedChanged();
    void shouldUseTestChanged();

private Q_SLOTS:
    // The pause alert's answers, "退出" and "重试": the exit request, or the retry of the
    // failed head; either closes the alert.
    void onPauseDialogDidCancel();
    void onPauseDialogDidResume();

private:
    void makeTaskQueue();
    // In test mode no queue is built: the pipeline ends 1 ms after its entry.
    void makeTestTaskQueue() { }
    // The end action: asks the router for the studio.
    void switchToCreate();

    std::unique_ptr<StagePipeline<AfterLoginStageTraits>> m_pipeline;
    QPointer<AfterLoginDialog> m_loadingDialog;
    bool m_shouldUseTest = false;
};
