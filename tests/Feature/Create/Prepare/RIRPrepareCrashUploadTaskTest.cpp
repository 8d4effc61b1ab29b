#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <functional>
#include <memory>

#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Crashlytics/CrashlyticsPlugin.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/RestFixture.h"
#include "Component/Service/OSS/OSSService.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSStagedAnalytics.h"
#include "Feature/Create/Prepare/Tasks/RIRPrepareCrashUploadTask.h"
#include "Platform/CredentialStore/CredentialStore.h"
#include "support/AlertClicker.h"
#include "support/ModalWatchdog.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

// Turns up twice in the results: as the "uid" of each feedback entry and as the "7_" that starts
// the archive's name.
constexpr qint64 kUid = 7;
const QString kFeedbackPath = QStringLiteral("/api/vx/user/feedback");
const QString kStsPath = QStringLiteral("/api/vx/oss/sts");

} // namespace

// A signed-in user, the product API and object storage on a stand-in, analytics staged in the
// temporary home, and the previous run's dump and log remembered by the crash service.
class RIRPrepareCrashUploadTaskTest : public RestFixture
{
protected:
    void SetUp() override
    {
        // Chosen before the base fixture starts and given back after it ends, so the whole of its
        // setup and teardown, sign-in included, runs on the test records.
        CredentialStore::selectBackend(CredentialStore::Backend::Test);
        CredentialStore::clearTestRecords();
        RestFixture::SetUp();
        OSSService::setThreadPoolUnavailableForTesting(false);
        OSSService::instance()->setTokenDataModel(nullptr);
        signIn(kUid, 3600);
        auto *user = new UserDataModel;
        user->setUid(static_cast<int>(kUid));
        UserPlugin::instance()->setUserDataModel(user);
        m_analytics = std::make_unique<SVSStagedAnalytics>();
        // The tests expect an upload without a question unless they switch this off themselves;
        // TearDown() sets it back to true for the next one.
        SettingsPlugin::instance()->general()->setShouldAutoReportCrash(true);

        ASSERT_TRUE(m_crashFiles.isValid());
        m_dumpPath = writeFile(m_crashFiles.filePath("0b1c-dump.dmp"), "MDMP dump bytes");
        m_logPath = writeFile(m_crashFiles.filePath("qovlog-2026_12_19.qovlog"), "log bytes");
        remember(m_dumpPath, m_logPath);
    }

    void TearDown() override
    {
        // A question left open by a failed test must not answer the next test's clicker.
        ModalWatchdog::closeAllModalWidgets();
        // The task goes first, while the services it works with are still in place.
        m_task.reset();
        RIRPrepareCrashUploadTask::setZipperForTesting({});
        SettingsPlugin::instance()->general()->setShouldAutoReportCrash(true);
        // Upload work may still be running on the pool. It is waited for before the analytics, the
        // token model and the server are taken away.
        if (QThreadPool *pool = OSSService::instance()->getThreadPool())
            pool->waitForDone();
        m_analytics.reset();
        OSSService::instance()->setTokenDataModel(nullptr);
        UserPlugin::instance()->setUserDataModel(nullptr);
        CrashlyticsPlugin::instance()->clearCrashDumpFilePath();
        CrashlyticsPlugin::instance()->clearCrashLogFilePath();
        RestFixture::TearDown();
        CredentialStore::clearTestRecords();
        CredentialStore::selectBackend(CredentialStore::Backend::Automatic);
    }

    // Creates missing parent folders, which the staging and temp folders need, and overwrites an
    // existing file. Returns the path so a caller can write and keep it in one step. A failed open
    // marks the test as failed but does not stop it.
    static QString writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Both paths are cleared first and an empty argument leaves its path cleared, so
    // remember(QString(), log) gives a log without a dump, whatever was set before.
    static void remember(const QString &dumpPath, const QString &logPath)
    {
        CrashlyticsPlugin *crash = CrashlyticsPlugin::instance();
        crash->clearCrashDumpFilePath();
        crash->clearCrashLogFilePath();
        if (!dumpPath.isEmpty())
            crash->setCrashDumpFilePath(dumpPath);
        if (!logPath.isEmpty())
            crash->setCrashLogFilePath(logPath);
    }

