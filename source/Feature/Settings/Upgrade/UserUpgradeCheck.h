#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class UpgradeChecker;

// The version check the user asks for on the update page, and what its failures show. It
// lives as long as the application, so a page switch or closing the settings dialog ends
// no check or download; while one runs, another request starts none. GUI thread only.
class UserUpgradeCheck : public QObject
{
    Q_OBJECT

public:
    static UserUpgradeCheck *instance();

    explicit UserUpgradeCheck(QObject *parent = nullptr);
    ~UserUpgradeCheck() override;

    // Starts a check with its waiting dialog, unless one is still running.
    void start();
    // From the start until the check has reported its end, while its request or one of its
    // windows is up.
    bool isRunning() const;

    // What ends the program after a declined mandatory update; tests count instead. Empty
    // restores the router's exit.
    void setExitRequester(std::function<void()> requester);

public Q_SLOTS:
    void onRequestErorr(const QString &message);
    void onNoNewVersion();
    void onUpdateCancel(bool forced);
    void onFileDownloadError(bool forced, const QString &message);
    void onFileUnzipError(bool forced, const QString &message);

private:
    void finish();
    void requestExit();

    QPointer<UpgradeChecker> m_checker;
    bool m_running = false;
    std::function<void()> m_exitRequester;
};
