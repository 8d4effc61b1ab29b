/*
 * Checks how tool switches, the fold keys and system menu actions reach the piano roll's state.
 * The toolbar tests build a toolbar model on a bare container widget and read the result from the
 * fixture's state or from the toolbar. The menu tests move the shared action focus, trigger an
 * action and count signals with spies, or create an action and read whether it is enabled. The
 * Shift+Tab test needs the whole studio window, so its body is a disabled test that a second test
 * runs in a child process.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <vector>

#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/PatternEditToolbar.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/RIRPatternToolbarModel.h"
#include "Feature/Create/RIRAssembler.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/SystemMenu/SystemMenuCenter.h"
#include "support/ChildTest.h"

#include "RoutingFixture.h"

namespace {

using ToolbarAndMenuTest = RoutingFixture;

// The switch goes through the toolbar's controls; the pattern has no synthesis group, so
// its parameters are not waited for and pitch tools apply at once.
TEST_F(ToolbarAndMenuTest, ToolSwitchSetsTheStatesToolAsItsButtonWould)
{
    using namespace PianoTools;
    // The tool number counts within its mode: 2 is the scissors in mouse mode and the eraser in
    // pitch mode. The optional menu number picks an entry of the pitch pen's menu; when it is
    // empty no entry is picked.
    const struct
    {
        const char *name;
        ToolMode mode;
        int tool;
        std::optional<int> menu;
        ToolMode expectedMode;
        MouseTool expectedMouse;
        PitchTool expectedPitch;
    } cases[] = {
        {"pen", PTM_Mouse, 1, {}, PTM_Mouse, PMT_Pen, PIT_Pen},
        {"scissors", PTM_Mouse, 2, {}, PTM_Mouse, PMT_Scissors, PIT_Pen},
        {"eraser", PTM_Pitch, 2, {}, PTM_Pitch, PMT_Pointer, PIT_Eraser},
        {"smooth", PTM_Pitch, 5, {}, PTM_Pitch, PMT_Pointer, PIT_Smooth},
        {"pen menu: anchor", PTM_Pitch, 0, 4, PTM_Pitch, PMT_Pointer, PIT_Anchor},
        {"pen menu: pen", PTM_Pitch, 0, 0, PTM_Pitch, PMT_Pointer, PIT_Pen},
        {"no pen menu entry 2: the pen as it is", PTM_Pitch, 0, 2, PTM_Pitch, PMT_Pointer,
            PIT_Pen},
    };
    QWidget container;
    new QVBoxLayout(&container);
    RIRPatternToolbarModel model(&container);
    ASSERT_NE(model.pianoToolBar(), nullptr);
    // No track editor announces the current pattern to this model, so the test does it.
    model.onTrackCurrentPatternIndexChanged(Project::instance()->getIndexForPattern(pattern()));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from mouse tool 0, the pitch pen and pen menu entry 0. Otherwise the
        // anchor chosen by one case would carry over into the next. It is also why the pitch cases
        // expect the pointer as mouse tool and the mouse cases the pen as pitch tool.
        model.switchPatternEditTool(PTM_Mouse, 0);
        m_state->setPitchModeTool(PIT_Pen);
        model.pianoToolBar()->changeToolMenu(0);
        model.switchPatternEditTool(c.mode, c.tool, c.menu);
        EXPECT_EQ(m_state->toolMode(), c.expectedMode);
        EXPECT_EQ(m_state->mouseModeTool(), c.expectedMouse);
        EXPECT_EQ(m_state->pitchModeTool(), c.expectedPitch);
    }
}

TEST_F(ToolbarAndMenuTest, TabFoldsAndUnfoldsThePatternEditor)
{
    QWidget container;
    new QVBoxLayout(&container);
    RIRPatternToolbarModel model(&container);
    ASSERT_NE(model.pianoToolBar(), nullptr);
    // A tool other than the pointer, so that folding or unfolding would be caught if it reset the
    // tool.
    m_state->setMouseModeTool(PianoTools::PMT_Pen);
    model.handleTabKey();
    EXPECT_FALSE(model.pianoToolBar()->pianoVisible());
    // A fold is followed by a short lock in which a further key does nothing, as the Shift+Tab
    // test shows; the wait lets it run out before the second Tab.
    QTest::qWait(320);
    model.handleTabKey();
    EXPECT_TRUE(model.pianoToolBar()->pianoVisible());
    // The tools stay as they were.
    EXPECT_EQ(m_state->toolMode(), PianoTools::PTM_Mouse);
    EXPECT_EQ(m_state->mouseModeTool(), PianoTools::PMT_Pen);
}

// Needs the studio window (the toolbar model lives there): alone in a child process.
TEST_F(ToolbarAndMenuTest, DISABLED_ShiftTabTwiceWithinTheLockFoldsOnce)
{
    // The studio's arrangement and piano-roll states take over from the fixture's, which
    // they log.
    m_secondTrackState = true;
    m_secondSingState = true;
    CreateManager::instance()->constructMainStudioWidget();
    CreateManager::instance()->hideCreate();
    MainStudioWidget *studio = CreateManager::instance()->getMainStudioWidget();
    ASSERT_NE(studio, nullptr);
    PatternEditToolbar *bar = studio->assembler()->patternToolbarModel()->pianoToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parentWidget(),
        studio->getStudioEditWidget()->findChild<QWidget *>(QStringLiteral("toolsWidget")));
    // The studio was built after the fixture had activated the view, so the view is made the
    // active window again before it gets keys.
    m_view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_view.get()));
    // Connected before the first key, so the count covers both presses within the lock.
    QSignalSpy changed(bar, &PatternEditToolbar::pianoVisibleChanged);
    QTest::keyClick(m_view.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(bar->pianoVisible());
    EXPECT_FALSE(studio->pianoVisible());
    // This press comes at once, inside the lock, and has to be ignored: the editor stays folded
    // and the signal count stays at 1.
    QTest::keyClick(m_view.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(bar->pianoVisible());
    EXPECT_EQ(changed.count(), 1);
    // Past the lock the same key works again, now unfolding the editor.
    QTest::qWait(350);
    QTest::keyClick(m_view.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(bar->pianoVisible());
    // The user's own request: the split is computed again from the stored height.
    EXPECT_TRUE(studio->pianoVisible());
    EXPECT_TRUE(studio->pianoSplitRecomputed());
    bar->handleMaxWidClicked(true);
    EXPECT_TRUE(studio->isBottomLayout());
}

// The disabled test is addressed by its full name, so renaming it means changing the string here
// too.
TEST_F(ToolbarAndMenuTest, ShiftTabFoldsTheEditorOncePerLock)
{
    const qovtest::ChildRun child = qovtest::runTestInChild(
        QStringLiteral("ToolbarAndMenuTest.DISABLED_ShiftTabTwiceWithinTheLockFoldsOnce"),
        QProcessEnvironment::systemEnvironment(), 60000, true);
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitCode, 0) << child.standardOutput.toStdString();
    // The exit code is not enough: GoogleTest also returns 0 when the filter matches no test. The
    // text proves that the one test really ran and passed.
    EXPECT_TRUE(child.standardOutput.contains("[  PASSED  ] 1 test"))
        << child.standardOutput.toStdString();
}

using Signal = void (SingPatternEditState::*)();

TEST_F(ToolbarAndMenuTest, MenuActionsRaiseTheRequestOfTheFocusedArea)
{
    // The anchor rows push anchor commands, which switch back to their tool through the
    // studio's toolbar: without a studio (this test alone) that logs its assertion.
    m_expectedAssertion = QStringLiteral("getMainStudioWidget");
    using A = SystemMenuAction::ActionType;
    using S = SingPatternEditState;
    // The focus selects the request for the same action: Delete asks for notes, parameters,
    // breaths, vibratos or anchors. Some rows are less expected: Paste with the focus on
    // parameters raises the notes' request, and EditWord raises the lyric request even with the
    // focus on the track.
    const struct
    {
        ActionFocus::Focusable focus;
        A type;
        Signal request; // null: none of the requests below
    } cases[] = {
        {ActionFocus::Note, SystemMenuAction::SelectAll, &S::selectAllNotesAsked},
        {ActionFocus::Note, SystemMenuAction::Copy, &S::copySelectedNotesAsked},
        {ActionFocus::Note, SystemMenuAction::Paste, &S::pasteSelectedNotesAsked},
        {ActionFocus::Note, SystemMenuAction::Cut, &S::cutSelectedNotesAsked},
        {ActionFocus::Note, SystemMenuAction::Clone, &S::cloneSelectedNotesAsked},
        {ActionFocus::Note, SystemMenuAction::Delete, &S::deleteSelectedNotesAsked},
        {ActionFocus::Note, SystemMenuAction::Split, &S::splitNoteAsked},
        {ActionFocus::Note, SystemMenuAction::EditWord, &S::editLyricForSelectedNotesAsked},
        {ActionFocus::Params, SystemMenuAction::Copy, &S::copyParamsInSelectionAsked},
        {ActionFocus::Params, SystemMenuAction::Cut, &S::cutParamsInSelectionAsked},
        {ActionFocus::Params, SystemMenuAction::Delete, &S::deleteParamsInSelectionAsked},
        {ActionFocus::Params, SystemMenuAction::Paste, &S::pasteSelectedNotesAsked},
        {ActionFocus::Breath, SystemMenuAction::SelectAll, &S::selectAllBreathAsked},
        {ActionFocus::Breath, SystemMenuAction::Delete, &S::deleteSelectedBreathAsked},
        {ActionFocus::Vibrato, SystemMenuAction::SelectAll, &S::selectAllVibratoAsked},
        {ActionFocus::Vibrato, SystemMenuAction::Delete, &S::deleteSelectedVibratoAsked},
        {ActionFocus::Anchor, SystemMenuAction::SelectAll, &S::selectAllAnchorAsked},
        {ActionFocus::Anchor, SystemMenuAction::Delete, &S::deleteSelectedAnchorAsked},
        {ActionFocus::Track, SystemMenuAction::Copy, nullptr},
        {ActionFocus::Track, SystemMenuAction::EditWord, &S::editLyricForSelectedNotesAsked},
        {ActionFocus::PenPitch, SystemMenuAction::SelectAll, nullptr},
    };
    // Every request named in the table has to be listed here as well. One that is missing would
    // have no spy, and its row would pass without the request ever being raised.
    const Signal all[] = {&S::selectAllNotesAsked, &S::copySelectedNotesAsked,
        &S::pasteSelectedNotesAsked, &S::cutSelectedNotesAsked, &S::cloneSelectedNotesAsked,
        &S::deleteSelectedNotesAsked, &S::splitNoteAsked, &S::editLyricForSelectedNotesAsked,
        &S::copyParamsInSelectionAsked, &S::cutParamsInSelectionAsked,
        &S::deleteParamsInSelectionAsked, &S::selectAllBreathAsked, &S::deleteSelectedBreathAsked,
        &S::selectAllVibratoAsked, &S::deleteSelectedVibratoAsked, &S::selectAllAnchorAsked,
        &S::deleteSelectedAnchorAsked};
    for (const auto &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("focus %1, type %2").arg(int(c.focus)).arg(int(c.type)).toStdString());
        ActionFocus::instance()->grabFocus(c.focus);
        // New spies for each row start at 0 and have to exist before the trigger. They are held by
        // pointer because a QSignalSpy can be neither copied nor moved into the vector.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (Signal signal : all)
            spies.push_back(std::make_unique<QSignalSpy>(m_state.get(), signal));
        SystemMenuCenter::trigger(c.type);
        // The expected signal has to come exactly once and the others not at all; a null request
        // equals no entry, so such a row expects silence throughout.
        for (size_t i = 0; i < std::size(all); ++i)
            EXPECT_EQ(spies[i]->count(), all[i] == c.request ? 1 : 0) << "signal " << i;
    }
}

TEST_F(ToolbarAndMenuTest, LoopRangeGoesToTheFocusedEditor)
{
    // Both editors inherit this signal from TimelineState, so one spy on each object tells which
    // of them was asked.
    QSignalSpy piano(m_state.get(), &TimelineState::applyLoopRangeAsked);
    QSignalSpy arrangement(m_trackState.get(), &TimelineState::applyLoopRangeAsked);
    for (const auto focus : {ActionFocus::Note, ActionFocus::Params, ActionFocus::Track}) {
        ActionFocus::instance()->grabFocus(focus);
        QObject owner;
        SystemMenuCenter::instance()
            ->createAction(SystemMenuAction::ApplyLoopRange, &owner)
            ->trigger();
    }
    // Focus on notes and on parameters both go to the piano roll, which makes 2; focus on the
    // track goes to the arrangement, which makes 1.
    EXPECT_EQ(piano.count(), 2);
    EXPECT_EQ(arrangement.count(), 1);
}

TEST_F(ToolbarAndMenuTest, NoteEntriesAreEnabledByWhatThereIsToActOn)
{
    // The clipboard is shared by the whole process, so its content is put aside here and brought
    // back at the end.
    QOVClipboard::instance()->saveState();
    // Creates a new action on each call, so the answer reflects the selection, caret and clipboard
    // at that moment.
    const auto enabled = [](SystemMenuAction::ActionType type) {
        QObject owner;
        return SystemMenuCenter::instance()->createAction(type, &owner)->isEnabled();
    };
    select({});
    EXPECT_FALSE(enabled(SystemMenuAction::Copy));
    EXPECT_FALSE(enabled(SystemMenuAction::Delete));
    EXPECT_TRUE(enabled(SystemMenuAction::SelectAll));
    EXPECT_TRUE(enabled(SystemMenuAction::ApplyLoopRange));
    // A range without notes: copy, cut and delete act on its parameters; clone needs notes.
    m_state->setHorizontalSelectionRange({600.0, 1200.0}, 0);
    EXPECT_TRUE(enabled(SystemMenuAction::Copy));
    EXPECT_TRUE(enabled(SystemMenuAction::Cut));
    EXPECT_TRUE(enabled(SystemMenuAction::Delete));
    EXPECT_FALSE(enabled(SystemMenuAction::Clone));
    select({1});
    EXPECT_TRUE(enabled(SystemMenuAction::Copy));
    EXPECT_TRUE(enabled(SystemMenuAction::Cut));
    EXPECT_TRUE(enabled(SystemMenuAction::Clone));
    EXPECT_TRUE(enabled(SystemMenuAction::Delete));
    // An empty clip is enough to enable Paste; what it contains does not matter here.
    QOVClipboard::instance()->setNotes(NoteClip());
    EXPECT_TRUE(enabled(SystemMenuAction::Paste));
    // Split cuts the note under the caret.
    m_state->askCaretChange(m_state->currTrackIndex(), 600, true);
    // Caret tick 600 lies inside note 1, which spans 480..960; 4800 below is past the last note's
    // end at 3450, so there is nothing to split.
    EXPECT_TRUE(enabled(SystemMenuAction::Split));
    m_state->askCaretChange(m_state->currTrackIndex(), 4800, true);
    EXPECT_FALSE(enabled(SystemMenuAction::Split));
    // Reached even when a check fails, because EXPECT does not leave the function; an ASSERT added
    // above could skip it.
    QOVClipboard::instance()->restoreState();
}

} // namespace
