#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Base/Core/Network/DownloadTask.h"
#include "Base/Core/Network/NetworkTask.h"
#include "Base/Core/Network/StandinSuite.h"
#include "support/FileStat.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/ScopedUmask.h"

namespace {

constexpr int kTimeoutMs = 5000;
const QString kRefused = QStringLiteral("下载地址非法！");

struct Step
{
    long long received;
    long long total;
    long long onDisk; // bytes in the half-written file when the step was announced
};

struct DownloadOutcome
{
    QString error;
    long long elapsedMs = -1;
    int calls = 0;
    QList<Step> steps;
};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class DownloadTaskTest : public StandinSuite
{
protected:
    void SetUp() override
    {
        StandinSuite::SetUp();
        m_folder = QDir(m_home.tempDir()).filePath(QStringLiteral("downloads"));
        ASSERT_TRUE(QDir().mkpath(m_folder));
        m_target = QDir(m_folder).filePath(QStringLiteral("file.bin"));
    }

    // The size of the file this process has open for writing in folder, or -1. The file
    // being downloaded may have no name yet (Linux: O_TMPFILE), so look at the open files.
    static long long sizeOfOpenFileIn(const QString &folder)
    {
        const QString prefix = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
        const QDir descriptors(QStringLiteral("/proc/self/fd"));
        for (const QString &fd : descriptors.entryList(QDir::AllEntries | QDir::System)) {
            const QFileInfo info(descriptors.filePath(fd));
            if (info.symLinkTarget().startsWith(prefix))
                return info.size();
        }
        return -1;
    }

    // Runs the task to its end; each step also records the size of the file being written.
    DownloadOutcome run(DownloadTask &task)
    {
        DownloadOutcome outcome;
        QObject context;
        task.connectFinished(&context, [&outcome](const QString &error, long long elapsedMs) {
            outcome.error = error;
            outcome.elapsedMs = elapsedMs;
            ++outcome.calls;
        });
        QObject::connect(&task, &DownloadTask::progress, &context,
            [this, &outcome](long long received, long long total) {
                outcome.steps.append({received, total, sizeOfOpenFileIn(m_folder)});
            });
        task.handle();
        EXPECT_TRUE(qovtest::waitUntil([&] { return outcome.calls > 0; }, kTimeoutMs));
        QCoreApplication::processEvents();
        return outcome;
    }

    // A failed download leaves the file that was there before (previous) or nothing.
    void expectOnlyTheEarlierFile(bool targetExisted, const QByteArray &previous)
    {
        if (targetExisted) {
            EXPECT_EQ(filesIn(m_folder), QStringList {QStringLiteral("file.bin")});
            EXPECT_EQ(readFile(m_target), previous);
        } else {
            EXPECT_TRUE(filesIn(m_folder).isEmpty()) << filesIn(m_folder).join(' ').toStdString();
        }
    }

    QString m_folder;
    QString m_target;
};

TEST_F(DownloadTaskTest, StreamsTheBodyIntoTheFileStepByStep)
{
    QByteArray body;
    for (int i = 0; i < 300; ++i)
        body += QByteArray::number(i).rightJustified(10, '.');
    // Qt announces progress at most every 100 ms; pieces further apart make several steps.
    addRoute({"GET", "/file.bin", 200, {}, body, 0, false, -1, 1000, 120});
    DownloadTask task(server().httpUrl("/file.bin"), m_target, {{"X-Token", "abc"}});
    EXPECT_EQ(task.rawHeaders().value("X-Token"), QByteArray("abc"));

    const DownloadOutcome outcome = run(task);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.error, QString());
    EXPECT_GE(outcome.elapsedMs, 0);
    EXPECT_EQ(readFile(m_target), body);
    EXPECT_EQ(filesIn(m_folder), QStringList {QStringLiteral("file.bin")});

    ASSERT_GE(outcome.steps.size(), 2);
    for (const Step &step : outcome.steps) {
        EXPECT_EQ(step.total, body.size());
        EXPECT_EQ(step.onDisk, step.received) << "announced before it was written";
    }
    EXPECT_EQ(outcome.steps.last().received, body.size());

