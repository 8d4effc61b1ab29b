/*
 * Checks crash handling by letting child processes die and reading what they leave behind. Each
 * fixture test starts the disabled child test through servicechild::run with a scenario name and
 * the fixture's temporary home. The child installs the handler under that home, prints facts such
 * as the dump path as key=value lines, then crashes or returns. The parent checks how the child
 * ended, the dump and the crash note; a second child with the same home shows what the next
 * install reports. Both sides must agree on file names and printed keys.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <thread>
#include <unistd.h>

#include "Component/Plugin/Log/ServiceChildProcess.h"
#include "Platform/CrashDump/CrashDumpHandler.h"
#include "support/TempHome.h"

namespace {

// Has to spell the suite and name of the TEST that is the child side; rename one without the other
// and run() asks for a test that does not exist. The DISABLED_ prefix keeps gtest from running it
// in an ordinary run.
const QString kChildTest = QStringLiteral("CrashDumpHandlerChild.DISABLED_Run");

// --- child side -----------------------------------------------------------------------

QString childFolder(const char *name)
{
    return QDir::homePath() + QLatin1Char('/') + QLatin1String(name);
}

// Flushes after each write: a signal that ends the process discards whatever stdio still buffers,
// and the parent would miss lines printed just before the crash.
void say(const QByteArray &text)
{
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    std::fflush(stdout);
}

// The callback hears about the crash of an earlier process, not of this one. It prints the report
// as compact JSON, which stays on one line as printed() needs.
bool install()
{
    const bool installed = CrashDumpHandler::setDumpPath(childFolder("dumps"),
        childFolder("crash.note"),
        [](bool succeeded, const QString &dumpPath, const QHash<QString, QString> &annotations) {
            QJsonObject report;
            report.insert(QStringLiteral("succeeded"), succeeded);
            report.insert(QStringLiteral("dump"), dumpPath);
            QJsonObject notes;
            for (auto it = annotations.cbegin(); it != annotations.cend(); ++it)
                notes.insert(it.key(), it.value());
            report.insert(QStringLiteral("annotations"), notes);
            say("report=" + QJsonDocument(report).toJson(QJsonDocument::Compact) + '\n');
        });
    say(installed ? "installed\n" : "not installed\n");
    return installed;
}

// Deep enough to overflow any thread stack; the use after the call keeps it from
// becoming a loop.
[[gnu::noinline]] int recurse(int depth)
{
    // Volatile, so the compiler has to keep the array and each call takes at least 4 KiB: an 8 MiB
    // stack is used up after about 2000 calls. Depth counts up from 0, so the return below is not
    // reached before that.
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    if (depth < 0)
        return 0;
    return recurse(depth + 1) + frame[0];
}

// A name picks a specific way to die; any other text is read as a signal number, so "7" raises
// signal 7. Text that is no number gives 0, for which raise() delivers nothing, and the function
// ends in _Exit.
[[noreturn]] void crashWith(const QString &how)
{
    if (how == QLatin1String("segv-fault")) {
        // Through a volatile address the compiler cannot prove (and warn about) the fault.
        volatile quintptr address = 0x10;
        *reinterpret_cast<volatile int *>(address) = 1;
    } else if (how == QLatin1String("fpe-fault")) {
        // Not 1 / zero: the compiler turns that into a comparison.
        volatile int seven = 7;
        volatile int zero = 0;
        volatile int result = seven / zero;
        (void)result;
    } else if (how == QLatin1String("abort")) {
        std::abort();
    } else if (how == QLatin1String("overflow-thread")) {
        std::thread([] {
            // A handler needs stack to run on, and this thread is about to use up its own.
            // Alternate signal stacks belong to a single thread, so the preparation has to happen
            // in here, before the recursion.
            CrashDumpHandler::prepareThisThread();
            pthread_setname_np(pthread_self(), "overflower");
            recurse(0);
        }).join();
    } else if (how == QLatin1String("segv-thread")) {
        std::thread([] {
            pthread_setname_np(pthread_self(), "crasher");
            // raise() signals the calling thread, so the handler runs in "crasher" and not in the
            // main thread waiting in join().
            std::raise(SIGSEGV);
        }).join();
    } else {
        std::raise(how.toInt());
    }
    // Exit status 3 is no death by signal, so the parent's crashedWith() check fails if the
    // process survives the signal.
    std::_Exit(3); // not reached when the signal ends the process
}

TEST(CrashDumpHandlerChild, DISABLED_Run)
{
    const QString scenario = servicechild::scenario();
    if (scenario.isEmpty())
        GTEST_SKIP();
    servicechild::adoptParentHome();
    if (scenario == QLatin1String("crash")) {
        // The value holds an equals sign and a percent sign because the dump escapes them: "a
        // b=c%" is written as "a b%3Dc%25". Setting it before install() also shows that early
        // annotations are kept.
        CrashDumpHandler::setAnnotation(
            QStringLiteral("log_file"), QStringLiteral("/logs/a b=c%.qovlog"));
        CrashDumpHandler::setAnnotation(QStringLiteral("dropped"), QStringLiteral("x"));
        install();
        // An empty value removes the annotation. The handler is already installed here, so the
        // removal must reach what a crash would write.
        CrashDumpHandler::setAnnotation(QStringLiteral("dropped"), QString());
        CrashDumpHandler::setAnnotation(
            QStringLiteral("later"), QStringLiteral("set after install"));
        say("dump=" + CrashDumpHandler::dumpPathWithoutExtension().toUtf8() + '\n');
        crashWith(servicechild::argument("HOW"));
    } else if (scenario == QLatin1String("crash-onto-entry")) {
        install();
        // Installing does not create the dump folder, so it is made here before an entry can be
        // placed under the dump's name.
        QDir().mkpath(childFolder("dumps"));
        const QByteArray dump = QFile::encodeName(
            CrashDumpHandler::dumpPathWithoutExtension() + QStringLiteral(".dmp"));
        const QString entry = servicechild::argument("ENTRY");
        if (entry == QLatin1String("file")) {
            QFile file(QFile::decodeName(dump));
            file.open(QIODevice::WriteOnly);
            file.write("kept");
            file.close();
        } else {
            // "link" points at a file the parent made, while "dangling" points at a name that does
            // not exist, where a write through the link would create a new file.
            const char *target = entry == QLatin1String("link") ? "outside.txt" : "made-through";
            ::symlink(QFile::encodeName(childFolder(target)).constData(), dump.constData());
        }
        say("dump=" + QFile::decodeName(dump).toUtf8() + '\n');
        crashWith(QString::number(SIGSEGV));
    } else if (scenario == QLatin1String("crash-without-dump")) {
        // The install has to succeed first. Afterwards a plain file takes the folder's place, so
        // no dump can be created below it at crash time, while the note can still be written.
        install();
        QDir(childFolder("dumps")).removeRecursively();
        QFile blocker(childFolder("dumps"));
        blocker.open(QIODevice::WriteOnly);
        blocker.close();
        crashWith(QString::number(SIGSEGV));
    } else if (scenario == QLatin1String("crash-uninstallable")) {
        // A path that runs through a plain file cannot be made into a folder, so this install has
        // to fail and the signal keeps its usual action.
        QFile blocker(childFolder("blocker"));
        blocker.open(QIODevice::WriteOnly);
        blocker.close();
        CrashDumpHandler::setDumpPath(childFolder("blocker/dumps"), childFolder("crash.note"), {})
            ? say("installed\n")
            : say("not installed\n");
        crashWith(QString::number(SIGSEGV));
    } else if (scenario == QLatin1String("relaunch")) {
        install();
    } else {
        FAIL() << "unknown scenario " << qPrintable(scenario);
    }
}

// --- parent side ----------------------------------------------------------------------

class CrashDumpHandlerTest : public TempHomeTest
{
protected:
    // Children started by one test share its home, which is how a relaunch finds the note left by
    // an earlier crash.
    servicechild::Result runChild(
        const QString &scenario, const QMap<QString, QString> &arguments = {})
    {
        return servicechild::run(kChildTest, scenario, m_home.home(), arguments);
    }

    QString dumpFolder() const { return m_home.home() + QStringLiteral("/dumps"); }
    QString notePath() const { return m_home.home() + QStringLiteral("/crash.note"); }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The value printed by the child after "<key>=".
    static QByteArray printed(const servicechild::Result &child, const QByteArray &key)
    {
        // Matches at the start of a line because gtest's own output shares the stream. For the key
        // "dump", the line "dump=/h/d" is cut at 4 + 1 and gives "/h/d". The first match wins; no
        // match gives an empty array.
        for (const QByteArray &line : child.standardOutput.split('\n')) {
            if (line.startsWith(key + '='))
                return line.mid(key.size() + 1);
        }
        return {};
    }
};

TEST_F(CrashDumpHandlerTest, AFatalSignalWritesItsContextAndStillEndsTheProcess)
{
    struct Case
    {
        const char *how;
        int signal;
        const char *name;
    };
    const Case cases[] = {
        {"segv-fault", SIGSEGV, "SIGSEGV"},
        {"fpe-fault", SIGFPE, "SIGFPE"},
        {"abort", SIGABRT, "SIGABRT"},
        {"7", SIGBUS, "SIGBUS"},
        {"4", SIGILL, "SIGILL"},
    };
    // Signal numbers differ between architectures, and the strings "7" and "4" cannot follow the
    // constants by themselves.
    static_assert(SIGBUS == 7 && SIGILL == 4, "the table raises these by number");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        // The cases share one home. A dump left by the previous case would break the single-file
        // check below, and a leftover note would make the next child print a report.
        QDir(dumpFolder()).removeRecursively();
        QFile::remove(notePath());

        const servicechild::Result child
            = runChild(QStringLiteral("crash"), {{QStringLiteral("HOW"), QLatin1String(c.how)}});
        ASSERT_TRUE(child.crashedWith(c.signal)) << qPrintable(child.describe());
        ASSERT_TRUE(child.standardOutput.contains("installed\n"));

        const QByteArray dumpBase = printed(child, "dump");
        ASSERT_TRUE(dumpBase.startsWith(dumpFolder().toUtf8() + '/')) << dumpBase.constData();
        EXPECT_EQ(QDir(dumpFolder()).entryList(QDir::Files),
            QStringList {
                QFileInfo(QString::fromUtf8(dumpBase)).fileName() + QStringLiteral(".dmp")});
        const QByteArray dump = readFile(QString::fromUtf8(dumpBase) + QStringLiteral(".dmp"));
        const QByteArray pid = QByteArray::number(child.pid);
        EXPECT_TRUE(dump.startsWith("QOV crash dump 1\n")) << dump.constData();
        EXPECT_TRUE(
            dump.contains("\nsignal: " + QByteArray::number(c.signal) + ' ' + c.name + '\n'));
        EXPECT_TRUE(dump.contains("\npid: " + pid + '\n'));
        EXPECT_TRUE(dump.contains("\nthread: " + pid + ' ')) << "the main thread crashed";
        EXPECT_TRUE(dump.contains("\nannotation.log_file=/logs/a b%3Dc%25.qovlog\n"));
        EXPECT_TRUE(dump.contains("\nannotation.later=set after install\n"));
        EXPECT_FALSE(dump.contains("annotation.dropped"));
        const qsizetype backtrace = dump.indexOf("\nbacktrace:\n");
        ASSERT_GE(backtrace, 0);
        // At least one frame between the marker and the end.
        EXPECT_TRUE(dump.endsWith("\nend\n"));
        // The marker is 12 bytes, "end\n" is 4 and 8 more are asked for, so the tail has to be
        // longer than 24 bytes; an empty backtrace would give just 16.
        EXPECT_GT(
            dump.size() - backtrace, qsizetype(strlen("\nbacktrace:\n") + strlen("end\n") + 8));
        // The "segv-fault" child writes through 0x10, and the dump shows that address padded to 16
        // hex digits.
        if (c.signal == SIGSEGV) {
            EXPECT_TRUE(dump.contains("\naddress: 0x0000000000000010\n")) << dump.constData();
        }

        const QByteArray note = readFile(notePath());
        EXPECT_TRUE(note.startsWith("QOV crash note 1\n")) << note.constData();
        EXPECT_TRUE(note.contains("\ndump_written=1\n"));
        EXPECT_TRUE(note.contains("\nsignal=" + QByteArray::number(c.signal) + '\n'));
    }
}

TEST_F(CrashDumpHandlerTest, TheDumpNamesTheThreadThatCrashed)
{
    const servicechild::Result child = runChild(
        QStringLiteral("crash"), {{QStringLiteral("HOW"), QStringLiteral("segv-thread")}});
    ASSERT_TRUE(child.crashedWith(SIGSEGV)) << qPrintable(child.describe());
    const QByteArray dump
        = readFile(QString::fromUtf8(printed(child, "dump")) + QStringLiteral(".dmp"));
    const qsizetype at = dump.indexOf("\nthread: ");
    ASSERT_GE(at, 0) << dump.constData();
    // Here at is the line break before the field. With at = 40 and the next break at 60, mid(41,
    // 19) takes bytes 41 to 59, the line without either break.
    const QByteArray threadLine = dump.mid(at + 1, dump.indexOf('\n', at + 1) - at - 1);
    EXPECT_TRUE(threadLine.endsWith(" crasher")) << threadLine.constData();
    EXPECT_FALSE(threadLine.startsWith("thread: " + QByteArray::number(child.pid) + ' '));
}

TEST_F(CrashDumpHandlerTest, AThreadWithItsOwnSignalStackDumpsAStackOverflow)
{
    const servicechild::Result child = runChild(
        QStringLiteral("crash"), {{QStringLiteral("HOW"), QStringLiteral("overflow-thread")}});
    ASSERT_TRUE(child.crashedWith(SIGSEGV)) << qPrintable(child.describe());
    const QByteArray dump
        = readFile(QString::fromUtf8(printed(child, "dump")) + QStringLiteral(".dmp"));
    EXPECT_TRUE(dump.contains(" overflower\n")) << dump.constData();
    // The closing marker shows that the handler got to the end of the dump although the thread's
    // own stack was used up.
    EXPECT_TRUE(dump.endsWith("\nend\n"));
    EXPECT_TRUE(readFile(notePath()).contains("\ndump_written=1\n"));
}

// Whatever holds the dump's name stays as it is, and so does what a link there names.
TEST_F(CrashDumpHandlerTest, ADumpIsNeverWrittenOverAnEntryOrThroughALink)
{
    const QString outside = m_home.home() + QStringLiteral("/outside.txt");
    const QString madeThrough = m_home.home() + QStringLiteral("/made-through");
    // The entries are a regular file, a link to an existing file and a link to nothing. An
    // existence check that follows links would take the last name for free.
    for (const char *entry : {"file", "link", "dangling"}) {
        SCOPED_TRACE(entry);
        QDir(dumpFolder()).removeRecursively();
        QFile::remove(notePath());
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
        file.close();

        const servicechild::Result child = runChild(
            QStringLiteral("crash-onto-entry"), {{QStringLiteral("ENTRY"), QLatin1String(entry)}});
        ASSERT_TRUE(child.crashedWith(SIGSEGV)) << qPrintable(child.describe());
        const QString dump = QString::fromUtf8(printed(child, "dump"));
        ASSERT_FALSE(dump.isEmpty()) << qPrintable(child.describe());

        EXPECT_EQ(readFile(outside), "kept");
        EXPECT_FALSE(QFileInfo::exists(madeThrough));
        if (QLatin1String(entry) == QLatin1String("file"))
            EXPECT_EQ(readFile(dump), "kept");
        else
            EXPECT_TRUE(QFileInfo(dump).isSymLink());
        // The note is still written, and it records that this crash has no dump.
        EXPECT_TRUE(readFile(notePath()).contains("\ndump_written=0\n"));
    }
}

TEST_F(CrashDumpHandlerTest, TheNextInstallReportsTheCrashOnceAndRemovesTheNote)
{
    const servicechild::Result crash
        = runChild(QStringLiteral("crash"), {{QStringLiteral("HOW"), QString::number(SIGSEGV)}});
    ASSERT_TRUE(crash.crashedWith(SIGSEGV)) << qPrintable(crash.describe());
    const QByteArray dumpBase = printed(crash, "dump");

    const servicechild::Result relaunch = runChild(QStringLiteral("relaunch"));
    ASSERT_TRUE(relaunch.exitedCleanly()) << qPrintable(relaunch.describe());
    const QJsonObject report = QJsonDocument::fromJson(printed(relaunch, "report")).object();
    EXPECT_TRUE(report.value(QStringLiteral("succeeded")).toBool());
    EXPECT_EQ(report.value(QStringLiteral("dump")).toString(), QString::fromUtf8(dumpBase));
    const QJsonObject annotations = report.value(QStringLiteral("annotations")).toObject();
    // The reported value is the original again, without the %3D and %25 seen in the dump.
    EXPECT_EQ(annotations.value(QStringLiteral("log_file")).toString(),
        QStringLiteral("/logs/a b=c%.qovlog"));
    EXPECT_EQ(
        annotations.value(QStringLiteral("later")).toString(), QStringLiteral("set after install"));
    EXPECT_FALSE(annotations.contains(QStringLiteral("dropped")));
    EXPECT_FALSE(QFileInfo::exists(notePath()));

    // The first relaunch used up the note, so the second has nothing to report.
    const servicechild::Result again = runChild(QStringLiteral("relaunch"));
    ASSERT_TRUE(again.exitedCleanly()) << qPrintable(again.describe());
    EXPECT_TRUE(printed(again, "report").isEmpty());
}

TEST_F(CrashDumpHandlerTest, ALaunchWithoutACrashLeavesNoDumpFolder)
{
    const servicechild::Result launch = runChild(QStringLiteral("relaunch"));
    ASSERT_TRUE(launch.exitedCleanly()) << qPrintable(launch.describe());
    EXPECT_TRUE(launch.standardOutput.split('\n').contains("installed"));
    EXPECT_FALSE(QFileInfo::exists(dumpFolder()));
}

TEST_F(CrashDumpHandlerTest, ADumpThatCannotBeWrittenIsReportedAsNotWritten)
{
    const servicechild::Result crash = runChild(QStringLiteral("crash-without-dump"));
    ASSERT_TRUE(crash.crashedWith(SIGSEGV)) << qPrintable(crash.describe());
    EXPECT_TRUE(QFileInfo(dumpFolder()).isFile());
    QFile::remove(dumpFolder());

    const servicechild::Result relaunch = runChild(QStringLiteral("relaunch"));
    ASSERT_TRUE(relaunch.exitedCleanly()) << qPrintable(relaunch.describe());
    const QJsonObject report = QJsonDocument::fromJson(printed(relaunch, "report")).object();
    // A missing report must not pass for a report of failure, so it stops here. The default of
    // true below makes an absent "succeeded" key fail too.
    ASSERT_FALSE(report.isEmpty()) << qPrintable(relaunch.describe());
    EXPECT_FALSE(report.value(QStringLiteral("succeeded")).toBool(true));
}

TEST_F(CrashDumpHandlerTest, WithoutAFolderNothingIsInstalledAndTheSignalActsAsUsual)
{
    const servicechild::Result child = runChild(QStringLiteral("crash-uninstallable"));
    ASSERT_TRUE(child.crashedWith(SIGSEGV)) << qPrintable(child.describe());
    EXPECT_TRUE(child.standardOutput.contains("not installed\n"));
    EXPECT_FALSE(QFileInfo::exists(notePath()));
}

TEST_F(CrashDumpHandlerTest, ANoteThatIsNotOursIsRemovedAndIgnored)
{
    QFile note(notePath());
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    // The first line is not the "QOV crash note 1" header, yet a dump= line follows, so a reader
    // that skipped the header check would report a crash.
    note.write("something else\ndump=/x\n");
    note.close();

    const servicechild::Result relaunch = runChild(QStringLiteral("relaunch"));
    ASSERT_TRUE(relaunch.exitedCleanly()) << qPrintable(relaunch.describe());
    EXPECT_TRUE(printed(relaunch, "report").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(notePath()));
}

} // namespace
