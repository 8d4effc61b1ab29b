/*
 * Checks what the line edits add to QLineEdit: a context-menu event opens the standard actions as
 * a styled popup that deletes itself, and the common variant starts empty with its own palette and
 * style sheet.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include "Base/UIKit/LineEdit/BaseLineEdit.h"
#include "Base/UIKit/LineEdit/CommonLineEdit.h"
#include "Base/UIKit/Menu/CommonMenu.h"

TEST(BaseLineEditTest, RightClickPopsTheStandardActionsUpInTheKitLook)
{
    BaseLineEdit edit(QStringLiteral("120"));
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));

    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&edit, &event);
    // Returning at all shows the menu does not block the caller.
    QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->styleSheet(), CommonMenu::generateStyleSheet());
    EXPECT_TRUE(menu->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(menu->testAttribute(Qt::WA_DeleteOnClose));

    menu->close();
    // Closing only posts a deferred delete, which needs an event loop to be delivered, so it is
    // flushed by hand before the guarded pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());
}

TEST(CommonLineEditTest, DarkFieldWithFaintPlaceholder)
{
    CommonLineEdit edit;
    EXPECT_TRUE(edit.text().isEmpty());
    // A palette can hold another colour for each group, so all three are checked.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(
            edit.palette().color(group, QPalette::PlaceholderText), QColor(255, 255, 255, 0x4D));
    EXPECT_TRUE(edit.styleSheet().startsWith(
        QStringLiteral("QLineEdit {border: 1px solid #343740;border-radius: 4px;")));
}
