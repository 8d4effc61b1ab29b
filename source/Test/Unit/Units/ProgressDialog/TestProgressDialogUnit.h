#pragma once

#include <QPointer>
#include <QTimer>

#include <chrono>

#include "Base/UIKit/ProgressDialog/CommonProgressDialog.h"
#include "Test/Unit/TestBaseUnit.h"

// Fills a progress dialog in ten steps, one per tick, and closes it at 100 %.
// GUI thread only.
class TestProgressDialogUnit : public TestBaseUnit
{
public:
    explicit TestProgressDialogUnit(QObject *parent = nullptr);
    ~TestProgressDialogUnit() override;

    void exec() override;

    // One second unless set; applies from the next exec().
    void setTickInterval(std::chrono::milliseconds interval) { m_tickInterval = interval; }

    float progress() const { return m_progress; }
    CommonProgressDialog *dialog() const { return m_dialog; }
    bool isRunning() const { return m_timer.isActive(); }

    void onTimerTimeOut();
    void onCancelDidClick();

private:
    QTimer m_timer;
    float m_progress = 0.0f;
    QPointer<CommonProgressDialog> m_dialog;
    std::chrono::milliseconds m_tickInterval {1000};
};
