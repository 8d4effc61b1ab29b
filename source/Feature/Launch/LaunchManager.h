#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// The launch pipeline: from start-up to the sign-in. So far its component initialisation
// (the animation clock) is its only task; once its tasks have finished the router moves on
// to the sign-in. GUI thread only.
class LaunchManager : public QObject
{
    Q_OBJECT

public:
    static LaunchManager *instance();

    explicit LaunchManager(QObject *parent = nullptr);

    // Records the analytics event "LaunchStart", keeps the arguments and starts the
    // pipeline. Once per run; later calls do nothing.
    void launch(int argc, char **argv);
    // True once every launch task has finished.
    bool hasFinished() const;
    // Closes and deletes the launch dialog if it is still there.
    void dismissLaunchDialog();

    int argc() const { return m_argc; }
    char **argv() const { return m_argv; }

private:
    void finishLaunch();

    int m_argc = 0;
    char **m_argv = nullptr;
    bool m_started = false;
    bool m_finished = false;
    QPointer<QWidget> m_launchDialog;
};
