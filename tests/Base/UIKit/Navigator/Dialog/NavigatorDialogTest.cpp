/*
 * Checks the navigator dialog's defaults, its treatment of keys and its silent close. Each test
 * uses its own dialog on the stack, and the last two show it first, because the key and close
 * behaviour is checked through its visibility.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"
#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"

TEST(NavigatorDialogTest, StartsWithToastsOnAndItsOwnDetector)
{
    NavigatorDialog dialog;
    EXPECT_TRUE(dialog.routerToastEnabled());
    EXPECT_FALSE(dialog.isSilentClosed());
    ASSERT_NE(dialog.dprChangeDetector(), nullptr);
    // The lookup must return the detector the dialog already has, not create another for the same
    // widget.
    EXPECT_EQ(dialog.dprChangeDetector(), WidgetDprChangeDetector::get(&dialog));
    EXPECT_EQ(dialog.dprChangeDetector()->targetWidget(), &dialog);

    dialog.setRouterToastEnabled(false);
    EXPECT_FALSE(dialog.routerToastEnabled());
}

TEST(NavigatorDialogTest, KeysNeitherRejectNorPressTheDefaultButton)
{
    NavigatorDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *button = new QPushButton(QStringLiteral("OK"), &dialog);
    // A plain QDialog would click this button on Return or Enter and reject on Escape. The button
    // takes no focus, so it cannot receive the keys itself.
    button->setDefault(true);
    button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(button);
    QSignalSpy clicked(button, &QPushButton::clicked);
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(&dialog, static_cast<Qt::Key>(key));

    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(rejected.count(), 0);
    EXPECT_EQ(clicked.count(), 0);
}

TEST(NavigatorDialogTest, SilentCloseMarksAndCloses)
{
    NavigatorDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.silentClose();
    EXPECT_TRUE(dialog.isSilentClosed());
    EXPECT_FALSE(dialog.isVisible());
    // The dialog still exists at this point, so its absence is due to the close and not to an
    // entry that turned null.
    for (const QPointer<QWidget> &entry : Navigator::instance()->widgets())
        EXPECT_NE(entry.data(), &dialog);
}
