#pragma once

#include <QObject>
#include <QTimer>

// Guards a test that runs a modal loop: if the loop is still running after timeoutMs, the
// test fails and every modal widget is closed, so the run never hangs. GUI thread only.
class ModalWatchdog : public QObject
{
public:
    explicit ModalWatchdog(int timeoutMs = 5000);
    ~ModalWatchdog() override;

    bool fired() const { return m_fired; }

    // Ends every running modal loop (bounded, so a widget that refuses to go cannot hold us).
    static void closeAllModalWidgets();

private:
    void closeModalWidgets();

    QTimer m_timer;
    bool m_fired = false;
};
