#include "Test/Unit/TestManager.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "Test/Unit/DeveloperTools.h"
#include "Test/Unit/TestUnitDialog.h"

namespace {

// Runs the deletions that closed dialogs scheduled.
void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int openTestDialogs()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += qobject_cast<TestUnitDialog *>(widget) && widget->isVisible() ? 1 : 0;
    return count;
}

// A manager of its own per test, with the developer tools' dialog installed.
class TestManagerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { DeveloperTools::install(); }

    void TearDown() override
    {
        m_manager.dismissUnitTestDialog();
        flushDeferredDeletes();
    }

    TestManager m_manager;
};

} // namespace

TEST_F(TestManagerTest, ShowingTwiceOpensOneModelessDialog)
{
    QSignalSpy dialogChanged(&m_manager, &TestManager::unitTestDialogChanged);
    const int before = openTestDialogs();
    m_manager.showUnitTestDialog();
    TestUnitDialog *dialog = m_manager.unitTestDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Internal Test Dialog"));
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_FALSE(dialog->routerToastEnabled());

    m_manager.showUnitTestDialog();
    EXPECT_EQ(m_manager.unitTestDialog(), dialog);
    EXPECT_EQ(openTestDialogs(), before + 1);
    EXPECT_EQ(dialogChanged.count(), 0);
}

TEST_F(TestManagerTest, ClosingByHandForgetsTheDialogSilently)
{
    QSignalSpy dialogChanged(&m_manager, &TestManager::unitTestDialogChanged);
    m_manager.showUnitTestDialog();
    QPointer<TestUnitDialog> dialog = m_manager.unitTestDialog();
    ASSERT_FALSE(dialog.isNull());
    dialog->close();
    flushDeferredDeletes();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(m_manager.unitTestDialog(), nullptr);
    EXPECT_EQ(dialogChanged.count(), 0);
}

TEST_F(TestManagerTest, DismissClosesTheDialogAndAShowRightAfterOpensANewOne)
{
    m_manager.dismissUnitTestDialog(); // nothing open: nothing happens
    EXPECT_EQ(m_manager.unitTestDialog(), nullptr);

    m_manager.showUnitTestDialog();
    QPointer<TestUnitDialog> first = m_manager.unitTestDialog();
    m_manager.dismissUnitTestDialog();
    EXPECT_EQ(m_manager.unitTestDialog(), nullptr);
    // Before the closed dialog has deleted itself.
    m_manager.showUnitTestDialog();
    TestUnitDialog *second = m_manager.unitTestDialog();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.data());
    EXPECT_TRUE(second->isVisible());
    flushDeferredDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(m_manager.unitTestDialog(), second);
}

TEST_F(TestManagerTest, SetUnitTestDialogSignalsOnlyAChange)
{
    QSignalSpy dialogChanged(&m_manager, &TestManager::unitTestDialogChanged);
    m_manager.setUnitTestDialog(nullptr);
    EXPECT_EQ(dialogChanged.count(), 0);
    auto *dialog = new TestUnitDialog();
    m_manager.setUnitTestDialog(dialog);
    EXPECT_EQ(dialogChanged.count(), 1);
    EXPECT_EQ(m_manager.property("unitTestDialog").value<TestUnitDialog *>(), dialog);
    m_manager.setUnitTestDialog(nullptr);
    EXPECT_EQ(dialogChanged.count(), 2);
    delete dialog;
}
