/*
 * Exercises copy, cut, clone and delete in the piano roll, for notes as well as for parameter
 * curves and pitch anchors. Most tests set up a selection, emit a request on the editor state or
 * call the scene directly, and then compare clipboard, pattern and undo stack. The number of undo
 * steps is part of the contract: an operation that changes something takes one step, and undoing
 * it brings back the pattern and, where checked, the selection. The notes by index are 0 "la", 1
 * its continuation "-" and 2 "li".
 */
#include <memory>

#include "ClipboardFixture.h"
#include "Component/Project/SingNoteInfo.h"

class ClipboardCopyTest : public ClipboardFixture
{
protected:
    // The value written to the curves; the checks tell it apart from untouched(), which reads a
    // tick outside all of them.
    static constexpr float kCurve = 0.6f;

    // Curves over [2300, 3000) and one anchor group inside "li" [2400, 2880).
    void curvesAroundLi()
    {
        pattern()->setParams(clipTestBundle(2300, 700, kCurve));
        addAnchors(2500, 2700, 64);
    }
    void selectRange(double begin, double end, double extend = 0.0)
    {
        // The caret is placed first and the range set last, so the range is what stands when the
        // test goes on.
        setCaret(int(begin));
        m_state->setHorizontalSelectionRange(begin, end, extend);
    }
};

TEST_F(ClipboardCopyTest, ATenutoNoteCopiesItsWholeGroupInOneStep)
{
    // Only the continuation is selected, so the range starts at 960. The copy has to widen the
    // selection to "la" as well, since a continuation has no lyric of its own.
    selectOnly({1});
    ASSERT_DOUBLE_EQ(m_state->horizontalSelectionRange().first, 960);
    const int steps = undo()->count();

    emit m_state->copySelectedNotesAsked();

    ASSERT_EQ(QOVClipboard::instance()->type(), QOVClipboard::Note);
    ASSERT_EQ(clip().notes.size(), 2);
    EXPECT_EQ(clip().notes.at(0)->lyric, QStringLiteral("la"));
    EXPECT_EQ(clip().notes.at(0)->pos, 480);
    EXPECT_EQ(clip().notes.at(1)->lyric, QStringLiteral("-"));
    // Distance from the selection's old start to the widened one: 480 - 960 = -480.
    EXPECT_DOUBLE_EQ(clip().extras.value(QStringLiteral("groupCopyOffset")).toDouble(), -480.0);
    EXPECT_DOUBLE_EQ(clip().range.start, 480);
    EXPECT_DOUBLE_EQ(clip().range.end, 1440);
    EXPECT_TRUE(item(0)->isSelected());
    // The step records the widened selection, not a change of notes; undoing it leaves "-"
    // selected alone again.
    EXPECT_EQ(undo()->count(), steps + 1);

    undo()->undo();
    EXPECT_FALSE(item(0)->isSelected());
    EXPECT_TRUE(item(1)->isSelected());
    EXPECT_DOUBLE_EQ(m_state->horizontalSelectionRange().first, 960);
}

TEST_F(ClipboardCopyTest, AnAlreadyWholeGroupCopiesWithoutAStep)
{
    selectOnly({2});
    const int steps = undo()->count();

    // "li" has no continuation, so there is nothing to widen: the offset is 0 and no step is
    // recorded.
    pianoScene()->saveSelectionToClipboard(false);

    ASSERT_EQ(clip().notes.size(), 1);
    EXPECT_DOUBLE_EQ(clip().extras.value(QStringLiteral("groupCopyOffset")).toDouble(), 0.0);
    EXPECT_EQ(undo()->count(), steps);
}

// The parameter start reaches back by the selection's left extension.
TEST_F(ClipboardCopyTest, ParameterFocusCopiesCurvesAndAnchorsOnly)
{
    curvesAroundLi();
    item(2)->setSelected(true);
    selectRange(2400, 2900, 100);
    ActionFocus::instance()->grabFocus(ActionFocus::Params);
    const int steps = undo()->count();

    emit m_state->copyParamsInSelectionAsked();

    ASSERT_EQ(QOVClipboard::instance()->type(), QOVClipboard::Note);
    EXPECT_TRUE(clip().notes.isEmpty());
    EXPECT_TRUE(clip().extras.isEmpty());
    EXPECT_DOUBLE_EQ(clip().range.start, 2400);
    EXPECT_DOUBLE_EQ(clip().range.end, 2900);
    // The curves start at 2400 - 100 = 2300, while the clip's own range still begins at 2400.
    EXPECT_EQ(clip().params.start(), 2300);
    EXPECT_EQ(clip().anchorGroups.size(), 1);
    EXPECT_TRUE(item(2)->isSelected());
    // Copying parameters leaves the note selection as it was, so it needs no undo step.
    EXPECT_EQ(undo()->count(), steps);
}

