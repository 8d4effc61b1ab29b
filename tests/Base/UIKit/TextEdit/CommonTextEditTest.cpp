/*
 * Checks that a text edit takes its text from the constructor, and that a context menu event sent
 * to its viewport opens a menu with the kit's style sheet and window flags. The menu is looked up
 * among the application's top-level widgets, because sending the event gives no pointer to it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "Base/UIKit/Menu/CommonMenu.h"
#include "Base/UIKit/TextEdit/CommonTextEdit.h"
#include "support/QtWaiters.h"

namespace {

QMenu *shownMenu()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *menu = qobject_cast<QMenu *>(widget); menu && menu->isVisible())
            return menu;
    }
    return nullptr;
}

TEST(CommonTextEditTest, ConstructorsTakeTheText)
{
    CommonTextEdit empty;
    EXPECT_TRUE(empty.toPlainText().isEmpty());
    CommonTextEdit filled("hello");
    EXPECT_EQ(filled.toPlainText(), "hello");
}

// The standard menu comes up as a kit menu, without blocking, and is gone once closed.
TEST(CommonTextEditTest, ContextMenuIsAKitMenuThatDeletesItselfOnClose)
{
    CommonTextEdit edit("some text");
    edit.resize(200, 100);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    // A watchdog: nothing may stay open past the test.
    QTimer watchdog;
    // If opening the menu ran a nested event loop, sendEvent() below would not return. This timer
    // would fire inside that loop and close the menu, and the lookup would then find none.
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QMenu *menu = shownMenu())
            menu->close();
    });
    watchdog.start(5000);

    const QPoint local(10, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, edit.viewport()->mapToGlobal(local));
    QApplication::sendEvent(edit.viewport(), &event);

    // A QPointer, because closing deletes the menu and a raw pointer could not show that.
    QPointer<QMenu> menu = shownMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(menu->windowFlags() & Qt::NoDropShadowWindowHint);
    EXPECT_TRUE(menu->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(menu->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(menu->styleSheet(), CommonMenu::generateStyleSheet());
    EXPECT_FALSE(menu->actions().isEmpty());

    menu->close();
    EXPECT_TRUE(qovtest::waitUntil([&] { return menu.isNull(); }));
    watchdog.stop();
}

} // namespace
