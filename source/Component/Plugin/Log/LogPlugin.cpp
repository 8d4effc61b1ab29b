#include "Component/Plugin/Log/LogPlugin.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cstdio>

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

void forwardToPrevious(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QtMessageHandler previous = s_previousHandler.load();
    if (previous && previous != &LogPlugin::qovMessageHandler)
        previous(type, context, message);
    else
        fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

LogPlugin *LogPlugin::instance()
{
    return singletonInstance<LogPlugin>();
}

LogPlugin::LogPlugin(QObject *parent)
    : QObject(parent)
{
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
        forwardToPrevious(type, context, message);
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
        forwardToPrevious(type, context, message);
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

void LogPlugin::logLocked(QtMsgType type, const QString &message)
{
    const QString time
        = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"));
    ++m_lineCounter;
    const QString line = QStringLiteral("[%1][%2][%3]%4\n")
                             .arg(levelName(type), time, QString::number(m_lineCounter), message);
    if (m_writer)
        m_writer->append(line.toUtf8(), true);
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
