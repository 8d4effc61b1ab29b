/*
 * Simulates a launch step with a repeating timer. start() and retry() differ in the flag they set
 * and the text they report; both enter beginRun(), whose ticks raise m_progress until finishRun()
 * picks the outcome. With its own dialog enabled, a failure stays inside the task: the pipeline
 * hears nothing until the dialog leads back to retry().
 */
#include "Feature/Launch/Tasks/LaunchTestTask.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/Utils/Screen/ScreenUtils.h"

LaunchTestTask::LaunchTestTask(QObject *parent)
    : LaunchBaseTask(parent)
{ }

LaunchTestTask::~LaunchTestTask() = default;

void LaunchTestTask::start()
{
    m_retrying = false;
    emitStart(title() + QStringLiteral("Task Start"));
    beginRun();
}

void LaunchTestTask::retry()
{
    m_retrying = true;
    emitStart(title() + QStringLiteral("Task retry"));
    beginRun();
}

int LaunchTestTask::stepIntervalMs() const
{
    // Whole milliseconds: 10 s gives 10000 / 100 = 100, while 0.05 s gives 50 / 100 = 0, a timer
    // that fires on each pass of the event loop.
    return static_cast<int>(m_taskTimeSec * 1000) / kStepCount;
}

void LaunchTestTask::beginRun()
{
    m_progress = 0.0f;
    // A run started while one is in progress replaces it.
    delete m_stepTimer;
    m_stepTimer = new QTimer(this);
    m_stepTimer->setInterval(std::max(0, stepIntervalMs()));
    QObject::connect(m_stepTimer, &QTimer::timeout, this, [this] { OnTimerTimeout(); });
    m_stepTimer->start();
}

void LaunchTestTask::OnTimerTimeout()
{
    // Added in 32-bit float, as shown: the 100th step stays just below 1.
    const float increment = static_cast<float>(0.1 / (kStepCount * 0.1));
    // The clamp makes step 101 exactly 1.0f, which the equality test below relies on. At 100 ms a
    // step, a 10 s run therefore ends after about 10.1 s, and step 100 still shows 99%.
    m_progress = std::min(m_progress + increment, 1.0f);
    const int percent = static_cast<int>(m_progress * 100);
    emitProgress(LaunchTaskProgressInfo(m_progress,
        title() + QStringLiteral("\n任务进度...") + QString::number(percent)
            + QStringLiteral("%")));
    if (m_progress == 1.0f)
        finishRun();
}

void LaunchTestTask::finishRun()
{
    m_stepTimer->stop();
    // Runs inside this timer's own timeout signal, so it must not be deleted directly; clearing
    // the pointer keeps beginRun() from deleting it again.
    m_stepTimer->deleteLater();
    m_stepTimer = nullptr;
    // Each kind of run has its own switch: with only m_shouldFail set, the first run fails and the
    // retry succeeds.
    const bool fails = m_retrying ? m_shouldRetryFail : m_shouldFail;
    if (!fails) {
        emitFinish(LaunchTaskFinishInfo(title() + QStringLiteral("任务执行完毕")));
        return;
    }
    if (m_shouldHandleRetry)
        showRetryDialog();
    else
        emitError(LaunchTaskErrorInfo(0, QStringLiteral("任务失败")));
}

void LaunchTestTask::showRetryDialog()
{
    auto *dialog = new CommonAlertDialog(nullptr);
    dialog->setIcon(QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_warning.svg"));
    dialog->setTitle(title() + QStringLiteral("任务失败"));
    auto *action = new CommonAlertAction(nullptr);
    action->setStyle(CommonAlertAction::Primary);
    action->setTitle(QCoreApplication::translate("LaunchBaseTask", "重试"));
    QObject::connect(
        action, &CommonAlertAction::actionClicked, this, [this] { onRetryDialogDidConfirm(); });
    dialog->addAction(action);
    ScreenUtils::moveToScreenCenterThatCursorIsOn(dialog);
    dialog->show();
}

void LaunchTestTask::onRetryDialogDidConfirm()
{
    retry();
}