// A cut deletes what it copied: the notes with their curves, or the range's curves, never
// notes the clip does not hold.
TEST_F(ClipboardCopyTest, ACutDeletesWhatItCopiedInOneStep)
{
    struct Case
    {
        const char *name;
        ActionFocus::Focusable focus;
        bool selectLi;
        bool liDeleted;
        bool rangeCurvesCleared; // [2000, 2400) of the range, outside the note
    };
    // All three share the range 2000 to 2900. Cutting notes clears curves only under "li", so tick
    // 2100 keeps its value; cutting parameters clears the range and leaves "li" in place even when
    // it is selected.
    const Case cases[] = {
        {"notes", ActionFocus::Note, true, true, false},
        {"params with notes selected", ActionFocus::Params, true, false, true},
        {"params without notes", ActionFocus::Params, false, false, true},
    };
    for (const Case &c : cases) {
        // An empty stack lets the check below expect exactly one step in each round.
        undo()->clear();
        pattern()->setParams(clipTestBundle(2000, 1000, kCurve));
        addAnchors(2500, 2700, 64);
        pianoScene()->clearSelection();
        selectRange(2000, 2900);
        item(2)->setSelected(c.selectLi);
        ActionFocus::instance()->grabFocus(c.focus);
        // Holding the note keeps it alive after the cut, so the pattern can still be asked whether
        // it contains it.
        const auto li = note(2);
        const ClipPatternRecord before = clipRecordOf(pattern());

        if (c.focus == ActionFocus::Note)
            emit m_state->cutSelectedNotesAsked();
        else
            emit m_state->cutParamsInSelectionAsked();

        EXPECT_EQ(undo()->count(), 1) << c.name;
        EXPECT_EQ(clip().notes.size(), c.focus == ActionFocus::Note ? 1 : 0) << c.name;
        EXPECT_EQ(!pattern()->contains(li), c.liDeleted) << c.name;
        EXPECT_FLOAT_EQ(energyAt(2500), untouched()) << c.name;
        EXPECT_FLOAT_EQ(energyAt(2100), c.rangeCurvesCleared ? untouched() : kCurve) << c.name;
        EXPECT_TRUE(pattern()->pitchDeltaAnchors().uiinfo().isEmpty()) << c.name;
        EXPECT_EQ(pattern()->noteCount(), c.liDeleted ? 2 : 3) << c.name;

        undo()->undo();
        EXPECT_EQ(clipRecordOf(pattern()), before) << c.name;
        // The undo has just restored curves and anchors, so they are removed by hand; the next
        // round would otherwise add a second anchor group to the first.
        pattern()->clearParams(0, kPatternDur);
        pattern()->pitchDeltaAnchors().clear();
    }
}

TEST_F(ClipboardCopyTest, CloneKeepsTheClipboardAndPastesAfterTheWidenedRange)
{
    // Gives the clipboard a content type that copying notes would replace, so a clone that went
    // through the clipboard would show.
    QOVClipboard::instance()->setTrack({});
    selectOnly({1});
    const ClipPatternRecord before = clipRecordOf(pattern());
    const int steps = undo()->count();

    emit m_state->cloneSelectedNotesAsked();

    EXPECT_EQ(QOVClipboard::instance()->type(), QOVClipboard::Track);
    EXPECT_FALSE(QOVClipboard::instance()->haveStateSaved());
    EXPECT_EQ(undo()->count(), steps + 1);
    // The widened range 480 to 1440 is 960 long and the copy begins at its end: "la" moves from
    // 480 to 1440, "-" from 960 to 1920.
    const auto la = notesAt(1440);
    const auto tenuto = notesAt(1920);
    ASSERT_EQ(la.size(), 1);
    ASSERT_EQ(tenuto.size(), 1);
    EXPECT_EQ(la.first()->lyric(), QStringLiteral("la"));
    EXPECT_EQ(tenuto.first()->lyric(), QStringLiteral("-"));
    EXPECT_TRUE(itemOf(la.first())->isSelected());
    EXPECT_FALSE(item(0)->isSelected());

    undo()->undo();
    // One undo takes back both the pasted notes and the widening, so "-" is again the only one
    // selected.
    EXPECT_EQ(clipRecordOf(pattern()), before);
    EXPECT_TRUE(item(1)->isSelected());
    EXPECT_FALSE(item(0)->isSelected());
}

