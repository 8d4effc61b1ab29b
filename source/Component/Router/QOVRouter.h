#pragma once

#include <QObject>

// Switches the program between its phases (launch, sign-in, after-login, studio), signs
// the user out, asks for a restart, and runs the one ordered clean-up that ends the
// program. GUI thread only.
class QOVRouter : public QObject
{
    Q_OBJECT

public:
    static QOVRouter *instance();

    explicit QOVRouter(QObject *parent = nullptr);

    // False, doing nothing, until the launch pipeline has finished; otherwise hides the
    // studio and starts the sign-in.
    bool switchToLogin();
    void switchToAfterLogin();
    // Builds the studio (once) and starts a new temporary project in it.
    void switchToCreate();
    // Signs out and goes back to the sign-in; false, doing nothing, until both the launch
    // pipeline and the sign-in have finished.
    bool logout();
    // Marks the coming exit as a restart and closes the studio window, whose closing asks
    // for the exit.
    void restart();
    // Schedules exit() for the next turn of the event loop; once per run, later calls only
    // log a warning.
    void askApplicationExit();

public Q_SLOTS:
    // The ordered clean-up; ends the event loop with code 0. The log service is shut down
    // near its end: later lines go to standard output and standard error only.
    void exit();

private:
    bool m_restart = false;
    bool m_exitScheduled = false;
};
