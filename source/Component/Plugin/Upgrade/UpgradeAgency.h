#pragma once

#include <QObject>
#include <QProcess>
#include <QString>

#include <functional>

// Hands an unpacked update over to the outside updater program and asks the application
// to exit. GUI thread only.
class UpgradeAgency : public QObject
{
    Q_OBJECT

public:
    explicit UpgradeAgency(QObject *parent = nullptr);

    // Starts program detached with "", "", "mac", the executable's folder and script,
    // records its PID and executable (updaterRecordPath), then asks the application to
    // exit; a start that fails shows the missing-updater message and the application stays.
    void macStartUpdate(const QString &program, const QString &script);

    // Where the detached updater of that program name is recorded: "<name>.pid" in the data
    // folder, outside the "upgrade" folder that every launch removes.
    static QString updaterRecordPath(
        const QString &programName = QStringLiteral("QovStudioUpdate"));

    // Windows forms; nothing in this program calls them.
    void startUpdate(const QString &a, const QString &b);
    void startNotify(const QString &a, const QString &b, const QString &platform);
    void winStartUpdate(const QString &path);
    void firstStop();

    // Replaces the router's exit request, for tests that must keep their process.
    static void setExitRequester(std::function<void()> requester);

public Q_SLOTS:
    void onStateChanged(QProcess::ProcessState state);
    void onErrorOccurred(QProcess::ProcessError error);
    void onAppFinished(int code, QProcess::ExitStatus status);

private:
    QProcess *process();
    static void requestExit();

    QProcess *m_process = nullptr;
};
