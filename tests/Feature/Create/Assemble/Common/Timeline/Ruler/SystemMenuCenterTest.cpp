/*
 * Exercises two ways of deleting selected tempo markers: the shared Delete action, which removes
 * them only while TempoLabel holds the focus, and the first entry of the lane's label menu. Each
 * test sets a tempo map, selects markers, triggers a QAction and compares the project's map as
 * text, one "tick:bpm" entry per marker with "~" after a ramp.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>

#include "Feature/SystemMenu/SystemMenuCenter.h"

#include "TempoLaneFixture.h"

namespace {

class SystemMenuCenterTest : public TempoLaneFixture
{
};

TEST_F(SystemMenuCenterTest, DeleteActsOnSelectedTempoOnlyWhileTempoLabelHasFocus)
{
    QObject owner;
    QAction *action = SystemMenuCenter::instance()->createAction(SystemMenuAction::Delete, &owner);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->parent(), &owner);
    EXPECT_EQ(action->text(), QStringLiteral("删除"));
    EXPECT_EQ(action->shortcut(), QKeySequence(QKeySequence::Delete));

    const struct
    {
        ActionFocus::Focusable focus;
        QStringList expected;
    } cases[] = {
        {ActionFocus::Note, {"0:120", "1920:140~", "3840:100", "5760:90"}},
        {ActionFocus::TempoLabel, {"0:120", "3840:100", "5760:90"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.focus));
        // Rebuilt for each case, since the TempoLabel case deletes marker 1.
        setTempos({{0, 120, false}, {1920, 140, true}, {3840, 100, false}, {5760, 90, false}});
        const QStringList before = projectTempoMapText();
        ActionFocus::instance()->grabFocus(c.focus);
        select({1});
        QSignalSpy asked(global(), &TimelineGlobalState::deleteSelectedTempoAsked);
        const int steps = undo()->count();
        action->trigger();
        EXPECT_EQ(asked.count(), c.focus == ActionFocus::TempoLabel ? 1 : 0);
        EXPECT_EQ(projectTempoMapText(), c.expected);
        // With Note focus the map must stay as it was, so there is no undo step to check. With
        // TempoLabel focus marker 1 goes in exactly one step, and undoing it brings back
        // "1920:140~", ramp flag included.
        if (c.expected != before) {
            EXPECT_EQ(undo()->count(), steps + 1);
            undo()->undo();
            EXPECT_EQ(projectTempoMapText(), before);
        }
        undo()->clear();
        ActionFocus::instance()->grabFocus(ActionFocus::None);
    }
}

TEST_F(SystemMenuCenterTest, LabelMenuDeleteRemovesTheSelection)
{
    setTempos({{0, 120, false}, {1920, 140, false}, {3840, 100, false}});
    click(labelPoint(1));
    // Shift extends the selection from marker 1 to marker 2, so the menu entry has to remove both.
    click(labelPoint(2), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(selection(), QSet<int>({1, 2}));
    std::unique_ptr<CommonMenu> menu(m_lane->createLabelMenu());
    menu->actions().at(0)->trigger();
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120"}));
    EXPECT_TRUE(selection().isEmpty());
}

} // namespace
