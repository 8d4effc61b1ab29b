// The whole road of the running program, from a fresh home against the stand-in: start-up to
// the shown studio, a crash reported at the next start, and a killed run's auto-saved copy
// offered and opened at the next start. On the xvfb-run entry (QOV_TEST_OWN_X_SERVER) the
// program runs on that X server and the recovery question is answered with xdotool as a user
// would; elsewhere the program runs offscreen and that scenario is skipped.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <signal.h>

#include <memory>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/Application/StudioProcess.h"
#include "Component/Application/XdoTool.h"
#include "Component/DataManagement/FileManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "support/ProjectFiles.h"
#include "support/QtWaiters.h"
#include "support/ScopedEnv.h"
#include "support/StandinServer.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

using studiotest::Studio;

namespace {

// A loaded machine starts the program slowly; these waits end as soon as their condition holds.
constexpr int kStartUpMs = 90000;

bool ownXServer()
{
    return qEnvironmentVariableIsSet("QOV_TEST_OWN_X_SERVER");
}

QString childPlatform()
{
    return ownXServer() ? QStringLiteral("xcb") : QStringLiteral("offscreen");
}

QStringList filesUnder(const QString &folder, const QString &filter)
{
    QStringList found;
    QDirIterator it(folder, {filter}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

QList<StandinRequest> requestsTo(
    const QList<StandinRequest> &requests, const QByteArray &method, const QString &pathStart)
{
    QList<StandinRequest> found;
    for (const StandinRequest &request : requests) {
        if (request.method == method && request.path.startsWith(pathStart))
            found << request;
    }
    return found;
}

// The entries of a zip archive, folders left out.
QStringList zipEntries(const QByteArray &archive, QString *problem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("archive.zip"));
    if (!qovtest::writeFile(path, archive)) {
        *problem = QStringLiteral("cannot write the archive");
        return {};
    }
    const studiotest::ToolRun listed
        = studiotest::runTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), path});
    if (listed.exitCode != 0) {
        *problem = QStringLiteral("not a zip archive: ") + listed.output;
        return {};
    }
    QStringList entries;
    for (const QString &line : listed.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.endsWith(QLatin1Char('/')))
            entries << line.trimmed();
    }
    entries.sort();
    return entries;
}

class ShellProcessTest : public studiotest::StandinMarksTest
{
};

TEST_F(ShellProcessTest, TheMarkFileListsEveryPhaseUpToTheShownStudio)
{
    Studio studio({}, childPlatform());
    ASSERT_TRUE(studio.waitForMark("StudioShown", kStartUpMs)) << qPrintable(studio.describe());

    // One line per phase, in order, on one clock; the studio is shown once.
    const auto marks = studiotest::startupMarksIn(marksPath());
    QList<QByteArray> names;
    for (const auto &mark : marks)
        names << mark.first;
    EXPECT_EQ(names, (QList<QByteArray> {"LaunchEnd", "LoginEnd", "AfterLoginEnd", "StudioShown"}));
    for (int i = 1; i < marks.size(); ++i)
        EXPECT_LE(marks.at(i - 1).second, marks.at(i).second) << names.at(i).constData();
    EXPECT_TRUE(studio.logContains("switch main screen.")) << qPrintable(studio.describe());
}

