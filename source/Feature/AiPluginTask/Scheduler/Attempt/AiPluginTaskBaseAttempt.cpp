#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskBaseAttempt.h"

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"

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
    m_bootstraped = true;
}

void AiPluginTaskBaseAttempt::run()
{
    A_ASSERT(m_bootstraped);
    A_ASSERT(status() == Scheduled);
    setStatus(Running);
    QOV_LOG_INFO << "Running attempt" << m_id;
    onRun();
}

void AiPluginTaskBaseAttempt::cancel()
{
    A_ASSERT(status() != Finished);
    QOV_LOG_INFO << "Cancelling attempt" << m_id;
    onCancel();
    setStatus(Cancelled);
    QOV_LOG_INFO << "Cancelled attempt" << m_id;
    emit cancelled();
}

void AiPluginTaskBaseAttempt::informFinished(bool success, const QString &msg)
{
    A_ASSERT(status() == Running);
    QOV_LOG_DEBUG << "informFinished being called with success" << success << "msg" << msg;
    setStatus(Finished);
    emit finished(success, msg);
}
