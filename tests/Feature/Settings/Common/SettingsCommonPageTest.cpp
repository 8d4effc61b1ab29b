/*
 * Drives the general settings page as a user would and checks three routes: a pick that is stored,
 * a value stored elsewhere that moves its control, and a plug-in button that follows what is
 * installed on disk. The settings group, the app info and the bridge service are shared by the
 * whole process, so the fixture sets known values before a test and takes its own changes back
 * afterwards. Values meant for the opening state must be written before openPage(), and an alert's
 * clicker must exist before the change that raises the alert. The restart ends the event loop, so
 * it runs separately as a scenario.
 */
#include "Feature/Settings/Common/SettingsCommonPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Base/UIKit/ComboBox/CommonComboBox.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Settings/Model/SettingsCommonPageModel.h"
#include "support/AlertClicker.h"
#include "support/QtWaiters.h"
#include "support/ScenarioChild.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/ToastPage.h"

namespace {

using InterfaceLanguageNS::InterfaceLanguage;
using namespace SettingsGeneralDataDefine;

const QString kLanguageAlert = QStringLiteral("interfaceLanguageChangedAlert");

// The one group of the process: what a test writes here is still there for the next one, which is
// why SetUp() writes its values again each time.
SettingsGeneralDataGroup *general()
{
    return SettingsPlugin::instance()->general();
}

// Holds the model, and the page is reached through it. Resetting the model and then delivering the
// deferred deletes is how a page is taken down, both between two pages and at the end of a test.
class SettingsCommonPageTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // Known values before the page reads them; set while no page listens.
        general()->setInterfaceLanguage(InterfaceLanguage::Chinese);
        // The setting is a plain int because it holds language numbers as well as special choices.
        // This one is 2147483647 and appears as item 1, the index the tests below expect when the
        // page opens.
        general()->setTrackDefaultLanguage(int(TrackDefaultLanguageExtra::UseUILang));
        general()->setPagingAnimationSpeed(PagingAnimationSpeed::Standard);
        general()->setPagingTriggerPosition(PagingTriggerPosition::Percent90);
        general()->setPagingBypassVision(PagingBypassVision::LessThanHalf5Seconds);
        general()->setShouldAutoReportCrash(true);
        // Kept so TearDown() can put it back. The test version 1.0.0 set next is what an installed
        // plug-in is measured against: 0.9.0 then counts as older and 1.0.0 as current.
        m_savedVstVersion = AppInfo::instance()->vstCurrentVersion();
        AppInfo::instance()->setVstCurrentVersion(QStringLiteral("1.0.0"));
    }

    void TearDown() override
    {
        // A page left listening would answer the next test's changes.
        m_model.reset();
        // Objects passed to deleteLater() go only when their delete event is delivered. No event
        // loop runs here, so the events are delivered by hand before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The list is returned by value, so deleting an alert does not change the list being
        // walked.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<CommonAlertDialog *>(widget))
                delete widget;
        }
        // The bridge service and the app info outlive the test, so the bundle path and the version
        // it set are undone here.
        QOVBridgeService::instance()->setBundledVstPath({});
        AppInfo::instance()->setVstCurrentVersion(m_savedVstVersion);
        QCoreApplication::processEvents();
    }

    // Takes the old page down completely before making the new one; otherwise two pages would
    // answer the same setting changes. Asking the model twice checks that it keeps one page
    // instead of building another on each call. The result is null if the widget is of another
    // class.
    SettingsCommonPage *openPage()
    {
        m_model.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_model = std::make_unique<SettingsCommonPageModel>();
        auto *page = qobject_cast<SettingsCommonPage *>(m_model->areaWidget({}));
        EXPECT_EQ(m_model->areaWidget({}), page) << "one page per model";
        return page;
    }

    // Finds a control by its object name. A missing one fails the test but does not stop it, as
    // null is still returned; a caller that cannot go on needs an ASSERT of its own.
    template <typename T>
    static T *child(QWidget *page, const char *name)
    {
        auto *widget = page->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // A bundle of the bridge plug-in of that version, offered as the one to install.
    QString offerBundle(const QString &version)
    {
        // The version is part of the outer folder, so bundles of several versions can lie side by
        // side, as in bundle-0.9.0 and bundle-1.0.0. The inner folder keeps the same name, which
        // is also the name of the installed copy.
        const QString path = m_home.tempDir() + QStringLiteral("/bundle-") + version
            + QStringLiteral("/QOVBridge.lv2");
        EXPECT_TRUE(qovtest::writeFile(path + QStringLiteral("/manifest.ttl"), "<urn:qov> .\n"));
        EXPECT_TRUE(qovtest::writeFile(path + QStringLiteral("/version"), version.toUtf8()));
        // This only offers the bundle. The copying is done later by installVst() or by a click on
        // the page's button.
        QOVBridgeService::instance()->setBundledVstPath(path);
        return path;
    }

    std::unique_ptr<SettingsCommonPageModel> m_model;
    QString m_savedVstVersion;
};

