#pragma once

#include <QPointer>
#include <QString>

#include "Feature/Launch/LaunchBaseTask.h"

class UpgradeChecker;

// The launch step that clears what an earlier update left behind (a leftover updater, the
// unpacked package beside the executable and the data folder's "upgrade" folder) and then
// runs the automatic version check. No new version, a postponed optional update and a
// failed optional update finish; a failed version request and a failed mandatory update
// fail; refusing a mandatory update asks the application to exit without a report. While
// the checker's dialogs are open the task waits. GUI thread only.
class LaunchUpgradeTask : public LaunchBaseTask
{
    Q_OBJECT

public:
    explicit LaunchUpgradeTask(QObject *parent = nullptr);
    ~LaunchUpgradeTask() override;

    // Ends the updater of that program name that an earlier run started and recorded
    // (UpgradeAgency::updaterRecordPath), by its recorded PID only and only while it still
    // runs the recorded executable; waits at most two seconds. Returns
    // ProcessControl::EndResult as an integer.
    static int killProcess(const QString &name);

    // The checker of the current run; null before the first start.
    UpgradeChecker *checker() const;

    void start() override;
    // Runs the whole task again: clean-up and a fresh checker.
    void retry() override;

private Q_SLOTS:
    void onRequestErorr(const QString &message);
    void onNoNewVersion();
    void onUpdateCancel(bool forced);
    void onFileDownloadError(bool forced, const QString &message);
    void onFileUnzipError(bool forced, const QString &message);

private:
    void releaseChecker();

    QPointer<UpgradeChecker> m_checker;
};
