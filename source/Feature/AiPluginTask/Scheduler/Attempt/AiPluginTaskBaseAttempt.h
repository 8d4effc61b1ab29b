#pragma once

#include <QObject>
#include <QString>
#include <QUuid>

// One queued AI job, from the user's request to its end. Always owned by a shared pointer:
// the kind scheduler creates it and its queue holds it while it waits or runs. The job
// reports its end exactly once, by informFinished (success or failure, both Finished) or by
// cancel; the end signal is the last thing either does. GUI thread only.
class AiPluginTaskBaseAttempt : public QObject
{
    Q_OBJECT

public:
    enum Status {
        Scheduled = 0,
        Running = 1,
        Finished = 2,
        Cancelled = 3,
    };
    Q_ENUM(Status)

    explicit AiPluginTaskBaseAttempt(const QUuid &id);
    ~AiPluginTaskBaseAttempt() override;

    QUuid id() const { return m_id; }
    void setId(const QUuid &id) { m_id = id; }

    Status status() const { return m_status; }
    bool isScheduled() const { return m_status == Scheduled; }
    bool isRunning() const { return m_status == Running; }
    bool isFinished() const { return m_status == Finished; }
    bool isCancelled() const { return m_status == Cancelled; }
    // Emits statusChanged only on a change.
    void setStatus(Status status);
    bool isBootstraped() const { return m_bootstraped; }

    virtual QString uiTitile() const = 0;
    virtual bool isPauseSupported() const = 0;
    virtual bool isPaused() const { return false; }
    virtual void pause() { }
    virtual void resume() { }

    // Readies the attempt for its queue; once, before it is queued. Overrides call the base
    // last.
    virtual void bootstrap();
    // Called by the scheduler when the attempt is the head of an unpaused queue.
    void run();
    void cancel();

signals:
    void statusChanged();
    void finished(bool success, const QString &msg);
    void cancelled();

protected:
    virtual void onCancel() = 0;
    // Starts the job, which ends later with informFinished.
    virtual void onRun() = 0;
    // msg is the text the user sees.
    void informFinished(bool success, const QString &msg);

private:
    QUuid m_id;
    Status m_status = Scheduled;
    bool m_bootstraped = false;
};
