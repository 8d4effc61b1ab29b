#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Plugin/Analytics/VisualAnalytics.h"
#include "Component/Plugin/Analytics/VisualAnalyticsDialog.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Platform/Analytics/AnalyticsSinkSuite.h"
#include "Platform/Analytics/Sdk.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

class AnalyticsPluginTest : public AnalyticsSinkSuite
{
protected:
    void SetUp() override
    {
        AnalyticsSinkSuite::SetUp();
        setSetting(AnalyticsPlugin::kSinkUrlKey, server().httpsUrl(QStringLiteral("/")).toString());
        AppInfo::instance()->setChannel(QStringLiteral("test_channel"));
        AppInfo::instance()->setVersion(QStringLiteral("1.2.3"));
    }

    void TearDown() override
    {
        AnalyticsPlugin::shutdown(true);
        UserPlugin::instance()->setUserDataModel(nullptr);
    }

    static void setSetting(const QString &key, const QString &value)
    {
        UserDefaults::setString(
            AnalyticsPlugin::settingsFilePath(), AnalyticsPlugin::kSettingsGroup, key, value);
    }

    static AnalyticsPlugin *plugin() { return AnalyticsPlugin::instance(); }

    QString stagingPath() const
    {
        return m_home.dataFolder() + QStringLiteral("/staging/sensors_staging_file");
    }

    static void signIn(int uid)
    {
        auto *user = new UserDataModel();
        user->setUid(uid);
        UserPlugin::instance()->setUserDataModel(user);
    }

    static void waitForFlushes()
    {
        ASSERT_NE(plugin()->flushPool(), nullptr);
        ASSERT_TRUE(plugin()->flushPool()->waitForDone(30000));
    }
};

TEST_F(AnalyticsPluginTest, SetUpLogsItsStepsAndCreatesTheStagingFileOnce)
{
    LogCapture log;
    ASSERT_TRUE(AnalyticsPlugin::initSetup());
    EXPECT_TRUE(AnalyticsPlugin::hasInitialized());
    EXPECT_TRUE(log.contains("sensors sdk init:"));
    EXPECT_TRUE(log.contains("sensors distinct_id:"));
    EXPECT_TRUE(log.contains("sensors staging_file created."));
    EXPECT_TRUE(log.contains("sensors sdk initialized: true"));
    EXPECT_TRUE(QFile::exists(stagingPath()));
    ASSERT_NE(plugin()->flushTimer(), nullptr);
    EXPECT_EQ(plugin()->flushTimer()->interval(), 60000);
    EXPECT_FALSE(plugin()->flushTimer()->isActive()) << "the first event starts it";
    EXPECT_EQ(plugin()->flushPool()->maxThreadCount(), 5);

    AnalyticsPlugin::shutdown(false);
    EXPECT_FALSE(AnalyticsPlugin::hasInitialized());
    EXPECT_EQ(plugin()->flushTimer(), nullptr);
    EXPECT_EQ(plugin()->flushPool(), nullptr);
    ASSERT_TRUE(AnalyticsPlugin::initSetup()) << "a logout sets the service up again";
    EXPECT_TRUE(log.contains("sensors staging_file existed."));
    EXPECT_NE(plugin()->flushTimer(), nullptr);
    EXPECT_NE(plugin()->flushPool(), nullptr);

    // The sink URL carries the access token.
    EXPECT_FALSE(log.contains(AnalyticsPlugin::kDefaultSinkToken));
    EXPECT_FALSE(log.contains(QStringLiteral("/sa")));
}

TEST_F(AnalyticsPluginTest, EventsBeforeSetUpAreDroppedAndStartNothing)
{
    LogCapture log;
    AnalyticsPlugin::event(QStringLiteral("Early"), {{QStringLiteral("secret"), 12345}});
    EXPECT_TRUE(
        log.contains("analytics event not recorded (service not initialised): Early secret"));
    EXPECT_FALSE(log.contains("12345"));

    ASSERT_TRUE(AnalyticsPlugin::initSetup());
    EXPECT_EQ(sensors_analytics::Sdk::PendingCount(), 0);
    EXPECT_FALSE(plugin()->flushTimer()->isActive());
    AnalyticsPlugin::event(QString(), {});
    EXPECT_FALSE(plugin()->flushTimer()->isActive()) << "an empty name is no event";
    AnalyticsPlugin::event(QStringLiteral("First"), {});
    EXPECT_TRUE(plugin()->flushTimer()->isActive());
    EXPECT_EQ(sensors_analytics::Sdk::PendingCount(), 1);
}

