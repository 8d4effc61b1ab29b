#include "Component/Plugin/Log/LogPlugin.h"

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "Base/Core/QDateTime/QDateTimeHelper.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Log/internal/OutputCapture.h"
#include "Platform/CrashDump/CrashDumpHandler.h"

namespace {

// Process-wide and never destroyed: messages may arrive from any thread until the very end.
QMutex &logMutex()
{
    static QMutex *mutex = new QMutex;
    return *mutex;
}

OutputCapture &outputCapture()
{
    static OutputCapture *capture = new OutputCapture;
    return *capture;
}

LogPlugin *s_attachedPlugin = nullptr; // guarded by logMutex
// Read without logMutex: forwarding happens also while this thread holds it.
std::atomic<QtMessageHandler> s_previousHandler {nullptr};

// A message raised while this thread is already inside the handler goes to the former
// handler instead of deadlocking on logMutex.
thread_local bool t_inHandler = false;

const QString &levelName(QtMsgType type)
{
    static const QString names[] = {
        QStringLiteral("DEBUG"),
        QStringLiteral("INFO "),
        QStringLiteral("WARN "),
        QStringLiteral("ERROR"),
        QStringLiteral("FATAL"),
    };
    switch (type) {
    case QtDebugMsg:
        return names[0];
    case QtInfoMsg:
        return names[1];
    case QtWarningMsg:
        return names[2];
    case QtCriticalMsg:
        return names[3];
    case QtFatalMsg:
        return names[4];
    }
    return names[0];
}

QString timeText(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"));
}

void printToStandardError(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// The terminal filter of installTerminalFilter and what it holds back. earlyMutex is taken
// after logMutex, never before it.
std::atomic<QtMessageHandler> s_terminalPrevious {nullptr};
std::atomic<bool> s_terminalFilterInstalled {false};
QMutex &earlyMutex()
{
    static QMutex *mutex = new QMutex;
    return *mutex;
}
struct EarlyLine
{
    QtMsgType type;
    QString time;
    QString message;
};
// Start-up logs a handful of lines before the service exists; a bound keeps a service that
// never comes from holding everything.
constexpr qsizetype kMaxEarlyLines = 512;
QList<EarlyLine> *s_earlyLines = new QList<EarlyLine>; // guarded by earlyMutex
bool s_serviceStarted = false; // guarded by earlyMutex

void terminalFilter(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool shown = LogPlugin::showsOnTerminal(type);
    {
        QMutexLocker lock(&earlyMutex());
        if (!s_serviceStarted && s_earlyLines->size() < kMaxEarlyLines)
            s_earlyLines->append({type, timeText(QDateTime::currentDateTime()), message});
    }
    if (!shown)
        return;
    const QtMessageHandler previous = s_terminalPrevious.load();
    if (previous)
        previous(type, context, message);
    else
        printToStandardError(type, context, message);
}

void forwardToPrevious(
    QtMsgType type, const QMessageLogContext &context, const QString &message, bool nested)
{
    const QtMessageHandler previous = s_previousHandler.load();
    // Raised inside the service's own handler, the line still reaches its file through the
    // captured standard error.
    if (previous == &terminalFilter && nested)
        printToStandardError(type, context, message);
    else if (previous && previous != &LogPlugin::qovMessageHandler)
        previous(type, context, message);
    else
        printToStandardError(type, context, message);
}

// The terminal as it was before the capture took standard error over; -1 when unknown.
std::atomic<int> s_terminalFd {-1};

void rememberTerminal()
{
    if (s_terminalFd.load() >= 0)
        return;
    int expected = -1;
    const int fd = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd >= 0 && !s_terminalFd.compare_exchange_strong(expected, fd))
        ::close(fd);
}

void writeToTerminal(const QByteArray &text)
{
    const int fd = s_terminalFd.load();
    if (fd < 0)
        return;
    const char *data = text.constData();
    qsizetype left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return; // a closed terminal must not stop the log
        }
        data += written;
        left -= written;
    }
}

} // namespace

LogPlugin *LogPlugin::instance()
{
    return singletonInstance<LogPlugin>();
}

void LogPlugin::installTerminalFilter()
{
    if (s_terminalFilterInstalled.exchange(true))
        return;
    QMutexLocker lock(&logMutex());
    const QtMessageHandler previous = qInstallMessageHandler(&terminalFilter);
    s_terminalPrevious = previous;
    // The service attached already: it gives Qt's output to the filter when it detaches.
    if (previous == &LogPlugin::qovMessageHandler) {
        qInstallMessageHandler(&LogPlugin::qovMessageHandler);
        s_terminalPrevious = s_previousHandler.load();
        s_previousHandler = &terminalFilter;
    }
}

bool LogPlugin::showsOnTerminal(QtMsgType type)
{
    static const bool all = qEnvironmentVariable("QOV_TERMINAL_LOG")
                                .compare(QLatin1String("all"), Qt::CaseInsensitive)
        == 0;
    return all || type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg;
}