TEST(SettingsCommonPageMapping, StoredLanguageAndItemMapBothWays)
{
    // The position is the item and the number is what is stored for it. The last two are crossed:
    // item 3 stores 2 and item 4 stores 1, so a fixed offset such as index minus 2 would be right
    // for item 2 and wrong for item 3.
    const int stored[] = {-1, 2147483647, 0, 2, 1};
    for (int index = 0; index < 5; ++index) {
        EXPECT_EQ(SettingsCommonPage::mapLanguageToTrackLangComboBoxIdx(stored[index]), index);
        EXPECT_EQ(SettingsCommonPage::mapTrackLangComboBoxIdxToLanguage(index), stored[index]);
    }
}

TEST_F(SettingsCommonPageTest, EveryBoxStoresItsPickAndFollowsTheStoredValue)
{
    SettingsCommonPage *page = openPage();
    ASSERT_NE(page, nullptr);
    // One row is a round trip: start at initialIndex, pick, check the stored number, write another
    // number and check the box. The rows for one box are chained, so their order matters: the
    // first trackLangCom row ends with -1 stored at item 0, and the second starts from item 0.
    struct Case
    {
        const char *box;
        QStringList items;
        int initialIndex;
        int pick;
        int storedAfterPick;
        int storedElsewhere;
        int indexAfterElsewhere;
        // read and write turn each setting into an int and back, so enum settings and the plain
        // int language fit in one table.
        std::function<int()> read;
        std::function<void(int)> write;
    };
    const Case cases[] = {
        {"trackLangCom", {"使用歌手原生语种", "使用界面语言", "使用中文", "使用英语", "使用日语"},
            1, 3, 2, -1, 0, [] { return general()->trackDefaultLanguage(); },
            [](int v) { general()->setTrackDefaultLanguage(v); }},
        {"trackLangCom", {}, 0, 4, 1, 2147483647, 1,
            [] { return general()->trackDefaultLanguage(); },
            [](int v) { general()->setTrackDefaultLanguage(v); }},
        {"trackLangCom", {}, 1, 2, 0, 2, 3, [] { return general()->trackDefaultLanguage(); },
            [](int v) { general()->setTrackDefaultLanguage(v); }},
        {"animaCom", {"无", "标准", "缓速"}, 1, 0, 0, 2, 2,
            [] { return int(general()->pagingAnimationSpeed()); },
            [](int v) { general()->setPagingAnimationSpeed(PagingAnimationSpeed(v)); }},
        {"posCom", {"到达70%视野", "到达80%视野", "到达90%视野"}, 2, 1, 1, 0, 0,
            [] { return int(general()->pagingTriggerPosition()); },
            [](int v) { general()->setPagingTriggerPosition(PagingTriggerPosition(v)); }},
        {"loseCom", {"视野小于5秒", "视野小于2.5秒", "始终不失效"}, 1, 2, 2, 0, 0,
            [] { return int(general()->pagingBypassVision()); },
            [](int v) { general()->setPagingBypassVision(PagingBypassVision(v)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        auto *box = child<CommonComboBox>(page, c.box);
        ASSERT_NE(box, nullptr);
        // An empty list means that an earlier row has already checked this box's texts.
        if (!c.items.isEmpty()) {
            for (int i = 0; i < c.items.size(); ++i) {
                // Passes false where the pick below passes true: the walk is there to read the
                // texts, and the box is put back by hand afterwards.
                box->setCurrentIndex(i, false);
                EXPECT_EQ(box->currentText(), c.items.at(i));
            }
            // Back to the stored value, as the page showed it.
            box->setCurrentIndex(c.initialIndex, false);
        }
        EXPECT_EQ(box->currentIndex(), c.initialIndex);
        box->setCurrentIndex(c.pick, true); // as a pick from the list
        EXPECT_EQ(c.read(), c.storedAfterPick);
        EXPECT_EQ(box->currentIndex(), c.pick);
        // In each row this number differs from the one just picked, so the box has to move by
        // itself to pass the next check.
        c.write(c.storedElsewhere);
        EXPECT_EQ(box->currentIndex(), c.indexAfterElsewhere);
    }
}

// The three values written before the page opens differ from those of SetUp(), so the page must
// have read them itself. The interface language is left as SetUp() stored it.
TEST_F(SettingsCommonPageTest, StoredValuesAtOpenAndTheCrashSwitch)
{
    general()->setTrackDefaultLanguage(-1);
    general()->setPagingAnimationSpeed(PagingAnimationSpeed::Slow);
    general()->setShouldAutoReportCrash(false);
    SettingsCommonPage *page = openPage();
    EXPECT_EQ(child<CommonComboBox>(page, "trackLangCom")->currentText(), "使用歌手原生语种");
    EXPECT_EQ(child<CommonComboBox>(page, "animaCom")->currentText(), "缓速");
    EXPECT_EQ(child<CommonComboBox>(page, "transCom")->currentText(), "简体中文");

    auto *crash = child<QCheckBox>(page, "crashReportCheckBox");
    EXPECT_FALSE(crash->isChecked());
    crash->click();
    EXPECT_TRUE(general()->shouldAutoReportCrash());
    // Written straight to the group, with no click: the check box has to follow the setting as
    // well as change it.
    general()->setShouldAutoReportCrash(false);
    EXPECT_FALSE(crash->isChecked());
}

TEST_F(SettingsCommonPageTest, EnglishIsStoredAndTheAlertSpeaksTheNewLanguage)
{
    SettingsCommonPage *page = openPage();
    page->show();
    auto *box = child<CommonComboBox>(page, "transCom");
    EXPECT_EQ(box->currentText(), "简体中文");

    // Made before the pick, as the alert comes up in answer to it. The 1 is the place of the
    // button to press, which is "OK" in the list of texts checked below.
    AlertClicker ok(kLanguageAlert, 1);
    box->setCurrentIndex(1, true);
    ASSERT_TRUE(ok.waitClicked());
    EXPECT_EQ(general()->interfaceLanguage(), InterfaceLanguage::English);
    // The alert uses the language just chosen, while the rest of the running interface stays in
    // Chinese. Both are checked, so switching the whole application's language to produce this
    // text would fail the test.
    EXPECT_EQ(ok.title(),
        "You have changed the interface language.\nThe change takes effect the next time QOV "
        "Studio starts.");
    EXPECT_EQ(ok.buttonTexts(), (QStringList {"Restart", "OK"}));
    // The running interface keeps its language.
    EXPECT_EQ(QCoreApplication::translate("SettingsCommonPage", "好的"), "好的");
    EXPECT_EQ(box->currentText(), "English-US");
}

// The box is not touched here: the page has to react to the stored setting itself, moving the box
// and raising the same alert as a pick does.
TEST_F(SettingsCommonPageTest, ALanguageChangedElsewhereMovesTheBoxAndAlertsInThatLanguage)
{
    SettingsCommonPage *page = openPage();
    page->show();
    AlertClicker ok(kLanguageAlert, 1);
    general()->setInterfaceLanguage(InterfaceLanguage::Japanese);
    ASSERT_TRUE(ok.waitClicked());
    EXPECT_EQ(child<CommonComboBox>(page, "transCom")->currentText(), "日本語");
    EXPECT_EQ(ok.title(), "表示言語の設定を変更しました。\nこの設定は次回QOV Studioの起動時に反映されます。");
    EXPECT_EQ(ok.buttonTexts(), (QStringList {"再起動", "OK"}));
}

// Runs the disabled test below by its full name, so the two names must stay in step. The DISABLED_
// prefix keeps it out of an ordinary run, where ending the event loop and marking the application
// for restart would affect other tests.
TEST(SettingsCommonPageScenario, RestartFromTheLanguageAlertRestartsTheStudio)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("SettingsCommonPageChild.DISABLED_Restart"));
}

TEST(SettingsCommonPageChild, DISABLED_Restart)
{
    // There is no fixture here, so the language is set by hand; picking English further down must
    // be a real change for the alert to appear.
    general()->setInterfaceLanguage(InterfaceLanguage::Chinese);
    CreateManager::instance()->constructMainStudioWidget();
    QWidget *studio = CreateManager::instance()->getMainStudioWidget();
    ASSERT_NE(studio, nullptr);
    studio->show();
    SettingsCommonPageModel model;
    auto *page = qobject_cast<SettingsCommonPage *>(model.areaWidget({}));
    page->show();

    // Button 0 is "Restart". The clicker is set up before the pick for the same reason as in the
    // tests above.
    AlertClicker restart(kLanguageAlert, 0);
    page->findChild<CommonComboBox *>(QStringLiteral("transCom"))->setCurrentIndex(1, true);
    // The clicker answers inside the loop that the router's exit ends.
    QTimer::singleShot(20000, [] { QCoreApplication::exit(-1); });
    // exec() returns the code given to exit(): 0 by way of the restart, -1 from the timer after 20
    // seconds. An alert that never appears therefore ends in a failed check and not in a hang.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(restart.clicked());
    EXPECT_FALSE(studio->isVisible());
    // An exit code of 0 would also fit a plain quit; this property is what marks the exit as a
    // restart.
    EXPECT_TRUE(qApp->property("restart").toBool());
}

TEST_F(SettingsCommonPageTest, PluginStateShowsTheRightButton)
{
    const struct
    {
        const char *name;
        const char *installed; // nullptr: nothing installed
        bool installButton;
        const char *buttonText;
    } cases[] = {
        {"not installed", nullptr, true, "安装插件"},
        {"older installed", "0.9.0", true, "更新插件"},
        {"current installed", "1.0.0", false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row installed, so that the first case really has no plug-in and
        // the others hold just their own version.
        QDir(m_home.home() + QStringLiteral("/.lv2")).removeRecursively();
        if (c.installed) {
            offerBundle(QString::fromLatin1(c.installed));
            ASSERT_TRUE(QOVBridgeService::instance()->installVst());
        }
        // Opened after the plug-in folder is ready, because the state under test is the one the
        // page finds on opening. It must also be shown, as isVisible() is false for the children
        // of a hidden page.
        SettingsCommonPage *page = openPage();
        page->show();
        auto *install = child<QPushButton>(page, "vstBtn");
        auto *done = child<QPushButton>(page, "vstNoBtn");
        EXPECT_EQ(install->isVisible(), c.installButton);
        EXPECT_EQ(done->isVisible(), !c.installButton);
        if (c.buttonText) {
            EXPECT_EQ(install->text(), QString::fromUtf8(c.buttonText));
        }
        EXPECT_EQ(done->text(), "已安装");
        EXPECT_EQ(install->property("st").toString(), "yes");
    }
}

TEST_F(SettingsCommonPageTest, InstallingIntoTheUserFolderAndAFailureKeepsTheButton)
{
    ToastPage toasts;
    // Without an active toast page the list of texts would stay empty and the waits below would
    // run out for the wrong reason.
    ASSERT_TRUE(toasts.isActive());
    // No bundle to install from: the copy fails.
    QOVBridgeService::instance()->setBundledVstPath(m_home.tempDir() + QStringLiteral("/none"));
    SettingsCommonPage *page = openPage();
    page->show();
    auto *install = child<QPushButton>(page, "vstBtn");
    QTest::mouseClick(install, Qt::LeftButton);
    ASSERT_TRUE(qovtest::waitUntil([&] { return !toasts.texts().isEmpty(); }));
    EXPECT_EQ(toasts.texts(), QStringList {"QOV Bridge 安装失败，请授予安装权限。"});
    EXPECT_TRUE(install->isVisible());

    // The same button is clicked again without reopening the page, so a failed attempt has to
    // leave it usable.
    offerBundle(QStringLiteral("1.0.0"));
    QTest::mouseClick(install, Qt::LeftButton);
    // The failure message is still in the list, so a second entry, and not merely a filled list,
    // shows that the new attempt has ended.
    ASSERT_TRUE(qovtest::waitUntil([&] { return toasts.texts().size() == 2; }));
    EXPECT_EQ(toasts.texts().last(), "QOV Bridge 安装完成");
    EXPECT_EQ(QOVBridgeService::readInstalledVstVersion(), "1.0.0");
    EXPECT_TRUE(QFileInfo(m_home.home() + QStringLiteral("/.lv2/QOVBridge.lv2")).isDir());
    EXPECT_FALSE(install->isVisible());
    EXPECT_TRUE(child<QPushButton>(page, "vstNoBtn")->isVisible());
    // The model passes a changed install state on.
    QDir(m_home.home() + QStringLiteral("/.lv2")).removeRecursively();
    // Removing the folder tells the page nothing. updateSetting() makes it look at the installed
    // version again, which brings the button back.
    m_model->updateSetting();
    EXPECT_TRUE(install->isVisible());
}

} // namespace