TEST_F(AnalyticsPluginTest, EventsReachTheSinkWithTheCommonProperties)
{
    signIn(77);
    ASSERT_TRUE(AnalyticsPlugin::initSetup());
    LogCapture log;
    AnalyticsPlugin::event(QStringLiteral("LaunchEnd"),
        {{QStringLiteral("uid"), QStringLiteral("spoofed")}, {QStringLiteral("count"), 3},
            {QStringLiteral("ratio"), 0.5}, {QStringLiteral("flag"), false},
            {QStringLiteral("big"), qint64(1) << 40}, {QStringLiteral("unsigned"), 7u},
            {QStringLiteral("list"), QStringList {"a", "b"}},
            {QStringLiteral("none"), QVariant()}});
    plugin()->flushSdk();
    ASSERT_TRUE(waitForSinkRequests(1));

    const QList<StandinRequest> requests = sinkRequests();
    EXPECT_EQ(requests[0].query,
        QStringLiteral("token=%1&project=default").arg(AnalyticsPlugin::kDefaultSinkToken));
    const QList<QJsonObject> records = sinkRecords();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0]["event"].toString(), "LaunchEnd");
    const QJsonObject expected {
        {"uid", "77"}, // the common property wins
        {"device_id", AppInfo::getDeviceID()},
        {"app_version", "1.2.3"},
        {"os", AppInfo::getOSName()},
        {"os_version", AppInfo::getSysInfo()},
        {"channel", "test_channel"},
        {"$is_first_day", true},
        {"count", 3},
        {"ratio", 0.5},
        {"flag", false},
        {"big", qint64(1) << 40},
        {"unsigned", "7"},
        {"list", R"(["a","b"])"},
        {"none", ""},
    };
    EXPECT_EQ(records[0]["properties"].toObject(), expected)
        << QJsonDocument(records[0]["properties"].toObject()).toJson().toStdString();

    // The log names the properties; their values may identify the user.
    EXPECT_TRUE(log.contains("sensors event data: LaunchEnd "
                             "$is_first_day,app_version,big,channel,count,device_id,flag,list,"
                             "none,os,os_version,ratio,uid,unsigned"))
        << log.messages().join('\n').toStdString();
    EXPECT_FALSE(log.contains("spoofed"));
}

struct FirstDayCase
{
    const char *name;
    QString stored; // null: nothing stored
    bool expected;
};

TEST_F(AnalyticsPluginTest, OnlyTheFirstDayOfUseIsTheFirstDay)
{
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const std::vector<FirstDayCase> cases = {
        {"first launch", QString(), true},
        {"later launch on the first day", today, true},
        {"a later day", QDate::currentDate().addDays(-1).toString(Qt::ISODate), false},
        {"damaged record", QStringLiteral("yesterday"), true},
    };
    for (const FirstDayCase &c : cases) {
        SCOPED_TRACE(c.name);
        UserDefaults::remove(AnalyticsPlugin::settingsFilePath(), AnalyticsPlugin::kSettingsGroup,
            AnalyticsPlugin::kFirstDayKey);
        if (!c.stored.isNull())
            setSetting(AnalyticsPlugin::kFirstDayKey, c.stored);
        ASSERT_TRUE(AnalyticsPlugin::initSetup());
        EXPECT_EQ(plugin()->getCommonParams().value(QStringLiteral("$is_first_day")),
            QVariant(c.expected));
        if (c.expected) {
            EXPECT_EQ(UserDefaults::getString(AnalyticsPlugin::settingsFilePath(),
                          AnalyticsPlugin::kSettingsGroup, AnalyticsPlugin::kFirstDayKey),
                today);
        }
        AnalyticsPlugin::shutdown(false);
    }
}

TEST_F(AnalyticsPluginTest, EnterMainPageFlushesAtOnce)
{
    ASSERT_TRUE(AnalyticsPlugin::initSetup());
    AnalyticsPlugin::event(QStringLiteral("LaunchStart"), {});
    AnalyticsPlugin::event(QStringLiteral("EnterMainPage"), {});
    ASSERT_TRUE(waitForSinkRequests(1));
    waitForFlushes();
    EXPECT_EQ(sinkEventNames(), (QStringList {"LaunchStart", "EnterMainPage"}));
    EXPECT_EQ(sensors_analytics::Sdk::PendingCount(), 0);
}

