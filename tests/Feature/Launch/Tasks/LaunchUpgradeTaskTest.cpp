#include "Feature/Launch/Tasks/LaunchUpgradeTask.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sodium.h>

#include <functional>
#include <memory>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Upgrade/UpgradeAgency.h"
#include "Component/Plugin/Upgrade/UpgradeAlertDialog.h"
#include "Component/Plugin/Upgrade/UpgradeChecker.h"
#include "Component/Plugin/Upgrade/UpgradePlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkEngine.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Platform/CodeSignature/CodeSignature.h"
#include "Platform/ProcessControl/ProcessControl.h"
#include "Platform/ProcessControl/ProcessRecord.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/ScenarioChild.h"
#include "support/StandinServer.h"
#include "support/TempHome.h"

namespace {

UpgradeAlertDialog *visibleOffer()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *alert = qobject_cast<UpgradeAlertDialog *>(widget);
        if (alert && alert->isVisible())
            return alert;
    }
    return nullptr;
}

// Waits for the checker's update offer and clicks its button: "actionButton0" postpones
// (optional) or quits (mandatory), "actionButton1" updates now.
void clickOffer(const char *buttonName)
{
    ASSERT_TRUE(qovtest::waitUntil([] { return visibleOffer() != nullptr; }, 15000));
    auto *button = visibleOffer()->findChild<CommonButton *>(QLatin1String(buttonName));
    ASSERT_NE(button, nullptr) << buttonName;
    QTest::mouseClick(button, Qt::LeftButton);
}

QString sleepProgram()
{
    return QFileInfo(QStandardPaths::findExecutable(QStringLiteral("sleep"))).canonicalFilePath();
}

// A stand-in playing the product API (offering nothing until told) and the publisher, a
// running 1.8.6, and the leftovers of an earlier update beside the executable and in the
// data folder.
class LaunchUpgradeTaskTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        ASSERT_GE(sodium_init(), 0);
        MetaRegistry::registerMetaTypes();
        ASSERT_TRUE(m_server.start()) << m_server.errorString().toStdString();
        m_hadServerUrl = qEnvironmentVariableIsSet("QOV_SERVER_URL");
        m_savedServerUrl = qgetenv("QOV_SERVER_URL");
        qputenv("QOV_SERVER_URL",
            QStringLiteral("http://127.0.0.1:%1").arg(m_server.httpPort()).toUtf8());
        QOVNetworkEngine::instance()->setServerType(QOVNetworkEngine::Online);
        m_savedVersion = AppInfo::instance()->version();
        AppInfo::instance()->setVersion(QStringLiteral("1.8.6"));
        const QByteArray key = QByteArray::fromHex(
            control("GET", "/__standin/version/key").value("publicKey").toString().toLatin1());
        ASSERT_FALSE(key.isEmpty());
        ASSERT_TRUE(CodeSignature::setPublisherPublicKey(key));
        UpgradePlugin::instance()->setDataModel(nullptr);
    }

    void TearDown() override
    {
        m_task.reset();
        for (const QString &path : leftovers())
            FileManager::deleteFileOrFolder(path);
        CodeSignature::setPublisherPublicKey({});
        UpgradePlugin::instance()->setDataModel(nullptr);
        AppInfo::instance()->setVersion(m_savedVersion);
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(widget))
                widget->deleteLater();
        }
        QApplication::processEvents();
        if (m_hadServerUrl)
            qputenv("QOV_SERVER_URL", m_savedServerUrl);
        else
            qunsetenv("QOV_SERVER_URL");
    }

    QJsonObject control(const QByteArray &verb, const QString &path, const QJsonObject &body = {})
    {
        QByteArray bytes;
        EXPECT_TRUE(m_server.control(
            verb, path, verb == "GET" ? QByteArray() : QJsonDocument(body).toJson(), 200, &bytes))
            << qPrintable(m_server.errorString());
        return QJsonDocument::fromJson(bytes).object();
    }

    // Offers 1.9.0; the stand-in signs the package unless signing says otherwise.
    void offer(QJsonObject tip, const QString &packageName, const QByteArray &package,
        const QJsonObject &signing = {})
    {
        tip.insert("title", "QOV Studio 1.9.0");
        tip.insert("content", "<p>notes</p>");
        tip.insert("version_name", "1.9.0");
        QJsonObject body {{"tip", tip}, {"packageName", packageName},
            {"packageBase64", QString::fromLatin1(package.toBase64())}};
        if (!signing.isEmpty())
            body.insert("signing", signing);
        EXPECT_TRUE(control("POST", "/__standin/version", body).value("configured").toBool());
    }

    static QStringList leftovers()
    {
        const QDir app(FileManager::getAppBundleFolderPath());
        return {app.filePath(QStringLiteral("tempUpdate.zip")),
            app.filePath(QStringLiteral("tempUpdate")),
            QDir(FileManager::getEngineerFolderPath()).filePath(QStringLiteral("upgrade"))};
    }

    static void makeLeftovers()
    {
        const QStringList paths = leftovers();
        QFile zip(paths.at(0));
        ASSERT_TRUE(zip.open(QIODevice::WriteOnly));
        zip.write("PK");
        zip.close();
        ASSERT_TRUE(QDir().mkpath(paths.at(1) + QStringLiteral("/QOV Studio.app")));
        ASSERT_TRUE(QDir().mkpath(paths.at(2) + QStringLiteral("/tempUpdate")));
    }

    static bool anyLeftover()
    {
        for (const QString &path : leftovers()) {
            if (QFileInfo::exists(path))
                return true;
        }
        return false;
    }

    void newTask()
    {
        m_task = std::make_unique<LaunchUpgradeTask>();
        m_task->setTitle(QStringLiteral("版本更新检查"));
        m_finished = std::make_unique<QSignalSpy>(m_task.get(), &LaunchBaseTask::taskDidFinish);
        m_failed = std::make_unique<QSignalSpy>(m_task.get(), &LaunchBaseTask::taskDidFail);
    }

    int reports() const { return static_cast<int>(m_finished->count() + m_failed->count()); }

    bool waitForReport(int timeoutMs = 15000)
    {
        return qovtest::waitUntil([this] { return reports() > 0; }, timeoutMs);
    }

    StandinServer m_server;
    std::unique_ptr<LaunchUpgradeTask> m_task;
    std::unique_ptr<QSignalSpy> m_finished;
    std::unique_ptr<QSignalSpy> m_failed;

