#include "Platform/ProcessControl/ProcessControl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/ProcessControl/ProcessRecord.h"
#include "support/QtWaiters.h"

namespace {

QString sleepProgram()
{
    return QFileInfo(QStandardPaths::findExecutable(QStringLiteral("sleep"))).canonicalFilePath();
}

// A child sleeping long enough to outlive any test; optionally deaf to SIGTERM (an ignored
// signal survives exec).
std::unique_ptr<QProcess> startSleeper(bool ignoreTerm = false)
{
    auto process = std::make_unique<QProcess>();
    if (ignoreTerm) {
        process->start(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
                QStringLiteral("trap '' TERM; exec '%1' 600").arg(sleepProgram())});
    } else {
        process->start(sleepProgram(), {QStringLiteral("600")});
    }
    EXPECT_TRUE(process->waitForStarted(10000));
    // The shell must have reached exec before its PID names the sleep program.
    const qint64 pid = process->processId();
    EXPECT_TRUE(qovtest::waitUntil(
        [pid] { return ProcessControl::runsExecutable(pid, sleepProgram()); }, 10000));
    return process;
}

void stop(QProcess &process)
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(10000);
    }
}

void writeRaw(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    ASSERT_TRUE(file.setPermissions(permissions));
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

class ProcessControlTest : public ::testing::Test
{
protected:
    QString recordPath() const { return m_dir.filePath(QStringLiteral("QovStudioUpdate.pid")); }

    QTemporaryDir m_dir;
};

} // namespace

TEST(ProcessRecordParse, OnlyTheTwoLinesOfAPidAndACleanAbsolutePathAreARecord)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"recorded", "4242\n/opt/QovStudioUpdate.app/QovStudioUpdate\n", true},
        {"highest PID", "4194304\n/usr/bin/sleep\n", true},
        {"path with spaces", "77\n/home/a b/QovStudioUpdate\n", true},
        {"init", "1\n/usr/bin/sleep\n", false},
        {"zero: the whole group", "0\n/usr/bin/sleep\n", false},
        {"negative: everyone", "-1\n/usr/bin/sleep\n", false},
        {"plus sign", "+42\n/usr/bin/sleep\n", false},
        {"leading zero", "042\n/usr/bin/sleep\n", false},
        {"space after the PID", "42 \n/usr/bin/sleep\n", false},
        {"above the kernel's limit", "4194305\n/usr/bin/sleep\n", false},
        {"overflowing", "99999999999999999999\n/usr/bin/sleep\n", false},
        {"no path", "42\n\n", false},
        {"relative path", "42\nbin/sleep\n", false},
        {"unclean path", "42\n/usr/bin/../bin/sleep\n", false},
        {"trailing slash", "42\n/usr/bin/\n", false},
        {"root alone", "42\n/\n", false},
        {"torn: no last line break", "42\n/usr/bin/sleep", false},
        {"third line", "42\n/usr/bin/sleep\nmore\n", false},
        {"carriage return", "42\r\n/usr/bin/sleep\n", false},
        {"NUL in the path", QByteArray("42\n/usr/bin\0/sleep\n", 19), false},
        {"not UTF-8", "42\n/usr/bin/\xff\n", false},
        {"empty", "", false},
        {"over 4 KiB", "42\n/" + QByteArray(4100, 'a') + "\n", false},
    };
    for (const Case &c : cases) {
        QString why;
        const std::optional<ProcessRecord> record = ProcessRecord::fromBytes(c.bytes, &why);
        EXPECT_EQ(record.has_value(), c.accepted) << c.name;
        if (record) {
            EXPECT_EQ(record->toBytes(), c.bytes) << c.name;
        } else {
            EXPECT_FALSE(why.isEmpty()) << c.name;
        }
    }
}

TEST_F(ProcessControlTest, AWrittenRecordIsOwnerOnlyAndReadsBack)
{
    // Whatever the umask: the record must not be open to others even for a moment.
    const mode_t saved = ::umask(0);
    const bool written = ProcessRecord::write(recordPath(), ProcessRecord(4242, sleepProgram()));
    ::umask(saved);
    ASSERT_TRUE(written);
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(recordPath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    const std::optional<ProcessRecord> record = ProcessRecord::read(recordPath());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->pid(), 4242);
    EXPECT_EQ(record->executable(), sleepProgram());

    EXPECT_FALSE(ProcessRecord::write(recordPath(), ProcessRecord(1, sleepProgram())));
    EXPECT_EQ(ProcessRecord::read(recordPath())->pid(), 4242) << "a refused write keeps the old";
}

