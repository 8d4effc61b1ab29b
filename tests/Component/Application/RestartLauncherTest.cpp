#include "Component/Application/RestartLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include "Component/Application/StudioProcess.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

// A shell script that writes its arguments, one a line, to recordPath.
bool writeRecordingScript(const QString &scriptPath, const QString &recordPath)
{
    QFile script(scriptPath);
    if (!script.open(QIODevice::WriteOnly))
        return false;
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + recordPath.toUtf8() + ".part\"\nmv \""
        + recordPath.toUtf8() + ".part\" \"" + recordPath.toUtf8() + "\"\n");
    script.close();
    return script.setPermissions(
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QStringList recordedArguments(const QString &recordPath)
{
    QFile record(recordPath);
    if (!record.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class RestartLauncherTest : public TempHomeTest
{
};

TEST_F(RestartLauncherTest, RestarterLiesBesideTheExecutable)
{
    EXPECT_EQ(RestartLauncher().restarterPath(),
        QCoreApplication::applicationDirPath() + QStringLiteral("/restarter"));
    EXPECT_EQ(RestartLauncher::bundlePath(),
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/..")));
}

TEST_F(RestartLauncherTest, RestarterGetsExactlyThePidAndTheRootFolder)
{
    const QString script = m_home.home() + QStringLiteral("/restarter");
    const QString record = m_home.home() + QStringLiteral("/record");
    ASSERT_TRUE(writeRecordingScript(script, record));

    EXPECT_EQ(RestartLauncher(script).launchRestarter(0), 0);
    ASSERT_TRUE(qovtest::waitUntil([&] { return QFileInfo::exists(record); }, 10000));
    EXPECT_EQ(recordedArguments(record),
        QStringList(
            {QString::number(QCoreApplication::applicationPid()), RestartLauncher::bundlePath()}));
}

TEST_F(RestartLauncherTest, MissingRestarterIsNotAnError)
{
    EXPECT_EQ(
        RestartLauncher(m_home.home() + QStringLiteral("/nothing-here")).launchRestarter(7), 7);
}

// The restarter program itself, with a stand-in for the program in a root folder of its own.
class RestarterProgramTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        m_root = m_home.home() + QStringLiteral("/root");
        m_record = m_home.home() + QStringLiteral("/started");
        ASSERT_TRUE(QDir().mkpath(m_root + QStringLiteral("/bin")));
        ASSERT_TRUE(writeRecordingScript(m_root + QStringLiteral("/bin/QOV Studio"), m_record));
        ASSERT_TRUE(QFileInfo(studiotest::restarterPath()).isExecutable())
            << "build the restarter target first";
    }

    QString m_root;
    QString m_record;
};

TEST_F(RestarterProgramTest, StartsTheProgramAgainOnlyAfterTheProcessEnded)
{
    QProcess old;
    old.start(QStringLiteral("sleep"), {QStringLiteral("1")});
    ASSERT_TRUE(old.waitForStarted());

    QProcess restarter;
    restarter.start(studiotest::restarterPath(), {QString::number(old.processId()), m_root});
    ASSERT_TRUE(restarter.waitForStarted());
    QTest::qWait(300);
    EXPECT_FALSE(QFileInfo::exists(m_record)) << "started while the old process still ran";

    ASSERT_TRUE(old.waitForFinished(10000));
    ASSERT_TRUE(restarter.waitForFinished(10000));
    EXPECT_EQ(restarter.exitCode(), 0);
    EXPECT_EQ(recordedArguments(m_record), QStringList({QStringLiteral("-restart")}));
}

TEST_F(RestarterProgramTest, BadArgumentsStartNothing)
{
    const QStringList cases[] = {
        {}, {QStringLiteral("abc"), m_root}, {QStringLiteral("0"), m_root},
        {QStringLiteral("12x"), m_root},
        {QString::number(QCoreApplication::applicationPid()), m_root + QStringLiteral("/none")},
        {QString::number(QCoreApplication::applicationPid()), m_home.home()}, // no program
    };
    for (const QStringList &arguments : cases) {
        QProcess restarter;
        restarter.start(studiotest::restarterPath(), arguments);
        ASSERT_TRUE(restarter.waitForFinished(10000)) << qPrintable(arguments.join(' '));
        EXPECT_EQ(restarter.exitCode(), 2) << qPrintable(arguments.join(' '));
    }
    EXPECT_FALSE(QFileInfo::exists(m_record));
}
