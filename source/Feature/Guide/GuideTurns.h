#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// The guides for new users take turns: one is on screen at a time and the others wait for it,
// first asked first shown, so a tip, an offer and a question never stack over each other.
// GUI thread only.
class GuideTurns : public QObject
{
    Q_OBJECT

public:
    // Null during teardown.
    static GuideTurns *instance();

    explicit GuideTurns(QObject *parent = nullptr);
    ~GuideTurns() override;

    // Runs show now when no guide is on screen, else once every guide shown or asked before
    // it has ended. A guide asked for again while it waits keeps its one place in the line.
    // show is expected to call hold() for what it puts on screen; when it shows nothing the
    // next one waiting gets its turn at once.
    void request(const QString &guide, std::function<void()> show);
    // What is on screen for a guide; its turn ends when the object is destroyed.
    void hold(QObject *shown);
    // Drops a waiting guide; nothing when it is not waiting.
    void withdraw(const QString &guide);

    // A guide is on screen.
    bool isBusy() const;
    bool isWaiting(const QString &guide) const;

private:
    struct Waiting
    {
        QString guide;
        std::function<void()> show;
    };

    void onShownDestroyed();
    void serveNext();

    QList<QPointer<QObject>> m_shown;
    QList<Waiting> m_waiting;
    bool m_serving = false;
};
