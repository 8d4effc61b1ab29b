#include "Base/Core/Log/LogRedaction.h"

#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>

#include <cstdio>

namespace {

QMutex s_lock;
QString s_secret; // under s_lock
QString s_shown; // under s_lock
QtMessageHandler s_previous = nullptr; // under s_lock

void redactingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QString text = message;
    QtMessageHandler previous = nullptr;
    {
        QMutexLocker lock(&s_lock);
        if (!s_secret.isEmpty())
            text.replace(s_secret, s_shown);
        previous = s_previous;
    }
    if (previous) {
        previous(type, context, text);
        return;
    }
    // Qt's own handler was in place: its form, on standard error.
    const QByteArray line = qFormatLogMessage(type, context, text).toLocal8Bit() + '\n';
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}

} // namespace

LogRedaction::LogRedaction(const QString &secret, const QString &shown)
{
    QMutexLocker lock(&s_lock);
    s_secret = secret;
    s_shown = shown;
    s_previous = qInstallMessageHandler(redactingHandler);
}

LogRedaction::~LogRedaction()
{
    QMutexLocker lock(&s_lock);
    qInstallMessageHandler(s_previous);
    s_previous = nullptr;
    s_secret.clear();
    s_shown.clear();
}
