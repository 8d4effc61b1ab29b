/*
 * Checks when the notice task shows a notice, how it remembers the ones already closed and how it
 * turns the server's creation time into a date line. A test puts a notice into the upgrade
 * plugin's model, or lets the upgrade checker fetch one from a local server, and then starts the
 * task. With nothing to show the task finishes inside start(); otherwise it leaves a dialog open
 * and finishes when that is closed, and the notice's id joins a stored JSON list. The list, the
 * model and the interface language are shared state, so they have to be set before the task
 * starts.
 */
#include "Feature/Create/Prepare/Tasks/RIRPrepareNoticeTask.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Plugin/Upgrade/UpgradeChecker.h"
#include "Component/Plugin/Upgrade/UpgradeDataModel.h"
#include "Component/Plugin/Upgrade/UpgradePlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkEngine.h"
#include "Feature/Create/Prepare/Tasks/NoticeAlertDailog.h"
#include "support/QtWaiters.h"
#include "support/ScopedEnv.h"
#include "support/StandinServer.h"
#include "support/TempHome.h"

namespace {

using InterfaceLanguageNS::InterfaceLanguage;

// Worked out on each call, so that no path is carried from one test's home to the next.
QString noticeFile()
{
    return PathHelper::appendComponent(
        FileManager::getUserDefaultsFolderPath(), QStringLiteral("notice_ini"));
}

// Reads the raw text and not the task's own parsed list, so the tests pin the stored format, such
// as "[12,15]".
QString storedIds()
{
    return UserDefaults::getString(
        noticeFile(), QStringLiteral("notice_group"), QStringLiteral("notice_key"));
}

// Writes raw text without checking it, which lets a test plant a list that cannot be parsed.
void storeIds(const QString &text)
{
    UserDefaults::setString(
        noticeFile(), QStringLiteral("notice_group"), QStringLiteral("notice_key"), text);
}

// The visibility check skips a dialog that is closed but not yet deleted. Null means that no
// notice is on screen.
NoticeAlertDailog *openNotice()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<NoticeAlertDailog *>(widget);
        if (dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Changes the process's local zone for its lifetime.
class ScopedTimeZone
{
public:
    // The member sets TZ in the initializer list, before the body runs. tzset() then makes the C
    // library read the new value.
    explicit ScopedTimeZone(const QByteArray &zone)
        : m_env("TZ", zone)
    {
        tzset();
    }
    ~ScopedTimeZone() { tzset(); }

private:
    ScopedEnv m_env;
};

class RIRPrepareNoticeTaskTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // The date line depends on the interface language, so it is fixed to Chinese, which gives
        // the form 2023-03-07. The user's setting is kept for TearDown().
        m_general = SettingsPlugin::instance()->general();
        m_savedLanguage = m_general->interfaceLanguage();
        m_general->setInterfaceLanguage(InterfaceLanguage::Chinese);
    }

    void TearDown() override
    {
        // A test that stopped early can leave its notice open. It is closed and its deletion
        // awaited here, so that openNotice() in the next test does not find it.
        if (NoticeAlertDailog *dialog = openNotice()) {
            QPointer<NoticeAlertDailog> watch(dialog);
            dialog->close();
            qovtest::waitUntil([&] { return watch.isNull(); });
        }
        // Null if the finish handler has already deleted the task, and deleting null does nothing.
        // Otherwise this frees a task that is still waiting.
        delete m_task.data();
        UpgradePlugin::instance()->setDataModel(nullptr);
        m_general->setInterfaceLanguage(m_savedLanguage);
    }

    // A version-check reply carrying this notice becomes the upgrade service's model.
    void serveNotice(int id, const QString &title, const QString &createTime,
        const QString &content = QStringLiteral("<p>body</p>"))
    {
        auto *model = new UpgradeDataModel;
        auto *notice = new UpgradeNoticeDataModel;
        notice->setId(id);
        notice->setTitle(title);
        notice->setCreateTime(createTime);
        notice->setContent(content);
        model->setNotice(notice);
        UpgradePlugin::instance()->setDataModel(model);
    }

