/*
 * Checks the grid menu that TimelineGlobalState builds: its texts, order and stored values, and
 * the way its check mark follows the project's piano cells. The menu reads the setting through a
 * getter and writes it through a setter, and both are lambdas here, so the tests can count what a
 * menu asks for. Changes made directly on the project must reach open menus as well. The setting
 * lives in the Project singleton, so it is saved before each test and restored afterwards.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QStringList>

#include <memory>

#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"

namespace {

// Separators come out as "--", so one list comparison covers the texts, the order and the
// grouping.
QStringList entryTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("--") : action->text());
    return texts;
}

// Returns the first checked entry, or null when nothing is checked, which is a legal state for a
// value the menu does not offer.
QAction *checkedEntry(const QMenu *menu)
{
    for (QAction *action : menu->actions()) {
        if (action->isChecked())
            return action;
    }
    return nullptr;
}

// Separators have to be skipped: they carry no data, an empty QVariant reads as 0, and 0 is also
// the value of a real entry.
QAction *entryFor(const QMenu *menu, int value)
{
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator() && action->data().toInt() == value)
            return action;
    }
    return nullptr;
}

// The project's piano cells, put back afterwards.
class TimelineGlobalStateGridMenuTest : public ::testing::Test
{
protected:
    void SetUp() override { m_saved = Project::instance()->pianoCells(); }
    void TearDown() override { Project::instance()->setPianoCells(m_saved); }

    // With the default null parent the caller owns the menu. The setter records the value before
    // it changes the project, so m_setCalls holds menu choices but not direct setPianoCells()
    // calls.
    QMenu *pianoMenu(QWidget *parent = nullptr)
    {
        return TimelineGlobalState::instance()->createCellControlMenu(
            [] { return Project::instance()->pianoCells(); },
            [this](int cells) {
                m_setCalls.append(cells);
                Project::instance()->setPianoCells(cells);
            },
            &TimelineGlobalState::pianoCellChanged, parent);
    }

    QList<int> m_setCalls;

private:
    int m_saved = 0;
};

} // namespace

TEST_F(TimelineGlobalStateGridMenuTest, OffersTheGridValuesInMenuOrder)
{
    QList<int> set;
    const auto [menu, group] = TimelineGlobalState::createCellControlMenuImpl(
        [&set](int cells) { set.append(cells); }, nullptr);
    std::unique_ptr<QMenu> owner(menu);
    EXPECT_EQ(menu->title(), QStringLiteral("网格与吸附"));
    EXPECT_EQ(entryTexts(menu),
        QStringList({"Auto - 紧密", "Auto - 标准", "Auto - 疏松", "--", "1 格/拍", "2 格/拍",
            "3 格/拍", "4 格/拍", "6 格/拍", "8 格/拍", "12 格/拍", "16 格/拍", "--", "无量化"}));
    EXPECT_TRUE(group->isExclusive());
    // The menu shows 14 rows; the two separators do not belong to the group, which leaves 12.
    EXPECT_EQ(group->actions().size(), 12);

    // Same order as the texts above without the separators, so index 3 is "1 格/拍" with value 1 and
    // index 11 is "无量化" with 2147483647.
    const QList<int> values {0, 2147483646, 2147483645, 1, 2, 3, 4, 6, 8, 12, 16, 2147483647};
    for (int i = 0; i < values.size(); ++i) {
        QAction *action = group->actions().at(i);
        EXPECT_TRUE(action->isCheckable()) << i;
        EXPECT_EQ(action->data().toInt(), values.at(i)) << i;
        action->trigger();
    }
    EXPECT_EQ(set, values);
}

TEST_F(TimelineGlobalStateGridMenuTest, TheCheckFollowsTheSettingInEveryOpenMenu)
{
    Project::instance()->setPianoCells(5); // none of the offered values
    std::unique_ptr<QMenu> first(pianoMenu());
    std::unique_ptr<QMenu> second(pianoMenu());
    EXPECT_EQ(checkedEntry(first.get()), nullptr);

    Project::instance()->setPianoCells(8);
    ASSERT_TRUE(checkedEntry(first.get()));
    EXPECT_EQ(checkedEntry(first.get())->data().toInt(), 8);
    EXPECT_EQ(checkedEntry(second.get())->data().toInt(), 8);

    // The choice in the first menu must move the check in the second without a further setter
    // call, hence exactly one recorded value.
    entryFor(first.get(), 2147483647)->trigger();
    EXPECT_EQ(m_setCalls, QList<int>({2147483647}));
    EXPECT_EQ(checkedEntry(second.get())->data().toInt(), 2147483647);

    // Choosing the checked entry only asks to set the same value again.
    entryFor(second.get(), 2147483647)->trigger();
    EXPECT_EQ(m_setCalls, QList<int>({2147483647, 2147483647}));
    EXPECT_EQ(checkedEntry(first.get())->data().toInt(), 2147483647);

    // A value outside the menu unchecks everything; a destroyed menu is left alone.
    second.reset();
    Project::instance()->setPianoCells(5);
    EXPECT_EQ(checkedEntry(first.get()), nullptr);
}