    const QList<StandinRequest> requests = server().requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].header("X-Token"), QByteArray("abc"));
}

TEST_F(DownloadTaskTest, TheDownloadedFileIsOwnerOnly)
{
    // With umask 0 the file gets exactly what the writer asks for.
    qovtest::ScopedUmask umask(0);
    addRoute({"GET", "/file.bin", 200, {}, "content"});
    DownloadTask task(server().httpUrl("/file.bin"), m_target, {});
    EXPECT_EQ(run(task).error, QString());
    EXPECT_EQ(qovtest::modeOf(m_target), 0600u);
}

TEST_F(DownloadTaskTest, RefusesUrlsOtherThanHttpsOrLocalHttp)
{
    const quint16 port = server().httpPort();
    const QStringList urls = {
        QStringLiteral("ftp://127.0.0.1:%1/file.bin").arg(port),
        QStringLiteral("file://%1").arg(m_target),
        QStringLiteral("http://0.0.0.0:%1/file.bin").arg(port),
        QStringLiteral("http://[::1"),
        QString(),
    };
    addRoute({"*", "*", 200, {}, "must not be fetched"});
    for (const QString &url : urls) {
        SCOPED_TRACE(url.toStdString());
        DownloadTask task(QUrl(url), m_target, {});
        QString error;
        long long elapsedMs = -1;
        int calls = 0;
        task.connectFinished(&task, [&](const QString &e, long long elapsed) {
            error = e;
            elapsedMs = elapsed;
            ++calls;
        });
        task.handle();
        EXPECT_EQ(calls, 1) << "the refusal is immediate";
        EXPECT_EQ(error, kRefused);
        EXPECT_EQ(elapsedMs, 0);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(filesIn(m_folder).isEmpty());
    EXPECT_TRUE(server().requests().isEmpty());
}

struct FailureCase
{
    const char *name;
    StandinRoute route;
    int transferTimeoutMs;
    bool targetExists;
};

TEST_F(DownloadTaskTest, FailuresLeaveNoPartialFileAndKeepAnExistingOne)
{
    const QByteArray big(4000, 'd');
    const QList<FailureCase> cases = {
        {"not found", {"GET", "/missing", 404, {}, "error page"}, 30000, true},
        {"truncated", {"GET", "/cut", 200, {}, big, 0, false, 1500, 500, 20}, 30000, false},
        {"truncated over a file", {"GET", "/cut", 200, {}, big, 0, false, 1500, 500, 20}, 30000,
            true},
        {"stalled", {"GET", "/slow", 200, {}, big, 0, false, -1, 1000, 300}, 100, false},
    };
    const QByteArray previous("the previous download");
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(server().clearRoutes());
        QFile::remove(m_target);
        if (c.targetExists)
            writeFile(m_target, previous);
        addRoute(c.route);

        DownloadTask task(server().httpUrl(c.route.path), m_target, {}, c.transferTimeoutMs);
        const DownloadOutcome outcome = run(task);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(outcome.error.isEmpty());
        EXPECT_EQ(outcome.elapsedMs, 0);
        expectOnlyTheEarlierFile(c.targetExists, previous);
    }
}

TEST_F(DownloadTaskTest, ABodyOverTheCapFailsAndIsNeverWrittenPastIt)
{
    constexpr qint64 kCap = 512 * 1024;
    addRoute({"GET", "/over", 200, {}, QByteArray(kCap + 1, 'o')});
    const struct
    {
        const char *name;
        const char *path;
        bool targetExists;
    } cases[] = {
        {"endless, no length", "/stream/endless", false},
        {"endless over a file", "/stream/endless", true},
        {"endless under a 1 TiB length", "/stream/announced", false},
        {"one byte over, announced, over a file", "/over", true},
    };
    const QByteArray previous("the previous download");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(m_target);
        if (c.targetExists)
            writeFile(m_target, previous);

        // No transfer time-out: nothing but the cap ends an endless body.
        DownloadTask task(server().httpUrl(QString::fromLatin1(c.path)), m_target, {}, 0, kCap);
        const DownloadOutcome outcome = run(task);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_TRUE(outcome.error.contains(QString::number(kCap))) << outcome.error.toStdString();
        EXPECT_EQ(outcome.elapsedMs, 0);
        EXPECT_EQ(task.networkError(), NetworkTask::kTooLargeError);
        EXPECT_EQ(task.httpStatus(), 200);
        for (const Step &step : outcome.steps)
            EXPECT_LE(step.onDisk, kCap);
        expectOnlyTheEarlierFile(c.targetExists, previous);
    }
}

