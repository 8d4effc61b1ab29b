/*
 * Gives after-login tasks their reporting side: a subclass calls the emit methods, and each passes
 * its argument on to the matching signal.
 */
#include "Feature/AfterLogin/AfterLoginBaseTask.h"

AfterLoginBaseTask::AfterLoginBaseTask(QObject *parent)
    : QObject(parent)
{ }

AfterLoginBaseTask::~AfterLoginBaseTask() = default;

// Pure, yet with bodies a subclass may call.
void AfterLoginBaseTask::start()
{
    emitStart(QStringLiteral("Base Task Start"));
    emitFinish(AfterLoginTaskFinishInfo(QStringLiteral("AfterLoginBaseTask Finish")));
}

void AfterLoginBaseTask::retry()
{
    emitStart(QStringLiteral("Base Task retry"));
    emitFinish(AfterLoginTaskFinishInfo(QStringLiteral("AfterLoginBaseTask Finish")));
}

void AfterLoginBaseTask::setTitle(const QString &title)
{
    // An unchanged title emits nothing, which keeps properties bound to each other from looping.
    if (m_title == title)
        return;
    // Stored before the signal, so a slot that calls title() gets the new text.
    m_title = title;
    Q_EMIT titleChanged();
}

void AfterLoginBaseTask::emitStart(const QString &message)
{
    Q_EMIT taskDidStart(message);
}

void AfterLoginBaseTask::emitProgress(const AfterLoginTaskProgressInfo &info)
{
    Q_EMIT taskProgressDidChange(info);
}

void AfterLoginBaseTask::emitFinish(const AfterLoginTaskFinishInfo &info)
{
    Q_EMIT taskDidFinish(info);
}

void AfterLoginBaseTask::emitError(const AfterLoginTaskErrorInfo &info)
{
    Q_EMIT taskDidFail(info);
}
