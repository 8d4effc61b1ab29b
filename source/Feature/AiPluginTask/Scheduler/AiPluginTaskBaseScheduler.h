#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>

#include <memory>

class AiPluginTaskBaseAttempt;

// The queue behind one kind of AI job: attempts in arrival order, only the head runs. A head
// that ends (finished, failed or cancelled) leaves the queue and the next one starts; nothing
// is retried. While paused nothing new starts and a head that can pause is told to.
// GUI thread only.
class AiPluginTaskBaseScheduler : public QObject
{
    Q_OBJECT

public:
    explicit AiPluginTaskBaseScheduler(QObject *parent = nullptr);
    ~AiPluginTaskBaseScheduler() override;

    // Queues a bootstrapped attempt and starts it when nothing runs; an id queued already
    // and a null attempt are ignored.
    void appendAttempt(const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt);
    std::shared_ptr<AiPluginTaskBaseAttempt> headAttempt() const;
    bool isRunning() const;
    void runNextAttempt();
    // Takes the attempt out and cuts its connections to the scheduler, queued or not.
    void removeAttempt(const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt);
    qint64 queueCount() const;
    bool isQueueEmpty() const { return m_attemptQueue.isEmpty(); }
    // The first attempt still waiting for its turn.
    std::shared_ptr<AiPluginTaskBaseAttempt> nextAttempt() const;
    bool haveNextAttempt() const { return nextAttempt() != nullptr; }
    // From the last to the head, so that the head's cancellation finds nothing to start.
    void cancelAllAttempts();

    bool isPaused() const { return m_paused; }
    void pause();
    void resume();
    // The flag only: no log, nothing paused or started.
    void setPaused(bool paused) { m_paused = paused; }

    // A random id no queued attempt carries.
    QUuid generateUuid() const;

signals:
    void queueChanged();

protected:
    // After the ended attempt left the queue (and a successor started).
    virtual void onAttemptCancelled(const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt);
    virtual void onAttemptFinished(
        const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt, bool success, const QString &msg);

private:
    QString logPrefix() const;
    void onCancelled(const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt);
    void onFinished(
        const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt, bool success, const QString &msg);

    QList<std::shared_ptr<AiPluginTaskBaseAttempt>> m_attemptQueue;
    QSet<QUuid> m_existingIds;
    bool m_paused = false;
};