TEST_F(ProcessControlTest, UnsafeRecordFilesAreRefusedAndNothingIsSignalled)
{
    std::unique_ptr<QProcess> sleeper = startSleeper();
    const QByteArray good = ProcessRecord(sleeper->processId(), sleepProgram()).toBytes();
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
    struct Case
    {
        const char *name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"readable by others",
            [&] { writeRaw(recordPath(), good, kOwnerOnly | QFileDevice::ReadOther); }},
        {"writable by the group",
            [&] { writeRaw(recordPath(), good, kOwnerOnly | QFileDevice::WriteGroup); }},
        {"a link to a good record",
            [&] {
                writeRaw(elsewhere, good, kOwnerOnly);
                ASSERT_TRUE(QFile::link(elsewhere, recordPath()));
            }},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(recordPath())); }},
        // Opening one for reading must not wait for a writer.
        {"a named pipe",
            [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(recordPath()).constData(), 0600), 0); }},
        {"5 KiB", [&] { writeRaw(recordPath(), good + QByteArray(5 * 1024, '\n'), kOwnerOnly); }},
        {"bad contents", [&] { writeRaw(recordPath(), "kill everything\n", kOwnerOnly); }},
        {"another user's",
            [&] {
                writeRaw(recordPath(), good, kOwnerOnly);
                if (::geteuid() == 0) {
                    ASSERT_EQ(
                        ::chown(QFile::encodeName(recordPath()).constData(), 65534, 65534), 0);
                }
            }},
    };
    for (const Case &c : cases) {
        if (QString(c.name) == QLatin1String("another user's") && ::geteuid() != 0)
            continue; // only root can make a file of another user here
        c.make();
        EXPECT_EQ(ProcessControl::endRecordedProcess(recordPath(), 200),
            ProcessControl::EndResult::Refused)
            << c.name;
        EXPECT_EQ(sleeper->state(), QProcess::Running) << c.name;
        // The refused entry goes, never what a link points to.
        if (QFileInfo(recordPath()).isDir()) {
            EXPECT_TRUE(QDir(recordPath()).removeRecursively());
        }
        EXPECT_FALSE(QFileInfo(recordPath()).exists() || QFileInfo(recordPath()).isSymLink())
            << c.name;
        if (QFile::exists(elsewhere)) {
            EXPECT_EQ(ProcessRecord::read(elsewhere)->pid(), sleeper->processId()) << c.name;
            QFile::remove(elsewhere);
        }
    }
    stop(*sleeper);
}

TEST_F(ProcessControlTest, OnlyTheRecordedProcessRunningTheRecordedProgramIsEnded)
{
    std::unique_ptr<QProcess> recorded = startSleeper();
    std::unique_ptr<QProcess> namesake = startSleeper();
    std::unique_ptr<QProcess> deaf = startSleeper(true);
    QProcess exited;
    exited.start(sleepProgram(), {QStringLiteral("0")});
    ASSERT_TRUE(exited.waitForStarted(10000));
    const qint64 exitedPid = exited.processId();
    ASSERT_TRUE(exited.waitForFinished(10000));
    const QString otherProgram
        = QFileInfo(QStandardPaths::findExecutable(QStringLiteral("cat"))).canonicalFilePath();
    ASSERT_FALSE(otherProgram.isEmpty());

    struct Case
    {
        const char *name;
        qint64 pid;
        QString executable;
        ProcessControl::EndResult result;
        QProcess *ended; // null: nothing may end
    };
    const Case cases[] = {
        {"a stale record naming another program", namesake->processId(), otherProgram,
            ProcessControl::EndResult::NotRunning, nullptr},
        {"a record of a process that is gone", exitedPid, sleepProgram(),
            ProcessControl::EndResult::NotRunning, nullptr},
        {"the recorded process", recorded->processId(), sleepProgram(),
            ProcessControl::EndResult::Ended, recorded.get()},
        // Killed once most of the wait has passed.
        {"a process that ignores SIGTERM", deaf->processId(), sleepProgram(),
            ProcessControl::EndResult::Ended, deaf.get()},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(ProcessRecord::write(recordPath(), ProcessRecord(c.pid, c.executable)))
            << c.name;
        EXPECT_EQ(ProcessControl::endRecordedProcess(recordPath()), c.result) << c.name;
        EXPECT_FALSE(QFile::exists(recordPath())) << c.name;
        if (c.ended) {
            EXPECT_TRUE(c.ended->waitForFinished(10000)) << c.name;
            EXPECT_EQ(c.ended->exitStatus(), QProcess::CrashExit) << c.name;
        }
    }
    EXPECT_EQ(namesake->state(), QProcess::Running) << "an unrecorded namesake is never touched";
    EXPECT_EQ(
        ProcessControl::endRecordedProcess(recordPath()), ProcessControl::EndResult::NoRecord);
    stop(*namesake);
}

TEST(ProcessControlExecutable, AReplacedProgramFileNoLongerNamesTheProcess)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("QovStudioUpdate"));
    ASSERT_TRUE(QFile::copy(sleepProgram(), copy));
    QProcess process;
    process.start(copy, {QStringLiteral("600")});
    ASSERT_TRUE(process.waitForStarted(10000));
    EXPECT_TRUE(ProcessControl::runsExecutable(process.processId(), copy));
    EXPECT_FALSE(ProcessControl::runsExecutable(process.processId(), sleepProgram()));

    // A new file under the same name is another program.
    ASSERT_TRUE(QFile::remove(copy));
    ASSERT_TRUE(QFile::copy(sleepProgram(), copy));
    EXPECT_FALSE(ProcessControl::runsExecutable(process.processId(), copy));
    stop(process);
}
