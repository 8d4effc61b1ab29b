#include "Component/Plugin/Upgrade/UpgradeAlertDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "Base/UIKit/Button/CommonButton.h"
#include "Component/Plugin/Upgrade/UpgradeAlertAction.h"
#include "support/QtWaiters.h"

namespace {

UpgradeAlertAction *action(const QString &title, CommonAlertAction::Style style)
{
    auto *a = new UpgradeAlertAction;
    a->setTitle(title);
    a->setStyle(style);
    return a;
}

QList<CommonButton *> buttons(UpgradeAlertDialog *dialog)
{
    QList<CommonButton *> found;
    for (int i = 0;; ++i) {
        auto *button = dialog->findChild<CommonButton *>(QStringLiteral("actionButton%1").arg(i));
        if (!button)
            return found;
        found.append(button);
    }
}

} // namespace

TEST(UpgradeAlertDialog, OneActionIsCentredAndTwoSitAtTheEnds)
{
    for (int count : {1, 2}) {
        auto *dialog = new UpgradeAlertDialog;
        QPointer<UpgradeAlertDialog> watch(dialog);
        dialog->setTitle(QStringLiteral("New version"));
        dialog->addAction(action(QStringLiteral("下次再说"), CommonAlertAction::Secondary));
        if (count == 2)
            dialog->addAction(action(QStringLiteral("立即更新"), CommonAlertAction::Primary));
        dialog->show();
        dialog->show(); // the row is built once
        const QList<CommonButton *> row = buttons(dialog);
        ASSERT_EQ(row.size(), count);
        QWidget *frame = dialog->findChild<QWidget *>(QStringLiteral("buttonFrame"));
        ASSERT_NE(frame, nullptr);
        const int left = row.first()->geometry().left();
        const int right = frame->width() - row.last()->geometry().right() - 1;
        if (count == 1) {
            EXPECT_LE(std::abs(left - right), 1) << "a single button is centred";
        } else {
            EXPECT_LE(left, 8 + 1);
            EXPECT_LE(right, 8 + 1);
            EXPECT_EQ(row.at(0)->title(), QStringLiteral("下次再说"));
            EXPECT_EQ(row.at(1)->title(), QStringLiteral("立即更新"));
        }
        dialog->close();
        qovtest::waitUntil([&] { return watch.isNull(); });
    }
}

TEST(UpgradeAlertDialog, AButtonEmitsItsActionThenTheDialogGoesWithItsActions)
{
    auto *dialog = new UpgradeAlertDialog;
    QPointer<UpgradeAlertDialog> watch(dialog);
    UpgradeAlertAction *later = action(QStringLiteral("下次再说"), CommonAlertAction::Secondary);
    UpgradeAlertAction *now = action(QStringLiteral("立即更新"), CommonAlertAction::Primary);
    QPointer<UpgradeAlertAction> watchLater(later);
    QSignalSpy laterSpy(later, &CommonAlertAction::actionClicked);
    QSignalSpy nowSpy(now, &CommonAlertAction::actionClicked);
    dialog->addAction(later);
    dialog->addAction(now);
    dialog->show();

    // Escape is swallowed: only a button closes the dialog.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_FALSE(watch.isNull());
    EXPECT_TRUE(dialog->isVisible());

    QTest::mouseClick(buttons(dialog).at(1), Qt::LeftButton);
    EXPECT_EQ(nowSpy.count(), 1);
    EXPECT_EQ(laterSpy.count(), 0);
    EXPECT_TRUE(qovtest::waitUntil([&] { return watch.isNull(); }));
    EXPECT_TRUE(watchLater.isNull());
}

TEST(UpgradeAlertDialog, EmptyTextsHideTheirPartsAndNoActionGetsAnOkButton)
{
    auto *dialog = new UpgradeAlertDialog;
    QPointer<UpgradeAlertDialog> watch(dialog);
    dialog->setMessage(QStringLiteral("当前版本: 1.8.6"));
    dialog->show();
    EXPECT_FALSE(dialog->findChild<QLabel *>(QStringLiteral("titleLbl"))->isVisible());
    EXPECT_TRUE(dialog->findChild<QLabel *>(QStringLiteral("messageLbl"))->isVisible());
    EXPECT_FALSE(dialog->findChild<QWidget *>(QStringLiteral("descriptionFrame"))->isVisible());

    const QList<CommonButton *> row = buttons(dialog);
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.first()->title(), QStringLiteral("确定"));
    QTest::mouseClick(row.first(), Qt::LeftButton);
    EXPECT_TRUE(qovtest::waitUntil([&] { return watch.isNull(); }));
}

TEST(UpgradeAlertDialog, TheDescriptionIsRichText)
{
    auto *dialog = new UpgradeAlertDialog;
    QPointer<UpgradeAlertDialog> watch(dialog);
    dialog->setDescription(QStringLiteral("<b>fixes</b>"));
    dialog->addAction(action(QStringLiteral("立即更新"), CommonAlertAction::Primary));
    dialog->show();
    auto *label = dialog->findChild<QLabel *>(QStringLiteral("descriptionLbl"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->textFormat(), Qt::RichText);
    EXPECT_TRUE(label->openExternalLinks());
    dialog->close();
    qovtest::waitUntil([&] { return watch.isNull(); });
}