LogPlugin::LogPlugin(QObject *parent)
    : QObject(parent)
{
    // Before the capture takes standard error over.
    rememberTerminal();
    m_writer = new QovLogWriterThread();
    m_writer->start(QThread::InheritPriority);
    const QString fileName = QStringLiteral("qovlog-")
        + QDateTimeHelper::constructCurrTimestampStr() + QStringLiteral(".qovlog");
    setupLogFile(FileManager::getLogFolderPath(), fileName);
    attach();
}

LogPlugin::~LogPlugin()
{
    shutdown();
    delete m_writer.data();
}

void LogPlugin::log(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    Q_UNUSED(context)
    {
        QMutexLocker lock(&logMutex());
        logLocked(type, message);
    }
    // Outside logMutex: the writer may itself log while it works.
    if (type == QtFatalMsg)
        syncFlush();
}

void LogPlugin::qovMessageHandler(
    QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (t_inHandler) {
        forwardToPrevious(type, context, message, true);
        return;
    }
    t_inHandler = true;
    LogPlugin *plugin = nullptr;
    {
        QMutexLocker lock(&logMutex());
        plugin = s_attachedPlugin;
        if (plugin)
            plugin->logLocked(type, message);
    }
    if (!plugin)
        forwardToPrevious(type, context, message, false);
    else if (type == QtFatalMsg)
        plugin->syncFlush();
    t_inHandler = false;
}

void LogPlugin::attach()
{
    QMutexLocker lock(&logMutex());
    if (m_attached)
        return;
    const QtMessageHandler previous = qInstallMessageHandler(&LogPlugin::qovMessageHandler);
    if (previous != &LogPlugin::qovMessageHandler)
        s_previousHandler = previous;
    s_attachedPlugin = this;
    m_attached = true;

    QList<EarlyLine> early;
    {
        QMutexLocker earlyLock(&earlyMutex());
        s_serviceStarted = true;
        early.swap(*s_earlyLines);
    }
    for (const EarlyLine &line : early)
        logLocked(line.type, line.message, line.time, false);
}

void LogPlugin::detach()
{
    QMutexLocker lock(&logMutex());
    if (!m_attached)
        return;
    m_attached = false;
    if (s_attachedPlugin != this)
        return;
    s_attachedPlugin = nullptr;
    qInstallMessageHandler(s_previousHandler.load());
}

bool LogPlugin::setupLogFile(const QString &folder, const QString &fileName)
{
    if (!m_writer)
        return false;
    const bool opened = m_writer->setupLogFile(folder, fileName);
    // A crash report names the file only when there is one.
    CrashDumpHandler::setAnnotation(
        QStringLiteral("log_file"), opened ? m_writer->logFilePath() : QString());
    return opened;
}

void LogPlugin::asyncFlush()
{
    if (m_writer)
        m_writer->asyncFlush();
}

void LogPlugin::syncFlush()
{
    if (m_writer)
        m_writer->syncFlush();
}

QString LogPlugin::logFilePath() const
{
    return m_writer ? m_writer->logFilePath() : QString();
}

QStringList LogPlugin::logFileFilters()
{
    QStringList filters;
    for (const char *extension : {"qovlog", "txt"})
        filters << QStringLiteral("*.%1").arg(QLatin1String(extension));
    return filters;
}

void LogPlugin::shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    detach();
    {
        QMutexLocker lock(&logMutex());
        outputCapture().end();
        // What was printed after the last line is kept, not dropped.
        appendCapturedOutput();
    }
    if (m_writer)
        m_writer->close();
}

void LogPlugin::printMessage(const QString &message, bool flag)
{
    Q_UNUSED(message)
    Q_UNUSED(flag)
}

void LogPlugin::logLocked(QtMsgType type, const QString &message, const QString &time, bool echo)
{
    const QString lineTime = time.isEmpty() ? timeText(QDateTime::currentDateTime()) : time;
    ++m_lineCounter;
    const QString line
        = QStringLiteral("[%1][%2][%3]%4\n")
              .arg(levelName(type), lineTime, QString::number(m_lineCounter), message);
    if (m_writer)
        m_writer->append(line.toUtf8(), true);
    if (echo && showsOnTerminal(type))
        writeToTerminal((message + QLatin1Char('\n')).toUtf8());
    if (!m_shutDown)
        outputCapture().begin();
    appendCapturedOutput();
}

void LogPlugin::appendCapturedOutput()
{
    QByteArray out;
    QByteArray err;
    outputCapture().take(&out, &err);
    QByteArray block;
    if (!out.isEmpty())
        block += "[==COUT BEGIN==]\n" + out + "[==COUT END==]\n";
    if (!err.isEmpty())
        block += "[==CERR BEGIN==]\n" + err + "[==CERR END==]\n";
    if (m_writer && !block.isEmpty())
        m_writer->append(block, true);
}
