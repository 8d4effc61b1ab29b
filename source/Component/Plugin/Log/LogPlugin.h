#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "Component/Plugin/Log/QovLogWriterThread.h"

// Takes over Qt's message output for the whole process: every message becomes the line
// "[level][yyyy-MM-dd hh:mm:ss:zzz][number]text\n", stored encrypted in this launch's log
// file ("qovlog-<timestamp>.qovlog" in the log folder) by a writer thread. From the first
// line on, standard output and standard error are captured too; what they received
// between two lines is stored behind the second one between "[==COUT BEGIN==]" /
// "[==COUT END==]" and "[==CERR BEGIN==]" / "[==CERR END==]" markers.
// The terminal sees warnings, errors and fatal lines only; with the environment variable
// QOV_TERMINAL_LOG=all it sees every line (the file keeps every line either way).
// log, syncFlush, asyncFlush, logFilePath and logFileFilters: any thread. The rest: GUI
// thread only.
class LogPlugin : public QObject
{
    Q_OBJECT

public:
    static LogPlugin *instance();

    // Call first thing in main, before anything logs. Until the service attaches and after
    // it shut down, lines the terminal does not show are held back: those made before the
    // service started go into its file when it attaches, later ones are dropped. Once.
    static void installTerminalFilter();
    // Whether the terminal shows lines of this level.
    static bool showsOnTerminal(QtMsgType type);

    // Starts the writer, opens the log file and installs the message handler.
    explicit LogPlugin(QObject *parent = nullptr);
    // Shuts the service down unless that happened already.
    ~LogPlugin() override;

    // Makes and queues one line (and the output captured since the previous line). A fatal
    // message returns only once it is in the file, as the process ends right after.
    void log(QtMsgType type, const QMessageLogContext &context, const QString &message);
    // The handler installed with Qt: forwards to the attached service.
    static void qovMessageHandler(
        QtMsgType type, const QMessageLogContext &context, const QString &message);

    void attach();
    // Gives Qt's output back to the handler that was installed before attach.
    void detach();

    // Opens another log file (see QovLogWriterThread::setupLogFile).
    bool setupLogFile(const QString &folder, const QString &fileName);
    void asyncFlush();
    // Returns once every line made so far is in the file.
    void syncFlush();
    // The current log file; empty once the writer is gone.
    QString logFilePath() const;
    // "*.qovlog", "*.txt".
    static QStringList logFileFilters();

    // Detaches, gives both standard streams back (storing what they received since the last
    // line), then stops the writer after it wrote everything queued. Later output goes to
    // the former handler and the real streams. Once.
    void shutdown();

    void printMessage(const QString &message, bool flag);

private:
    // A line made before the service started carries its own time and was shown already.
    void logLocked(
        QtMsgType type, const QString &message, const QString &time = QString(), bool echo = true);
    void appendCapturedOutput();

    bool m_attached = false;
    bool m_shutDown = false;
    quint64 m_lineCounter = 0;
    QPointer<QovLogWriterThread> m_writer;
};
