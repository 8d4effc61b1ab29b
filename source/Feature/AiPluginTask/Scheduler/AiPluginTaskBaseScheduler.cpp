/*
 * Keeps attempts in arrival order and is driven by their signals. appendAttempt() stores and
 * connects an attempt and starts the queue if it is idle; the attempt's end leads to onCancelled()
 * or onFinished(), which remove it, start a successor if the turn is free and then call the
 * subclass hook. m_attemptQueue and m_existingIds describe the same attempts, so they change
 * together, in appendAttempt() and removeAttempt().
 */
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskBaseScheduler.h"

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskBaseAttempt.h"

AiPluginTaskBaseScheduler::AiPluginTaskBaseScheduler(QObject *parent)
    : QObject(parent)
{ }

AiPluginTaskBaseScheduler::~AiPluginTaskBaseScheduler() = default;

QString AiPluginTaskBaseScheduler::logPrefix() const
{
    // metaObject() is virtual, so a subclass with Q_OBJECT logs under its own name, for example
    // "AiPluginTaskAcapellaConvertScheduler/".
    return QString::fromLatin1(metaObject()->className()) + QLatin1Char('/');
}

void AiPluginTaskBaseScheduler::appendAttempt(
    const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt)
{
    if (!attempt || m_existingIds.contains(attempt->id()))
        return;
    A_ASSERT(attempt->isScheduled());
    m_existingIds.insert(attempt->id());
    m_attemptQueue.append(attempt);
    QOV_LOG_INFO << logPrefix() + QStringLiteral("Added attempt: type")
                 << attempt->metaObject()->className() << "id" << attempt->id();
    // The connections hold the attempt, so it lives as long as it is queued.
    connect(attempt.get(), &AiPluginTaskBaseAttempt::cancelled, this,
        [this, attempt] { onCancelled(attempt); });
    connect(attempt.get(), &AiPluginTaskBaseAttempt::finished, this,
        [this, attempt](bool success, const QString &msg) { onFinished(attempt, success, msg); });
    A_ASSERT(headAttempt());
    if (headAttempt()) {
        A_ASSERT(!headAttempt()->isCancelled() && !headAttempt()->isFinished());
        // The attempt is stored and connected by now, so even one that ends inside run() is
        // handled.
        if (!isRunning())
            runNextAttempt();
    }
    emit queueChanged();
}

std::shared_ptr<AiPluginTaskBaseAttempt> AiPluginTaskBaseScheduler::headAttempt() const
{
    return m_attemptQueue.isEmpty() ? nullptr : m_attemptQueue.first();
}

bool AiPluginTaskBaseScheduler::isRunning() const
{
    const std::shared_ptr<AiPluginTaskBaseAttempt> head = headAttempt();
    // Looks at the head alone, which is why an ended attempt must leave the queue before the next
    // one starts.
    return head && head->isRunning();
}

void AiPluginTaskBaseScheduler::runNextAttempt()
{
    if (m_attemptQueue.isEmpty()) {
        QOV_LOG_INFO << logPrefix() + QStringLiteral("There is no more attempt to be run.");
        return;
    }
    if (m_paused) {
        QOV_LOG_INFO << logPrefix()
                + QStringLiteral("The queue is in paused state. runNextAttempt is no-op.");
        return;
    }
    // Precondition: the head is idle. Callers check isRunning() or remove the ended head first.
    A_ASSERT(!headAttempt()->isRunning());
    if (const std::shared_ptr<AiPluginTaskBaseAttempt> next = nextAttempt()) {
        QOV_LOG_INFO << logPrefix() + QStringLiteral("running attempt") << next->id();
        next->run();
    }
}

void AiPluginTaskBaseScheduler::removeAttempt(
    const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt)
{
    if (!attempt)
        return;
    m_existingIds.remove(attempt->id());
    // Compares pointers, so it finds this very object; -1 means it is not queued, and the
    // disconnect below still happens.
    const qsizetype index = m_attemptQueue.indexOf(attempt);
    if (index >= 0)
        m_attemptQueue.removeAt(index);
    // The null arguments are wildcards: both lambdas go, and with them their shared pointers. A
    // caller that needs the attempt afterwards must hold its own.
    disconnect(attempt.get(), nullptr, this, nullptr);
    emit queueChanged();
}

