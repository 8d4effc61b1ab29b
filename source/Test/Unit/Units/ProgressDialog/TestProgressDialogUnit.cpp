#include "Test/Unit/Units/ProgressDialog/TestProgressDialogUnit.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/ProgressDialog/CommonProgressDialog.h"

TestProgressDialogUnit::TestProgressDialogUnit(QObject *parent)
    : TestBaseUnit(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &TestProgressDialogUnit::onTimerTimeOut);
}

TestProgressDialogUnit::~TestProgressDialogUnit()
{
    m_timer.stop();
    if (CommonProgressDialog *dialog = m_dialog) {
        disconnect(dialog, nullptr, this, nullptr);
        dialog->accept();
        dialog->deleteLater();
    }
}

void TestProgressDialogUnit::exec()
{
    if (CommonProgressDialog *old = m_dialog) {
        m_dialog = nullptr;
        // Its close would cancel the run that is about to start.
        disconnect(old, nullptr, this, nullptr);
        old->close();
        old->deleteLater();
    }

    auto *dialog = new CommonProgressDialog();
    m_dialog = dialog;
    dialog->setTitle(QStringLiteral("Test Title"));
    dialog->setProgressTintColor(QStringLiteral("#F1C970"));
    connect(dialog, &CommonProgressDialog::cancelClicked, this,
        &TestProgressDialogUnit::onCancelDidClick);

    dialog->open();
    m_progress = 0.0f;
    m_timer.start(m_tickInterval);
}

void TestProgressDialogUnit::onTimerTimeOut()
{
    m_progress += 0.1f;
    if (m_progress > 1.0f) {
        m_progress = 1.0f;
        m_timer.stop();
    }
    QOV_LOG_DEBUG << "onTimerTimeOut progress = " << m_progress;
    if (m_dialog)
        m_dialog->setProgress(m_progress);
    if (qFuzzyCompare(m_progress, 1.0f) && m_dialog) {
        // Done, not cancelled: accepted first, the close emits no cancelClicked.
        m_dialog->accept();
        if (m_dialog)
            m_dialog->close();
    }
}

void TestProgressDialogUnit::onCancelDidClick()
{
    m_timer.stop();
}
