/*
 * Takes the settings window through opening, switching pages, closing and reopening, and then
 * through the alert for a changed device list. A request goes from the manager to the dialog,
 * whose model holds one page model, the agent, that supplies the page widget; moving to another
 * page replaces both. The manager, its dialog, the engine and the settings last for the whole
 * process, so tests put shared state back instead of starting afresh. Old pages may go by deferred
 * deletion, so it is flushed before checking that they are gone. The long device scenario depends
 * on the order of its steps and runs in a child of its own.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include "../SettingsTestSupport.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/AudioModel/AudioDeviceWrapper.h"
#include "Component/AudioModel/QOVBridgeWrapper.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Plugin/Settings/SettingsAudioDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Settings/AudioDeviceChangedDialog/AudioDeviceChangedDialog.h"
#include "Feature/Settings/Model/SettingsBaseModel.h"
#include "Feature/Settings/Model/SettingsDialogModel.h"
#include "Feature/Settings/SettingsDialog.h"
#include "Feature/Settings/SettingsManager.h"
#include "support/FakeEngine.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/ScenarioChild.h"

namespace {

// Must match the page's label exactly, since showsBridgeNotice() compares whole texts.
const QString kBridgeNotice = QStringLiteral("QOV Bridge已连接，请在宿主中进行音频相关设置");

// Delivers pending deleteLater() requests for all objects of this thread at once. Other posted
// events stay queued, so a test that depends on those has to wait for them separately.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts refreshes; hands out one plain page.
class CountingModel : public SettingsBaseModel
{
public:
    QWidget *areaWidget(const QVariant &) override
    {
        // The page is made on the first request and handed out again after that. If someone
        // deletes it, the QPointer turns null and the next request makes a new one.
        if (!page)
            page = new QWidget;
        return page;
    }
    void updateSetting() override { ++updates; }

    QPointer<QWidget> page;
    int updates = 0;
};

// The dialog survives from one test to the next, so a test may find it already created and on
// another page. Each one therefore opens the page it needs first.
class SettingsManagerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        QOVBridgeWrapper::instance()->setPluginMode(false);
        // The dialog is null until something has been opened. It is hidden and not deleted, as the
        // manager goes on using it.
        if (SettingsDialog *dialog = manager()->dialog())
            dialog->hide();
        manager()->dismissAudioDeviceChangedAlert();
        flushDeletes();
    }

    static SettingsManager *manager() { return SettingsManager::instance(); }
    // Asks the dialog afresh on each call, because pages are rebuilt and a kept pointer could
    // refer to an old one. A dialog must already exist, so handleOpenSettings() has to come first.
    static QWidget *page() { return manager()->dialog()->currentPageWidget(); }
    // Returns the name of the first checked button in page order, or an empty string if none is
    // checked.
    static QString checkedButton()
    {
        for (SettingsPage type : {SettingsPage::Common, SettingsPage::Audio, SettingsPage::Upgrade})
            if (QPushButton *button = manager()->dialog()->pageButton(type); button->isChecked())
                return button->objectName();
        return QString();
    }
    // Null on a page without this label, so callers check it before use.
    static QLabel *banner() { return page()->findChild<QLabel *>("setAudioInputLabel"); }
    static bool showsBridgeNotice()
    {
        for (const QLabel *label : page()->findChildren<QLabel *>())
            if (label->text() == kBridgeNotice)
                return true;
        return false;
    }
};

} // namespace

TEST_F(SettingsManagerTest, OpensEachPageWithItsButtonAndArgument)
{
    // The audio page is opened twice in a row, with and without the argument: the banner must go
    // on the second opening and not linger from the first. The upgrade page gets the same argument
    // and has to open as usual.
    const struct
    {
        SettingsPage page;
        QVariant argument;
        const char *button;
        const char *pageClass;
        bool banner;
    } cases[] = {
        {SettingsPage::Common, QVariant(), "commonBtn", "SettingsCommonPage", false},
        {SettingsPage::Audio, QVariant(true), "audioBtn", "SettingsAudioPage", true},
        {SettingsPage::Audio, QVariant(), "audioBtn", "SettingsAudioPage", false},
        {SettingsPage::Upgrade, QVariant(true), "updateBtn", "SettingsUpgradePage", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pageClass);
        manager()->handleOpenSettings(c.page, c.argument);
        ASSERT_NE(manager()->dialog(), nullptr);
        EXPECT_TRUE(manager()->dialog()->isVisible());
        EXPECT_EQ(manager()->dialog()->windowTitle(), QStringLiteral("设置"));
        EXPECT_EQ(manager()->currentPage(), c.page);
        EXPECT_EQ(checkedButton(), QString::fromLatin1(c.button));
        ASSERT_NE(page(), nullptr);
        // The class is checked by name through the meta object, which also accepts a subclass.
        EXPECT_TRUE(page()->inherits(c.pageClass)) << page()->metaObject()->className();
        if (c.page == SettingsPage::Audio) {
            ASSERT_NE(banner(), nullptr);
            EXPECT_EQ(banner()->isVisible(), c.banner);
        }
    }
}

TEST_F(SettingsManagerTest, TheButtonsCarryTheirPageAndAClickRebuildsThePage)
{
    manager()->handleOpenSettings(SettingsPage::Audio, QVariant(true));
    SettingsDialog *dialog = manager()->dialog();
    EXPECT_EQ(dialog->pageButton(SettingsPage::Common)->text(), QStringLiteral("通用"));
    EXPECT_EQ(dialog->pageButton(SettingsPage::Audio)->text(), QStringLiteral("音频"));
    EXPECT_EQ(dialog->pageButton(SettingsPage::Upgrade)->text(), QStringLiteral("更新"));
    for (SettingsPage type : {SettingsPage::Common, SettingsPage::Audio, SettingsPage::Upgrade})
        EXPECT_EQ(dialog->pageButton(type)->property("type").toInt(), static_cast<int>(type));

    // A QPointer turns null when its object is destroyed, so these two show whether the old page
    // and its model are really gone and not just out of sight.
    const QPointer<QWidget> before = page();
    const QPointer<SettingsBaseModel> agent = manager()->dialogModel()->settingAgent();
    // This is the button of the page already open. It must still rebuild the page, and without the
    // argument of the first opening, which is why the banner is expected to be hidden afterwards.
    dialog->pageButton(SettingsPage::Audio)->click();
    flushDeletes();
    EXPECT_TRUE(before.isNull()) << "the old page was kept";
    EXPECT_TRUE(agent.isNull()) << "the old model was kept";
    ASSERT_NE(banner(), nullptr);
    EXPECT_FALSE(banner()->isVisible()) << "a click passes no argument";

    dialog->pageButton(SettingsPage::Upgrade)->click();
    EXPECT_EQ(manager()->currentPage(), SettingsPage::Upgrade);
    EXPECT_TRUE(page()->inherits("SettingsUpgradePage"));
}

TEST_F(SettingsManagerTest, ClosingHidesAndTheNextOpenIsCentredOverTheStudio)
{
    QWidget studio;
    studio.setGeometry(0, 0, 800, 600);
    studio.show();
    // Makes the dialog take a local widget of known size for the studio window. The lambda refers
    // to that local, so the usual provider is set again at the end of the test.
    ScreenUtils::setMainStudioWidgetProvider([&studio] { return &studio; });

    manager()->handleOpenSettings(SettingsPage::Common);
    const QPointer<SettingsDialog> dialog = manager()->dialog();
    // Moves the dialog away from the centre, so that reopening it where it was left would fail the
    // position check.
    dialog->move(5, 5);
    dialog->close();
    flushDeletes();
    ASSERT_FALSE(dialog.isNull()) << "closing destroyed the dialog";
    EXPECT_FALSE(dialog->isVisible());

    manager()->handleOpenSettings(SettingsPage::Upgrade);
    EXPECT_EQ(manager()->dialog(), dialog.data());
    EXPECT_TRUE(dialog->isVisible());
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    // Centres are whole pixels, so an odd or even size can shift them by one on each axis. The
    // studio's centre, for instance, is (399, 299) and not (400, 300). A total of 2 allows for
    // that.
    const QPoint offset = dialog->geometry().center() - studio.geometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();

    ScreenUtils::setMainStudioWidgetProvider(
        [] { return CreateManager::instance()->getMainStudioWidget(); });
}

TEST_F(SettingsManagerTest, TheBridgeReplacesOnlyTheAudioPage)
{
    manager()->handleOpenSettings(SettingsPage::Common);
    // Remembered to prove that the very same widget is still shown after the mode changes. A
    // rebuilt common page would look alike but have another address.
    const QPointer<QWidget> common = page();
    QOVBridgeWrapper::instance()->setPluginMode(true);
    EXPECT_EQ(page(), common.data()) << "the common page was rebuilt";

    manager()->dialog()->pageButton(SettingsPage::Audio)->click();
    EXPECT_TRUE(showsBridgeNotice());

    // Now the audio page is the open one, so turning the mode off and on again must swap it in
    // place, with no click.
    QOVBridgeWrapper::instance()->setPluginMode(false);
    flushDeletes();
    EXPECT_TRUE(page()->inherits("SettingsAudioPage"));
    EXPECT_FALSE(showsBridgeNotice());

    QOVBridgeWrapper::instance()->setPluginMode(true);
    flushDeletes();
    EXPECT_TRUE(showsBridgeNotice());
}

TEST_F(SettingsManagerTest, TheInstalledPluginRefreshesOnlyAnOpenCommonPage)
{
    // Before any dialog exists nothing is there to refresh.
    manager()->handleOpenSettings(SettingsPage::Common);
    // Takes the place of the common page's own model, so refreshes can be counted. The test does
    // not delete it; the dialog model takes it over, as the last check shows.
    auto *model = new CountingModel;
    const QPointer<CountingModel> guard(model);
    manager()->dialogModel()->setSettingAgent(model);
    manager()->handleVstInstallChanged();
    EXPECT_EQ(model->updates, 1);

    manager()->handleOpenSettings(SettingsPage::Upgrade);
    // No flush comes before this check, so the old model has to be gone by the time the new page
    // has opened.
    EXPECT_TRUE(guard.isNull()) << "the page model outlived its page";
}

// Uses a dialog model on its own, without a manager or dialog. With no agent, asking for a page
// must give null and a log line, and not a crash.
TEST(SettingsDialogModel, WithoutAnAgentThereIsNoPage)
{
    SettingsDialogModel model(nullptr);
    LogCapture log;
    EXPECT_EQ(model.getCurrentPage(QVariant()), nullptr);
    EXPECT_TRUE(log.contains("error step."));
    model.updateSetting(); // nothing to refresh, nothing breaks

    auto *agent = new CountingModel;
    model.setSettingAgent(agent);
    QSignalSpy relayed(&model, &SettingsDialogModel::notifyDealSignals);
    // The agent's signal must come out of the dialog model once and with its value intact.
    // Argument 0 is the page and argument 1 is the value, here 7.
    Q_EMIT agent->notifyDealSignals(SettingsPage::Audio, QVariant(7));
    ASSERT_EQ(relayed.count(), 1);
    EXPECT_EQ(relayed.at(0).at(1), QVariant(7));
    // CountingModel gives its page no parent. If no page was made, the pointer is null and the
    // delete does nothing.
    delete agent->page.data();
}

// ---- device changes ----------------------------------------------------------------------

using settings_test::offerOutputs;

// The alert needs the studio window, which stays for the rest of a process: a child of its own.
TEST(SettingsManagerDevices, DeviceChangesLeadToOneAlertAndTheChoiceIsStored)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("SettingsManagerDevices.DISABLED_Scenario"));
}

// The steps build on each other: a first list, a change before the studio exists, one with the
// notice off, three with it on, a confirmed choice and an empty list. Each list offered differs
// from the one before, so each is a change.
TEST(SettingsManagerDevices, DISABLED_Scenario)
{
    SettingsManager *manager = SettingsManager::instance();
    SettingsAudioDataGroup *audio = SettingsPlugin::instance()->audio();
    audio->setShouldNoticeForNewDevice(true);
    offerOutputs({"A"}, "A");
    // The first list is the starting point. The test waits until the wrapper says it is set up, so
    // that adding "B" counts as a change and not as part of the start.
    ASSERT_TRUE(
        qovtest::waitUntil([] { return AudioDeviceWrapper::instance()->hasAudioDeviceSetuped(); }));

    {
        LogCapture log;
        // The notice is wanted, as the log says, but there is no studio window yet, so no alert
        // may open.
        offerOutputs({"A", "B"}, "A");
        EXPECT_TRUE(log.contains("audio device list changed. need tip?= true"));
        EXPECT_EQ(manager->audioDeviceChangedAlert(), nullptr) << "shown before the studio";
    }

    CreateManager::instance()->constructMainStudioWidget();
    QWidget *studio = CreateManager::instance()->getMainStudioWidget();
    ASSERT_NE(studio, nullptr);

    // Notice off: only logged; an open audio page is still refreshed (its banner goes).
    audio->setShouldNoticeForNewDevice(false);
    // Opened with the banner showing, so that its disappearance after the next device change
    // proves the page was refreshed.
    manager->handleOpenSettings(SettingsPage::Audio, QVariant(true));
    {
        LogCapture log;
        offerOutputs({"A", "B", "C"}, "A");
        EXPECT_TRUE(log.contains("audio device list changed. need tip?= false"));
        EXPECT_EQ(manager->audioDeviceChangedAlert(), nullptr);
        QLabel *banner
            = manager->dialog()->currentPageWidget()->findChild<QLabel *>("setAudioInputLabel");
        ASSERT_NE(banner, nullptr);
        EXPECT_FALSE(banner->isVisible());
    }
    // Leaves the audio page, so that the choice confirmed later has to be stored without that
    // page's help.
    manager->handleOpenSettings(SettingsPage::Common);
    audio->setShouldNoticeForNewDevice(true);

    // Shows which device the alert offers first. A newcomer wins: "D", later "E". When "B" goes
    // and nothing is new, the choice falls back to the device in use, "A", and does not stay on
    // "D".
    const struct
    {
        const char *name;
        std::vector<std::string> outputs;
        const char *preselected;
    } steps[] = {
        {"a new device", {"A", "B", "C", "D"}, "D"},
        {"one gone, still open", {"A", "C", "D"}, "A"},
        {"another new one", {"A", "C", "D", "E"}, "E"},
    };
    // Remembers the first alert. Later changes must update that one and not open another, and
    // after confirming it turns null once the alert is destroyed.
    QPointer<AudioDeviceChangedDialog> first;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        offerOutputs(step.outputs, "A");
        AudioDeviceChangedDialog *alert = manager->audioDeviceChangedAlert();
        ASSERT_NE(alert, nullptr);
        if (!first)
            first = alert;
        EXPECT_EQ(alert, first.data()) << "a second alert opened";
        EXPECT_EQ(alert->parentWidget(), studio);
        EXPECT_TRUE(alert->isVisible());
        EXPECT_TRUE(alert->isModal());
        EXPECT_EQ(alert->deviceList().size(), static_cast<qsizetype>(step.outputs.size()));
        EXPECT_EQ(alert->currentDevice(), QString::fromLatin1(step.preselected));
    }

    // Confirming E switches the engine and stores E with no audio page open.
    QMetaObject::invokeMethod(first.data(), "onConfirmClicked");
    flushDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(manager->audioDeviceChangedAlert(), nullptr);
    EXPECT_EQ(FakeEngine::script().currentOutputDeviceName, "E");
    // The engine has been asked and has switched, but has not reported yet. Storing waits for the
    // report, which is fired next.
    EXPECT_NE(audio->outputDevice(), QStringLiteral("E")) << "stored before the engine reported it";
    ASSERT_TRUE(FakeEngine::fireDeviceChanged());
    ASSERT_TRUE(qovtest::waitUntil(
        [] { return RIRAudioEngine::instance()->currentOutputAudioDeviceName() == "E"; }));
    // The engine wrapper knowing the new name and the setting being stored are waited for
    // separately, as the second may follow the first.
    EXPECT_TRUE(qovtest::waitUntil([audio] { return audio->outputDevice() == "E"; }))
        << audio->outputDevice().toStdString();

    // An empty list: confirming asks the engine for nothing.
    offerOutputs({}, "");
    AudioDeviceChangedDialog *alert = manager->audioDeviceChangedAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->currentDevice(), QString());
    // Confirming "E" has already recorded a call, so the record is cleared to make the count of 0
    // refer to the empty alert alone.
    FakeEngine::clearCalls();
    QMetaObject::invokeMethod(alert, "onConfirmClicked");
    EXPECT_EQ(FakeEngine::count("setCurrentOutputAudioDevice"), 0);
    EXPECT_EQ(audio->outputDevice(), QStringLiteral("E"));
}

// The user confirms "nowhere", but the engine reports "other". The stored name must stay "A":
// neither the wish nor an unrelated report is enough by itself.
TEST(SettingsManagerDevices, ARefusedDeviceIsNotStored)
{
    SettingsAudioDataGroup *audio = SettingsPlugin::instance()->audio();
    audio->setOutputDevice(QStringLiteral("A"));
    SettingsManager::instance()->onOutputDeviceDidConfirm(QStringLiteral("nowhere"));
    // Sends the report straight from the engine object, without the fake engine, so the name
    // reported is exactly the one given here.
    Q_EMIT RIRAudioEngine::instance()->currentOutputAudioDeviceChanged(QStringLiteral("other"));
    EXPECT_EQ(audio->outputDevice(), QStringLiteral("A"));
}
