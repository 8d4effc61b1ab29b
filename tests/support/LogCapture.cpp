/*
 * Gathers Qt log messages into a list held by the live capture and does not pass them on to the
 * previous handler. Qt takes a plain function, so the static handler finds its object through
 * s_current. Readers work on a copy made under m_mutex, so other threads may log meanwhile.
 */
#include "support/LogCapture.h"

namespace {
// Held by a message on its way in and by a capture going: a thread still logging must not
// append to a capture the test thread has destroyed under it.
QMutex s_currentLock;
LogCapture *s_current = nullptr; // under s_currentLock
} // namespace

LogCapture::LogCapture()
{
    {
        // Published before the handler is installed, so the first message already finds its
        // capture.
        QMutexLocker lock(&s_currentLock);
        s_current = this;
    }
    m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    // New messages go elsewhere first; taking the lock then waits for one still being appended,
    // and later stragglers find null and return.
    qInstallMessageHandler(m_previous);
    QMutexLocker lock(&s_currentLock);
    s_current = nullptr;
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QMutexLocker current(&s_currentLock);
    LogCapture *self = s_current;
    if (!self)
        return;
    Entry entry;
    entry.type = type;
    entry.message = message;
    entry.file = QString::fromUtf8(context.file);
    entry.line = context.line;
    entry.function = QString::fromUtf8(context.function);
    entry.category = QString::fromUtf8(context.category);
    // Lock order is s_currentLock, then m_mutex; the readers take only m_mutex.
    QMutexLocker lock(&self->m_mutex);
    self->m_entries.append(entry);
}

QList<LogCapture::Entry> LogCapture::entries() const
{
    QMutexLocker lock(&m_mutex);
    return m_entries;
}

QStringList LogCapture::messages() const
{
    QStringList result;
    for (const Entry &e : entries())
        result << e.message;
    return result;
}

QStringList LogCapture::messages(QtMsgType type) const
{
    QStringList result;
    for (const Entry &e : entries())
        if (e.type == type)
            result << e.message;
    return result;
}

int LogCapture::count(QtMsgType type) const
{
    return static_cast<int>(messages(type).size());
}

bool LogCapture::contains(const QString &text) const
{
    for (const Entry &e : entries())
        if (e.message.contains(text))
            return true;
    return false;
}

void LogCapture::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}
