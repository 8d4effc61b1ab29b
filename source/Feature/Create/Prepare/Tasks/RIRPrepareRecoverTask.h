#pragma once

#include <QString>

#include "Feature/Create/Prepare/RIRPrepareBaseTask.h"

// First prepare task: a project auto-save record still set at start-up means the last run
// ended without its clean-up. Offers to open the recorded copy ("取消" forgets the record,
// "恢复" loads the copy as a modified project), and reports an abnormal end that left no
// crash report behind. A copy of another account's work is not offered, and its record is
// left for that account. Never fails. GUI thread only.
class RIRPrepareRecoverTask : public RIRPrepareBaseTask
{
    Q_OBJECT

public:
    // The object name of the recovery question; "actionButton0" cancels, "actionButton1"
    // recovers.
    static inline const QString kDialogName = QStringLiteral("prepareRecoverDialog");

    explicit RIRPrepareRecoverTask(QObject *parent = nullptr);

    // Off for work kept in this run (a forced sign-out), which is no abnormal end.
    void setReportsAbnormalEnd(bool reports) { m_reportsAbnormalEnd = reports; }

public Q_SLOTS:
    void start() override;
    void retry() override;

private:
    void showRecoverQuestion(const QString &path);

    // The record as read by the last start(); empty when there is none.
    QString m_recoverFilePath;
    bool m_reportsAbnormalEnd = true;
};
