#pragma once

#include "Feature/Launch/LaunchBaseTask.h"

class QTimer;

// A launch task for developers that does no work: it runs for a set time, reports its
// progress in steps, then finishes or fails as its switches say, optionally through a retry
// dialog of its own instead of a failure report. Exercises the pipeline's reporting, alert
// and retry paths without network or files. GUI thread only.
class LaunchTestTask : public LaunchBaseTask
{
public:
    static constexpr int kStepCount = 100;

    explicit LaunchTestTask(QObject *parent = nullptr);
    ~LaunchTestTask() override;

    void start() override;
    void retry() override;

    // Settings; meant to be set before the task starts.
    void setTaskTime(double seconds) { m_taskTimeSec = seconds; }
    void setShouldFail(bool shouldFail) { m_shouldFail = shouldFail; }
    // A failure shows the task's own retry dialog instead of a failure report.
    void setShouldHandleRetry(bool shouldHandleRetry) { m_shouldHandleRetry = shouldHandleRetry; }
    void setShouldRetryFail(bool shouldRetryFail) { m_shouldRetryFail = shouldRetryFail; }

    // For tests: the fraction done and the step interval of the running run.
    float progress() const { return m_progress; }
    int stepIntervalMs() const;

private:
    void beginRun();
    void OnTimerTimeout();
    void finishRun();
    void showRetryDialog();
    void onRetryDialogDidConfirm();
    void dismisRetryDialog() { }

    double m_taskTimeSec = 10.0;
    bool m_shouldFail = false;
    bool m_shouldHandleRetry = false;
    bool m_shouldRetryFail = false;
    float m_progress = 0.0f;
    bool m_retrying = false;
    QTimer *m_stepTimer = nullptr;
};
