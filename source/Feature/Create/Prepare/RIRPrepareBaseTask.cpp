/*
 * Gives prepare tasks a default run that reports start and finish synchronously, and wraps each
 * report signal in an emit method. Listeners must be connected before start() or retry(), since
 * the default run has sent both signals by the time it returns.
 */
#include "Feature/Create/Prepare/RIRPrepareBaseTask.h"

RIRPrepareBaseTask::RIRPrepareBaseTask(QObject *parent)
    : QObject(parent)
{ }

RIRPrepareBaseTask::~RIRPrepareBaseTask() = default;

void RIRPrepareBaseTask::start()
{
    emitStart(QStringLiteral("Base Task Start"));
    emitFinish(RIRPrepareTaskFinishInfo(QStringLiteral("RIRPrepareBaseTask Finish")));
}

void RIRPrepareBaseTask::retry()
{
    emitStart(QStringLiteral("Base Task retry"));
    emitFinish(RIRPrepareTaskFinishInfo(QStringLiteral("RIRPrepareBaseTask Finish")));
}

void RIRPrepareBaseTask::setTitle(const QString &title)
{
    // An unchanged title emits nothing, so a listener that writes the same value back cannot loop.
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

void RIRPrepareBaseTask::emitStart(const QString &message)
{
    Q_EMIT taskDidStart(message);
}

void RIRPrepareBaseTask::emitProgress(const RIRPrepareTaskProgressInfo &info)
{
    Q_EMIT taskProgressDidChange(info);
}

void RIRPrepareBaseTask::emitFinish(const RIRPrepareTaskFinishInfo &info)
{
    Q_EMIT taskDidFinish(info);
}

void RIRPrepareBaseTask::emitError(const RIRPrepareTaskErrorInfo &info)
{
    Q_EMIT taskDidFail(info);
}
