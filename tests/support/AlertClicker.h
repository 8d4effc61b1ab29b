#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Answers a kit alert (CommonAlertDialog) that the code under test shows, also when that code
// sits in the dialog's blocking exec(): make the clicker before the call; its timer looks for a
// visible alert of that object name and clicks its "actionButton<index>". A clicker answers
// one alert; clickers alive at once must wait for alerts of different names. An empty name
// matches any alert. If no alert comes within timeoutMs, the test fails and every modal
// widget is closed, so the run never hangs. GUI thread only.
class AlertClicker : public QObject
{
public:
    AlertClicker(const QString &dialogName, int buttonIndex, int timeoutMs = 5000);
    ~AlertClicker() override;

    bool clicked() const { return m_clicked; }
    bool timedOut() const { return m_timedOut; }
    // What the answered alert said.
    QString title() const { return m_title; }
    QString message() const { return m_message; }
    // The texts of its buttons, in order.
    QStringList buttonTexts() const { return m_buttonTexts; }

    // Spins the event loop until the click happened or the time ran out; returns clicked().
    bool waitClicked();

private:
    void poll();
    void giveUp();

    QString m_dialogName;
    int m_buttonIndex = 0;
    QTimer m_pollTimer;
    QTimer m_deadline;
    bool m_clicked = false;
    bool m_timedOut = false;
    QString m_title;
    QString m_message;
    QStringList m_buttonTexts;
};