TEST_F(AnalyticsPluginTest, AFailedFlushKeepsTheEventsForTheNextOne)
{
    StandinRoute failing {"POST", "/sa", 503, {}, "down"};
    failing.times = 1;
    addRoute(failing);
    ASSERT_TRUE(AnalyticsPlugin::initSetup());
    AnalyticsPlugin::event(QStringLiteral("A"), {});
    AnalyticsPlugin::event(QStringLiteral("B"), {});
    plugin()->flushSdk();
    waitForFlushes();
    ASSERT_EQ(sinkRequests().size(), 1);
    EXPECT_EQ(stagingLines(stagingPath()).size(), 2);

    plugin()->flushSdk();
    waitForFlushes();
    ASSERT_EQ(sinkRequests().size(), 2);
    EXPECT_EQ(sinkRequests()[0].body, sinkRequests()[1].body) << "the same records, once more";
    EXPECT_TRUE(stagingLines(stagingPath()).isEmpty());
}

TEST_F(AnalyticsPluginTest, ShutdownWaitsForThePoolBeforeStoppingTheClient)
{
    StandinRoute slow {"POST", "/sa", 200, {}, R"({"code":0})"};
    slow.delayMs = 800;
    addRoute(slow);
    ASSERT_TRUE(AnalyticsPlugin::initSetup());
    AnalyticsPlugin::event(QStringLiteral("EnterMainPage"), {});

    AnalyticsPlugin::shutdown(true);
    // Had the client stopped mid-flush, the accepted batch would still be staged.
    EXPECT_EQ(sinkRequests().size(), 1);
    EXPECT_TRUE(stagingLines(stagingPath()).isEmpty());
    EXPECT_FALSE(AnalyticsPlugin::hasInitialized());
    EXPECT_FALSE(sensors_analytics::Sdk::IsInitialized());

    LogCapture log;
    AnalyticsPlugin::event(QStringLiteral("Late"), {});
    EXPECT_TRUE(log.contains("analytics event not recorded (service not initialised): Late"));
}

TEST_F(AnalyticsPluginTest, AMalformedSinkAddressFailsTheSetUp)
{
    setSetting(AnalyticsPlugin::kSinkUrlKey, QStringLiteral("ftp://127.0.0.1/x"));
    LogCapture log;
    EXPECT_FALSE(AnalyticsPlugin::initSetup());
    EXPECT_FALSE(AnalyticsPlugin::hasInitialized());
    EXPECT_TRUE(log.contains("sensors sdk init failed!"));
    EXPECT_TRUE(log.contains("sensors sdk initialized: false"));
    EXPECT_FALSE(log.contains("ftp://"));
    AnalyticsPlugin::event(QStringLiteral("A"), {});
    AnalyticsPlugin::login();
    EXPECT_EQ(sensors_analytics::Sdk::PendingCount(), 0);
}

TEST_F(AnalyticsPluginTest, WithoutASinkAddressEventsStayStaged)
{
    UserDefaults::remove(AnalyticsPlugin::settingsFilePath(), AnalyticsPlugin::kSettingsGroup,
        AnalyticsPlugin::kSinkUrlKey);
    EXPECT_TRUE(AnalyticsPlugin::serverUrl().isEmpty());
    ASSERT_TRUE(AnalyticsPlugin::initSetup());
    AnalyticsPlugin::event(QStringLiteral("EnterMainPage"), {});
    waitForFlushes();
    EXPECT_EQ(stagingLines(stagingPath()).size(), 1);
    EXPECT_TRUE(sinkRequests().isEmpty());
}

TEST_F(AnalyticsPluginTest, TheSinkUrlIsBuiltFromItsSettings)
{
    setSetting(AnalyticsPlugin::kSinkUrlKey, QStringLiteral("https://sink.example.test:8443/a/"));
    EXPECT_EQ(AnalyticsPlugin::serverUrl(),
        QStringLiteral("https://sink.example.test:8443/a/sa?token=%1&project=default")
            .arg(AnalyticsPlugin::kDefaultSinkToken));
    setSetting(AnalyticsPlugin::kSinkTokenKey, QStringLiteral("0123456789abcdef"));
    EXPECT_EQ(AnalyticsPlugin::serverUrl(),
        QStringLiteral(
            "https://sink.example.test:8443/a/sa?token=0123456789abcdef&project=default"));
    // Another local user may hold a loopback port first.
    setSetting(AnalyticsPlugin::kSinkUrlKey, QStringLiteral("http://127.0.0.1:8080"));
    EXPECT_EQ(
        AnalyticsPlugin::serverUrl(), QStringLiteral("http://127.0.0.1:8080/sa?project=default"));
}