    // Starts a new task; its finish report lands in finishes.
    void startTask()
    {
        // Replacing the pointer destroys the previous task and its connections with it. The report
        // lists are not cleared here, so a test that starts a second task empties m_finishes
        // first. The signals are connected before start() because a task without a crash finishes
        // inside that call.
        m_task = std::make_unique<RIRPrepareCrashUploadTask>();
        QObject::connect(m_task.get(), &RIRPrepareBaseTask::taskDidFinish, m_task.get(),
            [this](const RIRPrepareTaskFinishInfo &info) { m_finishes.append(info.message); });
        QObject::connect(m_task.get(), &RIRPrepareBaseTask::taskDidFail, m_task.get(),
            [this](const RIRPrepareTaskErrorInfo &info) { m_failures.append(info.message); });
        m_task->start();
    }

    // Returns at once if a finish is already listed, and looks only at finishes: a task that
    // reported a failure instead would run into the timeout.
    bool waitFinished(int timeoutMs = 20000)
    {
        return qovtest::waitUntil([this] { return !m_finishes.isEmpty(); }, timeoutMs);
    }

    void failFeedback(int code, const QString &message, int times)
    {
        ASSERT_TRUE(m_server.control("POST", QStringLiteral("/__standin/user/feedback/fail"),
            QJsonDocument(QJsonObject {{"code", code}, {"message", message}, {"times", times}})
                .toJson(QJsonDocument::Compact),
            200))
            << m_server.errorString().toStdString();
    }

    // The feedback bodies the stand-in took, oldest first.
    QList<QJsonObject> feedbackBodies()
    {
        QByteArray reply;
        EXPECT_TRUE(
            m_server.control("GET", QStringLiteral("/__standin/user/feedback"), {}, 200, &reply))
            << m_server.errorString().toStdString();
        QList<QJsonObject> bodies;
        for (const QJsonValue &entry :
            QJsonDocument::fromJson(reply).object().value("feedback").toArray()) {
            // Checked for each entry on the way, so every test that reads the bodies also verifies
            // that they were sent as the signed-in user.
            EXPECT_EQ(entry.toObject().value("uid").toInteger(), kUid);
            bodies.append(entry.toObject().value("body").toObject());
        }
        return bodies;
    }

    // One entry for each attempt to store an archive, in the order in which the server lists its
    // requests.
    QList<StandinRequest> storagePuts()
    {
        QList<StandinRequest> puts;
        for (const StandinRequest &request : m_server.requests()) {
            if (request.method == "PUT" && request.path.startsWith("/qov-standin/"))
                puts.append(request);
        }
        return puts;
    }

    // The stored object at url, read with the run's control token.
    QByteArray fetch(const QString &url)
    {
        QByteArray body;
        return m_server.control("GET", QUrl(url).path(), {}, 200, &body) ? body : QByteArray();
    }

    // The entry names of a zip archive, as unzip lists them.
    QStringList archiveEntries(const QByteArray &archive)
    {
        // The same name is overwritten on each call. It lies beside the crash files and not in the
        // task's temp folder, so archivesInTemp() does not count it.
        const QString path = m_crashFiles.filePath("fetched.zip");
        writeFile(path, archive);
        return qovtest::zipEntries(path);
    }

    QString tempFolder() const { return RIRPrepareCrashUploadTask::tempFolderPath(); }

    // The archives left in the temp folder.
    QStringList archivesInTemp() const
    {
        return QDir(tempFolder()).entryList({"*.zip"}, QDir::Files, QDir::Name);
    }

    TempHome m_home; // first: the other members and SetUp use the temporary home
    QTemporaryDir m_crashFiles;
    QString m_dumpPath;
    QString m_logPath;
    std::unique_ptr<SVSStagedAnalytics> m_analytics;
    std::unique_ptr<RIRPrepareCrashUploadTask> m_task;
    QStringList m_finishes;
    QStringList m_failures;
};

TEST_F(RIRPrepareCrashUploadTaskTest, NoRememberedDumpFinishesAtOnceEvenWithALog)
{
    // A log without a dump is not a crash to report, and its path must stay remembered, as the
    // last check shows.
    remember(QString(), m_logPath);

    startTask();

    EXPECT_EQ(m_finishes, QStringList {"No crash file to upload"}) << "finished inside start()";
    EXPECT_TRUE(m_server.requests().isEmpty()) << "nothing is fetched or sent";
    EXPECT_EQ(CrashlyticsPlugin::instance()->getCrashLogFilePath(), m_logPath);
}

