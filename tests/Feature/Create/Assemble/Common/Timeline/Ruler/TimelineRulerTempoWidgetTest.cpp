/*
 * Drives the tempo lane of the ruler with real mouse gestures, menus and the bpm editor, and
 * checks the outcome in the project's tempo map, the selection, the undo stack and the emitted
 * signals. A test first loads a map with setTempos, because label positions follow from it, then
 * selects, gestures and compares the map as text such as "1920:140~", where the tilde marks a ramp
 * to the next marker. The selection, caret, focus, preview offset and undo stack are state that
 * outlasts a single table row. The loops therefore reload the map for each row or reset the
 * selection, and read the undo count just before the step they measure.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>

#include "Base/UIKit/Cursor/CursorFactory.h"

#include "TempoLaneFixture.h"

using TimelineRulerPrivate::LabelType;

namespace {

// Adds nothing to the fixture; the name only groups these tests into a suite of their own.
class TimelineRulerTempoWidgetTest : public TempoLaneFixture
{
};

// Runs click sequences with modifiers from an empty selection. A plain click also becomes the
// starting point for a later shift click, and the range runs either way from it: 4 and then shift
// on 2 gives 2, 3, 4. Control toggles a single label and leaves the others selected.
TEST_F(TimelineRulerTempoWidgetTest, ClickShiftAndControlSelection)
{
    // Each entry holds the tick, the bpm and whether the tempo ramps towards the next marker. The
    // markers are 1920 ticks apart, 64 pixels at 30 ticks a pixel, which leaves room to hit one
    // label without its neighbour.
    setTempos({{0, 120, false}, {1920, 130, false}, {3840, 140, false}, {5760, 150, false},
        {7680, 160, false}});
    constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
    constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    struct Click
    {
        // Also the index of the label to click, counted in tick order from 0.
        int index; // -1: the empty strip under the labels
        Qt::KeyboardModifiers mods;
    };
    const struct
    {
        const char *name;
        QList<Click> clicks;
        QSet<int> expected;
    } cases[] = {
        {"a click selects one", {{2, none}}, {2}},
        {"a click replaces", {{1, none}, {3, none}}, {3}},
        {"shift after a click selects the range", {{1, none}, {3, shift}}, {1, 2, 3}},
        {"shift range downward", {{4, none}, {2, shift}}, {2, 3, 4}},
        {"shift without an earlier click selects just it", {{3, shift}}, {3}},
        {"control adds one", {{1, none}, {3, ctrl}}, {1, 3}},
        {"control removes one", {{1, none}, {3, ctrl}, {1, ctrl}}, {3}},
        {"a click on a member of a group reduces it", {{1, none}, {3, shift}, {2, none}}, {2}},
        {"a click on the empty strip clears", {{1, none}, {3, shift}, {-1, none}}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // This must forget the earlier click too, not just the selected labels. Otherwise the row
        // that starts with shift on 3 would still range from label 4, clicked first in the row
        // before, and select 3 and 4.
        global()->clearSelectedTempo();
        for (const Click &k : c.clicks)
            click(k.index < 0 ? emptyPoint(2500) : labelPoint(k.index), Qt::LeftButton, k.mods);
        EXPECT_EQ(selection(), c.expected);
        // A press may be the start of a drag, so a finished click has to bring the lane back to
        // mode 0.
        EXPECT_EQ(m_lane->dragMode(), 0);
    }
}

// Splits a click into its two halves. Reducing the group on the press would leave just one label
// to drag, so the reduction waits for a release without movement in between.
TEST_F(TimelineRulerTempoWidgetTest, PressOnGroupMemberKeepsGroupUntilRelease)
{
    setTempos({{0, 120, false}, {1920, 130, false}, {3840, 140, false}, {5760, 150, false}});
    click(labelPoint(1));
    click(labelPoint(3), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(selection(), QSet<int>({1, 2, 3}));
    press(labelPoint(2));
    EXPECT_EQ(selection(), QSet<int>({1, 2, 3})) << "kept so that the group can be dragged";
    // The focus moves to the labels on the press already, before it is known whether a click or a
    // drag follows.
    EXPECT_EQ(ActionFocus::instance()->currentFocus(), ActionFocus::TempoLabel);
    release(labelPoint(2));
    EXPECT_EQ(selection(), QSet<int>({2}));
}

// A plain click beside the labels has two effects: the ruler's seek request goes out exactly once,
// and the lane drops its selection.
TEST_F(TimelineRulerTempoWidgetTest, LeftClickOnEmptyStripSeeksLikeTheRuler)
{
    setTempos({{0, 120, false}, {3840, 140, false}});
    select({1});
    QSignalSpy seek(m_view->tlWidget(), &TimelineRulerWidget::clickSeekAsked);
    click(emptyPoint(1920));
    ASSERT_EQ(seek.count(), 1);
    // Argument 1 of the signal is the tick. The tolerance of 240 ticks is 8 pixels at this zoom,
    // which leaves room for the pointer's rounding and for snapping to the grid.
    EXPECT_NEAR(seek.at(0).at(1).toDouble(), 1920, 240) << "the tick under the pointer";
    EXPECT_TRUE(selection().isEmpty());
}

// Each case drags the label of `pressed` with `selected` selected; the project's map after
// the release, and the same map back after one undo.
TEST_F(TimelineRulerTempoWidgetTest, DragMovesSelectionAsOneUndoStep)
{
    // At 30 ticks a pixel, 64 pixels move a marker by 1920 ticks and 192 pixels by 5760, so 1920
    // lands on 7680 and takes the place of the marker there. The 1000 pixels to the left ask for
    // -30000 ticks, but the move is cut to -1920, where the earliest selected marker reaches 0.
    // The rest of a group gets the same cut move, which is why 7680 ends at 5760. Replacing a
    // marker shifts the indices, so the selection afterwards is listed separately.
    const struct
    {
        const char *name;
        QSet<int> selected;
        int pressed;
        int dx; // pixels, 30 ticks each
        QStringList expected;
        QSet<int> selectedAfter;
    } cases[] = {
        {"right by a bar", {1}, 1, 64, {"0:120", "3840:140", "7680:100"}, {1}},
        {"group right by two bars", {1, 2}, 1, 128, {"0:120", "5760:140", "11520:100"}, {1, 2}},
        {"onto the next marker replaces it", {1}, 1, 192, {"0:120", "7680:140"}, {1}},
        {"left stops at tick 0, replacing the first", {1}, 1, -1000, {"0:140", "7680:100"}, {0}},
        {"a group stops when its earliest reaches 0", {1, 2}, 2, -1000, {"0:140", "5760:100"},
            {0, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setTempos({{0, 120, false}, {1920, 140, false}, {7680, 100, false}});
        // Taken before the drag, so that the undo is compared with the whole map and also proves
        // that a replaced marker comes back.
        const QStringList before = projectTempoMapText();
        select(c.selected);
        const int steps = undo()->count();
        // The two signals bracket one edit by the user. Each must come exactly once per drag,
        // however many mouse moves the drag consists of.
        QSignalSpy begins(global(), &TimelineGlobalState::tempoUserEditBegin);
        QSignalSpy ends(global(), &TimelineGlobalState::tempoUserEditEnd);

        drag(labelPoint(c.pressed), c.dx);

        EXPECT_EQ(projectTempoMapText(), c.expected);
        EXPECT_EQ(selection(), c.selectedAfter);
        EXPECT_EQ(undo()->count(), steps + 1);
        EXPECT_EQ(begins.count(), 1);
        EXPECT_EQ(ends.count(), 1);
        // The preview offset is shared state read while painting; left at a value other than 0, it
        // would draw the labels away from their committed ticks.
        EXPECT_EQ(gs()->tempoDragPreviewMoveOffset(), 0);
        // Once the drag has ended, the ruler must take its tempo data from the project itself.
        EXPECT_EQ(gs()->tempoMgrTgt(), static_cast<TempoManager *>(project()));
        undo()->undo();
        EXPECT_EQ(projectTempoMapText(), before);
        global()->clearSelectedTempo();
        // Empties the stack, so the next row does not start with the undone drag still available
        // for redo.
        undo()->clear();
    }
}

// Moves a marker near the end of the project by one bar, 180480 + 1920 = 182400, and expects the
// project's duration to grow along with it.
TEST_F(TimelineRulerTempoWidgetTest, DragTowardTheEndLengthensTheProject)
{
    setTempos({{0, 120, false}, {180480, 140, false}});
    // Scrolls the marker into view first, since a mouse press can only hit a visible label. With
    // tick 172800 at the left edge, the marker lies 7680 ticks, or 256 pixels, further right.
    m_view->alignTickToX(172800, 0);
    const int duration = project()->duration();
    select({1});
    drag(labelPoint(1), 64);
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120", "182400:140"}));
    EXPECT_GT(project()->duration(), duration);
}

// Guards the change between scene ticks and project ticks. The marker at 3840 sits at scene tick
// 2840, which is off the scene's own grid, yet a move of 1920 must end on the project tick 5760.
// Snapping the scene tick instead would miss that value.
TEST_F(TimelineRulerTempoWidgetTest, DragSnapsToTheProjectGridInAnEditorStartingOffGrid)
{
    // A piano roll's scene starts at its pattern, here 1000 ticks into the project.
    m_scene->setTickBegin(1000);
    setTempos({{0, 120, false}, {3840, 140, false}});
    select({1});
    // The label must lie to the right of the scene's start, otherwise the press would have nothing
    // to hit.
    ASSERT_GT(x(3840), 0);
    drag(labelPoint(1), 64);
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120", "5760:140"}));
}

// Covers a drag with no net movement. Listeners that have seen the begin signal need the matching
// end even when nothing changed, while an undo step that does nothing must not be pushed.
TEST_F(TimelineRulerTempoWidgetTest, DragReleasedWhereItStartedStillPairsTheEdit)
{
    setTempos({{0, 120, false}, {1920, 140, false}});
    select({1});
    const int steps = undo()->count();
    QSignalSpy begins(global(), &TimelineGlobalState::tempoUserEditBegin);
    QSignalSpy ends(global(), &TimelineGlobalState::tempoUserEditEnd);
    drag(labelPoint(1), 0);
    EXPECT_EQ(begins.count(), 1);
    EXPECT_EQ(ends.count(), 1);
    // An edit left open here would outlast the gesture, since the flag belongs to the shared
    // timeline state and not to the lane.
    EXPECT_FALSE(global()->isUserTempoEditOpen());
    EXPECT_EQ(undo()->count(), steps);
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120", "1920:140"}));
}

// The map needs its marker at tick 0, so a selection that contains index 0 may not move at all,
// not even its other members. The drag is still recognised, so that the pointer can show the
// refusal, but it opens no edit and shows no preview.
TEST_F(TimelineRulerTempoWidgetTest, FirstMarkerSelectedForbidsTheDrag)
{
    setTempos({{0, 120, false}, {1920, 140, false}, {3840, 100, false}});
    select({0, 1});
    const int steps = undo()->count();
    QSignalSpy begins(global(), &TimelineGlobalState::tempoUserEditBegin);
    QSignalSpy ends(global(), &TimelineGlobalState::tempoUserEditEnd);
    QSignalSpy offsets(
        gs(), &TimelineRulerPrivate::TimelineRulerGlobalState::tempoDragPreviewMoveOffsetChanged);

    const QPoint from = labelPoint(1);
    press(from);
    // Two pixels beyond the start distance make sure that the movement counts as a drag and not as
    // a shaky click.
    move(from + QPoint(QApplication::startDragDistance() + 2, 0));
    // Mode 2 is the refused drag. The checks of the cursor below only make sense once it has been
    // entered.
    ASSERT_EQ(m_lane->dragMode(), 2);
    const QCursor expected = CursorFactory::cursorFactory(
        CursorFactory::QovCustomCursors::Forbidden, m_lane->devicePixelRatioF());
    // Every cursor made from a pixmap reports this same shape, so the shape alone cannot tell the
    // forbidden cursor from another custom one; the images are compared for that.
    EXPECT_EQ(m_lane->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(m_lane->cursor().pixmap().toImage(), expected.pixmap().toImage());
    // Moves on and releases well away from the start, to show that the refusal holds for the whole
    // gesture and not just for its first move.
    move(from + QPoint(100, 0));
    release(from + QPoint(100, 0));

    EXPECT_EQ(offsets.count(), 0);
    EXPECT_EQ(begins.count(), 0);
    EXPECT_EQ(ends.count(), 0);
    EXPECT_EQ(undo()->count(), steps);
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120", "1920:140", "3840:100"}));
}

// The second entry of the menu depends on the selection. A single marker can only lose a ramp,
// either its own or the one leading into it; two neighbours can gain or lose the ramp between
// them; other selections show the entry disabled. The ramp is stored on the earlier marker, so
// adding one for 3 and 4 changes 5760 to "90~" and leaves 7680 as it was.
TEST_F(TimelineRulerTempoWidgetTest, LabelMenuEntriesBySelection)
{
    const QString ramp = QStringLiteral("BPM 渐变");
    const QString unramp = QStringLiteral("取消 BPM 渐变");
    const struct
    {
        const char *name;
        QSet<int> selected;
        QString text;
        bool enabled;
        QStringList afterTrigger; // empty: not triggered
    } cases[] = {
        {"one that ramps", {1}, unramp, true,
            {"0:120", "1920:140", "3840:100", "5760:90", "7680:80"}},
        {"one ramped into removes the predecessor's ramp", {2}, unramp, true,
            {"0:120", "1920:140", "3840:100", "5760:90", "7680:80"}},
        {"one without ramps", {3}, ramp, false, {}},
        {"two neighbours without a ramp", {3, 4}, ramp, true,
            {"0:120", "1920:140~", "3840:100", "5760:90~", "7680:80"}},
        {"two neighbours with a ramp", {1, 2}, unramp, true,
            {"0:120", "1920:140", "3840:100", "5760:90", "7680:80"}},
        {"two apart", {1, 3}, ramp, false, {}},
        {"three", {1, 2, 3}, ramp, false, {}},
    };
    // The label menu is opened from a label, which has the focus then; Delete follows it.
    ActionFocus::instance()->grabFocus(ActionFocus::TempoLabel);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Only marker 1 ramps, towards marker 2. Selecting 1, 2 or both therefore reaches the same
        // ramp by three routes, with the same map as the result.
        setTempos({{0, 120, false}, {1920, 140, true}, {3840, 100, false}, {5760, 90, false},
            {7680, 80, false}});
        const QStringList before = projectTempoMapText();
        select(c.selected);
        // The test owns the menu and builds it after the selection, because texts and enabled
        // states are fixed by what is selected at that moment.
        std::unique_ptr<CommonMenu> menu(m_lane->createLabelMenu());
        ASSERT_EQ(menu->actions().size(), 2);
        EXPECT_EQ(entries(menu.get()).at(0), std::make_pair(QStringLiteral("删除"), true));
        EXPECT_EQ(entries(menu.get()).at(1), std::make_pair(c.text, c.enabled));
        if (c.afterTrigger.isEmpty())
            continue;
        // Read after the menu is built, so the single extra step counted below comes from the
        // trigger.
        const int steps = undo()->count();
        menu->actions().at(1)->trigger();
        EXPECT_EQ(projectTempoMapText(), c.afterTrigger);
        EXPECT_EQ(undo()->count(), steps + 1);
        undo()->undo();
        EXPECT_EQ(projectTempoMapText(), before);
        undo()->clear();
    }
}

// A right click on an unselected label selects it before the menu opens, so the entries apply to
// the label under the pointer. The two entries tell this menu from the one for adding, which has a
// single entry.
TEST_F(TimelineRulerTempoWidgetTest, RightClickOnLabelOffersTheLabelMenu)
{
    setTempos({{0, 120, false}, {1920, 140, false}});
    click(labelPoint(1), Qt::RightButton);
    EXPECT_EQ(selection(), QSet<int>({1}));
    ASSERT_NE(m_lane->poppedMenu(), nullptr);
    EXPECT_EQ(m_lane->poppedMenu()->actions().size(), 2);
}

// Adding happens at the caret, not at the pointer. Inside the ramp from 120 to 140 over 1920
// ticks, the caret at 960 is halfway, so the new marker gets 120 + 20 * 960 / 1920 = 130 and goes
// on ramping, which keeps the tempo curve unchanged. After the last marker the bpm is simply
// carried on.
TEST_F(TimelineRulerTempoWidgetTest, AddMenuConditionsAndEffect)
{
    const struct
    {
        const char *name;
        int caret;
        bool offered;
        QStringList afterTrigger;
    } cases[] = {
        {"inside a ramp: the interpolated bpm, ramping", 960, true,
            {"0:120~", "960:130~", "1920:140", "3840:100"}},
        {"after the last marker", 5000, true, {"0:120~", "1920:140", "3840:100", "5000:100"}},
        {"a marker lies on the caret", 1920, false, {}},
        {"on the first marker", 0, false, {}},
        {"the caret before tick 0", -480, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setTempos({{0, 120, true}, {1920, 140, false}, {3840, 100, false}});
        const QStringList before = projectTempoMapText();
        // The caret has to be placed before the menu is created, since its position decides
        // whether there is a menu at all.
        global()->setCaret(0, c.caret);
        std::unique_ptr<CommonMenu> menu(m_lane->createAddMenu());
        // No menu is a null pointer here, not an empty menu, so callers have to test for it.
        ASSERT_EQ(menu != nullptr, c.offered);
        if (!menu)
            continue;
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("添加曲速标记"));
        const int steps = undo()->count();
        menu->actions().at(0)->trigger();
        EXPECT_EQ(projectTempoMapText(), c.afterTrigger);
        EXPECT_EQ(undo()->count(), steps + 1);
        undo()->undo();
        EXPECT_EQ(projectTempoMapText(), before);
        undo()->clear();
    }
}

// The order matters: the seek brings the caret to the clicked tick, and the menu is built for the
// caret afterwards. In the other order the entry would refer to the caret's old place, or be
// withheld if that place already had a marker.
TEST_F(TimelineRulerTempoWidgetTest, RightClickOnEmptyStripSeeksThenOffersAdding)
{
    setTempos({{0, 120, false}, {3840, 140, false}});
    select({1});
    QSignalSpy seek(m_view->tlWidget(), &TimelineRulerWidget::clickSeekAsked);
    // The studio's views move the caret on this request.
    QObject::connect(m_view->tlWidget(), &TimelineRulerWidget::clickSeekAsked, m_lane,
        [](double, double tick, bool) { global()->setCaret(0, int(tick)); });
    click(emptyPoint(1920), Qt::RightButton);
    ASSERT_EQ(seek.count(), 1);
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_EQ(ActionFocus::instance()->currentFocus(), ActionFocus::TempoLabel);
    ASSERT_NE(m_lane->poppedMenu(), nullptr);
    EXPECT_EQ(m_lane->poppedMenu()->actions().at(0)->text(), QStringLiteral("添加曲速标记"));
}

// Runs typed texts through the double click editor. Values are clamped to the range 30 to 360, so
// 400 becomes 360 and 20 becomes 30. Text that is not a number, or a value equal to the present
// one, leaves the map alone and pushes no undo step.
TEST_F(TimelineRulerTempoWidgetTest, BpmEditClampsAndSkipsSameValue)
{
    const struct
    {
        const char *text;
        QStringList expected;
        bool step;
    } cases[] = {
        {"400", {"0:120", "1920:360"}, true},
        {"20", {"0:120", "1920:30"}, true},
        {"150.5", {"0:120", "1920:150.5"}, true},
        {"140", {"0:120", "1920:140"}, false},
        {"140.0000000000001", {"0:120", "1920:140"}, false},
        {"fast", {"0:120", "1920:140"}, false},
        {"", {"0:120", "1920:140"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        setTempos({{0, 120, false}, {1920, 140, false}});
        QSignalSpy seek(m_view->tlWidget(), &TimelineRulerWidget::clickSeekAsked);
        // Sent to the window and not to the lane, so that the events take the normal route through
        // the view to the widget under the pointer.
        QTest::mouseDClick(m_view->windowHandle(), Qt::LeftButton, {}, toWindow(labelPoint(1)));
        FloatLineEdit *editor = m_lane->bpmEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(seek.count(), 0) << "the double click's release is not a ruler click";
        EXPECT_EQ(editor->text(), QStringLiteral("140"));
        EXPECT_EQ(selection(), QSet<int>({1}));
        const int steps = undo()->count();
        // Emits the editor's result directly, which avoids typing keys and depending on the
        // keyboard focus.
        Q_EMIT editor->editingFinishedWithResult(QString::fromUtf8(c.text));
        // Deleted at once, so that the next row's double click opens a new editor instead of
        // finding this one.
        delete editor;
        EXPECT_EQ(projectTempoMapText(), c.expected);
        EXPECT_EQ(undo()->count(), steps + (c.step ? 1 : 0));
        if (c.step) {
            undo()->undo();
            EXPECT_EQ(projectTempoMapText(), QStringList({"0:120", "1920:140"}));
        }
        undo()->clear();
    }
}

// An open editor has to remember its marker by something other than the index, because the map may
// change before the result arrives. The first half shifts the index by a deletion, the second
// removes the marker itself.
TEST_F(TimelineRulerTempoWidgetTest, BpmEditFollowsItsMarkerAndDropsWhenItIsGone)
{
    setTempos({{0, 120, false}, {1920, 140, false}, {3840, 100, false}});
    QTest::mouseDClick(m_view->windowHandle(), Qt::LeftButton, {}, toWindow(labelPoint(2)));
    // A guarded pointer turns null if the editor is destroyed, so the delete at the end of each
    // half stays valid in either case.
    QPointer<FloatLineEdit> editor = m_lane->bpmEditor();
    ASSERT_NE(editor, nullptr);
    // Marker 1 goes while the editor is open: the edited marker is now index 1.
    select({1});
    global()->deleteSelectedTempo();
    ASSERT_EQ(projectTempoMapText(), QStringList({"0:120", "3840:100"}));
    Q_EMIT editor->editingFinishedWithResult(QStringLiteral("200"));
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120", "3840:200"}));
    delete editor;

    // An editor on a marker that an undo then removes changes nothing.
    undo()->clear();
    setTempos({{0, 120, false}});
    // The caret at 1920 lies after the only marker, so the addition takes over its bpm of 120.
    global()->setCaret(0, 1920);
    std::unique_ptr<CommonMenu> add(m_lane->createAddMenu());
    add->actions().at(0)->trigger();
    ASSERT_EQ(projectTempoMapText(), QStringList({"0:120", "1920:120"}));
    QTest::mouseDClick(m_view->windowHandle(), Qt::LeftButton, {}, toWindow(labelPoint(1)));
    editor = m_lane->bpmEditor();
    ASSERT_NE(editor, nullptr);
    // Takes back the addition while the editor is still open on the marker it created.
    undo()->undo();
    // The count could not reveal a wrongly pushed command: a push first discards the undone one,
    // so the count stays equal. The index would rise by one, and the redo would be lost.
    const int index = undo()->index();
    Q_EMIT editor->editingFinishedWithResult(QStringLiteral("200"));
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120"}));
    EXPECT_EQ(undo()->index(), index);
    EXPECT_TRUE(undo()->canRedo()) << "the redo of the addition is kept";
    delete editor;
}

// Whole numbers are shown without decimals, all others with two. The form follows the value and
// not its rounded text, so 99.999 reads "100.00" and not "100". The hit test gives -1 wherever no
// label answers.
TEST_F(TimelineRulerTempoWidgetTest, TempoTextAndHitTest)
{
    setTempos({{0, 120, false}, {1920, 120.5, false}, {3840, 99.999, false}});
    EXPECT_EQ(m_lane->getTempoStr(0), QStringLiteral("120"));
    EXPECT_EQ(m_lane->getTempoStr(1), QStringLiteral("120.50"));
    EXPECT_EQ(m_lane->getTempoStr(2), QStringLiteral("100.00"));
    EXPECT_EQ(m_lane->getTempoIndexForMousePos(labelPoint(1)), 1);
    EXPECT_EQ(m_lane->getTempoIndexForMousePos(emptyPoint(1920)), -1);
    EXPECT_EQ(m_lane->getTempoIndexForMousePos(QPointF(x(1920) - 3, labelPoint(1).y())), -1)
        << "left of the label belongs to the previous marker's stretch";
}

// The pointer's tick first decides which marker governs, and only that marker's label is then
// tested. A point on the visible end of label 1 but past marker 2 therefore hits nothing, even
// though label 1 is painted there.
TEST_F(TimelineRulerTempoWidgetTest, OnlyTheGoverningMarkersLabelIsHit)
{
    // Marker 2 lies one pixel after marker 1, so marker 1's long label reaches over it.
    setTempos({{0, 120, false}, {1920, 140.25, false}, {1950, 100, false}});
    const QRectF label1 = m_lane->getTempoLabelRect(1, false);
    const QRectF label2 = m_lane->getTempoLabelRect(2, false);
    const double y = label1.top() + 3;
    // Checks the layout that the third row relies on: its point, 3 pixels past label 2, must still
    // be on label 1, with a pixel to spare for the edge.
    ASSERT_LT(label2.right() + 3, label1.right() - 1) << "label 1 must reach past label 2";
    // The last two rows probe the tail under the label: 2 pixels below the label's bottom still
    // count as a hit, 5 pixels do not.
    const struct
    {
        const char *name;
        QPointF pos;
        int expected;
    } cases[] = {
        {"between the two ticks", {x(1920) + 0.5, y}, 1},
        {"past marker 2, on both labels", {x(1950) + 5, y}, 2},
        {"past label 2, still on label 1", {label2.right() + 3, y}, -1},
        {"on the tail", {x(1920) + 0.5, label1.bottom() + 2}, 1},
        {"below the tail's tip", {x(1920) + 0.5, label1.bottom() + 5}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_lane->getTempoIndexForMousePos(c.pos), c.expected);
    }
}

TEST_F(TimelineRulerTempoWidgetTest, PaintsLabelsAtTheirMarkers)
{
    setTempos({{0, 120, false}, {1920, 140, false}, {3840, 100, false}});
    select({2});
    const QImage image = m_lane->grab().toImage();
    const auto at = [&](int index) {
        const QRectF rect = m_lane->getTempoLabelRect(index, false);
        // The grabbed image is in device pixels while the label rectangles are in logical ones, so
        // every coordinate is scaled before the lookup.
        const double ratio = m_lane->devicePixelRatioF();
        return image.pixelColor(
            QPoint(int((rect.left() + 1.5) * ratio), int((rect.top() + 1.5) * ratio)));
    };
    EXPECT_EQ(at(1), QColor(0x64, 0x68, 0x76));
    EXPECT_EQ(at(2), QColor(Qt::white));
}

// Samples the translucent band drawn from a ramping marker to the next one, and the tail under the
// label. Tick 5000 is about 100 pixels past marker 1 and well before marker 2, so nothing but the
// band is expected there.
TEST_F(TimelineRulerTempoWidgetTest, PaintsRampBandAndTailTip)
{
    setTempos({{0, 120, false}, {1920, 140, true}, {7680, 100, false}});
    const QImage image = m_lane->grab().toImage();
    const double ratio = m_lane->devicePixelRatioF();
    const auto pixel = [&](double px, double py) {
        return image.pixelColor(QPoint(int(px * ratio), int(py * ratio)));
    };
    const QRectF label = m_lane->getTempoLabelRect(1, false);
    const int bottom = m_lane->height() - 1;

    const QColor band = pixel(x(5000), label.center().y());
    EXPECT_EQ(band.alpha(), 0x4D);
    // With an alpha of 0x4D, 77 of 255, colours kept premultiplied lose precision, and converting
    // them back can be off by nearly 2. Only the alpha is compared exactly.
    EXPECT_NEAR(band.red(), 0x64, 2);
    EXPECT_NEAR(band.green(), 0x68, 2);
    EXPECT_NEAR(band.blue(), 0x76, 2);
    EXPECT_EQ(pixel(x(5000), label.top() - 2).alpha(), 0) << "the band spans the label";
    EXPECT_EQ(pixel(x(5000), label.bottom() + 2).alpha(), 0);
    const double afterLast = m_lane->getTempoLabelRect(2, false).right() + 5;
    EXPECT_EQ(pixel(afterLast, label.center().y()).alpha(), 0) << "the ramp ends at marker 2";

    // The tail points down to y = bottom - 7.
    EXPECT_GT(pixel(x(1920) + 0.5, bottom - 8).alpha(), 0);
    EXPECT_EQ(pixel(x(1920) + 0.5, bottom - 6).alpha(), 0);
}

// While the view scrolls by itself, the mouse stands still but the tick under it changes, so the
// preview must be brought up to date by the scrolling and not by mouse moves alone.
TEST_F(TimelineRulerTempoWidgetTest, DragFollowsTheAutoScroll)
{
    setTempos({{0, 120, false}, {1920, 140, false}});
    select({1});
    const QPoint from = labelPoint(1);
    const QPoint edge(m_lane->width() - 3, from.y());
    press(from);
    move(from + QPoint(QApplication::startDragDistance() + 2, 0));
    // Three pixels from the right edge is close enough to start the automatic scrolling.
    move(edge);
    ASSERT_TRUE(m_view->isAutoScrolling());
    const int before = gs()->tempoDragPreviewMoveOffset();

    // The scroll steps come without a mouse event that could carry a position, so the system
    // cursor is put where the drag is held.
    QCursor::setPos(m_lane->mapToGlobal(edge));
    // Calling the step by hand makes the test independent of timers.
    for (int i = 0; i < 5; ++i)
        m_view->doAutoScroll();
    // The committed tick must be 1920 plus exactly this offset: the release applies what the
    // preview showed last.
    const int offset = gs()->tempoDragPreviewMoveOffset();
    EXPECT_GT(offset, before) << "the preview moved without mouse motion";

    release(edge);
    EXPECT_FALSE(m_view->isAutoScrolling());
    EXPECT_EQ(projectTempoMapText(),
        QStringList({"0:120", QStringLiteral("%1:140").arg(1920 + offset)}));
}

// With a modifier, a press beside the labels is left to the ruler: it seeks, but neither clears
// the selection nor opens a menu, unlike the plain clicks. The middle button does not seek, and
// dragging with it scrolls.
TEST_F(TimelineRulerTempoWidgetTest, OtherPressesOffTheLabelsGoToTheRuler)
{
    setTempos({{0, 120, false}, {3840, 140, false}});
    const struct
    {
        const char *name;
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        int seeks;
    } cases[] = {
        {"left with shift", Qt::LeftButton, Qt::ShiftModifier, 1},
        {"left with control", Qt::LeftButton, Qt::ControlModifier, 1},
        {"right with control", Qt::RightButton, Qt::ControlModifier, 1},
        {"middle", Qt::MiddleButton, Qt::NoModifier, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        select({1});
        QSignalSpy seek(m_view->tlWidget(), &TimelineRulerWidget::clickSeekAsked);
        click(emptyPoint(1920), c.button, c.mods);
        EXPECT_EQ(seek.count(), c.seeks);
        EXPECT_EQ(selection(), QSet<int>({1})) << "the selection is kept";
        EXPECT_EQ(m_lane->poppedMenu(), nullptr);
    }

    // A middle drag from the lane scrolls the view like one on the ruler.
    const int scroll = m_view->horizontalScrollBar()->value();
    // Starts far enough from the left edge for a drag of 100 pixels to the left to stay inside the
    // lane; pulling the content left raises the scroll value.
    const QPoint from = emptyPoint(9600);
    QTest::mousePress(m_view->windowHandle(), Qt::MiddleButton, {}, toWindow(from));
    // Moves in steps of 10 pixels, so that the drag is first recognised and then has further moves
    // to scroll by.
    for (int dx = 10; dx <= 100; dx += 10)
        move(from - QPoint(dx, 0));
    release(from - QPoint(100, 0), Qt::MiddleButton);
    EXPECT_GT(m_view->horizontalScrollBar()->value(), scroll);
}

// Checks that a label's pixmap is rendered once and reused, then renders the four kinds of label
// to compare their colours. The ramping kinds differ from the plain ones by an arrow tip beyond
// the label's right edge.
TEST_F(TimelineRulerTempoWidgetTest, BpmLabelPixmapCacheAndColours)
{
    setTempos({{0, 120, false}, {1920, 123, false}});
    const QPixmap first = gs()->getBpmLabelPixmap(1, LabelType::BpmLabelNormal, 1.0);
    EXPECT_TRUE(gs()->isLabelCached(QStringLiteral("123"), LabelType::BpmLabelNormal, 1.0));
    const QPixmap second = gs()->getBpmLabelPixmap(1, LabelType::BpmLabelNormal, 1.0);
    // Equal cache keys mean that both pixmaps share the same data; a second rendering would have
    // another key even if it looked identical.
    EXPECT_EQ(first.cacheKey(), second.cacheKey()) << "the cached pixmap is handed out again";

    const QRectF rect = gs()->tempoLabelRectForText(QStringLiteral("123"));
    // One pixel to the right of the label at half its height, where only an arrow tip can have
    // painted.
    const QPoint arrow(int(rect.right()) + 1, int(rect.center().y()));
    const struct
    {
        LabelType type;
        QColor fill;
        bool arrowTip;
    } cases[] = {
        {LabelType::BpmLabelNormal, QColor(0x64, 0x68, 0x76), false},
        {LabelType::BpmLabelSelected, QColor(Qt::white), false},
        {LabelType::BpmLabelLerpNormal, QColor(0x64, 0x68, 0x76), true},
        {LabelType::BpmLabelLerpSelected, QColor(Qt::white), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.type));
        const QImage image
            = gs()->generateBpmLabelPixmap(QStringLiteral("123"), c.type, 1.0).toImage();
        EXPECT_EQ(image.pixelColor(1, 1), c.fill);
        if (c.arrowTip)
            EXPECT_EQ(image.pixelColor(arrow), c.fill);
        else
            EXPECT_TRUE(!image.rect().contains(arrow) || image.pixelColor(arrow).alpha() == 0);
    }
}

} // namespace
