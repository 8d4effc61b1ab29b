/*
 * Checks that the DNS dialog shows, and on confirm changes, a switch that is stored inverted: a
 * "bypass" of false or no key means custom resolving is on, true means it is off. Tests write the
 * key straight into the settings file, open a dialog, drive it by button or by calling its slot,
 * and then compare the stored key, the center's answer and its change signal. The center is a
 * single shared instance, so its state has to be brought back in line after each test.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <optional>

#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/UIKit/ComboBox/CommonComboBox.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/DnsResolveCenter/Dialog/DnsResolveConfigDialog.h"
#include "Component/DnsResolveCenter/NetworkDnsResolveCenter.h"
#include "Component/QOVNetworkEngine/ConfigDialog/ConfigDialogDriver.h"
#include "support/TempHome.h"

namespace {

// Text of row 0, shown when "bypass" is false or absent. Row 1 carries the other text.
const QString kOn = QString::fromUtf8("打开");
const QString kOff = QString::fromUtf8("关闭");

class DnsResolveConfigDialogTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // A failed assertion here leaves m_center null, which is why TearDown tests it.
        ASSERT_TRUE(m_home.isValid());
        m_center = NetworkDnsResolveCenter::instance();
        ASSERT_NE(m_center, nullptr);
    }

    void TearDown() override
    {
        // The center outlives the test: leave its remembered switch as a fresh start has it.
        if (m_center) {
            storeBypass(std::nullopt);
            // Called for its effect: the center takes up the stored state when asked, so removing
            // the key alone would leave the last test's value remembered.
            m_center->customResolveEnabled();
        }
    }

    static QString networkIni()
    {
        // Formed at each call, because the folder follows the home of the running test.
        return PathHelper::appendComponent(
            FileManager::getUserDefaultsFolderPath(), QStringLiteral("network_ini"));
    }

    // std::nullopt: no "bypass" key.
    static void storeBypass(std::optional<bool> bypass)
    {
        if (bypass)
            UserDefaults::setBool(
                networkIni(), QStringLiteral("dns_resolve"), QStringLiteral("bypass"), *bypass);
        else
            UserDefaults::remove(
                networkIni(), QStringLiteral("dns_resolve"), QStringLiteral("bypass"));
    }

    // Keeps "no key" apart from a stored false. The center treats both as on, but the tests need
    // to see whether a confirm wrote anything.
    static std::optional<bool> storedBypass()
    {
        const QString file = networkIni();
        if (!UserDefaults::exist(file, QStringLiteral("dns_resolve"), QStringLiteral("bypass")))
            return std::nullopt;
        return UserDefaults::getBool(file, QStringLiteral("dns_resolve"), QStringLiteral("bypass"));
    }

    QPointer<NetworkDnsResolveCenter> m_center;
};

TEST_F(DnsResolveConfigDialogTest, OpensOnTheStoredState)
{
    const struct
    {
        const char *name;
        std::optional<bool> bypass;
        int index;
        QString text;
    } cases[] = {
        {"nothing stored", std::nullopt, 0, kOn},
        {"bypass false", false, 0, kOn},
        {"bypass true", true, 1, kOff},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        storeBypass(c.bypass);
        // Built after the key is stored, since the opening row comes from the state at that time.
        // A new dialog is needed for each case.
        auto *dialog = new DnsResolveConfigDialog;
        auto *combo = dialog->findChild<CommonComboBox *>(QStringLiteral("combobox"));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->currentIndex(), c.index);
        EXPECT_EQ(combo->currentText(), c.text);
        // The dialog was never shown or closed, so its delete-on-close attribute does not come
        // into play.
        delete dialog;
    }
}

TEST_F(DnsResolveConfigDialogTest, ConfirmOrCancelDecidesCustomResolving)
{
    // First row traced: "bypass" is true, so the dialog opens on off. Picking row 0 and confirming
    // stores false, enables resolving, and gives one confirmClicked with true and one center
    // signal. With nothing stored and no pick, confirming still reports once, but with false, and
    // writes no key.
    const struct
    {
        const char *name;
        std::optional<bool> bypass;
        int row; // 0 "打开", 1 "关闭", -1 no pick
        const char *button;
        std::optional<bool> storedAfter;
        bool enabledAfter;
        int confirmClicked;
        bool changed;
        int cancelClicked;
        int centerSignals;
    } cases[] = {
        {"switched on", true, 0, "confirmBtn", false, true, 1, true, 0, 1},
        {"switched off", false, 1, "confirmBtn", true, false, 1, true, 0, 1},
        {"nothing stored, confirmed as is", std::nullopt, -1, "confirmBtn", std::nullopt, true, 1,
            false, 0, 0},
        {"the current state picked", true, 1, "confirmBtn", true, false, 1, false, 0, 0},
        {"cancel after a pick", false, 1, "cancelBtn", false, true, 0, false, 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        storeBypass(c.bypass);
        // Made anew for each row, so the counts start at zero and belong to this case alone.
        QSignalSpy centerChanged(
            m_center.data(), &NetworkDnsResolveCenter::customResolveEnabledChanged);

        const configdialog::Outcome out
            = configdialog::showPickAndPress(new DnsResolveConfigDialog, c.row, c.button);

        EXPECT_EQ(storedBypass(), c.storedAfter);
        EXPECT_EQ(m_center->customResolveEnabled(), c.enabledAfter);
        EXPECT_EQ(centerChanged.count(), c.centerSignals);
        configdialog::expectClosedBy(out, c.confirmClicked, c.changed, c.cancelClicked);
    }
}

TEST_F(DnsResolveConfigDialogTest, ConfirmComparesWithTheStateStoredAtThatMoment)
{
    // Opened while on; switched off elsewhere before the user confirms "打开".
    storeBypass(false);
    auto *dialog = new DnsResolveConfigDialog;
    // Turns null when the dialog is destroyed, which lets the test check the deletion without
    // touching a dead pointer.
    QPointer<DnsResolveConfigDialog> guard(dialog);
    QSignalSpy confirm(dialog, &DnsResolveConfigDialog::confirmClicked);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    ASSERT_EQ(configdialog::comboText(dialog), kOn);
    // Changes the file behind the open dialog, which keeps showing on.
    storeBypass(true);

    dialog->onConfirmDidClick();

    ASSERT_EQ(confirm.count(), 1);
    // The combo still shows its opening state, so a comparison with that would report no change.
    // Measured against the stored true, choosing on is a change, and "bypass" goes back to false.
    EXPECT_TRUE(confirm.at(0).at(0).toBool());
    EXPECT_EQ(storedBypass(), std::optional<bool>(false));
    EXPECT_TRUE(m_center->customResolveEnabled());
    // Closing only schedules the deletion. Sending the posted deferred deletes carries it out now,
    // without waiting for an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(DnsResolveConfigDialogTest, IsTheServerTypeDialogsTwinWithItsOwnTexts)
{
    auto *dialog = new DnsResolveConfigDialog;
    QPointer<DnsResolveConfigDialog> guard(dialog);
    EXPECT_EQ(dialog->objectName(), "DnsResolveConfigDialog");
    // The style selector matches by object name, so this name and the one checked above have to
    // change together or the style stops applying.
    EXPECT_TRUE(dialog->styleSheet().startsWith("#DnsResolveConfigDialog {"));
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("提示"));
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_FALSE(dialog->routerToastEnabled());
    EXPECT_EQ(dialog->icon(), "://res/Base/UIkit/Common/Dialog/dialog_ask.svg");
    EXPECT_EQ(dialog->title(), QString::fromUtf8("是否切换Dns 本地解析"));
    EXPECT_EQ(dialog->comboTitle(), QString::fromUtf8("解析状态 :"));

    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("titleLbl"))->text(), dialog->title());
    EXPECT_EQ(
        dialog->findChild<QLabel *>(QStringLiteral("comboLbl"))->text(), dialog->comboTitle());
    // Choosing a row alone changes nothing until confirm.
    storeBypass(false);
    // Set up after the key is stored and before the pick, so it would catch a center that reacts
    // to the row change itself.
    QSignalSpy centerChanged(
        m_center.data(), &NetworkDnsResolveCenter::customResolveEnabledChanged);
    ASSERT_TRUE(configdialog::pickRow(dialog, 1));
    EXPECT_EQ(configdialog::comboText(dialog), kOff);
    EXPECT_EQ(storedBypass(), std::optional<bool>(false));
    EXPECT_EQ(centerChanged.count(), 0);

    // Closing without either button must also leave the dialog scheduled for deletion.
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

} // namespace
