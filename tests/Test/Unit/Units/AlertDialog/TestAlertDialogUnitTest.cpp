/*
 * Runs the alert unit and checks the dialog it opens: texts, icon, button labels, the toast each
 * button raises, and that the alert deletes itself. exec() returns while the alert is still open,
 * so the tests look it up among the shown windows and hold it in a QPointer to see it go.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QTest>

#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Test/Unit/Units/AlertDialog/TestAlertDialogUnit.h"
#include "Test/Unit/Units/Notice/UnitOutput.h"
#include "support/QtWaiters.h"
#include "support/ToastPage.h"
#include "support/ToastRecorder.h"

TEST(TestAlertDialogUnit, ShowsTheSampleAlert)
{
    TestAlertDialogUnit unit;
    unit.exec();
    // value(0) is null when no such window is open, which the next line reports.
    QPointer<CommonAlertDialog> alert = devtests::shownWindows<CommonAlertDialog>().value(0);
    ASSERT_FALSE(alert.isNull());
    EXPECT_EQ(alert->parent(), nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("Test Title"));
    EXPECT_EQ(alert->message().size(), 120);
    EXPECT_TRUE(alert->message().startsWith(QStringLiteral("Test XXXXXXXXXXXXXXXTest X")));
    EXPECT_EQ(alert->iconSize(), QSize(44, 44));
    auto *icon = alert->findChild<QLabel *>(QStringLiteral("iconView"));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->size(), QSize(44, 44));
    // The icon must be a resource that exists, or the row shows an empty square.
    EXPECT_FALSE(QPixmap(alert->icon()).isNull()) << alert->icon().toStdString();
    alert->close();
    // Closing must also delete the alert, possibly only once events have run, hence the wait.
    EXPECT_TRUE(qovtest::waitUntil([&] { return alert.isNull(); }));
}

// Without a studio window the router picks the active window, which is the alert itself while
// its button is being handled: listen there as well as on an ordinary page.
TEST(TestAlertDialogUnit, EachButtonToastsItsText)
{
    struct Case
    {
        int button;
        const char *toast;
    };
    for (const Case &c : {Case {0, "Cancel Clicked"}, Case {1, "Confirm Clicked"}}) {
        SCOPED_TRACE(c.toast);
        ToastPage page;
        ASSERT_TRUE(page.isActive());
        TestAlertDialogUnit unit;
        unit.exec();
        QPointer<CommonAlertDialog> alert = devtests::shownWindows<CommonAlertDialog>().value(0);
        ASSERT_FALSE(alert.isNull());
        // Attached before the click, since the toast may be raised while the click is handled.
        ToastRecorder overAlert(alert);
        auto *button
            = alert->findChild<QAbstractButton *>(QStringLiteral("actionButton%1").arg(c.button));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(c.button == 0 ? "取消" : "确认"));
        QTest::mouseClick(button, Qt::LeftButton);
        // Joins both places, so the toast is found on either one, and one shown on both would give
        // two entries and fail.
        const auto texts = [&] { return page.texts() + overAlert.texts(); };
        ASSERT_TRUE(qovtest::waitUntil([&] { return !texts().isEmpty(); }));
        EXPECT_EQ(texts(), QStringList({QString::fromUtf8(c.toast)}));
        // The alert must be gone before the next round, where value(0) could otherwise pick up
        // this one.
        EXPECT_TRUE(qovtest::waitUntil([&] { return alert.isNull(); }));
    }
}
