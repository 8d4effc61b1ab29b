#pragma once

#include <QApplication>
#include <QString>

#include <memory>

class QLockFile;
class QTimer;

// The program's application object. Construction takes the per-user single-instance lock
// and reads the command line; when another instance holds the lock (and neither "-more"
// nor "-restart" is given) it hands its request over to that instance and ends the process
// at once with exit code 0. The running instance picks handed-over requests up every
// 1600 ms and takes file-open and open-URL events; closing the last window never ends it,
// only the router's exit does. GUI thread only.
class QOVApplication : public QApplication
{
    Q_OBJECT

public:
    static inline const QString kLockFileName = QStringLiteral("qov-studio.lock");
    static constexpr int kFileCheckIntervalMs = 1600;

    QOVApplication(int &argc, char **argv);
    ~QOVApplication() override;

    // Releases the single-instance lock if this instance holds it.
    void unlockLockFile();
    // At exit: removes old log files and shuts analytics down.
    static void clearApp();

    // "qov-studio.lock" in the user's private temporary folder.
    static QString lockFilePath();

    // Ends the process now with the exit code, after the log file has everything logged so
    // far; no exit handler, destructor or singleton teardown runs.
    [[noreturn]] static void exitImmediately(int exitCode);

public Q_SLOTS:
    void onFileCheckTimerTimeOut();

protected:
    bool event(QEvent *event) override;

private:
    void initCheckApp();
    void detectPluginConnectParam();
    void detectLinkParam();
    void checkShouldExitDuetoOtherAppRun();

    int &m_argc;
    char **m_argv = nullptr;
    bool m_pluginConnect = false;
    int m_pluginPort = 0;
    std::unique_ptr<QLockFile> m_lockFile;
    bool m_otherInstanceRunning = false;
    QTimer *m_fileCheckTimer = nullptr;
};