    // Starts a task; returns its finish message once it has finished, or a null string
    // while it still waits (the task is then kept in m_task).
    QString runTask()
    {
        m_task = new RIRPrepareNoticeTask;
        // A null string stands for "still waiting", so the message of an earlier run has to go
        // before the start.
        m_finished = QString();
        // The task is its own connection context, so both connections disappear with it.
        QObject::connect(m_task.data(), &RIRPrepareBaseTask::taskDidFinish, m_task.data(),
            [this](const RIRPrepareTaskFinishInfo &info) {
                // Taken before the delete, since info may refer to data that goes with the task.
                m_finished = info.message;
                // As the pipeline does: the task goes inside its own finish report.
                delete m_task.data();
            });
        QObject::connect(m_task.data(), &RIRPrepareBaseTask::taskDidFail, m_task.data(),
            [this](const RIRPrepareTaskErrorInfo &) { m_failed = true; });
        m_task->start();
        // The task may be gone once start() returns, so the answer comes from the fixture's copy
        // and m_task is not touched.
        return m_finished;
    }

    SettingsGeneralDataGroup *m_general = nullptr;
    InterfaceLanguage m_savedLanguage = InterfaceLanguage::Chinese;
    QPointer<RIRPrepareNoticeTask> m_task;
    QString m_finished;
    // runTask() does not clear this, so one check at the end covers all runs of a test.
    bool m_failed = false;
};

TEST_F(RIRPrepareNoticeTaskTest, WithoutAReplyOrWithoutANoticeItFinishesAndStoresNothing)
{
    // First case: no model at all. The second one has a model without a notice, and both must end
    // with the same message.
    EXPECT_EQ(runTask(), QStringLiteral("No notice message."));

    UpgradePlugin::instance()->setDataModel(new UpgradeDataModel);
    EXPECT_EQ(runTask(), QStringLiteral("No notice message."));

    EXPECT_EQ(openNotice(), nullptr);
    // Nothing in this test calls storeIds(), so the file would exist only if the task had written
    // it.
    EXPECT_FALSE(QFileInfo::exists(noticeFile()));
    EXPECT_FALSE(m_failed);
}

TEST_F(RIRPrepareNoticeTaskTest, AClosedNoticeIsNotShownAgain)
{
    // 15 is already in the list, so the task ends inside start(). The text must stay as it is,
    // without a second 15.
    storeIds(QStringLiteral("[12,15]"));
    serveNotice(15, QStringLiteral("Maintenance"), QStringLiteral("2023-03-07T10:00:00"));

    EXPECT_EQ(runTask(), QStringLiteral("Notice message has been displayed!"));
    EXPECT_EQ(openNotice(), nullptr);
    EXPECT_EQ(storedIds(), QStringLiteral("[12,15]"));
}

TEST_F(RIRPrepareNoticeTaskTest, ANewNoticeWaitsForGotItThenItsIdIsAppended)
{
    // 12 is not the id of the notice served next, so the notice counts as new and the list should
    // grow to "[12,15]".
    storeIds(QStringLiteral("[12]"));
    serveNotice(15, QStringLiteral("Maintenance"), QStringLiteral("2023-03-07T10:00:00"),
        QStringLiteral("<p>Servers rest tonight.</p>"));

    EXPECT_TRUE(runTask().isNull()) << "the task waits for the notice";
    NoticeAlertDailog *dialog = openNotice();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->title(), QStringLiteral("Maintenance"));
    EXPECT_EQ(dialog->message(), QStringLiteral("2023-03-07"));
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("messageLbl"))->text(),
        QStringLiteral("2023-03-07"));
    EXPECT_TRUE(dialog->findChild<QLabel *>(QStringLiteral("descriptionLbl"))
                    ->text()
                    .contains(QStringLiteral("Servers rest tonight.")));
    EXPECT_EQ(storedIds(), QStringLiteral("[12]")) << "nothing stored while it is open";

    // The dialog deletes itself after closing, possibly on a later turn of the event loop. The
    // guarded pointer shows when that has happened, and the raw pointer is not used after the
    // click.
    QPointer<NoticeAlertDailog> watch(dialog);
    QTest::mouseClick(
        dialog->findChild<CommonButton *>(QStringLiteral("cancelBtn")), Qt::LeftButton);
    // Checked without a wait: the finish report arrives during the click itself.
    EXPECT_EQ(m_finished, QStringLiteral("Notice board has been closed."));
    EXPECT_TRUE(qovtest::waitUntil([&] { return watch.isNull(); }));
    EXPECT_EQ(storedIds(), QStringLiteral("[12,15]"));

    // The next run (same system user, any account) shows nothing for it.
    EXPECT_EQ(runTask(), QStringLiteral("Notice message has been displayed!"));
    EXPECT_EQ(openNotice(), nullptr);
}