TEST_F(AnalyticsPluginTest, LoginAttributesLaterEventsToTheUser)
{
    ASSERT_TRUE(AnalyticsPlugin::initSetup());
    signIn(77);
    LogCapture log;
    AnalyticsPlugin::login();
    EXPECT_TRUE(log.contains("ProfileSetOnce - user_source: test_channel"));
    AnalyticsPlugin::event(QStringLiteral("LoginEnd"), {});
    plugin()->flushSdk();
    waitForFlushes();

    const QList<QJsonObject> records = sinkRecords();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0]["type"].toString(), "profile_set_once");
    EXPECT_EQ(records[0]["properties"].toObject(), (QJsonObject {{"user_source", "test_channel"}}));
    EXPECT_EQ(records[1]["distinct_id"].toString(), "77");
    EXPECT_EQ(records[1]["login_id"].toString(), "77");
}

TEST_F(AnalyticsPluginTest, EventsFromAnotherThreadAreStagedAtOnce)
{
    ASSERT_TRUE(AnalyticsPlugin::initSetup());
    std::unique_ptr<QThread> worker(QThread::create([] {
        AnalyticsPlugin::event(QStringLiteral("FromWorker"), {{"n", 1}});
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(5000));
    EXPECT_EQ(sensors_analytics::Sdk::PendingCount(), 1);
    EXPECT_EQ(stagingLines(stagingPath()).size(), 1);
    // The timer belongs to the GUI thread and starts there.
    EXPECT_TRUE(qovtest::waitUntil([] { return plugin()->flushTimer()->isActive(); }));
}

TEST_F(AnalyticsPluginTest, ACrashHandlerThreadKeepsItsLastEventForTheNextLaunch)
{
    ASSERT_TRUE(AnalyticsPlugin::initSetup());
    std::unique_ptr<QThread> crashReporter(QThread::create([] {
        AnalyticsPlugin::event(QStringLiteral("ExitApp"), {{"reason", "Crash"}});
        AnalyticsPlugin::shutdown(true);
    }));
    crashReporter->start();
    ASSERT_TRUE(crashReporter->wait(10000));
    EXPECT_FALSE(AnalyticsPlugin::hasInitialized());
    EXPECT_FALSE(sensors_analytics::Sdk::IsInitialized());
    const QStringList staged = stagingLines(stagingPath());
    ASSERT_EQ(staged.size(), 1);
    EXPECT_TRUE(staged[0].contains(QStringLiteral("\"event\":\"ExitApp\"")));
    EXPECT_TRUE(qovtest::waitUntil([] {
        return !plugin()->flushTimer() && !plugin()->flushPool();
    })) << "the GUI thread releases the timer and the pool";

    ASSERT_TRUE(AnalyticsPlugin::initSetup()); // the next launch
    plugin()->flushSdk();
    waitForFlushes();
    EXPECT_EQ(sinkEventNames(), QStringList {"ExitApp"});
}

TEST_F(AnalyticsPluginTest, TheViewerReceivesEveryTrackedEventOnceShown)
{
    ASSERT_TRUE(AnalyticsPlugin::initSetup());
    AnalyticsPlugin::event(QStringLiteral("Unseen"), {});
    AnalyticsPlugin::showVisualAnalyticsDialog();
    ASSERT_NE(plugin()->visualAnalytics(), nullptr);
    VisualAnalyticsDialog *dialog = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<VisualAnalyticsDialog *>(widget);
            found && found->isVisible())
            dialog = found;
    }
    ASSERT_NE(dialog, nullptr);
    AnalyticsPlugin::event(QStringLiteral("Seen"), {{QStringLiteral("n"), 1}});
    EXPECT_TRUE(dialog->getEventText().startsWith(QStringLiteral("【Event Name】: Seen,\n")));
    EXPECT_FALSE(dialog->getEventText().contains(QStringLiteral("Unseen")));

    AnalyticsPlugin::shutdown(true);
    EXPECT_EQ(plugin()->visualAnalytics(), nullptr);
    const QStringList files
        = QDir(m_home.dataFolder() + QStringLiteral("/VisualAnalytics")).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile record(m_home.dataFolder() + QStringLiteral("/VisualAnalytics/") + files[0]);
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(record.readAll()).contains(QStringLiteral("    n: 1,\n")));
}

} // namespace
