/*
 * Drives an attempt's status and its task row together. bootstrap() adds the row and listens for
 * cancel requests, run() switches both to running and calls the subclass's onRun(), and cancel()
 * or informFinished() ends them. Both ends take the row away through deleteUiOperation() and emit
 * their signal last, when the status is already final.
 */
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskBaseAttempt.h"

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIManager.h"

AiPluginTaskBaseAttempt::AiPluginTaskBaseAttempt(const QUuid &id)
    : m_id(id)
{
    A_ASSERT(!id.isNull());
}

AiPluginTaskBaseAttempt::~AiPluginTaskBaseAttempt() = default;

void AiPluginTaskBaseAttempt::setStatus(Status status)
{
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged();
}

void AiPluginTaskBaseAttempt::bootstrap()
{
    A_ASSERT(!m_bootstraped);
    // A second row would stay in the task list for ever.
    if (m_bootstraped)
        return;
    if (AiPluginTaskUIManager *manager = AiPluginTaskUIManager::instance()) {
        m_uiOperation = manager->addOperation(uiGroupType());
        if (m_uiOperation) {
            m_uiOperation->setTitle(uiTitile());
            m_uiOperation->setStatus(AiPluginTaskUI::Waiting);
        }
        // The manager's signal reaches every bootstrapped attempt, so onUiOperationCancelled has
        // to pick out its own row.
        connect(manager, &AiPluginTaskUIManager::aiPuginTaskDidCancel, this,
            &AiPluginTaskBaseAttempt::onUiOperationCancelled);
    }
    m_bootstraped = true;
}

void AiPluginTaskBaseAttempt::run()
{
    A_ASSERT(m_bootstraped);
    A_ASSERT(status() == Scheduled);
    // Set before onRun(), because a job that fails at once calls informFinished from inside it,
    // and that is refused unless the status is Running.
    setStatus(Running);
    A_ASSERT(m_uiOperation);
    if (m_uiOperation)
        m_uiOperation->setStatus(AiPluginTaskUI::Running);
    QOV_LOG_INFO << "Running attempt" << m_id;
    onRun();
}

void AiPluginTaskBaseAttempt::cancel()
{
    A_ASSERT(status() != Finished);
    // Ended once already: a second end would reach the queue and its listeners again.
    if (isFinished() || isCancelled()) {
        QOV_LOG_WARN << "attempt" << m_id << "has already ended; cancel ignored";
        return;
    }
    if (m_uiOperation)
        m_uiOperation->setStatus(AiPluginTaskUI::Cancelling);
    QOV_LOG_INFO << "Cancelling attempt" << m_id;
    // The status is still the old one during this call, so isCancelled() is false inside an
    // override. Overrides must not call informFinished: on a running attempt it would be accepted,
    // and the attempt would end twice.
    onCancel();
    if (m_uiOperation)
        m_uiOperation->setStatus(AiPluginTaskUI::Cancelled);
    deleteUiOperation();
    setStatus(Cancelled);
    QOV_LOG_INFO << "Cancelled attempt" << m_id;
    emit cancelled();
}

void AiPluginTaskBaseAttempt::informFinished(bool success, const QString &msg)
{
    A_ASSERT(status() == Running);
    // Only a running attempt can end this way: a waiting one would start its successor
    // beside the running head, an ended one would end twice.
    if (!isRunning())
        return;
    QOV_LOG_DEBUG << "informFinished being called with success" << success << "msg" << msg;
    // Changed before the row, so a statusChanged listener can still reach the row here, whereas
    // cancel() removes the row first.
    setStatus(Finished);
    A_ASSERT(m_uiOperation);
    if (m_uiOperation) {
        if (success) {
            // The text is set ahead of the status, so it is in place when the row turns finished
            // or failed.
            m_uiOperation->setSuccessToastMessage(msg);
            m_uiOperation->setStatus(AiPluginTaskUI::Finished);
        } else {
            m_uiOperation->setErrorToastMessage(msg);
            m_uiOperation->setStatus(AiPluginTaskUI::Failed);
        }
    }
    deleteUiOperation();
    emit finished(success, msg);
}

void AiPluginTaskBaseAttempt::deleteUiOperation()
{
    AiPluginTaskUIManager *manager = AiPluginTaskUIManager::instance();
    if (!manager)
        return;
    // The attempt has ended: later cancel requests are not its own.
    disconnect(manager, &AiPluginTaskUIManager::aiPuginTaskDidCancel, this,
        &AiPluginTaskBaseAttempt::onUiOperationCancelled);
    if (!m_uiOperation)
        return;
    // The row is identified by its group and task id, so the id must be read before the pointer is
    // cleared.
    manager->deleteOperation(AiPluginTaskUIOpInfo {uiGroupType(), m_uiOperation->taskId()});
    m_uiOperation = nullptr;
}

void AiPluginTaskBaseAttempt::onUiOperationCancelled(const AiPluginTaskUIOpInfo &op)
{
    A_ASSERT(m_uiOperation);
    if (!m_uiOperation)
        return;
    // Both parts must match: a task id alone is not taken as proof that the request is for this
    // row.
    if (op.groupType == m_uiOperation->groupType() && op.taskId == m_uiOperation->taskId())
        cancel();
}
