/*
 * Checks the server executable from the outside: its exit codes, its output and the certificate
 * file it writes. Some tests go through the StandinServer launcher; others run the bare process,
 * with StandinRun when a ready line is expected or with a plain QProcess when the start is to
 * fail. Exit code 0 stands for a requested stop, 1 for a port that is taken and 2 for arguments
 * the server refuses.
 */
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include "support/StandinServer.h"

namespace {

// Runs the executable with arguments until its ready line (or its end).
struct StandinRun
{
    // Destroying a QProcess kills a process that still runs, so a failed assertion leaves no
    // server behind.
    QProcess process;
    QByteArray readyLine;

    bool startAndWait(const QStringList &arguments)
    {
        process.start(StandinServer::executablePath(), arguments);
        if (!process.waitForStarted(5000))
            return false;
        // The 5 s start anew with each wait. A wait also fails when the process ends, so an early
        // exit returns false without sitting out the time.
        while (process.waitForReadyRead(5000)) {
            // Output may come in fragments, so just complete lines are taken; readyLine keeps the
            // latest one, even if it is not the ready line.
            while (process.canReadLine()) {
                readyLine = process.readLine().trimmed();
                if (readyLine.startsWith("STANDIN READY"))
                    return true;
            }
        }
        return false;
    }
};

TEST(StandinMainTest, StopsCleanlyOnSigterm)
{
    StandinServer server;
    ASSERT_TRUE(server.start()) << server.errorString().toStdString();
    EXPECT_TRUE(server.stop()) << server.errorString().toStdString();
    EXPECT_FALSE(server.isRunning());
}

TEST(StandinMainTest, LauncherExplainsAServerThatDoesNotComeUp)
{
    StandinServer server;
    // The blanks make the name invalid, so the process ends before it is ready and start() has to
    // report that.
    server.setTlsNames({QStringLiteral("not a host name")});
    EXPECT_FALSE(server.start());
    const QString error = server.errorString();
    EXPECT_TRUE(error.contains(QLatin1String("exited with code 2"))) << error.toStdString();
    // The server's own complaint is part of the message.
    EXPECT_TRUE(error.contains(QLatin1String("not a host name"))) << error.toStdString();
    EXPECT_FALSE(server.isRunning());
}

TEST(StandinMainTest, SigintEndsWithCodeZeroAndPlainHttpOnlyWithoutTlsPort)
{
    StandinRun run;
    // Port 0 lets the system pick a free one. The anchored pattern below wants the real number, so
    // http=0 fails, and it leaves no room for a TLS or CA field.
    ASSERT_TRUE(run.startAndWait({QStringLiteral("--port"), QStringLiteral("0")}))
        << run.process.readAllStandardError().toStdString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^STANDIN READY http=[1-9][0-9]* token=[0-9a-f]{64}$"))
            .match(QString::fromLatin1(run.readyLine))
            .hasMatch())
        << run.readyLine.toStdString();
    ::kill(static_cast<pid_t>(run.process.processId()), SIGINT);
    ASSERT_TRUE(run.process.waitForFinished(5000));
    // A process killed by an unhandled SIGINT would count as CrashExit, so this shows that the
    // signal is handled.
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 0);
}

TEST(StandinMainTest, EachRunHasItsOwnControlToken)
{
    StandinServer first;
    StandinServer second;
    ASSERT_TRUE(first.start()) << first.errorString().toStdString();
    ASSERT_TRUE(second.start()) << second.errorString().toStdString();
    EXPECT_NE(first.controlToken(), second.controlToken());
}

TEST(StandinMainTest, CaCertificateGoesWhereAskedAndTheReadyLineSaysSo)
{
    // The blanks in the directory name show that such a path reaches the ready line unbroken; it
    // comes last there, so it can be read up to the end of the line.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/with blank XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString caPath = dir.filePath(QStringLiteral("ca.pem"));
    StandinRun run;
    ASSERT_TRUE(run.startAndWait(
        {QStringLiteral("--tls-port"), QStringLiteral("0"), QStringLiteral("--ca-out"), caPath}))
        << run.process.readAllStandardError().toStdString();
    EXPECT_TRUE(run.readyLine.endsWith(" ca=" + caPath.toLocal8Bit()))
        << run.readyLine.toStdString();
    EXPECT_EQ(QSslCertificate::fromPath(caPath).size(), 1);
    run.process.terminate();
    EXPECT_TRUE(run.process.waitForFinished(5000));
}

TEST(StandinMainTest, BusyPortIsAClearStartupFailure)
{
    QTcpServer occupier;
    // Without a port, listen() takes a free one and holds it until the test ends, so the server is
    // sure to collide with it.
    ASSERT_TRUE(occupier.listen(QHostAddress::LocalHost));
    const QString port = QString::number(occupier.serverPort());

    QProcess process;
    process.start(StandinServer::executablePath(), {QStringLiteral("--port"), port});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 1);
    const QString stderrText = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_TRUE(stderrText.contains(QStringLiteral("cannot listen on 127.0.0.1:") + port))
        << stderrText.toStdString();
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
}

TEST(StandinMainTest, BadCommandLinesExitWithCodeTwo)
{
    // 70000 lies past the highest port, 65535. --ca-out is refused when no TLS port is asked for,
    // and 0, fine as a port, is refused for the idle time-out, the connection limit and the
    // storage limit.
    const QList<QStringList> lines = {
        {QStringLiteral("--port"), QStringLiteral("70000")},
        {QStringLiteral("--port"), QStringLiteral("abc")},
        {QStringLiteral("--tls-port"), QStringLiteral("0"), QStringLiteral("--tls-name"),
            QStringLiteral("bad name")},
        {QStringLiteral("--ca-out"), QStringLiteral("ca.pem")},
        {QStringLiteral("stray")},
        {QStringLiteral("--idle-timeout-ms"), QStringLiteral("0")},
        {QStringLiteral("--idle-timeout-ms"), QStringLiteral("soon")},
        {QStringLiteral("--record-limit-bytes"), QStringLiteral("-1")},
        {QStringLiteral("--max-connections"), QStringLiteral("0")},
        {QStringLiteral("--max-connections"), QStringLiteral("many")},
        {QStringLiteral("--storage-limit-bytes"), QStringLiteral("0")},
    };
    for (const QStringList &arguments : lines) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        QProcess process;
        process.start(StandinServer::executablePath(), arguments);
        // Arguments wrongly accepted would leave a server running, so the wait would fail and end
        // the test.
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_FALSE(process.readAllStandardError().isEmpty());
    }
}

} // namespace
