/*
 * Checks how QOVBridgeService decides whether to offer its plug-in, and how the ask and retry
 * dialogs act on that decision. The first tests call the decision functions directly with tables
 * of versions, files and links. The later ones let the service raise real alerts, have an
 * AlertClicker press a button, and then look at toasts, log lines, settings refreshes and the
 * files on disk. The service reads its state from the fixture's temporary home and the AppInfo
 * singleton, so versions and files have to be in place before it is asked.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>

#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSStagedAnalytics.h"
#include "Feature/Settings/Model/SettingsBaseModel.h"
#include "Feature/Settings/Model/SettingsDialogModel.h"
#include "Feature/Settings/SettingsDialog.h"
#include "Feature/Settings/SettingsManager.h"
#include "InstallFixture.h"
#include "support/AlertClicker.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/ToastPage.h"

// What decides whether the plug-in is offered, and the dialogs that offer it.
namespace {

using Result = QOVBridgeService::InstallCheckResult;

// The settings dialog on the common page, whose model counts the refreshes the installation
// asks of it. Hidden, so that the install toasts land on the test's page.
class OpenCommonPage
{
public:
    OpenCommonPage()
    {
        SettingsManager::instance()->handleOpenSettings(SettingsPage::Common);
        SettingsManager::instance()->dialog()->hide();
        // m_model is already set here, because its default member initializer runs before the
        // constructor body.
        SettingsManager::instance()->dialogModel()->setSettingAgent(m_model);
    }

    // Gives -1 once the model has been destroyed, so a lost model cannot pass for zero refreshes.
    int count() const { return m_model ? m_model->updates : -1; }

private:
    struct Model : SettingsBaseModel
    {
        QWidget *areaWidget(const QVariant &) override { return nullptr; }
        void updateSetting() override { ++updates; }
        int updates = 0;
    };
    QPointer<Model> m_model = new Model;
};

class InstallCheckTest : public InstallFixture
{
protected:
    const QString kRetryDialog = QStringLiteral("QOVBridgeInstallRetryDialog");
    const QString kAskDialog = QStringLiteral("QOVBridgeInstallAskDialog");

    // The bundle folder has to exist already, since opening a file for writing creates no folders.
    static void writeInstalledVersion(const QByteArray &bytes)
    {
        QFile file(QOVBridgeService::installedVstPath() + QStringLiteral("/version"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static bool alertVisible()
    {
        // Lets a dialog that is still queued come up first; otherwise false could just mean that
        // the look came too early.
        QCoreApplication::processEvents();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<CommonAlertDialog *>(widget) && widget->isVisible())
                return true;
        }
        return false;
    }
};

TEST(InstallCompareVersionTest, ComparesPartByPart)
{
    struct Row
    {
        const char *a;
        const char *b;
        bool bGreater;
    };
    // The expected value is true when b is newer than a. Parts compare as numbers, so 1.10.0 beats
    // 1.2.0 although it sorts lower as text. Both sides need three parts: "1.0" against "1.0.1"
    // gives false, where padding it to 1.0.0 would give true. The 255 and 256 rows cross the range
    // of one byte.
    const Row rows[] = {
        {"1.0.0", "1.0.1", true},
        {"1.0.1", "1.0.0", false},
        {"1.0.0", "1.0.0", false},
        {"1.0.0", "1.0", false},
        {"1.0", "1.0.1", false},
        {"1.2.0", "1.10.0", true},
        {"1.0.x", "1.0.1", true}, // x counts as 0
        {"", "1.0.0", false},
        {"1..0", "1.0.1", true}, // the empty part counts as 0
        {"1.255.9", "1.256.0", true},
        {"1.256.0", "1.255.9", false},
        {"0.0.99999999999", "0.1.0", true}, // too large for 32 bits: 0
        {"2.0.0", "1.99.99", false},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(
            QOVBridgeService::compareVersion(QString::fromUtf8(row.a), QString::fromUtf8(row.b)),
            row.bGreater)
            << row.a << " vs " << row.b;
    }
}

TEST_F(InstallCheckTest, NeedOfInstallationFollowsFilesAndVersion)
{
    struct Row
    {
        const char *what;
        bool link;
        bool linkTargetGone;
        QByteArray version; // empty: no bundle
        Result expected;
        QString reported;
    };
    // The fixture pins the plug-in version to 1.0.0, which makes 0.9.0 older. A bundle counts as
    // installed only with a link whose target exists. The two-part "0.9" cannot be ranked, so it
    // asks for nothing but is still reported. The last file has 5 + 64 = 69 bytes and is reported
    // as empty, although it starts with an older version.
    const Row rows[] = {
        {"nothing installed", false, false, {}, Result::NotInstalled, {}},
        {"bundle without link", false, false, "0.9.0", Result::NotInstalled, {}},
        {"link to a target that is gone", true, true, "0.9.0", Result::NotInstalled, {}},
        {"older bundle", true, false, "0.9.0\n", Result::LowerVersionInstalled, "0.9.0"},
        {"same version", true, false, "1.0.0", Result::NoNeedToInstall, "1.0.0"},
        {"newer bundle", true, false, "1.0.1", Result::NoNeedToInstall, "1.0.1"},
        {"version not of three parts", true, false, "0.9", Result::NoNeedToInstall, "0.9"},
        {"version file too long", true, false, "0.9.0" + QByteArray(64, ' '),
            Result::NoNeedToInstall, {}},
    };
    const QString link = QOVBridgeService::launcherLinkPath();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // The rows share one home, so what the previous row left goes first. QFile::link does not
        // overwrite an existing name, and QFile::remove deletes the link itself, not the
        // executable behind it.
        QDir(QOVBridgeService::installedVstPath()).removeRecursively();
        QFile::remove(link);
        if (!row.version.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(QOVBridgeService::installedVstPath()));
            writeInstalledVersion(row.version);
        }
        if (row.link) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(link).path()));
            // The running test executable serves as a target that surely exists; "gone" is never
            // created, which leaves the link dangling.
            ASSERT_TRUE(QFile::link(row.linkTargetGone ? m_home.home() + QStringLiteral("/gone")
                                                       : QCoreApplication::applicationFilePath(),
                link));
        }
        // A marker that shows whether the check wrote to its out parameter at all.
        QString installed = QStringLiteral("unchanged");
        EXPECT_EQ(m_service->checkNeedInstallVst(installed), int(row.expected));
        // NotInstalled must leave the marker alone. The overlong file also has a null expected
        // text but another result, so there the marker must have been replaced by an empty string.
        EXPECT_EQ(installed,
            row.reported.isNull() && row.expected == Result::NotInstalled
                ? QStringLiteral("unchanged")
                : row.reported);
    }
}

TEST_F(InstallCheckTest, OffersOncePerApplicationVersion)
{
    AppInfo::instance()->setVersion(QStringLiteral("1.8.6"));
    QString installed;
    EXPECT_EQ(m_service->checkOnceStartAskInstallation(installed), int(Result::NotInstalled));
    EXPECT_EQ(QOVBridgeService::readLaunchVersionFromUserDefaults(), QStringLiteral("1.8.6"));
    // Asked again by the same version: nothing, although the plug-in is still absent.
    EXPECT_EQ(m_service->checkOnceStartAskInstallation(installed), int(Result::NoNeedToInstall));

    struct Row
    {
        const char *stored;
        Result expected;
    };
    // Only a stored version older than the running 1.8.6 brings the offer back. 1.9.0 is newer and
    // "garbage" has no three parts, so neither does.
    const Row rows[] = {
        {"1.8.5", Result::NotInstalled},
        {"1.9.0", Result::NoNeedToInstall},
        {"garbage", Result::NoNeedToInstall},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.stored);
        QOVBridgeService::writeLaunchVersionToUserDefaults(QString::fromUtf8(row.stored));
        EXPECT_EQ(m_service->checkOnceStartAskInstallation(installed), int(row.expected));
        // The running version is stored whatever the answer was, even over a newer one.
        EXPECT_EQ(QOVBridgeService::readLaunchVersionFromUserDefaults(), QStringLiteral("1.8.6"));
    }
}

TEST_F(InstallCheckTest, AskDialogOffersInstallThenStaysQuiet)
{
    AppInfo::instance()->setVersion(QStringLiteral("1.8.6"));
    {
        LogCapture log;
        // Set up before the call that raises the dialog, so that the click is ready when it
        // appears. Index 0 is the first of the button texts checked below, the one that puts the
        // installation off.
        AlertClicker later(kAskDialog, 0);
        m_service->askUserForInstallingVST();
        ASSERT_TRUE(later.waitClicked());
        EXPECT_EQ(later.title(),
            QStringLiteral(
                "是否现在安装QOV Bridge插件？\n您可以稍后在【设置】-【通用】中手动安装"));
        EXPECT_EQ(later.buttonTexts(),
            (QStringList {QStringLiteral("下次再说"), QStringLiteral("现在安装")}));
        EXPECT_TRUE(log.contains(QStringLiteral("User has chosen to be asked next time.")));
        EXPECT_FALSE(QFileInfo::exists(QOVBridgeService::installedVstPath()));
    }
    // The link is refreshed even when nothing is offered.
    ASSERT_TRUE(QFile::remove(QOVBridgeService::launcherLinkPath()));
    LogCapture log;
    m_service->askUserForInstallingVST();
    EXPECT_FALSE(alertVisible());
    // This line follows from the once-per-version answer, not from a bundle on disk: the user
    // declined above and nothing was installed.
    EXPECT_TRUE(log.contains(
        QStringLiteral("The latest VST plugin has been installed on the system already.")));
    // The link was removed just before the call, so finding it again proves that this call made
    // it.
    EXPECT_TRUE(QFileInfo(QOVBridgeService::launcherLinkPath()).isSymLink());
}

TEST_F(InstallCheckTest, AskDialogOffersUpdateAndInstalls)
{
    ToastPage toasts;
    ASSERT_TRUE(toasts.isActive());
    installVersion(QStringLiteral("0.9.0"));
    // Has to follow installVersion, which leaves the service pointing at the 0.9.0 bundle; without
    // this the update would install the old version again.
    m_service->setBundledVstPath(makeBundle(kBuildVersion));
    OpenCommonPage changed;
    AppInfo::instance()->setVersion(QStringLiteral("1.8.7"));
    // 1.8.6 is older than the running 1.8.7, which allows a new offer; the installed 0.9.0 against
    // 1.0.0 makes it an update.
    QOVBridgeService::writeLaunchVersionToUserDefaults(QStringLiteral("1.8.6"));

    AlertClicker update(kAskDialog, 1);
    m_service->askUserForInstallingVST();
    ASSERT_TRUE(update.waitClicked());
    EXPECT_EQ(update.title(),
        QStringLiteral(
            "QOV Bridge插件有新版可用，是否更新？\n您可以稍后在【设置】-【通用】中手动更新"));
    EXPECT_EQ(update.buttonTexts(),
        (QStringList {QStringLiteral("下次再说"), QStringLiteral("现在更新")}));
    // The installation runs once the alert is gone.
    ASSERT_TRUE(qovtest::waitUntil([&] { return changed.count() == 1; }));
    EXPECT_EQ(QOVBridgeService::readInstalledVstVersion(), kBuildVersion);
    // The toast gets a wait of its own, as it need not be there yet when the settings page is
    // refreshed.
    EXPECT_TRUE(qovtest::waitUntil([&] {
        return toasts.texts().contains(QStringLiteral("QOV Bridge 安装完成"));
    })) << toasts.texts().join('|').toStdString();
}

TEST_F(InstallCheckTest, FailedInstallAsksForRetryUntilItWorksOrIsCancelled)
{
    ToastPage toasts;
    ASSERT_TRUE(toasts.isActive());
    SVSStagedAnalytics analytics;
    ASSERT_TRUE(analytics.isOn());
    OpenCommonPage changed;
    const QString reason = QStringLiteral("QOV Bridge 安装失败，请授予安装权限。");
    // No bundle exists at this path, so every attempt fails until a real one is set.
    m_service->setBundledVstPath(m_home.tempDir() + QStringLiteral("/missing/QOVBridge.lv2"));

    {
        AlertClicker retry(kRetryDialog, 1);
        m_service->installVSTAndInformUserResult();
        ASSERT_TRUE(retry.waitClicked());
        EXPECT_EQ(retry.title(), reason);
        EXPECT_EQ(
            retry.buttonTexts(), (QStringList {QStringLiteral("取消"), QStringLiteral("重试")}));
    }
    // The retry failed too and asks again; this time the bundle is there.
    ASSERT_TRUE(qovtest::waitUntil([&] { return toasts.texts().count(reason) == 2; }));
    // Swapped in after the second failure and before the second click, so the next retry is the
    // one that succeeds.
    m_service->setBundledVstPath(makeBundle(kBuildVersion));
    {
        AlertClicker retry(kRetryDialog, 1);
        ASSERT_TRUE(retry.waitClicked());
    }
    ASSERT_TRUE(qovtest::waitUntil([&] { return changed.count() == 1; }));
    EXPECT_EQ(QOVBridgeService::readInstalledVstVersion(), kBuildVersion);
    EXPECT_FALSE(alertVisible());

    // Cancelled: only a log line.
    m_service->setBundledVstPath(m_home.tempDir() + QStringLiteral("/missing/QOVBridge.lv2"));
    LogCapture log;
    {
        AlertClicker cancel(kRetryDialog, 0);
        m_service->installVSTAndInformUserResult();
        ASSERT_TRUE(cancel.waitClicked());
    }
    EXPECT_TRUE(log.contains(QStringLiteral("User refused to retry install")));
    EXPECT_FALSE(alertVisible());
    // Still the one refresh from the successful retry: a failed installation asks for none.
    EXPECT_EQ(changed.count(), 1);

    // Three failures in all: the first attempt, its retry and the cancelled one.
    EXPECT_EQ(toasts.texts().count(reason), 3) << toasts.texts().join('|').toStdString();
    EXPECT_EQ(toasts.texts().count(QStringLiteral("QOV Bridge 安装完成")), 1);
    const QList<QJsonObject> events = analytics.events(QStringLiteral("AfterCreateFail"));
    // Stops the test on a wrong count, as first() needs a list that is not empty.
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events.first().value(QStringLiteral("fail_reason")).toString(), reason);
    // A missing key would also read as an empty string, so its presence is checked separately.
    EXPECT_TRUE(events.first().contains(QStringLiteral("fail_url")));
    EXPECT_EQ(events.first().value(QStringLiteral("fail_url")).toString(), QString());
}

} // namespace