TEST_F(RIRPrepareNoticeTaskTest, AnUnreadableStoredListCountsAsEmptyAndIsReplaced)
{
    // The object is valid JSON and even holds 15, but it is not an array. It must not hide notice
    // 15, and after closing the stored text becomes "[15]" as in the other rounds.
    for (const char *stored : {"", "not json", "{\"ids\":[15]}", "[]"}) {
        SCOPED_TRACE(stored);
        storeIds(QString::fromUtf8(stored));
        serveNotice(15, QStringLiteral("Maintenance"), QStringLiteral("2023-03-07T10:00:00"));
        // The caller owns the returned list, hence the unique_ptr. Text that cannot be read gives
        // an empty list, not null.
        const std::unique_ptr<QList<int>> read(RIRPrepareNoticeTask::readFromUserDefaults());
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->isEmpty());

        EXPECT_TRUE(runTask().isNull());
        NoticeAlertDailog *dialog = openNotice();
        ASSERT_NE(dialog, nullptr);
        QPointer<NoticeAlertDailog> watch(dialog);
        // Calls the slot directly; the click on the button is covered by the test above.
        dialog->onCancelClicked();
        EXPECT_EQ(m_finished, QStringLiteral("Notice board has been closed."));
        // Each round must start without the dialog of the one before.
        EXPECT_TRUE(qovtest::waitUntil([&] { return watch.isNull(); }));
        EXPECT_EQ(storedIds(), QStringLiteral("[15]"));
    }
}

TEST_F(RIRPrepareNoticeTaskTest, AnEmptyTextIsNotWritten)
{
    storeIds(QStringLiteral("[3]"));
    // A null text is refused, so it cannot wipe the ids already kept.
    RIRPrepareNoticeTask::writeToUserDefaults(QString());
    EXPECT_EQ(storedIds(), QStringLiteral("[3]"));
}

TEST_F(RIRPrepareNoticeTaskTest, TheDateLineIsTheServersUtcDayInTheInterfaceLanguage)
{
    // The server's time has no zone mark and counts as UTC. 23:30 on the 7th is already 08:30 on
    // the 8th in Tokyo, and 00:30 on the 7th is still 16:30 on the 6th in Los Angeles, yet the day
    // shown stays the 7th. The last rows are refused and give no text: a blank in place of the T,
    // 30 February, hour 24 and a trailing Z.
    const struct
    {
        InterfaceLanguage language;
        const char *zone;
        const char *createTime;
        QString expected;
    } cases[] = {
        {InterfaceLanguage::Chinese, "UTC", "2023-03-07T10:00:00", QStringLiteral("2023-03-07")},
        {InterfaceLanguage::English, "UTC", "2023-03-07T10:00:00", QStringLiteral("March 7, 2023")},
        {InterfaceLanguage::Japanese, "UTC", "2023-03-07T10:00:00",
            QLocale(QLocale::Japanese).monthName(3) + QStringLiteral(" 7, 2023")},
        // Late in the UTC day: a zone ahead of UTC must not move it to the 8th.
        {InterfaceLanguage::Chinese, "Pacific/Kiritimati", "2023-03-07T23:30:00",
            QStringLiteral("2023-03-07")},
        {InterfaceLanguage::English, "Asia/Tokyo", "2023-03-07T23:30:00",
            QStringLiteral("March 7, 2023")},
        // Early in the UTC day: a zone behind must not move it to the 6th.
        {InterfaceLanguage::Chinese, "America/Los_Angeles", "2023-03-07T00:30:00",
            QStringLiteral("2023-03-07")},
        // A time that this zone's clock skips still has its day.
        {InterfaceLanguage::Chinese, "Europe/Berlin", "2023-03-26T02:30:00",
            QStringLiteral("2023-03-26")},
        {InterfaceLanguage::Chinese, "UTC", "", QString()},
        {InterfaceLanguage::Chinese, "UTC", "2023-03-07 10:00:00", QString()},
        {InterfaceLanguage::Chinese, "UTC", "2023-02-30T10:00:00", QString()},
        {InterfaceLanguage::Chinese, "UTC", "2023-03-07T24:00:00", QString()},
        {InterfaceLanguage::English, "UTC", "2023-03-07T10:00:00Z", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(static_cast<int>(c.language))
                         .arg(QLatin1String(c.zone), QLatin1String(c.createTime))
                         .toStdString());
        // Lives for one round, so the zone is in force while dateText() runs for this case.
        const ScopedTimeZone zone(c.zone);
        // Kiritimati is 14 hours ahead of UTC, so 23:30 on the 7th reads 13:30 on the 8th there.
        if (qstrcmp(c.zone, "Pacific/Kiritimati") == 0) {
            // The zone change has reached Qt, else these cases prove nothing.
            ASSERT_EQ(QDateTime(QDate(2023, 3, 7), QTime(23, 30), Qt::UTC).toLocalTime().date(),
                QDate(2023, 3, 8));
        }
        m_general->setInterfaceLanguage(c.language);
        // A null and an empty QString compare equal, so either one passes for the refused texts.
        EXPECT_EQ(RIRPrepareNoticeTask::dateText(QString::fromLatin1(c.createTime)), c.expected);
    }
}

