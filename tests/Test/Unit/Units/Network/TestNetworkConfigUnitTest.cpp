/*
 * Drives the server switch dialog through its buttons and checks the toast, the server type and
 * whether an exit is requested. The server type lives in a process-wide engine, so it is put back
 * to Online after each fixture test. A confirmed switch ends the application, and that path
 * therefore runs in a child process with an event loop of its own.
 */
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include "Component/QOVNetworkEngine/ConfigDialog/QOVNetworkConfigDialog.h"
#include "Component/QOVNetworkEngine/QOVNetworkEngine.h"
#include "Test/Unit/Units/Network/ChoiceDialogPress.h"
#include "Test/Unit/Units/Network/TestNetworkConfigUnit.h"
#include "support/AlertClicker.h"
#include "support/LogCapture.h"
#include "support/ScenarioChild.h"
#include "support/TempHome.h"

namespace {

using devtoolstest::liveWindows;

// Counting log lines with this text tells how often an exit was requested.
const QString kExitScheduled = QStringLiteral("application exit has been scheduled");

class TestNetworkConfigUnitTest : public TempHomeTest
{
protected:
    void TearDown() override
    {
        // A test that stops early can leave its dialog or alert open, which would spoil the window
        // counts of the next test. Other top-level windows are left alone.
        for (QWidget *window : liveWindows<QWidget>()) {
            if (qobject_cast<QOVNetworkConfigDialog *>(window)
                || qobject_cast<CommonAlertDialog *>(window))
                delete window;
        }
        QOVNetworkEngine::instance()->setServerType(QOVNetworkEngine::Online);
    }

    TestNetworkConfigUnit m_unit;
};

TEST_F(TestNetworkConfigUnitTest, ASecondRunRaisesTheOpenDialogAndANewRunOpensAFreshOne)
{
    m_unit.exec();
    QPointer<QOVNetworkConfigDialog> first = m_unit.dialog();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->parentWidget(), nullptr);
    m_unit.exec();
    EXPECT_EQ(m_unit.dialog(), first.data());
    EXPECT_EQ(liveWindows<QOVNetworkConfigDialog>().size(), 1);

    // Pressing also delivers the deferred delete, so the guarded pointer is already null on the
    // next line.
    devtoolstest::pickAndPress(first, -1, "cancelBtn");
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(m_unit.dialog(), nullptr);
    m_unit.exec();
    EXPECT_NE(m_unit.dialog(), nullptr);
    EXPECT_EQ(liveWindows<QOVNetworkConfigDialog>().size(), 1);
}

TEST_F(TestNetworkConfigUnitTest, CancelOrAnUnchangedTypeOnlyToast)
{
    const struct
    {
        const char *name;
        int row; // 0 Online, 1 Test, 2 Develop; -1 as opened
        const char *button;
        const char *toast;
    } cases[] = {
        {"confirmed as opened", -1, "confirmBtn", "未切换"},
        {"the current type picked", 0, "confirmBtn", "未切换"},
        {"cancelled after a pick", 2, "cancelBtn", "已取消"},
    };
    // Every case must end with the type still Online, which is also the starting point that the
    // next case relies on. Row 2 picks Develop, but cancelling drops the pick.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the toast of the previous one out of the exact
        // comparison.
        LogCapture capture;
        m_unit.exec();
        devtoolstest::pickAndPress(m_unit.dialog(), c.row, c.button);
        EXPECT_EQ(devtoolstest::toastTexts(capture), QStringList {QString::fromUtf8(c.toast)});
        EXPECT_EQ(QOVNetworkEngine::instance()->serverType(), QOVNetworkEngine::Online);
        EXPECT_TRUE(liveWindows<CommonAlertDialog>().isEmpty());
        EXPECT_TRUE(liveWindows<QOVNetworkConfigDialog>().isEmpty());
        EXPECT_FALSE(capture.contains(kExitScheduled));
    }
}

TEST_F(TestNetworkConfigUnitTest, DestroyingTheUnitTakesItsDialogAlong)
{
    devtoolstest::expectUnitTakesItsDialogAlong<TestNetworkConfigUnit, QOVNetworkConfigDialog>();
}

// The exit runs the program's clean-up and ends the event loop: a process of its own.
TEST(TestNetworkConfigUnitScenario, QuitAfterASwitchAsksForOneExit)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("TestNetworkConfigUnitChild.DISABLED_SwitchThenQuit"));
}

TEST(TestNetworkConfigUnitChild, DISABLED_SwitchThenQuit)
{
    LogCapture capture;
    TestNetworkConfigUnit unit;
    // Starting from Online makes row 1, Test, a real change; confirming the current type would
    // bring no alert.
    QOVNetworkEngine::instance()->setServerType(QOVNetworkEngine::Online);
    unit.exec();
    // The clicker has to be waiting before the press, because the alert that it answers follows
    // from that press.
    AlertClicker clicker(QString(), 0);
    devtoolstest::pickAndPress(unit.dialog(), 1, "confirmBtn");
    EXPECT_EQ(QOVNetworkEngine::instance()->serverType(), QOVNetworkEngine::Test);
    ASSERT_TRUE(clicker.waitClicked());
    EXPECT_EQ(clicker.title(), QString::fromUtf8("服务器环境已切换，请退出重启"));
    EXPECT_EQ(clicker.buttonTexts(), QStringList {QString::fromUtf8("退出")});
    EXPECT_EQ(capture.messages().filter(kExitScheduled).size(), 1);

    // If the scheduled exit never came, exec() would block for good. This timer ends the loop
    // after 20 seconds with -1, which fails the comparison with 0.
    QTimer::singleShot(20000, [] { QCoreApplication::exit(-1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    // Still one line after the loop has ended: leaving and cleaning up did not schedule a second
    // exit.
    EXPECT_EQ(capture.messages().filter(kExitScheduled).size(), 1);
    EXPECT_EQ(capture.messages().filter(QStringLiteral("begin exit clean up...")).size(), 1);
}

} // namespace
