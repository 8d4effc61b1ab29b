#pragma once

#include <QObject>

class QSocketNotifier;

namespace standin {

// Turns SIGTERM and SIGINT into QCoreApplication::quit() through a self-pipe, so the
// event loop ends normally and every destructor runs. One instance per process.
// Main thread only.
class SignalQuitter : public QObject
{
    Q_OBJECT

public:
    explicit SignalQuitter(QObject *parent = nullptr);
    ~SignalQuitter() override;

    // False with *error when the signals cannot be caught.
    bool install(QString *error);

private:
    static void onSignal(int signal);
    void onReadable();

    static int s_pipe[2];
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace standin