TEST_F(ClipboardCopyTest, CloneWithoutSelectedNotesOrDuringADragDoesNothing)
{
    // A range without selected notes is not enough to clone; the second half has a selected note
    // but a drag in progress, and both must leave the undo stack empty.
    selectRange(2000, 2900);
    pianoScene()->cloneSelection();
    EXPECT_EQ(undo()->count(), 0);

    selectOnly({2});
    pianoScene()->setCurrNoteDragActionSource(item(2));
    pianoScene()->cloneSelection();
    pianoScene()->resetCurrNoteDragActionSource();
    EXPECT_EQ(undo()->count(), 0);
    EXPECT_EQ(pattern()->noteCount(), 3);
}

TEST_F(ClipboardCopyTest, DeleteTakesNotesAndTheRangeCurvesOrTheCurvesAloneInOneStep)
{
    // Both rounds cover 2400 to 2880, once derived from the selected "li" and once set by hand, so
    // only the fate of the note may differ.
    for (const bool withNotes : {true, false}) {
        undo()->clear();
        curvesAroundLi();
        pianoScene()->clearSelection();
        if (withNotes)
            selectOnly({2});
        else
            selectRange(2400, 2880);
        const ClipPatternRecord before = clipRecordOf(pattern());

        emit m_state->deleteSelectedNotesAsked();

        EXPECT_EQ(undo()->count(), 1) << withNotes;
        EXPECT_EQ(pattern()->noteCount(), withNotes ? 2 : 3) << withNotes;
        EXPECT_FLOAT_EQ(energyAt(2500), untouched()) << withNotes;
        // Tick 2350 has a curve but lies before the range, so it must survive the deletion.
        EXPECT_FLOAT_EQ(energyAt(2350), kCurve) << withNotes;
        EXPECT_TRUE(pattern()->pitchDeltaAnchors().uiinfo().isEmpty()) << withNotes;
        // Deleting collapses the range to a line; the undo below must bring back its end at 2880.
        EXPECT_TRUE(m_state->isLineSelection()) << withNotes;

        undo()->undo();
        EXPECT_EQ(clipRecordOf(pattern()), before) << withNotes;
        EXPECT_DOUBLE_EQ(m_state->horizontalSelectionRange().second, 2880) << withNotes;
        EXPECT_EQ(item(2)->isSelected(), withNotes) << withNotes;
        pattern()->clearParams(0, kPatternDur);
        pattern()->pitchDeltaAnchors().clear();
    }
}

TEST_F(ClipboardCopyTest, DeletingParametersWithoutARangeDoesNothing)
{
    curvesAroundLi();
    // The caret stands inside the curves but spans no range, so there is nothing to delete
    // although the tick has a value.
    setCaret(2500);
    pianoScene()->deleteParamsInSelection();
    EXPECT_EQ(undo()->count(), 0);
    EXPECT_FLOAT_EQ(energyAt(2500), kCurve);
}

// The drag owns the selection and its curves until it ends.
TEST_F(ClipboardCopyTest, TheDeleteRequestDoesNothingDuringADrag)
{
    curvesAroundLi();
    selectOnly({2});
    pianoScene()->setCurrNoteDragActionSource(item(2));

    emit m_state->deleteSelectedNotesAsked();

    pianoScene()->resetCurrNoteDragActionSource();
    EXPECT_EQ(undo()->count(), 0);
    EXPECT_EQ(pattern()->noteCount(), 3);
    EXPECT_FLOAT_EQ(energyAt(2500), kCurve);
}

// Without anchor changes no anchor command is recorded: its undo and redo would switch the
// toolbar to another tool (here: the assertion of the missing studio).
TEST_F(ClipboardCopyTest, StepsWithoutAnchorChangesLeaveTheToolAlone)
{
    // Withdraws the assertion the fixture announced, because no anchor command should reach the
    // toolbar in this test.
    m_expectedAssertion.clear();
    pattern()->setParams(clipTestBundle(2000, 1000, kCurve));
    selectRange(2000, 2900);
    ActionFocus::instance()->grabFocus(ActionFocus::Params);

    emit m_state->cutParamsInSelectionAsked();
    setCaret(4000);
    // The clip starts at 2000 and goes to 4000, so the value cut at 2100 turns up at 4100.
    pianoScene()->pasteNotes(4000);
    ASSERT_EQ(undo()->count(), 2);
    EXPECT_FLOAT_EQ(energyAt(4100), kCurve);
    undo()->undo();
    undo()->undo();
    // Two undos and one redo leave only the cut in effect: 2100 is cleared and the paste at 4100
    // is gone.
    undo()->redo();

    EXPECT_FLOAT_EQ(energyAt(2100), untouched());
    EXPECT_FLOAT_EQ(energyAt(4100), untouched());
}
