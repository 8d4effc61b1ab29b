/*
 * Checks that an action's shortcut can be shown in a menu without the key triggering the action.
 * One fixture runs each of its tests three times: with no guard, with the dedicated filter, and
 * with the menu itself as the action's event filter. Qt delivers a shortcut as an event sent to
 * the action, so a filter on the action can stop the key while a click on the entry still works.
 * The last two tests call the filter directly, without a window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "Base/UIKit/Menu/CommonMenu.h"
#include "Base/UIKit/Menu/QovActionShortcutDisableFilter.h"

namespace {

enum class Guard { None, Filter, Menu };

class ShortcutGuardTest : public ::testing::TestWithParam<Guard>
{
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(200, 100);
        m_menu = new CommonMenu(m_window.get());
        m_action = new QAction(QStringLiteral("Solo"), m_window.get());
        m_action->setShortcut(QKeySequence(Qt::Key_S));
        // With this context the key works only while a widget holding the action has focus, which
        // is why the window gets the action too and is focused at the end of the set-up.
        m_action->setShortcutContext(Qt::WidgetShortcut);
        m_window->addAction(m_action);
        m_menu->addAction(m_action);
        switch (GetParam()) {
        case Guard::None:
            break;
        case Guard::Filter:
            // No pointer is kept: the filter becomes a child of the action and is deleted with it.
            new QovActionShortcutDisableFilter(m_action);
            break;
        case Guard::Menu:
            m_action->installEventFilter(m_menu);
            break;
        }
        m_window->setFocusPolicy(Qt::StrongFocus);
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        m_window->setFocus();
    }

    std::unique_ptr<QWidget> m_window;
    CommonMenu *m_menu = nullptr;
    QAction *m_action = nullptr;
};

} // namespace

TEST_P(ShortcutGuardTest, TheKeyTriggersOnlyAnUnguardedAction)
{
    QSignalSpy triggered(m_action, &QAction::triggered);
    QTest::keyClick(m_window.get(), Qt::Key_S);
    // The unguarded run proves that the key really reaches the action; without it, the zeros of
    // the guarded runs would mean little.
    EXPECT_EQ(triggered.count(), GetParam() == Guard::None ? 1 : 0);
    // The key sequence is still shown in the menu.
    EXPECT_EQ(m_action->shortcut(), QKeySequence(Qt::Key_S));
}

TEST_P(ShortcutGuardTest, ChoosingTheEntryStillTriggers)
{
    QSignalSpy triggered(m_action, &QAction::triggered);
    m_menu->popup(m_window->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_menu));
    QTest::mouseClick(m_menu, Qt::LeftButton, {}, m_menu->actionGeometry(m_action).center());
    EXPECT_EQ(triggered.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Guards, ShortcutGuardTest, ::testing::Values(Guard::None, Guard::Filter, Guard::Menu));

TEST(QovActionShortcutDisableFilterTest, LivesWithItsActionAndNarrowsTheShortcutContext)
{
    auto *action = new QAction(QStringLiteral("Solo"));
    // Starts from the widest context, so that the narrowing done by the constructor is visible.
    action->setShortcutContext(Qt::ApplicationShortcut);
    QPointer<QovActionShortcutDisableFilter> filter = new QovActionShortcutDisableFilter(action);
    EXPECT_EQ(filter->parent(), action);
    EXPECT_EQ(action->shortcutContext(), Qt::WidgetShortcut);
    delete action;
    EXPECT_TRUE(filter.isNull());
}

TEST(QovActionShortcutDisableFilterTest, LetsEveryOtherEventThrough)
{
    QAction action(QStringLiteral("Solo"));
    QObject notAnAction;
    QEvent shortcut(QEvent::Shortcut);
    QEvent override(QEvent::ShortcutOverride);
    QEvent other(QEvent::ActionChanged);
    // Declared after its parent action, so it is destroyed first. In the reverse order the action
    // would try to delete a child that lives on the stack.
    QovActionShortcutDisableFilter filter(&action);
    EXPECT_TRUE(filter.eventFilter(&action, &shortcut));
    // A new QEvent starts out accepted, so this shows that the filter cleared the flag itself.
    EXPECT_FALSE(shortcut.isAccepted());
    EXPECT_FALSE(filter.eventFilter(&action, &override));
    EXPECT_FALSE(filter.eventFilter(&action, &other));
    // The event type alone is not enough: the same shortcut event passes when the watched object
    // is no action.
    EXPECT_FALSE(filter.eventFilter(&notAnAction, &shortcut));
}