qint64 AiPluginTaskBaseScheduler::queueCount() const
{
    A_ASSERT(m_existingIds.count() == m_attemptQueue.count());
    return m_attemptQueue.count();
}

std::shared_ptr<AiPluginTaskBaseAttempt> AiPluginTaskBaseScheduler::nextAttempt() const
{
    for (const auto &attempt : m_attemptQueue) {
        if (attempt->isScheduled())
            return attempt;
    }
    return nullptr;
}

void AiPluginTaskBaseScheduler::cancelAllAttempts()
{
    QOV_LOG_INFO << logPrefix();
    // A copy, because each cancellation can shorten m_attemptQueue through onCancelled() during
    // the loop.
    const QList<std::shared_ptr<AiPluginTaskBaseAttempt>> queue = m_attemptQueue;
    // With A running and B and C waiting, C and B go first, so cancelling A finds an empty queue.
    // From the front, cancelling A would start B only for it to be cancelled next.
    for (auto it = queue.crbegin(); it != queue.crend(); ++it) {
        if ((*it)->isRunning() || (*it)->isScheduled())
            (*it)->cancel();
    }
    A_ASSERT(isQueueEmpty());
}

void AiPluginTaskBaseScheduler::pause()
{
    if (m_paused)
        return;
    // Set before the head is told, so that should the head end in response, runNextAttempt()
    // already holds back.
    m_paused = true;
    // A head that cannot pause runs on to its end; its successor then waits for resume().
    if (isRunning() && headAttempt()->isPauseSupported())
        headAttempt()->pause();
    QOV_LOG_INFO << logPrefix() + QStringLiteral("queue paused.");
}

void AiPluginTaskBaseScheduler::resume()
{
    if (!m_paused)
        return;
    // Cleared first, as runNextAttempt() does nothing while the flag is set.
    m_paused = false;
    QOV_LOG_INFO << logPrefix() + QStringLiteral("queue resumed.");
    // A head that kept running through the pause is left alone; only a paused one is resumed. The
    // queue is started anew only when the head is idle.
    if (isRunning()) {
        if (headAttempt()->isPaused())
            headAttempt()->resume();
        return;
    }
    runNextAttempt();
}

// Reserves nothing: the id counts as taken only once appendAttempt() has stored it.
QUuid AiPluginTaskBaseScheduler::generateUuid() const
{
    QUuid id;
    do {
        id = QUuid::createUuid();
    } while (m_existingIds.contains(id));
    return id;
}

void AiPluginTaskBaseScheduler::onAttemptCancelled(const std::shared_ptr<AiPluginTaskBaseAttempt> &)
{ }

void AiPluginTaskBaseScheduler::onAttemptFinished(
    const std::shared_ptr<AiPluginTaskBaseAttempt> &, bool, const QString &)
{ }

void AiPluginTaskBaseScheduler::onCancelled(const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt)
{
    A_ASSERT(attempt);
    // The handler's own copy: removeAttempt drops the connection that holds the attempt.
    const std::shared_ptr<AiPluginTaskBaseAttempt> held = attempt;
    // Compared before the removal, after which headAttempt() would already be the successor.
    if (held == headAttempt()) {
        QOV_LOG_INFO << logPrefix() + QStringLiteral("attempt") << held->id()
                     << "has been cancelled. It's the headAttempt, so it will be removed, and "
                        "next attempt would be run.";
        removeAttempt(held);
        runNextAttempt();
    } else {
        QOV_LOG_INFO << logPrefix() + QStringLiteral("attempt") << held->id()
                     << "has been cancelled. It's an attempt that in the later queue, so it "
                        "will be just removed.";
        // No start here: the head keeps its turn and may be running, which runNextAttempt() does
        // not allow.
        removeAttempt(held);
    }
    onAttemptCancelled(held);
}

void AiPluginTaskBaseScheduler::onFinished(
    const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt, bool success, const QString &msg)
{
    A_ASSERT(attempt);
    const std::shared_ptr<AiPluginTaskBaseAttempt> held = attempt;
    // Copied like the attempt: msg is a reference to the sender's argument, and the hook reads it
    // only after the removal and the successor's start.
    const QString message = msg;
    QOV_LOG_INFO << logPrefix() + QStringLiteral("attempt") << held->id()
                 << "has been finished. Running next attempt...";
    removeAttempt(held);
    runNextAttempt();
    onAttemptFinished(held, success, message);
}