TEST_F(DownloadTaskTest, ABodyOfExactlyTheCapIsKept)
{
    constexpr qint64 kCap = 300 * 1024;
    const QByteArray body(kCap, 'k');
    addRoute({"GET", "/full", 200, {}, body, 0, false, -1, 64 * 1024, 5});
    DownloadTask task(server().httpUrl("/full"), m_target, {}, 0, kCap);
    EXPECT_EQ(run(task).error, QString());
    EXPECT_EQ(readFile(m_target), body);
}

TEST_F(DownloadTaskTest, FailureIsRecordedAsNetworkErrorWithoutTheQuery)
{
    addRoute({"GET", "/missing", 404, {}, "error page"});
    DownloadTask task(server().httpUrl("/missing?token=secret123"), m_target, {});
    LogCapture log;
    const DownloadOutcome outcome = run(task);
    EXPECT_TRUE(outcome.error.contains("/missing")) << outcome.error.toStdString();
    EXPECT_FALSE(outcome.error.contains("secret123")) << outcome.error.toStdString();

    QStringList events;
    for (const QString &line : log.messages(QtDebugMsg)) {
        if (line.contains("analytics event"))
            events << line;
    }
    ASSERT_EQ(events.size(), 1) << log.messages().join('\n').toStdString();
    // The line names the event and its properties; values stay out of the log.
    EXPECT_TRUE(events[0].contains("NetworkError error_code,fail_reason,host"))
        << events[0].toStdString();
    EXPECT_FALSE(log.contains("secret123")) << events[0].toStdString();
}

TEST_F(DownloadTaskTest, ARedirectToAnotherOriginIsNotFollowed)
{
    const QString elsewhere
        = QStringLiteral("http://localhost:%1/elsewhere.bin").arg(server().httpPort());
    addRoute({"GET", "/file.bin", 307, {{"Location", elsewhere.toUtf8()}}, "moved"});
    addRoute({"GET", "/elsewhere.bin", 200, {}, "not from the origin asked"});
    DownloadTask task(server().httpUrl("/file.bin?token=secret123"), m_target, {});
    const DownloadOutcome outcome = run(task);
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_FALSE(outcome.error.contains("secret123")) << outcome.error.toStdString();
    EXPECT_EQ(outcome.elapsedMs, 0);
    EXPECT_TRUE(filesIn(m_folder).isEmpty());
    const QList<StandinRequest> requests = server().requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].path, QStringLiteral("/file.bin"));
}

TEST_F(DownloadTaskTest, UnwritableTargetFailsBeforeAnythingIsSent)
{
    addRoute({"GET", "/file.bin", 200, {}, "body"});
    DownloadTask task(
        server().httpUrl("/file.bin"), QDir(m_folder).filePath("no/such/folder/file.bin"), {});
    const DownloadOutcome outcome = run(task);
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_NE(outcome.error, kRefused);
    EXPECT_EQ(outcome.elapsedMs, 0);
    EXPECT_TRUE(server().requests().isEmpty());
}

TEST_F(DownloadTaskTest, DownloadsOverHttpsWithTheTestCa)
{
    addRoute({"GET", "/secure.bin", 200, {}, "secure bytes"});
    TrustStandinCa trust(server());
    DownloadTask task(server().httpsUrl("/secure.bin"), m_target, {});
    const DownloadOutcome outcome = run(task);
    EXPECT_EQ(outcome.error, QString());
    EXPECT_EQ(readFile(m_target), QByteArray("secure bytes"));
}

} // namespace