private:
    QByteArray m_savedServerUrl;
    bool m_hadServerUrl = false;
    QString m_savedVersion;
};

} // namespace

TEST_F(LaunchUpgradeTaskTest, EachOutcomeOfTheCheckIsOneReport)
{
    enum class Report { Finish, Fail };
    const QString mismatch = QStringLiteral("更新包与签名不符，已停止更新");
    const QJsonObject optional {{"is_hint", true}};
    const QJsonObject mandatory {{"is_hint", true}, {"force_update", true}};
    const QJsonObject badDigest {{"wrongPackageDigest", true}};
    struct Case
    {
        const char *name;
        std::function<void()> setUp;
        const char *button; // null: no offer to answer
        Report report;
        QString message; // empty: the checker's own message
    };
    const Case cases[] = {
        {"no new version", [] {}, nullptr, Report::Finish, QStringLiteral("没有新版本")},
        {"a mandatory offer not marked as hint",
            [&] {
                offer({{"force_update", true}}, QStringLiteral("p.zip"), "x");
            },
            nullptr, Report::Finish, QStringLiteral("没有新版本")},
        {"an optional update postponed", [&] { offer(optional, QStringLiteral("p.zip"), "x"); },
            "actionButton0", Report::Finish, QStringLiteral("取消更新")},
        {"the version request answering 500",
            [&] {
                StandinRoute broken;
                broken.path = QStringLiteral("/api/vx/conf/version");
                broken.status = 500;
                ASSERT_TRUE(m_server.addRoute(broken));
            },
            nullptr, Report::Fail, QString()},
        {"an optional download that is not the signed package",
            [&] { offer(optional, QStringLiteral("QOV-1.9.0.zip"), "zip bytes", badDigest); },
            "actionButton1", Report::Finish, mismatch},
        {"a mandatory download that is not the signed package",
            [&] { offer(mandatory, QStringLiteral("QOV-1.9.0.zip"), "zip bytes", badDigest); },
            "actionButton1", Report::Fail, mismatch},
        {"an optional package that does not unzip",
            [&] { offer(optional, QStringLiteral("QOV-1.9.0.zip"), "this is not a zip"); },
            "actionButton1", Report::Finish, QStringLiteral("解压失败")},
        {"a mandatory package that does not unzip",
            [&] { offer(mandatory, QStringLiteral("QOV-1.9.0.zip"), "this is not a zip"); },
            "actionButton1", Report::Fail, QStringLiteral("解压失败")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        control("POST", "/__standin/version/reset");
        ASSERT_TRUE(m_server.clearRoutes());
        c.setUp();
        makeLeftovers();
        RIRProjectIO::instance()->initNewProject();

        newTask();
        m_task->start();
        EXPECT_FALSE(anyLeftover()) << "removed before the check";
        ASSERT_NE(m_task->checker(), nullptr);
        QSignalSpy requestError(m_task->checker(), &UpgradeChecker::requestErorr);
        if (c.button)
            clickOffer(c.button);
        ASSERT_TRUE(waitForReport());
        QApplication::processEvents();
        ASSERT_EQ(reports(), 1);
        if (c.report == Report::Finish) {
            ASSERT_EQ(m_finished->count(), 1);
            EXPECT_EQ(m_finished->first().at(0).value<LaunchTaskFinishInfo>().message, c.message);
        } else {
            ASSERT_EQ(m_failed->count(), 1);
            const auto error = m_failed->first().at(0).value<LaunchTaskErrorInfo>();
            EXPECT_EQ(error.code, 0);
            const QString expected = c.message.isEmpty() && !requestError.isEmpty()
                ? requestError.first().at(0).toString()
                : c.message;
            EXPECT_FALSE(expected.isEmpty());
            EXPECT_EQ(error.message, expected);
        }
    }
    RIRProjectIO::instance()->initNewProject();
}

TEST_F(LaunchUpgradeTaskTest, ARetryCleansUpAgainWithANewCheckerAndTheOldOneIsCutOff)
{
    StandinRoute broken;
    broken.path = QStringLiteral("/api/vx/conf/version");
    broken.status = 500;
    broken.times = 1;
    ASSERT_TRUE(m_server.addRoute(broken));
    newTask();
    m_task->start();
    ASSERT_TRUE(waitForReport());
    ASSERT_EQ(m_failed->count(), 1);
    const QPointer<UpgradeChecker> first = m_task->checker();

    makeLeftovers();
    m_task->retry();
    EXPECT_FALSE(anyLeftover());
    ASSERT_NE(m_task->checker(), nullptr);
    EXPECT_NE(m_task->checker(), first.data());
    // Whatever the old checker still says reaches no one.
    if (first)
        Q_EMIT first->noNewVersion();
    EXPECT_EQ(m_finished->count(), 0);
    ASSERT_TRUE(qovtest::waitUntil([&] { return m_finished->count() == 1; }, 15000));
    EXPECT_EQ(m_finished->first().at(0).value<LaunchTaskFinishInfo>().message,
        QStringLiteral("没有新版本"));
    EXPECT_EQ(m_failed->count(), 1);
    EXPECT_TRUE(qovtest::waitUntil([&] { return first.isNull(); })) << "the old checker is freed";
}

TEST_F(LaunchUpgradeTaskTest, AFinishedTaskMayBeDeletedInsideItsReport)
{
    newTask();
    QPointer<UpgradeChecker> checker;
    QObject::connect(m_task.get(), &LaunchBaseTask::taskDidFinish, [&] {
        checker = m_task->checker();
        m_task.reset();
    });
    m_task->start();
    ASSERT_TRUE(qovtest::waitUntil([&] { return !m_task; }, 15000));
    EXPECT_TRUE(qovtest::waitUntil([&] { return checker.isNull(); }));
}

TEST_F(LaunchUpgradeTaskTest, OnlyTheRecordedUpdaterIsEndedBeforeTheCheck)
{
    QProcess recorded;
    QProcess namesake;
    for (QProcess *process : {&recorded, &namesake}) {
        process->start(sleepProgram(), {QStringLiteral("600")});
        ASSERT_TRUE(process->waitForStarted(10000));
    }
    ASSERT_TRUE(ProcessRecord::write(
        UpgradeAgency::updaterRecordPath(), ProcessRecord(recorded.processId(), sleepProgram())));

    newTask();
    m_task->start();
    EXPECT_TRUE(recorded.waitForFinished(10000));
    EXPECT_EQ(namesake.state(), QProcess::Running);
    EXPECT_FALSE(QFile::exists(UpgradeAgency::updaterRecordPath()));
    ASSERT_TRUE(waitForReport());
    namesake.kill();
    namesake.waitForFinished(10000);

    EXPECT_EQ(LaunchUpgradeTask::killProcess(QStringLiteral("QovStudioUpdate")),
        static_cast<int>(ProcessControl::EndResult::NoRecord));
}

TEST_F(LaunchUpgradeTaskTest, QuittingAMandatoryUpdateExitsWithoutAReport)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("LaunchUpgradeTaskTest.DISABLED_QuitMandatory"));
}

TEST_F(LaunchUpgradeTaskTest, DISABLED_QuitMandatory)
{
    LogCapture capture;
    offer({{"is_hint", true}, {"force_update", true}}, QStringLiteral("p.zip"), "x");
    newTask();
    m_task->start();
    ASSERT_TRUE(qovtest::waitUntil([] { return visibleOffer() != nullptr; }, 15000));
    auto *quit = visibleOffer()->findChild<CommonButton *>(QStringLiteral("actionButton0"));
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->title(), QStringLiteral("退出程序"));
    QTimer::singleShot(0, [quit] { QTest::mouseClick(quit, Qt::LeftButton); });
    QTimer::singleShot(20000, [] { QCoreApplication::exit(-1); });
    EXPECT_EQ(QCoreApplication::exec(), 0) << "the router's exit ends the event loop";
    EXPECT_EQ(reports(), 0);
    EXPECT_TRUE(capture.contains(QStringLiteral("application exit has been scheduled")));
}