TEST_F(RIRPrepareCrashUploadTaskTest, AutomaticReportStoresOnlyThisCrashAndRegistersIt)
{
    // A file left in the staging folder by an earlier attempt, and somebody else's file.
    writeFile(RIRPrepareCrashUploadTask::stagingFolderPath() + "/stale.dmp", "old crash");
    const QString neighbour = writeFile(tempFolder() + "/keep.txt", "not ours");

    startTask();
    ASSERT_TRUE(waitFinished());

    EXPECT_EQ(m_finishes, QStringList {"Crash file upload success"});
    EXPECT_TRUE(m_failures.isEmpty());
    const QList<QJsonObject> bodies = feedbackBodies();
    ASSERT_EQ(bodies.size(), 1);
    const QJsonObject &body = bodies[0];
    EXPECT_EQ(body.keys(), QStringList({"desc", "kind", "resource"}));
    // Checks that the value is a JSON number and not a string such as "0". The default of -1 below
    // tells a real 0 from a value that is not a number.
    EXPECT_TRUE(body.value("kind").isDouble());
    EXPECT_EQ(body.value("kind").toInt(-1), 0);
    // Comparing whole values demands an empty string that is present; a missing key would give an
    // undefined value and not match.
    EXPECT_EQ(body.value("desc"), QJsonValue(QString()));
    const QJsonArray resource = body.value("resource").toArray();
    ASSERT_EQ(resource.size(), 1);
    const QString url = resource[0].toString();
    // The pattern is anchored only at the end, so the server's host and port may vary. The name
    // has to be the uid, an underscore and exactly thirteen digits, for example
    // "7_1234567890123.zip".
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("/qov-standin/app/user/feedback/7_\\d{13}\\.zip$"))
            .match(url)
            .hasMatch())
        << url.toStdString();

    // The complete list is compared, so an extra file such as "stale.dmp" fails the test just as a
    // missing one does.
    EXPECT_EQ(archiveEntries(fetch(url)),
        QStringList({"dmpZip/", "dmpZip/0b1c-dump.dmp", "dmpZip/qovlog-2026_12_19.qovlog"}))
        << "the stale file does not travel with this report";

    EXPECT_TRUE(CrashlyticsPlugin::instance()->getCrashDumpFilePath().isEmpty());
    EXPECT_TRUE(CrashlyticsPlugin::instance()->getCrashLogFilePath().isEmpty());
    EXPECT_TRUE(archivesInTemp().isEmpty()) << "the archive is removed";
    EXPECT_FALSE(QFileInfo::exists(RIRPrepareCrashUploadTask::stagingFolderPath()));
    EXPECT_TRUE(QFileInfo::exists(neighbour)) << "the rest of \"temp\" stays";
    EXPECT_TRUE(QFileInfo::exists(m_dumpPath)) << "the originals are the crash service's";
    EXPECT_TRUE(m_analytics->events("AfterCreateFail").isEmpty());
}

TEST_F(RIRPrepareCrashUploadTaskTest, EmptyOrMissingLogPacksTheDumpAlone)
{
    // A log can be absent in two ways: no path was remembered, or the remembered path names a file
    // that no longer exists. In both the dump has to be sent without it.
    const QList<QString> logs {QString(), m_crashFiles.filePath("gone.qovlog")};
    for (const QString &log : logs) {
        SCOPED_TRACE(log.toStdString());
        remember(m_dumpPath, log);
        m_finishes.clear();
        // Requests and feedback of the previous round are dropped, so the single body expected
        // below belongs to this round.
        ASSERT_TRUE(m_server.clearRequests());
        ASSERT_TRUE(m_server.control("DELETE", "/__standin/user/feedback", {}, 200));

        startTask();
        ASSERT_TRUE(waitFinished());

        EXPECT_EQ(m_finishes, QStringList {"Crash file upload success"});
        const QList<QJsonObject> bodies = feedbackBodies();
        ASSERT_EQ(bodies.size(), 1);
        const QString url = bodies[0].value("resource").toArray().at(0).toString();
        EXPECT_EQ(archiveEntries(fetch(url)), QStringList({"dmpZip/", "dmpZip/0b1c-dump.dmp"}));
    }
}

