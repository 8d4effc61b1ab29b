/*
 * Drives the piano-roll edit state through its setters, getters and signals, and checks the values
 * it holds against the signals it sends. The fixture supplies a live state, a view and a project
 * pattern; its notes variant adds notes reached by index. Signal spies are attached before the
 * action, which tells a real change from a repeated value. Several tests finish by taking the
 * current pattern away, because the state must still answer without one. Hint time is not waited
 * for: the timer event is sent by hand, and sounded pitches are read from the fake engine's call
 * log.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTimerEvent>

#include <memory>

#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"
#include "PianoStateFixture.h"
#include "support/FakeEngine.h"

namespace {

// The pitches the audio model was asked to sound, in order.
QList<int> soundedHints()
{
    QList<int> pitches;
    // The log keeps call order, so comparing the whole list checks both which pitches sounded and
    // when.
    for (const FakeEngine::Call &call : FakeEngine::callsNamed(QStringLiteral("startNote")))
        pitches.append(call.args.value(0).toInt());
    return pitches;
}

// Sends the event directly, so the handler has run when this returns and no real time needs to
// pass.
void fireTimer(QObject *object, int timerId)
{
    QTimerEvent event(timerId);
    QCoreApplication::sendEvent(object, &event);
}

} // namespace

// ---- life ----------------------------------------------------------------------------------

TEST_F(PianoStateFixture, StartsWithItsInitialValuesAndTheNewestIsTheAliveOne)
{
    // The view goes before the state it works on, and both must be gone so that the state made
    // below is the first one alive.
    m_view.reset();
    m_state.reset();
    m_expectedAssertion = QStringLiteral("s_aliveSingState");
    // Taking both down in this order must not log a critical message.
    EXPECT_EQ(m_log.count(QtCriticalMsg), 0);

    auto fresh = std::make_unique<SingPatternEditState>();
    EXPECT_EQ(SingPatternEditState::aliveObject(), fresh.get());
    EXPECT_FALSE(fresh->isEditActive());
    EXPECT_EQ(fresh->toolMode(), PianoTools::PTM_Mouse);
    EXPECT_EQ(fresh->mouseModeTool(), PianoTools::PMT_Pointer);
    EXPECT_EQ(fresh->pitchModeTool(), PianoTools::PIT_Pen);
    EXPECT_EQ(fresh->paramsFront(), FaceP::PA_Breath);
    EXPECT_EQ(fresh->paramsBack(), FaceP::PA_None);
    EXPECT_EQ(fresh->paramsEditMode(), FaceP::PM_Envelop);
    EXPECT_EQ(fresh->paramsEditTool(), FaceP::PT_Pen);
    // For both pitches -1 means none, which keeps 0 free as a real pitch.
    EXPECT_EQ(fresh->highlightPitch(), -1);
    EXPECT_EQ(fresh->lastHintedPitch(), -1);
    EXPECT_TRUE(fresh->editingPianoHintEnabled());
    EXPECT_FALSE(fresh->vision().horValid());
    EXPECT_FALSE(fresh->vision().verValid());
    EXPECT_EQ(fresh->currPatternIndex(), -1);
    EXPECT_EQ(fresh->view(), nullptr);
    EXPECT_FALSE(fresh->haveNoteSelection());
    // Making and asking the only living state must not log the aliveness fault.
    EXPECT_FALSE(m_log.contains(QStringLiteral("s_aliveSingState")));

    // A second one while the first lives is a fault that is survived: the newer one wins.
    auto second = std::make_unique<SingPatternEditState>();
    // The leading "!" marks the fault of creating a state while another lives; the check at the
    // end looks for the same name without it.
    EXPECT_TRUE(m_log.contains(QStringLiteral("\"!s_aliveSingState\"")));
    EXPECT_EQ(SingPatternEditState::aliveObject(), second.get());

    // The newer state goes first, and after both are gone no stale pointer may remain.
    second.reset();
    fresh.reset();
    EXPECT_EQ(SingPatternEditState::aliveObject(), nullptr);
    EXPECT_TRUE(m_log.contains(QStringLiteral("\"s_aliveSingState\"")));
}

// ---- pattern -------------------------------------------------------------------------------

TEST_F(PianoStateFixture, ShowsThePatternOnceAndEmptiesTheSelectionRangeOnAChange)
{
    EXPECT_EQ(m_state->currPattern(), pattern());
    EXPECT_EQ(m_state->currTrackIndex(), Project::instance()->getTrackIndex(track()));
    EXPECT_EQ(m_state->currPatternIndex(), 0);
    EXPECT_EQ(m_state->currTrackLanguage(), track()->defaultLanguage());

    // Attached after the fixture has set its pattern, so only changes made here are counted.
    QSignalSpy changed(m_state.get(), &SingPatternEditState::currPatternChanged);
    // The same track and pattern again is no change and sends no signal.
    m_state->setCurrPattern(track(), pattern());
    EXPECT_EQ(changed.count(), 0);

    // Gives the state a range to lose; otherwise the check after the switch would pass without any
    // clearing.
    m_state->setHorizontalSelectionRange(100, 500);
    // Lies later on the same track, which gives it index 1.
    const auto other = scene().addPattern(19200, 4800, {SVSTestSupport::span(0, 480)});
    m_state->setCurrPattern(track(), other);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(m_state->hasHorizontalSelectionRange());
    EXPECT_EQ(m_state->currPatternIndex(), 1);

    // Taking the pattern away counts as a change of its own, and both indexes fall back to -1.
    m_state->setCurrPattern(nullptr, nullptr);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(m_state->currPatternIndex(), -1);
    EXPECT_EQ(m_state->currTrackIndex(), -1);
}

TEST_F(PianoStateFixture, AddsAndDeletesNotesOnlyInACurrentPattern)
{
    QSignalSpy added(m_state.get(), &SingPatternEditState::noteAdded);
    QSignalSpy deleted(m_state.get(), &SingPatternEditState::noteDeleted);
    // Made outside the pattern, so its membership below depends on the two state calls alone.
    const auto note = std::make_shared<SingNote>(
        std::make_shared<SingNoteInfo>(0, 480, 60, QStringLiteral("la"), Syllable(),
            LanguageNS::Language::CHN, QList<int>(), QList<int>(), nullptr, 0));
    m_state->addNoteInCurrPattern(note);
    EXPECT_TRUE(pattern()->contains(note));
    EXPECT_EQ(added.count(), 1);
    m_state->deleteNoteInCurrPattern(note);
    EXPECT_FALSE(pattern()->contains(note));
    EXPECT_EQ(deleted.count(), 1);

    m_state->setCurrPattern(nullptr, nullptr);
    // Neither call may touch the pattern that was shown before, nor send a signal: both counts
    // stay at 1.
    m_state->addNoteInCurrPattern(note);
    m_state->deleteNoteInCurrPattern(note);
    EXPECT_FALSE(pattern()->contains(note));
    EXPECT_EQ(added.count(), 1);
    EXPECT_EQ(deleted.count(), 1);
}

// ---- tools ---------------------------------------------------------------------------------

TEST_F(PianoStateFixture, ToolSettersSignalTheToolOnlyInItsMode)
{
    QSignalSpy mode(m_state.get(), &SingPatternEditState::pianoToolModeChanged);
    QSignalSpy tool(m_state.get(), &SingPatternEditState::pianoToolChanged);
    // Two spies count their signals separately and can't tell which came first, so both signals
    // also write to one list.
    QStringList order;
    QObject::connect(m_state.get(), &SingPatternEditState::pianoToolModeChanged, m_state.get(),
        [&order] { order << QStringLiteral("mode"); });
    QObject::connect(m_state.get(), &SingPatternEditState::pianoToolChanged, m_state.get(),
        [&order] { order << QStringLiteral("tool"); });

    struct Step
    {
        const char *name;
        std::function<void()> act;
        int modeSignals;
        int toolSignals;
    };
    // The steps build on each other. The vibrato tool picked in mouse mode is stored silently, and
    // the later switch to pitch mode then sends one mode signal and one tool signal for it.
    const QList<Step> steps {
        {"pen in mouse mode", [&] { m_state->setMouseModeTool(PianoTools::PMT_Pen); }, 0, 1},
        {"same pen again", [&] { m_state->setMouseModeTool(PianoTools::PMT_Pen); }, 0, 0},
        {"pitch tool in mouse mode", [&] { m_state->setPitchModeTool(PianoTools::PIT_Vibrato); }, 0,
            0},
        {"switch to pitch", [&] { m_state->setToolMode(PianoTools::PTM_Pitch); }, 1, 1},
        {"same mode", [&] { m_state->setToolMode(PianoTools::PTM_Pitch); }, 0, 0},
        {"mouse tool in pitch mode", [&] { m_state->setMouseModeTool(PianoTools::PMT_Scissors); },
            0, 0},
        {"pitch tool in pitch mode", [&] { m_state->setPitchModeTool(PianoTools::PIT_Eraser); }, 0,
            1},
        {"back to mouse", [&] { m_state->setToolMode(PianoTools::PTM_Mouse); }, 1, 1},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // Counts are per step, so the spies are emptied before each action.
        mode.clear();
        tool.clear();
        step.act();
        EXPECT_EQ(mode.count(), step.modeSignals);
        EXPECT_EQ(tool.count(), step.toolSignals);
    }
    // The scissors were picked while pitch mode was on; they were stored without a signal and are
    // the current tool once mouse mode returns.
    EXPECT_EQ(m_state->mouseModeTool(), PianoTools::PMT_Scissors);
    EXPECT_EQ(m_state->pitchModeTool(), PianoTools::PIT_Eraser);
    // A mode switch announces the mode before the tool.
    EXPECT_EQ(order.mid(order.size() - 2), QStringList({"mode", "tool"}));
}

TEST_F(PianoStateFixture, ParameterAndHighlightSettersSignalOnlyChanges)
{
    QSignalSpy front(m_state.get(), &SingPatternEditState::paramsFrontChanged);
    QSignalSpy back(m_state.get(), &SingPatternEditState::paramsBackChanged);
    QSignalSpy editMode(m_state.get(), &SingPatternEditState::paramsEditModeChanged);
    QSignalSpy editTool(m_state.get(), &SingPatternEditState::paramsEditToolChanged);
    QSignalSpy highlight(m_state.get(), &SingPatternEditState::highlightPitchChanged);
    QSignalSpy hintEnabled(m_state.get(), &SingPatternEditState::editingPianoHintEnabledChanged);
    // The second round repeats the values of the first, so each spy must still stand at 1
    // afterwards.
    for (int round = 0; round < 2; ++round) {
        m_state->setParamsFront(FaceP::PA_Air);
        m_state->setParamsBack(FaceP::PA_Tension);
        m_state->setParamsEditMode(FaceP::PM_Direct);
        m_state->setParamsEditTool(FaceP::PT_Line);
        m_state->setHighlightPitch(64);
        m_state->setEditingPianoHintEnabled(false);
    }
    for (const QSignalSpy *spy : {&front, &back, &editMode, &editTool, &highlight, &hintEnabled})
        EXPECT_EQ(spy->count(), 1);
    // The outer first() picks the first emission, the inner one its first argument.
    EXPECT_EQ(hintEnabled.first().first().toBool(), false);
    // Going from 64 to -1 is the second highlight change; the repeated reset adds none.
    m_state->resetHighlightPitch();
    m_state->resetHighlightPitch();
    EXPECT_EQ(m_state->highlightPitch(), -1);
    EXPECT_EQ(highlight.count(), 2);
}

// ---- hint ----------------------------------------------------------------------------------

// Time passes by firing the clear timer by hand: an unheld hint series is cleared by the timer
// the first hint of the series started, whichever pitch came later.
TEST_F(PianoStateFixture, UnheldHintsClearByTheTimerOfTheFirstHint)
{
    // The call log is shared by the whole process, so hints from earlier tests must be dropped
    // first.
    FakeEngine::clearCalls();
    QSignalSpy changed(m_state.get(), &SingPatternEditState::lastHintedPitchChanged);
    // The second argument says whether the hint is held; an unheld one starts the clear timer.
    m_state->hintPitch(60, false);
    const int firstTimer = m_state->hintTimerId();
    // An id of 0 means that no timer runs, and without one the rest of the test would prove
    // nothing.
    ASSERT_NE(firstTimer, 0);
    // 600 ms later another pitch: the running timer is kept, not restarted.
    m_state->hintPitch(62, false);
    EXPECT_EQ(m_state->hintTimerId(), firstTimer);
    EXPECT_EQ(m_state->lastHintedPitch(), 62);
    // The later pitch sounds too, although it starts no timer of its own.
    EXPECT_EQ(soundedHints(), QList<int>({60, 62}));

    fireTimer(m_state.get(), firstTimer + 1000); // another timer: ignored
    EXPECT_EQ(m_state->lastHintedPitch(), 62);
    // The first hint's timer clears the hint of 62 as well, and its id goes back to 0.
    fireTimer(m_state.get(), firstTimer);
    EXPECT_EQ(m_state->lastHintedPitch(), -1);
    EXPECT_EQ(m_state->hintTimerId(), 0);
    // One change each for 60, 62 and the clearing to -1.
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(PianoStateFixture, HeldHintStaysUntilMinusOneOrReset)
{
    FakeEngine::clearCalls();
    // Leaves a timer running for the held hint to stop.
    m_state->hintPitch(60, false);
    m_state->hintPitch(64, true);
    // Holding stops the timer an unheld hint started.
    EXPECT_EQ(m_state->hintTimerId(), 0);
    // Holding the pitch already hinted does not sound it again.
    m_state->hintPitch(64, true);
    m_state->hintPitch(64, false); // the pitch hinted already: no sound, no timer
    EXPECT_EQ(m_state->hintTimerId(), 0);
    EXPECT_EQ(soundedHints(), QList<int>({60, 64}));

    // Ends a held hint at once. The -1 is passed on to the engine like a pitch, so it shows up in
    // the sounded list.
    m_state->hintPitch(-1, false);
    EXPECT_EQ(m_state->lastHintedPitch(), -1);
    EXPECT_EQ(m_state->hintTimerId(), 0);
    EXPECT_EQ(soundedHints(), QList<int>({60, 64, -1}));

    m_state->setLastHintedPitch(67, true);
    EXPECT_EQ(m_state->lastHintedPitch(), 67);
    // Unlike hintPitch(-1, false), this clears the pitch without a call to the engine.
    m_state->resetLastHintedPitch();
    EXPECT_EQ(m_state->lastHintedPitch(), -1);
    // setLastHintedPitch never sounds.
    EXPECT_EQ(soundedHints(), QList<int>({60, 64, -1}));
}

// ---- caret ---------------------------------------------------------------------------------

TEST_F(PianoStateFixture, CaretSelectionIsEmptyAtTheCaretInsideThePatternBothEndsIncluded)
{
    struct Case
    {
        int globalTick;
        std::pair<double, double> range;
    };
    // The handler takes a project tick and stores a pattern tick, the pattern's position
    // subtracted. The end tick still counts as inside; one tick further gives an empty range at 0,
    // as does one tick before the start.
    const QList<Case> cases {
        {kPatternPos, {0, 0}},
        {kPatternPos + 700, {700, 700}},
        {kPatternPos + kPatternDur, {kPatternDur, kPatternDur}},
        {kPatternPos + kPatternDur + 1, {0, 0}},
        {kPatternPos - 1, {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.globalTick);
        // Starts from a range and an extend that no case expects, so a handler that did nothing
        // would be noticed.
        m_state->setHorizontalSelectionRange(10, 20, 5);
        m_state->caretSetSelectionHandler(0, c.globalTick);
        EXPECT_EQ(m_state->horizontalSelectionRange(), c.range);
        EXPECT_EQ(m_state->horizontalSelectionExtend(), 0.0);
    }

    // Without a pattern there is no position to subtract, so the range stays as it was.
    m_state->setCurrPattern(nullptr, nullptr);
    m_state->setHorizontalSelectionRange(10, 20);
    m_state->caretSetSelectionHandler(0, kPatternPos + 700);
    EXPECT_EQ(m_state->horizontalSelectionRange(), std::make_pair(10.0, 20.0));
}

TEST_F(PianoStateNotesFixture, NoteUnderCaretMustHoldTheCaretStrictlyInside)
{
    struct Case
    {
        int sceneTick;
        int noteIndex; // -1: none
    };
    // At 960 the first note ends and the second begins, and neither counts as holding the caret;
    // one tick to either side finds a note.
    const QList<Case> cases {
        {479, -1}, {480, -1}, {481, 0}, {959, 0}, {960, -1}, {961, 1}, {1500, -1}, {1700, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sceneTick);
        m_state->askCaretChange(m_state->currTrackIndex(), c.sceneTick, true);
        // The caret must have left an empty range, or the lookup would return null for a different
        // reason.
        ASSERT_TRUE(m_state->isLineSelection());
        EXPECT_EQ(m_state->getNoteUnderCaret(), c.noteIndex < 0 ? nullptr : item(c.noteIndex));
    }
    // A caret that selects a range is no caret for this question.
    m_state->setHorizontalSelectionRange(500, 900);
    EXPECT_EQ(m_state->getNoteUnderCaret(), nullptr);
}

// ---- selection -----------------------------------------------------------------------------

TEST_F(PianoStateNotesFixture, SelectionRangeAndExtendFollowTheSelectedNotes)
{
    // With nothing selected, the range and the extend are both zero instead of being undefined.
    EXPECT_FALSE(m_state->haveNoteSelection());
    EXPECT_EQ(m_state->getHorizontalSelectionFromSelectedNotes(), std::make_pair(0.0, 0.0));
    EXPECT_EQ(m_state->getHorizontalExtendFromSelectedNotes(480), 0.0);

    // Selected last note first: the range must still run from the earliest start to the latest
    // end.
    select({2, 0});
    EXPECT_TRUE(m_state->haveNoteSelection());
    EXPECT_TRUE(m_state->isNoteSelected(pattern()->getNoteAt(0)));
    // The middle note lies inside the resulting range but is not selected by it.
    EXPECT_FALSE(m_state->isNoteSelected(pattern()->getNoteAt(1)));
    EXPECT_EQ(m_state->selectedNotes().size(), 2);
    m_state->updateHorizontalSelectionFromSelectedNotes();
    EXPECT_EQ(m_state->horizontalSelectionRange(), std::make_pair(480.0, 2000.0));
    // The head consonants of "la" reach 60 ticks before it.
    EXPECT_EQ(m_state->horizontalSelectionExtend(), 60.0);

    // A first selected note that continues another ("-") has no consonants of its own.
    item(0)->setSelected(false);
    select({1});
    // The argument is where the range starts, here the start of the "-" note.
    EXPECT_EQ(m_state->getHorizontalExtendFromSelectedNotes(960), 0.0);

    // The extend of 9 is a marker that the recalculation below has to replace.
    m_state->setHorizontalSelectionRange(400, 700, 9);
    item(1)->setSelected(false);
    select({0});
    // A note update recomputes the extend but leaves the range alone. The consonants start at 480
    // - 60 = 420, and a range from 400 already covers them.
    emit m_state->backendMayUpdatedNote();
    EXPECT_EQ(m_state->horizontalSelectionRange(), std::make_pair(400.0, 700.0));
    EXPECT_EQ(m_state->horizontalSelectionExtend(), 0.0); // 400 is before the consonants
}

// The scene lists by shown position: a note previewed past another comes after it.
TEST_F(PianoStateNotesFixture, SelectedNotesComeInTheScenesCurrentOrder)
{
    // Sorts the items by shown position, which the order expected below relies on.
    pianoScene()->resortNoteItems(SingPatternEditEnums::View);
    select({0, 2});
    item(0)->beginPreview();
    // Now shown from 2400 to 2880, behind the note at 1600, while its stored position stays the
    // same.
    item(0)->setPreviewPos(2400);
    EXPECT_EQ(m_state->selectedNotes(),
        QList<std::shared_ptr<SingNote>>({pattern()->getNoteAt(2), pattern()->getNoteAt(0)}));
    // The range follows the preview too: it ends at 2880, not at the 2000 where the other note
    // ends.
    EXPECT_EQ(m_state->getHorizontalSelectionFromSelectedNotes(), std::make_pair(1600.0, 2880.0));
    item(0)->discardPreview();
}

TEST_F(PianoStateNotesFixture, SelectionBackgroundShowsForARangeWithoutNotesOutsidePitchMode)
{
    m_state->setHorizontalSelectionRange(100, 300);
    EXPECT_TRUE(m_state->shouldShowSelectionBackground());
    // An empty range, which is just a caret, shows the background as well.
    m_state->setHorizontalSelectionRange(300, 300);
    EXPECT_TRUE(m_state->shouldShowSelectionBackground());
    m_state->setToolMode(PianoTools::PTM_Pitch);
    EXPECT_FALSE(m_state->shouldShowSelectionBackground());
    // Back in mouse mode, so that the last check can fail only because of the selected note.
    m_state->setToolMode(PianoTools::PTM_Mouse);
    select({0});
    EXPECT_FALSE(m_state->shouldShowSelectionBackground());
}

TEST_F(PianoStateNotesFixture, BreathAndVibratoSelectionsReadTheNotes)
{
    EXPECT_FALSE(m_state->haveBreathSelection());
    EXPECT_FALSE(m_state->haveVibratoSelection());
    EXPECT_FALSE(m_state->haveAnchorSelection());
    // The flags are set on the notes themselves, so the state has to read them there when asked.
    pattern()->getNoteAt(1)->setBreathSelected(true);
    pattern()->getNoteAt(2)->setVibratoSelected(true);
    EXPECT_TRUE(m_state->haveBreathSelection());
    EXPECT_TRUE(m_state->haveVibratoSelection());
    // The notes keep their flags, but with no current pattern the state has none to read.
    m_state->setCurrPattern(nullptr, nullptr);
    EXPECT_FALSE(m_state->haveBreathSelection());
    EXPECT_FALSE(m_state->haveVibratoSelection());
}

TEST_F(PianoStateNotesFixture, LastSingleSelectedNoteIsForgottenWithItsItem)
{
    m_state->setLastSingleSelectTriggeredNote(item(0));
    EXPECT_EQ(m_state->lastSingleSelectTriggeredNote(), item(0));
    m_state->setCurrPattern(nullptr, nullptr); // the scene drops its items
    // Lets events posted while the items were dropped run before the pointer is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_state->lastSingleSelectTriggeredNote(), nullptr);
}

// ---- grid ----------------------------------------------------------------------------------

TEST_F(PianoStateFixture, PickingTheActiveGridValueChangesNothing)
{
    Project::instance()->setPianoCells(4);
    // Created without a parent, so the test owns the menu and must delete it.
    std::unique_ptr<QMenu> menu(m_state->createPianoCellControlMenu(nullptr));
    ASSERT_TRUE(menu);
    QAction *four = nullptr;
    QAction *eight = nullptr;
    for (QAction *action : menu->actions()) {
        // Entries are found by the cell count in their data, which does not depend on the shown
        // text.
        if (action->data().toInt() == 4 && !action->isSeparator())
            four = action;
        if (action->data().toInt() == 8 && !action->isSeparator())
            eight = action;
    }
    ASSERT_TRUE(four && eight);
    EXPECT_TRUE(four->isChecked());
    QSignalSpy userCell(m_state.get(), &TimelineState::userCellChanged);

    // Choosing the checked entry must neither signal nor mark the project as changed.
    four->trigger();
    EXPECT_EQ(userCell.count(), 0);
    EXPECT_FALSE(RIRUndoStack::instance()->isExtraDirty());

    eight->trigger();
    EXPECT_EQ(Project::instance()->pianoCells(), 8);
    // Once by the menu, once forwarded from the project's change.
    EXPECT_EQ(userCell.count(), 2);
    // The grid change makes the project dirty without adding an undo command, so it can't be
    // undone from the stack.
    EXPECT_TRUE(RIRUndoStack::instance()->isExtraDirty());
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
    EXPECT_TRUE(eight->isChecked());
}

TEST_F(PianoStateFixture, AGridMenuThatOutlivesTheStateChangesNothing)
{
    Project::instance()->setPianoCells(4);
    // Has no parent, so it survives the view and the state removed below.
    std::unique_ptr<QMenu> menu(m_state->createPianoCellControlMenu(nullptr));
    ASSERT_TRUE(menu);
    m_view.reset();
    m_state.reset();
    for (QAction *action : menu->actions()) {
        // 8 differs from the current 4, so an action still at work would change the project.
        if (!action->isSeparator() && action->data().toInt() == 8)
            action->trigger();
    }
    EXPECT_EQ(Project::instance()->pianoCells(), 4);
    EXPECT_FALSE(RIRUndoStack::instance()->isExtraDirty());
}

TEST_F(PianoStateFixture, MinimumNoteLengthIsTheGridCellFromSixteenTicks)
{
    RIRTimelineScaleXAxisCalculator *calc = m_state->scaleCalcX();
    ASSERT_TRUE(calc);
    Project::instance()->setPianoCells(4);
    struct Case
    {
        int spacing;
        int expected;
    };
    // The cell width is used from 15 ticks up, and a narrower cell of 10 gives the floor of 15.
    for (const Case c : {Case {15, 15}, Case {16, 16}, Case {120, 120}, Case {10, 15}}) {
        calc->setCellSpacing(c.spacing);
        EXPECT_EQ(m_state->cellConsideredMinimumNoteLength(), c.expected) << c.spacing;
    }
    // With quantizing off the cell width no longer counts: 120 ticks still give the floor of 15.
    Project::instance()->setPianoCells(RIRTimelineScaleXAxisCalculator::kNoQuantizeCells);
    calc->setCellSpacing(120);
    EXPECT_EQ(m_state->cellConsideredMinimumNoteLength(), 15);
}

// ---- vision --------------------------------------------------------------------------------

TEST_F(PianoStateFixture, RepeatedEmptyVisionRequestsOfOnePatternReachTheViewOnce)
{
    QSignalSpy asked(m_state.get(), &SingPatternEditState::visionChangeAsked);
    // The first request goes out and its repeat is held back.
    m_state->tryEmitVisionChange({100, 100});
    m_state->tryEmitVisionChange({100, 100});
    // A range half a tick wide is treated as empty too: it differs from the last request, so it
    // goes out once, making 2.
    m_state->tryEmitVisionChange({100, 100.5});
    m_state->tryEmitVisionChange({100, 100.5});
    EXPECT_EQ(asked.count(), 2);
    // A range with real width is passed on even when repeated, which adds two and makes 4.
    m_state->tryEmitVisionChange({100, 900});
    m_state->tryEmitVisionChange({100, 900});
    EXPECT_EQ(asked.count(), 4);
    // The same empty range for another pattern is a new request.
    m_state->tryEmitVisionChange({300, 300});
    const auto other = scene().addPattern(19200, 4800, {});
    m_state->setCurrPattern(track(), other);
    m_state->tryEmitVisionChange({300, 300});
    EXPECT_EQ(asked.count(), 6);
    using Range = std::pair<double, double>;
    EXPECT_EQ(asked.last().first().value<Range>(), Range(300.0, 300.0));
}

// The state stores the vision without adjusting it to the view; the factors are exact in binary,
// so they can be compared directly.
TEST_F(PianoStateFixture, SavedVisionIsHeldAsGiven)
{
    SingPatternEditVision vision;
    vision.horScaleFactor = 2;
    vision.verScaleFactor = 1.5;
    vision.topSemitone = 80;
    m_state->setVision(vision);
    EXPECT_EQ(m_state->vision().horScaleFactor, 2);
    EXPECT_EQ(m_state->vision().verScaleFactor, 1.5);
    EXPECT_EQ(m_state->vision().topSemitone, 80);
}

// ---- reload --------------------------------------------------------------------------------

TEST_F(PianoStateFixture, ReloadResetsHintCategoriesAndTheLastVisionRequestOnly)
{
    // Everything is moved off its reset value first, so that what the reload changes and what it
    // leaves can both be seen.
    m_state->setEditingPianoHintEnabled(false);
    m_state->setParamsFront(FaceP::PA_Air);
    m_state->setParamsBack(FaceP::PA_Breath);
    m_state->setParamsEditMode(FaceP::PM_Direct);
    m_state->setToolMode(PianoTools::PTM_Pitch);
    QSignalSpy asked(m_state.get(), &SingPatternEditState::visionChangeAsked);
    m_state->tryEmitVisionChange({50, 50});
    // These spies are attached after the setters, so they count the reload's changes alone.
    QSignalSpy front(m_state.get(), &SingPatternEditState::paramsFrontChanged);
    QSignalSpy back(m_state.get(), &SingPatternEditState::paramsBackChanged);
    QSignalSpy hint(m_state.get(), &SingPatternEditState::editingPianoHintEnabledChanged);

    // The state reacts to its own request signal, so emitting it runs the whole reload before the
    // next line.
    emit m_state->reloadModuleAsked();

    EXPECT_TRUE(m_state->editingPianoHintEnabled());
    // Reload puts PA_Energy in front, which differs from the PA_Breath a newly made state starts
    // with.
    EXPECT_EQ(m_state->paramsFront(), FaceP::PA_Energy);
    EXPECT_EQ(m_state->paramsBack(), FaceP::PA_None);
    EXPECT_EQ(front.count(), 1);
    EXPECT_EQ(back.count(), 1);
    EXPECT_EQ(hint.count(), 1);
    // Edit mode, tool mode and pattern belong to the user's current work and survive the reload.
    EXPECT_EQ(m_state->paramsEditMode(), FaceP::PM_Direct);
    EXPECT_EQ(m_state->toolMode(), PianoTools::PTM_Pitch);
    EXPECT_EQ(m_state->currPattern(), pattern());
    // The forgotten request no longer holds back the same empty range.
    m_state->tryEmitVisionChange({50, 50});
    // One request from before the reload and one after it.
    EXPECT_EQ(asked.count(), 2);
}

// ---- limits --------------------------------------------------------------------------------

TEST_F(PianoStateFixture, ConsonantLimitsAreTheEditingLimits)
{
    // Both limits must equal the values editing uses, so that the state and the editing code agree
    // on the allowed length.
    EXPECT_EQ(m_state->consonantLengthMinLimit(),
        SingPatternEditUtils::SVSClientConfigs::consonantMinLength());
    EXPECT_EQ(m_state->consonantLengthMaxLimit(),
        SingPatternEditUtils::SVSClientConfigs::consonantMaxLength());
}

// ---- pattern selection in the arrangement ------------------------------------------------------

TEST_F(PianoStateFixture, PatternSelectionQuestionsGoToTheArrangement)
{
    // No arrangement view: nothing is selected there.
    EXPECT_FALSE(m_state->isPatternSelected(pattern()));
    EXPECT_FALSE(m_state->hasPatternsSelected());
    // The arrangement's range is in project ticks. It starts before the pattern, so the pattern's
    // share starts at 0, and its end is shifted by the pattern's position.
    m_trackState->setHorizontalSelectionRange(0, 4000);
    using Range = std::pair<double, double>;
    EXPECT_EQ(
        m_trackState->getHorSelectionRangeForPattern(pattern()), Range(0.0, 4000.0 - kPatternPos));
    // This range runs past the pattern's end, so the share is cut off at the pattern's length.
    m_trackState->setHorizontalSelectionRange(3000, 20000);
    EXPECT_EQ(m_trackState->getHorSelectionRangeForPattern(pattern()),
        Range(3000.0 - kPatternPos, double(kPatternDur)));
}
