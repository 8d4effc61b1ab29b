#include <gtest/gtest.h>

#include <QAction>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/RIRPatternToolbarModel.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/SystemMenu/SystemMenuCenter.h"
#include "support/ChildTest.h"

#include "RoutingFixture.h"

namespace {

using ToolbarAndMenuTest = RoutingFixture;

TEST_F(ToolbarAndMenuTest, ToolSwitchSetsTheStatesToolAsItsButtonWould)
{
    using namespace PianoTools;
    const struct
    {
        const char *name;
        ToolMode mode;
        int tool;
        std::optional<int> menu;
        ToolMode expectedMode;
        MouseTool expectedMouse;
        PitchTool expectedPitch;
        int toolSignals;
    } cases[] = {
        {"pen", PTM_Mouse, 1, {}, PTM_Mouse, PMT_Pen, PIT_Pen, 1},
        {"scissors", PTM_Mouse, 2, {}, PTM_Mouse, PMT_Scissors, PIT_Pen, 1},
        {"eraser", PTM_Pitch, 2, {}, PTM_Pitch, PMT_Pointer, PIT_Eraser, 1},
        {"smooth", PTM_Pitch, 5, {}, PTM_Pitch, PMT_Pointer, PIT_Smooth, 1},
        {"pen menu: anchor", PTM_Pitch, 0, 4, PTM_Pitch, PMT_Pointer, PIT_Anchor, 1},
        {"pen menu: pen", PTM_Pitch, 0, 0, PTM_Pitch, PMT_Pointer, PIT_Pen, 0},
        {"no note tool 3", PTM_Mouse, 3, {}, PTM_Mouse, PMT_Pointer, PIT_Pen, 0},
        {"anchor has no button", PTM_Pitch, 4, {}, PTM_Mouse, PMT_Pointer, PIT_Pen, 0},
        {"no pen menu entry 2", PTM_Pitch, 0, 2, PTM_Mouse, PMT_Pointer, PIT_Pen, 0},
    };
    RIRPatternToolbarModel model;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_state->setToolMode(PTM_Mouse);
        m_state->setMouseModeTool(PMT_Pointer);
        m_state->setPitchModeTool(PIT_Pen);
        if (c.mode == PTM_Pitch && c.expectedMode == PTM_Pitch && c.toolSignals == 0) {
            // Already showing that tool: nothing to announce.
            m_state->setToolMode(PTM_Pitch);
        }
        QSignalSpy toolChanged(m_state.get(), &SingPatternEditState::pianoToolChanged);
        model.switchPatternEditTool(c.mode, c.tool, c.menu);
        EXPECT_EQ(m_state->toolMode(), c.expectedMode);
        EXPECT_EQ(m_state->mouseModeTool(), c.expectedMouse);
        EXPECT_EQ(m_state->pitchModeTool(), c.expectedPitch);
        EXPECT_EQ(toolChanged.count(), c.toolSignals);
    }
}

TEST_F(ToolbarAndMenuTest, TabSwitchesBetweenNoteAndPitchToolsKeepingEachTool)
{
    m_state->setMouseModeTool(PianoTools::PMT_Pen);
    m_state->setPitchModeTool(PianoTools::PIT_Fixed);
    RIRPatternToolbarModel model;
    QSignalSpy modeChanged(m_state.get(), &SingPatternEditState::pianoToolModeChanged);
    model.handleTabKey();
    EXPECT_EQ(m_state->toolMode(), PianoTools::PTM_Pitch);
    EXPECT_EQ(m_state->pitchModeTool(), PianoTools::PIT_Fixed);
    model.handleTabKey();
    EXPECT_EQ(m_state->toolMode(), PianoTools::PTM_Mouse);
    EXPECT_EQ(m_state->mouseModeTool(), PianoTools::PMT_Pen);
    EXPECT_EQ(modeChanged.count(), 2);
}

// Needs the studio window (the toolbar model lives there): alone in a child process.
TEST_F(ToolbarAndMenuTest, DISABLED_ShiftTabTwiceWithinTheLockSwitchesOnce)
{
    CreateManager::instance()->constructMainStudioWidget();
    CreateManager::instance()->hideCreate();
    m_view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_view.get()));
    QSignalSpy modeChanged(m_state.get(), &SingPatternEditState::pianoToolModeChanged);
    QTest::keyClick(m_view.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(m_state->toolMode(), PianoTools::PTM_Pitch);
    QTest::keyClick(m_view.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(m_state->toolMode(), PianoTools::PTM_Pitch);
    EXPECT_EQ(modeChanged.count(), 1);
    QTest::qWait(350);
    // A loaded machine can leave the wait just before it ran the due unlock timer.
    QCoreApplication::processEvents();
    QTest::keyClick(m_view.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(m_state->toolMode(), PianoTools::PTM_Mouse);
}

TEST_F(ToolbarAndMenuTest, ShiftTabSwitchesTheToolSetOncePerLock)
{
    const qovtest::ChildRun child = qovtest::runTestInChild(
        QStringLiteral("ToolbarAndMenuTest.DISABLED_ShiftTabTwiceWithinTheLockSwitchesOnce"),
        QProcessEnvironment::systemEnvironment(), 60000, true);
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitCode, 0) << child.standardOutput.toStdString();
    EXPECT_TRUE(child.standardOutput.contains("[  PASSED  ] 1 test"))
        << child.standardOutput.toStdString();
}

using Signal = void (SingPatternEditState::*)();

TEST_F(ToolbarAndMenuTest, MenuActionsRaiseTheRequestOfTheFocusedArea)
{
    using A = SystemMenuAction::ActionType;
    using S = SingPatternEditState;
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
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (Signal signal : all)
            spies.push_back(std::make_unique<QSignalSpy>(m_state.get(), signal));
        SystemMenuCenter::trigger(c.type);
        for (size_t i = 0; i < std::size(all); ++i)
            EXPECT_EQ(spies[i]->count(), all[i] == c.request ? 1 : 0) << "signal " << i;
    }
}

TEST_F(ToolbarAndMenuTest, LoopRangeGoesToTheFocusedEditor)
{
    QSignalSpy piano(m_state.get(), &TimelineState::applyLoopRangeAsked);
    QSignalSpy arrangement(m_trackState.get(), &TimelineState::applyLoopRangeAsked);
    for (const auto focus : {ActionFocus::Note, ActionFocus::Params, ActionFocus::Track}) {
        ActionFocus::instance()->grabFocus(focus);
        QObject owner;
        SystemMenuCenter::instance()
            ->createAction(SystemMenuAction::ApplyLoopRange, &owner)
            ->trigger();
    }
    EXPECT_EQ(piano.count(), 2);
    EXPECT_EQ(arrangement.count(), 1);
}

TEST_F(ToolbarAndMenuTest, NoteEntriesAreEnabledByWhatThereIsToActOn)
{
    QOVClipboard::instance()->saveState();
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
    QOVClipboard::instance()->setNotes(NoteClip());
    EXPECT_TRUE(enabled(SystemMenuAction::Paste));
    // Split cuts the note under the caret.
    m_state->askCaretChange(m_state->currTrackIndex(), 600, true);
    EXPECT_TRUE(enabled(SystemMenuAction::Split));
    m_state->askCaretChange(m_state->currTrackIndex(), 4800, true);
    EXPECT_FALSE(enabled(SystemMenuAction::Split));
    QOVClipboard::instance()->restoreState();
}

} // namespace