TEST_F(RIRPrepareNoticeTaskTest, TheLocaleFollowsTheInterfaceLanguage)
{
    const struct
    {
        InterfaceLanguage language;
        QLocale::Language expected;
    } cases[] = {
        {InterfaceLanguage::Chinese, QLocale::Chinese},
        {InterfaceLanguage::English, QLocale::English},
        {InterfaceLanguage::Japanese, QLocale::Japanese},
    };
    for (const auto &c : cases) {
        m_general->setInterfaceLanguage(c.language);
        // Compares the language alone; the territory of the locale is left open.
        EXPECT_EQ(RIRPrepareNoticeTask::getLocal().language(), c.expected);
    }
}

// The road of the running program: the launch's version check brings the notice set on the
// stand-in, and the prepare task shows it once.
TEST_F(RIRPrepareNoticeTaskTest, ANoticeOfTheVersionReplyIsShownOnce)
{
    MetaRegistry::registerMetaTypes();
    StandinServer server;
    ASSERT_TRUE(server.start()) << server.errorString().toStdString();
    // The address can be built only after start(), when the server's port is known.
    const ScopedEnv serverUrl(
        "QOV_SERVER_URL", QStringLiteral("http://127.0.0.1:%1").arg(server.httpPort()).toUtf8());
    QOVNetworkEngine::instance()->setServerType(QOVNetworkEngine::Online);
    const QString savedVersion = AppInfo::instance()->version();
    AppInfo::instance()->setVersion(QStringLiteral("1.8.6"));
    // The time is late in the UTC day, so the date line checked below would show the 8th if the
    // day were moved to a zone far enough ahead.
    const QJsonObject notice {{"id", 7}, {"title", "Maintenance"},
        {"content", "<p>Servers rest tonight.</p>"}, {"create_time", "2023-03-07T23:30:00"}};
    ASSERT_TRUE(server.control("POST", QStringLiteral("/__standin/version"),
        QJsonDocument(QJsonObject {{"notice", notice}}).toJson(), 200, nullptr))
        << server.errorString().toStdString();

    UpgradeChecker checker;
    // The reply brings a notice but no newer version, so this signal marks the end of the check.
    // The spy is attached before the check starts, and the task must not run until the signal has
    // come.
    QSignalSpy noNewVersion(&checker, &UpgradeChecker::noNewVersion);
    checker.startCheck(UpgradeChecker::Launch);
    ASSERT_TRUE(qovtest::waitForSignals(noNewVersion, 1, 15000));
    AppInfo::instance()->setVersion(savedVersion);

    // serveNotice() is not used here: the task finds the model that the check has left in the
    // upgrade plugin.
    EXPECT_TRUE(runTask().isNull());
    NoticeAlertDailog *dialog = openNotice();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), QStringLiteral("Maintenance"));
    EXPECT_EQ(dialog->message(), QStringLiteral("2023-03-07"));
    QPointer<NoticeAlertDailog> watch(dialog);
    QTest::mouseClick(
        dialog->findChild<CommonButton *>(QStringLiteral("cancelBtn")), Qt::LeftButton);
    EXPECT_TRUE(qovtest::waitUntil([&] { return watch.isNull(); }));
    // No list was stored before, so the new one holds just this id.
    EXPECT_EQ(storedIds(), QStringLiteral("[7]"));

    // The same model is still in place. Only the stored id keeps the notice from opening again.
    EXPECT_EQ(runTask(), QStringLiteral("Notice message has been displayed!"));
}

} // namespace
