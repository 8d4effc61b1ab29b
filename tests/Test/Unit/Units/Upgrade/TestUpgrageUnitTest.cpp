/*
 * Runs the unit through exec(), finds the dialogs it leaves on screen with shownWindows, and reads
 * their texts and buttons by object name. Each dialog is held in a QPointer, which turns null when
 * its object is destroyed, so waiting for isNull() proves deletion and not just hiding. Both tests
 * close what they opened, because a leftover dialog would upset the next count.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "Component/AppInfo/AppInfo.h"
#include "Component/Plugin/Upgrade/UpgradeAlertDialog.h"
#include "Test/Unit/Units/Notice/UnitOutput.h"
#include "Test/Unit/Units/Upgrade/TestUpgrageUnit.h"
#include "support/QtWaiters.h"

TEST(TestUpgrageUnit, ShowsTheSampleOffer)
{
    TestUpgrageUnit unit;
    unit.exec();
    // Checked with ASSERT because first() below needs a non-empty list.
    ASSERT_EQ(devtests::shownWindows<UpgradeAlertDialog>().size(), 1);
    QPointer<UpgradeAlertDialog> dialog = devtests::shownWindows<UpgradeAlertDialog>().first();
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_EQ(dialog->title(), QStringLiteral("1.8.0版本更新"));
    EXPECT_EQ(dialog->message(),
        QStringLiteral("当前版本: %1\n\n最新版本: 1.8.0").arg(AppInfo::instance()->version()));
    EXPECT_FALSE(AppInfo::instance()->version().isEmpty());
    EXPECT_TRUE(Qt::mightBeRichText(dialog->description()));
    EXPECT_TRUE(dialog->description().contains(QStringLiteral("<body>")));
    EXPECT_TRUE(dialog->findChild<QLabel *>(QStringLiteral("descriptionLbl"))->isVisible());

    auto *later = dialog->findChild<QAbstractButton *>(QStringLiteral("actionButton0"));
    auto *now = dialog->findChild<QAbstractButton *>(QStringLiteral("actionButton1"));
    ASSERT_NE(later, nullptr);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(later->text(), QStringLiteral("下次再说"));
    EXPECT_EQ(now->text(), QStringLiteral("立即更新"));
    dialog->close();
    // Deletion may follow close() only once events run, hence the wait.
    EXPECT_TRUE(qovtest::waitUntil([&] { return dialog.isNull(); }));
}

// Each run opens a dialog of its own; either button only closes it.
TEST(TestUpgrageUnit, EitherButtonClosesItsOwnDialog)
{
    TestUpgrageUnit unit;
    for (const char *button : {"actionButton0", "actionButton1"}) {
        SCOPED_TRACE(button);
        unit.exec();
        unit.exec();
        // The count of 2 holds in the second round only because the first round waited for both of
        // its dialogs to go.
        const QList<UpgradeAlertDialog *> dialogs = devtests::shownWindows<UpgradeAlertDialog>();
        ASSERT_EQ(dialogs.size(), 2);
        ASSERT_NE(dialogs[0], dialogs[1]);
        // Taken before the click, as the raw pointers in the list dangle once a dialog is deleted.
        QPointer<UpgradeAlertDialog> first = dialogs[0];
        QPointer<UpgradeAlertDialog> second = dialogs[1];
        QTest::mouseClick(
            first->findChild<QAbstractButton *>(QLatin1String(button)), Qt::LeftButton);
        EXPECT_TRUE(qovtest::waitUntil([&] { return first.isNull(); }));
        EXPECT_FALSE(second.isNull());
        second->close();
        EXPECT_TRUE(qovtest::waitUntil([&] { return second.isNull(); }));
    }
}