TEST_F(RIRPrepareCrashUploadTaskTest, AskingFirstWhenAutomaticReportsAreOff)
{
    SettingsPlugin::instance()->general()->setShouldAutoReportCrash(false);

    {
        SCOPED_TRACE("取消 forgets the crash and sends nothing");
        // Set up before the task starts, because a modal question may hold start() until it is
        // answered. Index 0 is the first of the button texts checked below, "取消".
        AlertClicker refuse(QString(), 0);
        startTask();
        ASSERT_TRUE(refuse.waitClicked());
        EXPECT_EQ(refuse.title(),
            QStringLiteral("软件刚刚遇到了崩溃问题。是否允许上传崩溃日志，以供开发人员排查？"));
        EXPECT_EQ(refuse.buttonTexts(), QStringList({"取消", "确定"}));
        ASSERT_TRUE(waitFinished());
        EXPECT_EQ(m_finishes, QStringList {"User refused to report crash dump."});
        EXPECT_TRUE(CrashlyticsPlugin::instance()->getCrashDumpFilePath().isEmpty());
        EXPECT_TRUE(CrashlyticsPlugin::instance()->getCrashLogFilePath().isEmpty());
        EXPECT_TRUE(QFileInfo::exists(m_dumpPath)) << "the files stay on disk";
        EXPECT_TRUE(m_server.requests().isEmpty());
    }
    {
        SCOPED_TRACE("确定 uploads");
        // The refusal above made the crash service forget both paths, so they are set again for
        // the second answer.
        remember(m_dumpPath, m_logPath);
        m_finishes.clear();
        AlertClicker agree(QString(), 1);
        startTask();
        ASSERT_TRUE(agree.waitClicked());
        ASSERT_TRUE(waitFinished());
        EXPECT_EQ(m_finishes, QStringList {"Crash file upload success"});
        EXPECT_EQ(feedbackBodies().size(), 1);
    }
}

TEST_F(RIRPrepareCrashUploadTaskTest, FailuresShowTheErrorDialogAndKeepTheCrashForNextLaunch)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QString reason; // the dialog's title and "fail_reason"
        bool toast; // "上报失败:" + reason before the dialog
        bool urlIsFeedback; // "fail_url" names the feedback request, else it is empty
    };
    // The rows follow the upload's stages: credentials, storing the object, registering it. The
    // first two stop before the feedback request, so they expect an empty "fail_url"; only the
    // third has that request to name, and only it expects the toast.
    const QList<Case> cases {
        {"credentials refused",
            [this] {
                StandinRoute route;
                route.path = kStsPath;
                route.status = 403;
                route.body = "forbidden";
                ASSERT_TRUE(m_server.addRoute(route));
            },
            "OSS Token Error", false, false},
        {"storage refuses the object",
            [this] {
                StandinRoute route;
                route.method = "PUT";
                route.path = "/qov-standin/*";
                route.status = 403;
                route.headers = {{"Content-Type", "application/json"}};
                route.body = R"({"code":"AccessDenied","message":"no","requestId":"r-1"})";
                ASSERT_TRUE(m_server.addRoute(route));
            },
            "资源上传失败！", false, false},
        {"feedback answers 500", [this] { failFeedback(500, "服务器开小差了", 0); },
            "服务器开小差了", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_server.clearRoutes());
        ASSERT_TRUE(m_server.control("DELETE", "/__standin/user/feedback", {}, 200));
        // Without a token at hand the task has to ask for credentials again, which gives the first
        // row a request to refuse even if an earlier upload had obtained one.
        OSSService::instance()->setTokenDataModel(nullptr);
        remember(m_dumpPath, m_logPath);
        m_finishes.clear();
        // Events and toasts pile up over the rows, so their counts are noted before the failure is
        // arranged and only what comes on top is judged.
        const int failEventsBefore
            = static_cast<int>(m_analytics->events("AfterCreateFail").size());
        const int toastsBefore = static_cast<int>(toastTexts().size());
        c.arrange();

        AlertClicker cancel(QString(), 0, 20000);
        startTask();
        ASSERT_TRUE(cancel.waitClicked());
        EXPECT_EQ(cancel.title(), c.reason);
        EXPECT_EQ(cancel.buttonTexts(), QStringList({"取消", "重试"}));
        ASSERT_TRUE(waitFinished());
        // The task turns its failure into a finish once the user cancels, so the steps after it in
        // the pipeline are not held up by a lost crash report.
        EXPECT_EQ(m_finishes, QStringList {"User Canceled"});
        EXPECT_TRUE(m_failures.isEmpty()) << "the pipeline never sees a failure";

        const QList<QJsonObject> fails = m_analytics->events("AfterCreateFail");
        ASSERT_EQ(fails.size(), failEventsBefore + 1);
        EXPECT_EQ(fails.last().value("fail_reason").toString(), c.reason);
        const QString failUrl = fails.last().value("fail_url").toString();
        if (c.urlIsFeedback)
            EXPECT_TRUE(failUrl.endsWith(kFeedbackPath)) << failUrl.toStdString();
        else
            EXPECT_TRUE(failUrl.isEmpty()) << failUrl.toStdString();

        // Skips the toasts of earlier rows. With 2 noted before and 3 now, only the third is
        // searched.
        const QStringList toasts = toastTexts().mid(toastsBefore);
        EXPECT_EQ(toasts.contains(QStringLiteral("上报失败:") + c.reason), c.toast)
            << toasts.join('|').toStdString();

        // Both paths must survive a cancelled failure, since they are what a later launch finds
        // the crash by.
        EXPECT_EQ(CrashlyticsPlugin::instance()->getCrashDumpFilePath(), m_dumpPath);
        EXPECT_EQ(CrashlyticsPlugin::instance()->getCrashLogFilePath(), m_logPath);
        EXPECT_TRUE(feedbackBodies().isEmpty());
        EXPECT_FALSE(archivesInTemp().isEmpty()) << "the package stays for a look";
        // Removed by hand so that the next row's check for a leftover archive cannot be met by
        // this one.
        for (const QString &name : archivesInTemp())
            QFile::remove(tempFolder() + "/" + name);
    }
}

