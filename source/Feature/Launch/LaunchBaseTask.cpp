/*
 * Holds a launch task's title and its reporting calls, each of which forwards its argument to the
 * matching signal. Directly connected listeners run inside these calls, so a subclass must have
 * its state in order before it reports a finish or a failure.
 */
#include "Feature/Launch/LaunchBaseTask.h"

LaunchBaseTask::LaunchBaseTask(QObject *parent)
    : QObject(parent)
{ }

LaunchBaseTask::~LaunchBaseTask() = default;

void LaunchBaseTask::start()
{
    emitStart(QStringLiteral("Base Task Start"));
    emitFinish(LaunchTaskFinishInfo(QStringLiteral("LaunchBaseTask Finish")));
}

void LaunchBaseTask::retry()
{
    emitStart(QStringLiteral("Base Task retry"));
    emitFinish(LaunchTaskFinishInfo(QStringLiteral("LaunchBaseTask Finish")));
}

void LaunchBaseTask::setTitle(const QString &title)
{
    // Setting the same title again emits nothing, so bindings are not re-evaluated for no change.
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

void LaunchBaseTask::emitStart(const QString &message)
{
    Q_EMIT taskDidStart(message);
}

void LaunchBaseTask::emitProgress(const LaunchTaskProgressInfo &info)
{
    Q_EMIT taskProgressDidChange(info);
}

void LaunchBaseTask::emitFinish(const LaunchTaskFinishInfo &info)
{
    Q_EMIT taskDidFinish(info);
}

void LaunchBaseTask::emitError(const LaunchTaskErrorInfo &info)
{
    Q_EMIT taskDidFail(info);
}
