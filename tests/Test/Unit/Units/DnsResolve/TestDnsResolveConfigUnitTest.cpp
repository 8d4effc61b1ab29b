#include <QPointer>

#include <gtest/gtest.h>

#include <optional>

#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/DnsResolveCenter/Dialog/DnsResolveConfigDialog.h"
#include "Component/DnsResolveCenter/NetworkDnsResolveCenter.h"
#include "Test/Unit/Units/DnsResolve/TestDnsResolveConfigUnit.h"
#include "Test/Unit/Units/Network/ChoiceDialogPress.h"
#include "support/AlertClicker.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"

namespace {

using devtoolstest::liveWindows;

const QString kGroup = QStringLiteral("dns_resolve");
const QString kKey = QStringLiteral("bypass");

QString networkIni()
{
    return PathHelper::appendComponent(
        FileManager::getUserDefaultsFolderPath(), QStringLiteral("network_ini"));
}

std::optional<bool> storedBypass()
{
    if (!UserDefaults::exist(networkIni(), kGroup, kKey))
        return std::nullopt;
    return UserDefaults::getBool(networkIni(), kGroup, kKey);
}

void storeBypass(std::optional<bool> bypass)
{
    if (bypass)
        UserDefaults::setBool(networkIni(), kGroup, kKey, *bypass);
    else
        UserDefaults::remove(networkIni(), kGroup, kKey);
}

class TestDnsResolveConfigUnitTest : public TempHomeTest
{
protected:
    void TearDown() override
    {
        for (QWidget *window : liveWindows<QWidget>()) {
            if (qobject_cast<DnsResolveConfigDialog *>(window)
                || qobject_cast<CommonAlertDialog *>(window))
                delete window;
        }
        // The center outlives the test: leave it as a fresh start has it.
        storeBypass(std::nullopt);
        NetworkDnsResolveCenter::instance()->customResolveEnabled();
    }

    TestDnsResolveConfigUnit m_unit;
};

TEST_F(TestDnsResolveConfigUnitTest, ASecondRunRaisesTheOpenDialog)
{
    m_unit.exec();
    QPointer<DnsResolveConfigDialog> first = m_unit.dialog();
    ASSERT_FALSE(first.isNull());
    m_unit.exec();
    EXPECT_EQ(m_unit.dialog(), first.data());
    EXPECT_EQ(liveWindows<DnsResolveConfigDialog>().size(), 1);
    EXPECT_EQ(first->parentWidget(), nullptr);
    EXPECT_TRUE(first->isVisible());

    m_unit.dismissDialog();
    EXPECT_EQ(liveWindows<DnsResolveConfigDialog>().size(), 0);
    EXPECT_EQ(m_unit.dialog(), nullptr);
}

TEST_F(TestDnsResolveConfigUnitTest, ReportsWhatTheDialogDid)
{
    const struct
    {
        const char *name;
        std::optional<bool> bypass;
        int row; // 0 "打开", 1 "关闭", -1 as opened
        const char *button;
        std::optional<bool> storedAfter;
        const char *toast; // nullptr: the switched alert instead
    } cases[] = {
        {"the preset choice", false, -1, "confirmBtn", false, "未切换"},
        {"nothing stored, confirmed as is", std::nullopt, 0, "confirmBtn", std::nullopt, "未切换"},
        {"switched off", false, 1, "confirmBtn", true, nullptr},
        {"switched on", true, 0, "confirmBtn", false, nullptr},
        {"cancelled after a pick", false, 1, "cancelBtn", false, "已取消"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        storeBypass(c.bypass);
        LogCapture capture;
        m_unit.exec();
        devtoolstest::pickAndPress(m_unit.dialog(), c.row, c.button);

        EXPECT_EQ(storedBypass(), c.storedAfter);
        EXPECT_EQ(m_unit.dialog(), nullptr);
        EXPECT_EQ(liveWindows<DnsResolveConfigDialog>().size(), 0);
        if (c.toast) {
            EXPECT_EQ(devtoolstest::toastTexts(capture), QStringList {QString::fromUtf8(c.toast)});
            EXPECT_EQ(liveWindows<CommonAlertDialog>().size(), 0);
            continue;
        }
        EXPECT_TRUE(devtoolstest::toastTexts(capture).isEmpty());
        // The action only closes the alert: the program goes on with the new setting.
        AlertClicker clicker(QString(), 0);
        ASSERT_TRUE(clicker.waitClicked());
        EXPECT_EQ(clicker.title(), QString::fromUtf8("DNS 解析 已切换"));
        EXPECT_TRUE(clicker.message().isEmpty());
        EXPECT_EQ(clicker.buttonTexts(), QStringList {QString::fromUtf8("退出")});
        EXPECT_TRUE(qovtest::waitUntil([] { return liveWindows<CommonAlertDialog>().isEmpty(); }));
        EXPECT_EQ(NetworkDnsResolveCenter::instance()->customResolveEnabled(), !*c.storedAfter);
    }
}

TEST_F(TestDnsResolveConfigUnitTest, ANewRunAfterCancelOpensAFreshDialogOnTheUnchangedState)
{
    storeBypass(true);
    m_unit.exec();
    QPointer<DnsResolveConfigDialog> first = m_unit.dialog();
    devtoolstest::pickAndPress(first, 0, "cancelBtn");
    EXPECT_TRUE(first.isNull());

    m_unit.exec();
    ASSERT_NE(m_unit.dialog(), nullptr);
    auto *combo = m_unit.dialog()->findChild<CommonComboBox *>(QStringLiteral("combobox"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QString::fromUtf8("关闭"));
}

TEST_F(TestDnsResolveConfigUnitTest, DestroyingTheUnitTakesItsDialogAlong)
{
    devtoolstest::expectUnitTakesItsDialogAlong<TestDnsResolveConfigUnit, DnsResolveConfigDialog>();
}

} // namespace
