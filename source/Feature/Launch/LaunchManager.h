#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

#include "Feature/Launch/LaunchStageTraits.h"
#include "Feature/Launch/Stage/StagePipeline.h"

class LaunchDialog;

// The launch pipeline: from start-up to the sign-in. Behind the launch dialog, which shows
// every text its tasks report, it initialises the components, checks the network, resolves
// the server, checks for a new version, fetches the client configuration and loads the
// language tools, one task after another; a failed task waits behind "重试"/"退出". Its end
// hands over to the sign-in; the dialog stays until the sign-in or the after-login phase
// closes it. GUI thread only.
class LaunchManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasFinished READ hasFinished WRITE setHasFinished NOTIFY hasFinishedChanged)
    Q_PROPERTY(
        bool shouldUseTest READ shouldUseTest WRITE setShouldUseTest NOTIFY shouldUseTestChanged)

public:
    static LaunchManager *instance();

    explicit LaunchManager(QObject *parent = nullptr);
    ~LaunchManager() override;

    // The entry from main: records "LaunchStart", keeps the arguments and starts the
    // pipeline; the first task starts from the event loop. Once per run; later calls do
    // nothing.
    void launch(int argc, char **argv);
    // Starts reading the compiled-in language dictionaries and avatars on workers, for the
    // launch tasks to take; main() calls it once the application object exists. Any thread;
    // the reads happen once.
    static void prefetchResources();
    void setArguments(int argc, char **argv);
    // Runs the pipeline (again): shows the dialog, builds the queue, starts its head 1 ms on.
    void start();
    // Runs the test queue; the flag stays set.
    void testLaunch();

    // True from the end of the queue until the next start().
    bool hasFinished() const;
    void setHasFinished(bool hasFinished);
    bool shouldUseTest() const { return m_shouldUseTest; }
    void setShouldUseTest(bool shouldUseTest) { m_shouldUseTest = shouldUseTest; }

    void showLaunchDialog();
    // Closes and deletes the launch dialog if it is still there.
    void dismissLaunchDialog();
    void updateDialogInfoMessage(const QString &message);

    // The queue, over the shared stage pipeline (StagePipeline tells each step).
    void startTaskQueue();
    void removeFinishedTask();
    void moveToNextTask();
    void pauseTaskQueue(const LaunchTaskErrorInfo &info);
    void showPausedDialog(QString message);
    // Nothing: the alert closes itself once answered, and closed unanswered it would leave
    // the queue paused with no way on.
    void dismissPausedDialog();
    // Retry the failed head, once per failure; nothing while no failure waits, so a running
    // task is never started twice.
    void resumeTaskQueue();
    void retryFailedTask();
    // Ends the pipeline: hasFinished, the end event, then the sign-in.
    void onAllTasksFinished();

    int argc() const { return m_argc; }
    char **argv() const { return m_argv; }
    // For tests: the dialog while it exists, and the queue.
    LaunchDialog *launchDialog() const;
    const QList<LaunchBaseTask *> &taskQueue() const { return m_pipeline->taskQueue(); }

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
    void makeTestTaskQueue();
    // The end action: hands over to the sign-in.
    void switchToLogin();

    std::unique_ptr<StagePipeline<LaunchStageTraits>> m_pipeline;
    QPointer<LaunchDialog> m_launchDialog;
    int m_argc = 0;
    char **m_argv = nullptr;
    bool m_launched = false;
    bool m_shouldUseTest = false;
};