TEST_F(RIRPrepareCrashUploadTaskTest, RetryPacksANewlyNamedArchiveAndSucceeds)
{
    // The refusal is set for one request, so the first attempt fails at the feedback stage and the
    // second gets through.
    failFeedback(520, "busy", 1);

    // Index 1 is "重试", the second button of the failure dialog.
    AlertClicker again(QString(), 1, 20000);
    startTask();
    ASSERT_TRUE(again.waitClicked());
    EXPECT_EQ(again.title(), QStringLiteral("busy"));
    ASSERT_TRUE(waitFinished());

    EXPECT_EQ(m_finishes, QStringList {"Crash file upload success"});
    // Both attempts reached the storage, because only the feedback was refused. The address
    // registered in the end has to be that of the second archive, not the first.
    const QList<StandinRequest> puts = storagePuts();
    ASSERT_EQ(puts.size(), 2);
    EXPECT_NE(puts[0].path, puts[1].path) << "a new name for every package";
    const QList<QJsonObject> bodies = feedbackBodies();
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_TRUE(bodies[0].value("resource").toArray().at(0).toString().endsWith(puts[1].path));
    EXPECT_TRUE(archivesInTemp().isEmpty()) << "neither archive is left behind";
    EXPECT_TRUE(CrashlyticsPlugin::instance()->getCrashDumpFilePath().isEmpty());
}

TEST_F(RIRPrepareCrashUploadTaskTest, FailedZipSendsNothing)
{
    // Takes the place of the real zip step until TearDown() clears it, and reports failure by
    // returning false.
    RIRPrepareCrashUploadTask::setZipperForTesting(
        [](const QString &zipPath, const QString &, bool) {
            // What a zip that gives up half-way leaves.
            QFile partial(zipPath);
            // Leaves a four-byte file, so the check for an empty temp folder below shows that the
            // task removed something and not that nothing was ever written.
            if (partial.open(QIODevice::WriteOnly))
                partial.write("PK\x03\x04");
            return false;
        });

    AlertClicker cancel(QString(), 0);
    startTask();
    ASSERT_TRUE(cancel.waitClicked());
    EXPECT_EQ(cancel.buttonTexts(), QStringList({"取消", "重试"}));
    ASSERT_TRUE(waitFinished());

    EXPECT_EQ(m_finishes, QStringList {"User Canceled"});
    EXPECT_TRUE(m_server.requests().isEmpty()) << "no credential, no upload, no feedback";
    EXPECT_TRUE(archivesInTemp().isEmpty()) << "the partial archive goes";
    const QList<QJsonObject> fails = m_analytics->events("AfterCreateFail");
    ASSERT_EQ(fails.size(), 1);
    // Compared with the dialog's title instead of a fixed text: the user and the analytics have to
    // be given the same reason.
    EXPECT_EQ(fails[0].value("fail_reason").toString(), cancel.title());
    EXPECT_EQ(CrashlyticsPlugin::instance()->getCrashDumpFilePath(), m_dumpPath)
        << "the next launch tries again";
}