TEST_F(ShellProcessTest, AfterASegfaultTheNextStartUploadsTheDumpAndItsLog)
{
    const QString dataFolder = m_home.dataFolder();
    QString crashedLog;
    {
        Studio crashing({}, childPlatform());
        ASSERT_TRUE(crashing.waitForMark("StudioShown", kStartUpMs))
            << qPrintable(crashing.describe());
        crashedLog = crashing.logFile();
        ASSERT_FALSE(crashedLog.isEmpty());
        ASSERT_EQ(::kill(pid_t(crashing.pid()), SIGSEGV), 0);
        ASSERT_TRUE(crashing.waitForExit(30000)) << qPrintable(crashing.describe());
        ASSERT_EQ(crashing.exitStatus(), QProcess::CrashExit) << qPrintable(crashing.describe());
    }
    const QStringList dumps = filesUnder(dataFolder + QStringLiteral("/Crash"), "*.dmp");
    ASSERT_EQ(dumps.size(), 1) << qPrintable(dumps.join(QLatin1Char('\n')));
    ASSERT_TRUE(m_standin.clearRequests()) << qPrintable(m_standin.errorString());
    // Something else of the user's in the folder where the report is packed.
    const QString temp = FileManager::getUserInfoFolderPath() + QStringLiteral("/temp");
    const QString bystander = temp + QStringLiteral("/keep.txt");
    ASSERT_TRUE(QDir().mkpath(temp));
    ASSERT_TRUE(qovtest::writeFile(bystander, "mine"));

    Studio next({}, childPlatform());
    ASSERT_TRUE(next.waitForLog("Crash file upload success", kStartUpMs))
        << qPrintable(next.describe());

    const QList<StandinRequest> requests = m_standin.requests();
    const QList<StandinRequest> feedback
        = requestsTo(requests, "POST", QStringLiteral("/api/vx/user/feedback"));
    ASSERT_EQ(feedback.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(feedback.first().body).object();
    EXPECT_EQ(body.value(QStringLiteral("kind")), QJsonValue(0));
    EXPECT_EQ(body.value(QStringLiteral("desc")), QJsonValue(QString()));
    const QJsonArray resource = body.value(QStringLiteral("resource")).toArray();
    ASSERT_EQ(resource.size(), 1) << feedback.first().body.constData();
    const QUrl stored(resource.first().toString());
    ASSERT_TRUE(stored.isValid()) << feedback.first().body.constData();
    EXPECT_TRUE(stored.path().endsWith(QLatin1String(".zip"))) << qPrintable(stored.toString());
    EXPECT_TRUE(stored.path().contains(QLatin1String("/app/user/feedback/")))
        << qPrintable(stored.toString());

    // The registered address holds the archive: the dump and the crashed run's log, nothing
    // else, in the folder "dmpZip".
    QByteArray archive;
    ASSERT_TRUE(m_standin.control("GET", stored.path(), {}, 200, &archive))
        << qPrintable(m_standin.errorString());
    QString problem;
    const QStringList entries = zipEntries(archive, &problem);
    ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
    QStringList expected {QStringLiteral("dmpZip/") + QFileInfo(dumps.first()).fileName(),
        QStringLiteral("dmpZip/") + QFileInfo(crashedLog).fileName()};
    expected.sort();
    EXPECT_EQ(entries, expected);

    // Reported once: the remembered paths are gone, and so are the archive and its staging
    // folder, but nothing else there.
    const QString crashIni
        = FileManager::getUserDefaultsFolderPath() + QStringLiteral("/crash_ini");
    ASSERT_TRUE(QFile::exists(crashIni)) << "the crash was not remembered";
    for (const char *key : {"crash_dump_file_key", "crash_log_file_key"})
        EXPECT_TRUE(UserDefaults::getString(
            crashIni, QStringLiteral("crash_group"), QString::fromLatin1(key))
                        .isEmpty())
            << key;
    EXPECT_TRUE(filesUnder(temp, "*.zip").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("/dmpZip")));
    EXPECT_EQ(qovtest::readFile(bystander), "mine");
    // The dump itself stays for the clean-up of old dumps.
    EXPECT_TRUE(QFile::exists(dumps.first()));
}

QString recordNow()
{
    return UserDefaults::getString(
        RIRProjectIO::recordFilePath(), RIRProjectIO::kRecordGroup, RIRProjectIO::kRecordKey);
}

TEST_F(ShellProcessTest, AKilledRunIsOfferedAgainAndRecoverOpensTheCopy)
{
    if (!ownXServer())
        GTEST_SKIP() << "answers the question on the X server of the xvfb-run entry";
    const ScopedEnv interval(RIRProjectIO::kAutoSaveIntervalVar, "300");

    const QString folder = m_home.home() + QStringLiteral("/Song");
    const QString song = folder + QStringLiteral("/Song.qovp");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/autosave")));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Samples/Processed")));
    ASSERT_TRUE(
        qovtest::writeMovedAudioSong(song, folder + QStringLiteral("/Samples/Processed/take.wav"),
            m_home.home() + QStringLiteral("/OldPlace/Song/Samples/Processed/take.wav")));
    const QByteArray songBytes = qovtest::readFile(song);
    ASSERT_FALSE(songBytes.isEmpty());

    QString recorded;
    {
        Studio killed({song}, childPlatform());
        ASSERT_TRUE(killed.waitForLog("change path: " + song.toUtf8(), kStartUpMs))
            << qPrintable(killed.describe());
        ASSERT_TRUE(qovtest::waitUntil(
            [&] {
                recorded = recordNow();
                return !recorded.isEmpty() && QFile::exists(recorded);
            },
            kStartUpMs))
            << "no auto-save recorded\n"
            << qPrintable(killed.describe());
        killed.kill();
        ASSERT_EQ(killed.exitStatus(), QProcess::CrashExit);
    }
    // The record may have moved on to a newer copy just before the kill.
    recorded = recordNow();
    ASSERT_TRUE(QFile::exists(recorded)) << qPrintable(recorded);

    Studio next({}, childPlatform());
    // Offered is the copy the killed run recorded last.
    ASSERT_TRUE(next.waitForLog("want to recover: " + recorded.toUtf8(), kStartUpMs))
        << qPrintable(next.describe());

    // The question's "恢复" is its right-hand button; a click that comes while the question
    // is still being mapped is lost, so click until the copy has opened.
    ASSERT_TRUE(studiotest::answerQuestionsUntil(
        next.pid(), [&] { return next.logContains("File Recovered"); }, nullptr, kStartUpMs))
        << "the question was not answered\n"
        << qPrintable(next.describe());

    EXPECT_TRUE(next.waitForLog("change path: " + recorded.toUtf8()))
        << qPrintable(next.describe());
    EXPECT_FALSE(next.logContains("User Cancelled")) << qPrintable(next.describe());
    EXPECT_TRUE(next.isRunning()) << qPrintable(next.describe());
    next.kill();
    EXPECT_EQ(qovtest::readFile(song), songBytes) << "the user's file changed";
}

} // namespace
