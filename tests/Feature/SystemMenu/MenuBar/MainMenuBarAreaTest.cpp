/*
 * Builds the main menu bar area next to live track and piano roll states and compares its menus
 * with fixed lists of titles. Two local helpers flatten a menu to text and find a menu by its
 * title; the tests then trigger single actions and count the signals that reach the states. The
 * default bar behind DefaultMenuCreator is shared by the whole process, so the test about it first
 * removes whatever bar is there and ends by creating a new one.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>

#include <memory>

#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/SystemMenu/DefaultMenuCreator.h"
#include "Feature/SystemMenu/MainMenuBarArea.h"
#include "Feature/SystemMenu/MainMenuCreator.h"
#include "support/QtWaiters.h"

namespace {

// An entry as the user reads it: a title, "---" for a separator, "[title]" for a sub-menu.
QStringList entriesOf(const QMenu *menu)
{
    // A sub-menu's action can carry a text too, so it is recognised before the plain case: the
    // menu 导入 gives "[导入]", not "导入".
    QStringList entries;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            entries << QStringLiteral("---");
        else if (action->menu())
            entries << QStringLiteral("[%1]").arg(action->menu()->title());
        else
            entries << action->text();
    }
    return entries;
}

// Entries without a menu are passed over and the first match wins. With no match the result is
// null, so callers assert on it before use.
QMenu *menuTitled(const QMenuBar *bar, const QString &title)
{
    for (QAction *action : bar->actions()) {
        if (action->menu() && action->menu()->title() == title)
            return action->menu();
    }
    return nullptr;
}

// The states of the arrangement and the piano roll that the view menu's grid menus come from.
class MainMenuBarAreaTest : public ::testing::Test
{
protected:
    // Both states exist before a test body builds its area and go only after that local area is
    // destroyed.
    TrackViewState m_trackState;
    SingPatternEditState m_pianoState;
};

} // namespace

TEST_F(MainMenuBarAreaTest, ShowsTheFourMenusInOrderOwnedByTheArea)
{
    MainMenuBarArea area;
    QMenuBar *bar = area.menuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parentWidget(), &area);
    QStringList titles;
    for (QAction *action : bar->actions()) {
        ASSERT_NE(action->menu(), nullptr);
        titles << action->menu()->title();
        // Not the bar: the area ends them.
        EXPECT_EQ(action->menu()->parent(), &area);
    }
    EXPECT_EQ(titles, (QStringList {"文件", "编辑", "视图", "帮助"}));
    // No global menu bar here: the bar is drawn in the area, which needs its room.
    ASSERT_FALSE(bar->isNativeMenuBar());
    // The area adds no margin of its own: its hints are those of the bar, and the Fixed policy
    // below keeps a layout from stretching its height.
    EXPECT_EQ(area.sizeHint(), bar->sizeHint());
    EXPECT_EQ(area.minimumSizeHint(), bar->sizeHint());
    EXPECT_GT(area.sizeHint().height(), 0);
    EXPECT_EQ(area.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(bar->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    EXPECT_TRUE(bar->styleSheet().contains(":/res/Feature/SystemMenu/down_normal_ico.svg"));
}

TEST_F(MainMenuBarAreaTest, EachMenuHoldsItsEntriesInOrder)
{
    MainMenuBarArea area;
    const struct
    {
        const char *title;
        QStringList entries;
    } cases[] = {
        {"文件",
            {"新建工程", "打开工程", "保存工程", "另存工程", "[打开最近工程]", "---", "[导入]",
                "导出音频", "导出MIDI/Utaformatix 工程", "---", "偏好设置"}},
        {"编辑",
            {"撤销", "重做", "---", "复制", "粘贴", "克隆", "剪切", "分割", "合并片段", "删除",
                "全选", "---", "设置循环段", "量化音符"}},
        {"视图",
            {"走带：", "全局视野", "[网格与吸附]", "---", "编辑窗：", "展开编辑窗", "全局视野",
                "[网格与吸附]"}},
        {"帮助",
            {"问题反馈", "说明文档", "开启新手引导", "关于", "---", "账号信息", "退出登录"}},
    };
    // Whole lists are compared, so an added, missing or moved entry fails its menu, separators
    // included.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        QMenu *menu = menuTitled(area.menuBar(), QString::fromUtf8(c.title));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(entriesOf(menu), c.entries);
    }
}

TEST_F(MainMenuBarAreaTest, HeadingsOfTheViewMenuDoNothing)
{
    MainMenuBarArea area;
    QMenu *view = menuTitled(area.menuBar(), QStringLiteral("视图"));
    ASSERT_NE(view, nullptr);
    QSignalSpy arrangement(&m_trackState, &TrackViewState::visonViewAllAsked);
    QSignalSpy pianoRoll(&m_pianoState, &SingPatternEditState::visionViewAllAsked);
    const QList<QAction *> actions = view->actions();
    ASSERT_GE(actions.size(), 6);
    // Counting the separator at 3, index 0 is 走带： and index 4 is 编辑窗：.
    for (QAction *heading : {actions.at(0), actions.at(4)}) {
        SCOPED_TRACE(heading->text().toStdString());
        EXPECT_FALSE(heading->isEnabled());
        // A disabled action ignores trigger(), so both spies must still be empty after the loop.
        heading->trigger();
    }
    EXPECT_EQ(arrangement.count() + pianoRoll.count(), 0);
    // The first 全局视野 is the arrangement's, the second the piano roll's.
    actions.at(1)->trigger();
    EXPECT_EQ(arrangement.count(), 1);
    // The two entries share one title; the zero here shows that the first is not wired to the
    // piano roll as well.
    EXPECT_EQ(pianoRoll.count(), 0);
    actions.at(6)->trigger();
    EXPECT_EQ(pianoRoll.count(), 1);
}

TEST_F(MainMenuBarAreaTest, OneDefaultBarServesEveryArea)
{
    // An earlier area in this process may have left a bar behind; without this the first area
    // below would not be seen creating one.
    DefaultMenuCreator::deinitMenuBar();
    ASSERT_EQ(DefaultMenuCreator::defaultMenuBar(), nullptr);
    auto first = std::make_unique<MainMenuBarArea>();
    // A QPointer turns null when its object is destroyed, which makes the deferred delete further
    // down observable.
    const QPointer<QMenuBar> shared = DefaultMenuCreator::defaultMenuBar();
    ASSERT_FALSE(shared.isNull());
    // With no parent, the bar is not deleted along with any one area.
    EXPECT_EQ(shared->parent(), nullptr);
    EXPECT_TRUE(shared->actions().isEmpty());
    EXPECT_FALSE(shared->isVisible());
    auto second = std::make_unique<MainMenuBarArea>();
    EXPECT_EQ(DefaultMenuCreator::defaultMenuBar(), shared.data());

    // Twice is harmless; the bar goes with the next round of deferred deletes.
    DefaultMenuCreator::deinitMenuBar();
    DefaultMenuCreator::deinitMenuBar();
    // The accessor gives up the bar at once, while the object itself lives on until its deferred
    // delete, hence the wait that follows.
    EXPECT_EQ(DefaultMenuCreator::defaultMenuBar(), nullptr);
    EXPECT_TRUE(qovtest::waitUntil([&] { return shared.isNull(); }));
    DefaultMenuCreator::createMenuBar();
    EXPECT_NE(DefaultMenuCreator::defaultMenuBar(), nullptr);
}
