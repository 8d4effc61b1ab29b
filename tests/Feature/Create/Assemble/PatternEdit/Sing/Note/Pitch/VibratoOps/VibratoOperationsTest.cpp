/*
 * Calls the vibrato gesture operations directly with scene coordinates, without the tool or mouse
 * events, and checks the note values after each dragUpdate and the undo stack after pushUndoStack.
 * Snapshot and undo count are taken before enter, since entering can already change a note. Tables
 * of drag targets cover ordinary values and limits. The last tests turn to the value comparison
 * that decides whether a step is pushed, and to gestures whose pattern is no longer shown or no
 * longer exists.
 */
#include <QSignalSpy>

#include "../PitchFixture.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchVibratoOperations.h"

// The vibrato operations driven as the vibrato tool drives them: enter at the press,
// dragUpdate per move, dragEnd and pushUndoStack (exit for the band) at the release. Scene
// points come from the fixture's calculators; note 3 (la 64, 1440..1920) carries the
// default vibrato and is the tool's selected vibrato where a handle is dragged.
class VibratoOperationsTest : public PitchFixture
{
protected:
    using Change = NotePitchVibratoCommand::VibratoChangeInfo;

    std::shared_ptr<SingNote> noteAt(int index) { return pattern()->getNoteAt(index); }
    std::shared_ptr<SingNote> vibratoNote() { return noteAt(3); }
    // The vibrato is looked up anew on each call, because a drag end, an undo or a reset can
    // remove or replace it. It is null while the note has none.
    std::shared_ptr<Vibrato> vibrato() { return vibratoNote()->vibrato(); }

    // The handles exist only on the selected vibrato.
    void selectVibratoNote() { vibratoNote()->setVibratoSelected(true); }

    // Each table row starts from the default vibrato, selected, on an empty stack.
    PitchSnapshot resetSelectedVibrato()
    {
        vibratoNote()->setVibrato(VibratoInfo::DefaultVibrato());
        selectVibratoNote();
        // The stack is emptied after the setup, so a table row can call expectOneStep(start, 0)
        // whatever the rows before it pushed.
        undo()->clear();
        return snapshot();
    }

    // The band's top edge y of the vibrato of note 3 (band from key - A/2 to key + A/2).
    double bandTopY()
    {
        // With key 64 and amplitude 1 the top is 64.5. The extra 0.5 in the next line is there
        // because a pitch value is drawn half a semitone up, in the middle of its row, so the y is
        // taken at 65.
        const double top = vibratoNote()->pitch() + vibrato()->amplitude() / 2.0f;
        return m_view->scaleCalcY()->getPaintYForSemitone(top + 0.5);
    }

    SingPatternEditState *state() { return m_state.get(); }

};

TEST_F(VibratoOperationsTest, AddStartsAtThePressAndDragMovesStartAndAmplitude)
{
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    NotePitchVibratoAddOperation add(state());
    // The spy is connected before enter, as the press itself already selects the new vibrato.
    QSignalSpy selection(state(), &SingPatternEditState::vibratoSelectionChanged);

    add.enter({noteAt(0)}, scenePointAt(120, 60));
    ASSERT_NE(noteAt(0)->vibrato(), nullptr);
    // Start positions count from the note's own start. Note 0 begins at tick 0, so here the two
    // are equal.
    EXPECT_EQ(noteAt(0)->vibrato()->startPos(), 120);
    EXPECT_FLOAT_EQ(noteAt(0)->vibrato()->amplitude(), 1.0f);
    EXPECT_TRUE(noteAt(0)->vibratoSelected());
    EXPECT_TRUE(add.isPressed());
    // True before any drag, because the press has already given the note a vibrato.
    EXPECT_TRUE(add.isMoved());

    struct Row
    {
        double tick;
        double semitone;
        int startPos;
        float amplitude;
    };
    // Up half a semitone adds 1; start truncated; never before the note; amplitude in [0, 4].
    const Row rows[] = {
        {240.7, 60.5, 240, 2.0f},
        {-50, 60, 0, 1.0f},
        {300, 63, 300, 4.0f},
        {300, 59, 300, 0.0f},
        {200, 60.25, 200, 1.5f},
    };
    // Amplitude is 1 + 2 * (semitone - 60), measured from the press. Thus 63 gives 7, held at 4,
    // and 59 gives -1, held at 0. The last row comes after that lower limit and still expects 1.5,
    // so a clamped move leaves no trace in later ones.
    for (const Row &row : rows) {
        add.dragUpdate(scenePointAt(row.tick, row.semitone));
        EXPECT_EQ(noteAt(0)->vibrato()->startPos(), row.startPos) << row.tick;
        EXPECT_NEAR(noteAt(0)->vibrato()->amplitude(), row.amplitude, 1e-4) << row.semitone;
    }
    add.dragEnd();
    add.pushUndoStack();
    EXPECT_TRUE(noteAt(0)->vibratoSelected());
    EXPECT_FALSE(selection.isEmpty());
    expectOneStep(start, steps);
    // Pushing empties the record, so the same gesture can't be pushed twice.
    EXPECT_FALSE(add.hasRecordedNotes());
}

TEST_F(VibratoOperationsTest, AddReleasedPastTheVibratoEndRemovesItWithoutAStep)
{
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    const int end = pattern()->vibratoEnd(0);
    NotePitchVibratoAddOperation add(state());

    add.enter({noteAt(0)}, scenePointAt(100, 60));
    // The half tick is dropped by truncation and keeps the start from landing at end - 1. A start
    // equal to the end leaves the vibrato no length, and that already counts as past it.
    add.dragUpdate(scenePointAt(end + 0.5, 60));
    ASSERT_NE(noteAt(0)->vibrato(), nullptr) << "shown while dragging";
    EXPECT_EQ(noteAt(0)->vibrato()->startPos(), end);
    // Removal waits for the end of the drag; until then the user could still move back. The note
    // had no vibrato before and has none now, so the push finds no difference.
    add.dragEnd();
    add.pushUndoStack();

    EXPECT_EQ(noteAt(0)->vibrato(), nullptr);
    EXPECT_EQ(undo()->count(), steps);
    EXPECT_EQ(snapshot(), start);
}

TEST_F(VibratoOperationsTest, StartPosDragStaysOnTheNoteAndPastTheEndRemovesTheVibrato)
{
    selectVibratoNote();
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    const int end = pattern()->vibratoEnd(3);
    NotePitchVibratoStartPosOperation op(state());
    // The distance between the mouse and the strip's edge at the press. Each update adds it to the
    // wanted x, and the operation must take it off again, or the start would jump by that much.
    const double grab = 3.0;

    op.enter({vibratoNote()});
    op.dragStart(grab);
    op.dragUpdate(scenePointAt(1300, 64).x() + grab);
    EXPECT_EQ(vibrato()->startPos(), 0) << "left of the note";
    // 1600.5 - 1440 = 160.5, truncated to 160.
    op.dragUpdate(scenePointAt(1600.5, 64).x() + grab);
    EXPECT_EQ(vibrato()->startPos(), 160);
    // vibratoEnd counts in pattern ticks and startPos from the note, hence the 1440 taken off in
    // the check. Only the left side is limited during the drag.
    op.dragUpdate(scenePointAt(end + 40.5, 64).x() + grab);
    EXPECT_EQ(vibrato()->startPos(), end + 40 - 1440) << "no upper limit while dragging";
    op.dragEnd();
    op.pushUndoStack();

    EXPECT_EQ(vibratoNote()->vibrato(), nullptr);
    expectOneStep(start, steps);
    // expectOneStep leaves the step applied, so one undo brings the vibrato back. It returns with
    // the start it had before the gesture, 0, not with a position passed through on the way.
    undo()->undo();
    ASSERT_NE(vibrato(), nullptr);
    EXPECT_EQ(vibrato()->startPos(), 0);
}

TEST_F(VibratoOperationsTest, FrequencyChangesOnePer30PixelsWithinThreeToTen)
{
    struct Row
    {
        double dx;
        float frequency;
    };
    // The result is 6 + dx / 30 within the limits: -120 gives 2, held at 3; 150 gives 11, held at
    // 10; 45 gives 7.5, so values between whole steps are kept.
    const Row rows[] = {{-120, 3.0f}, {150, 10.0f}, {30, 7.0f}, {-30, 5.0f}, {60, 8.0f}, {45, 7.5f}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.dx);
        const PitchSnapshot start = resetSelectedVibrato();
        NotePitchVibratoFrequencyOperation op(state());
        // Any x would do as the press point, since only the distance from it counts. The operation
        // does not check that it lies on the handle.
        const double pressX = scenePointAt(1900, 64).x();

        op.enter({vibratoNote()}, pressX);
        EXPECT_FLOAT_EQ(vibrato()->frequency(), 6.0f) << "nothing before the first move";
        op.dragUpdate(pressX + row.dx);
        EXPECT_NEAR(vibrato()->frequency(), row.frequency, 1e-5);
        op.dragEnd();
        op.pushUndoStack();
        expectOneStep(start, 0);
    }
}

TEST_F(VibratoOperationsTest, PhaseChangesOnePer60PixelsWithinMinusOneToOne)
{
    struct Row
    {
        double dx;
        float phase;
    };
    // The default phase is 0, so the result is dx / 60: 30 gives 0.5, while 90 gives 1.5 and is
    // held at 1, and -200 is held at -1.
    const Row rows[] = {{60, 1.0f}, {-60, -1.0f}, {30, 0.5f}, {90, 1.0f}, {-200, -1.0f}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.dx);
        const PitchSnapshot start = resetSelectedVibrato();
        NotePitchVibratoPhaseOperation op(state());
        const double pressX = scenePointAt(1500, 64).x();

        op.enter({vibratoNote()}, pressX);
        op.dragUpdate(pressX + row.dx);
        EXPECT_NEAR(vibrato()->phase(), row.phase, 1e-5);
        op.dragEnd();
        op.pushUndoStack();
        expectOneStep(start, 0);
    }
}

TEST_F(VibratoOperationsTest, AmplitudeKeepsTheBandTopUnderTheMouse)
{
    struct Row
    {
        double topSemitone; // where the dragged top edge goes, as a pitch value
        float amplitude;
    };
    // Key 64: the middle of its row is 64 (drawn at 64.5); half a semitone above is 1.
    const Row rows[] = {{64.5, 1.0f}, {64, 0.0f}, {63, 0.0f}, {65, 2.0f}, {66, 4.0f}, {70, 4.0f}};
    // The band is centred on the key, so the amplitude is twice the distance from 64 to the top
    // edge: 65 gives 2 and 66 gives 4. The edge at 70 would give 12 and is held at 4; at 63 it
    // would be negative and is held at 0.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.topSemitone);
        const PitchSnapshot start = resetSelectedVibrato();
        NotePitchVibratoAmplitudeOperation op(state());
        // The press lies 4 pixels below the edge, as y grows downwards. Without that offset passed
        // to dragStart, the edge would jump to the mouse on the first move.
        const double pressY = bandTopY() + 4.0;

        op.enter({vibratoNote()});
        op.dragStart(pressY - bandTopY());
        const double edgeY = scenePointAt(1500, row.topSemitone).y();
        // bandTopY() follows the amplitude, so the offset in this argument is still 4 only because
        // it is worked out before dragUpdate changes the vibrato. A second update in the same pass
        // would need the offset saved beforehand.
        op.dragUpdate(edgeY + (pressY - bandTopY()));
        EXPECT_NEAR(vibrato()->amplitude(), row.amplitude, 1e-4);
        op.dragEnd();
        op.pushUndoStack();
        // The default amplitude is 1, so dragging the edge to 64.5 ends on the starting value and
        // the push is dropped.
        if (row.amplitude == 1.0f)
            EXPECT_EQ(undo()->count(), 0) << "back to its value: nothing to undo";
        else
            expectOneStep(start, 0);
    }
}

TEST_F(VibratoOperationsTest, EnvelopePointsClampToTheBandAndMayCross)
{
    selectVibratoNote();
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    const int vStart = pattern()->getVibratoStartPos(3);
    const int vLength = pattern()->getVibratoEndPos(3) - vStart;
    NotePitchVibratoControlPointOperation op(state());
    // Offset from the point's centre to the mouse in scene pixels. Both axes differ from zero and
    // from each other, so a swapped or ignored component would show in the rows.
    const QPointF grab(2, -1);

    op.enter(vibratoNote(), 1, grab);
    EXPECT_EQ(op.note(), vibratoNote());
    // ratio() turns a pattern tick into a position along the vibrato, and level() turns a pitch
    // value into a height within the band, which runs from 63.5 to 64.5 here.
    EXPECT_NEAR(op.ratio(vStart + vLength / 2.0), 0.5, 1e-9);
    EXPECT_NEAR(op.level(64.5), 1.0, 1e-9);
    EXPECT_NEAR(op.level(63.5), 0.0, 1e-9);

    struct Row
    {
        double tick;
        double semitone;
        double ratio;
        double level;
    };
    // At 64.25 the level is (64.25 - 63.5) / 1 = 0.75. The second and third rows lie outside the
    // band on both axes and end on its corners.
    const Row rows[] = {
        {vStart + vLength * 0.5, 64.25, 0.5, 0.75},
        {vStart - 500.0, 61.0, 0.0, 0.0},
        {vStart + vLength * 3.0, 70.0, 1.0, 1.0},
        {vStart + vLength * 0.95, 64.0, 0.95, 0.5}, // past the release point at 0.9
    };
    for (const Row &row : rows) {
        op.dragUpdate(scenePointAt(row.tick, row.semitone) + grab);
        EXPECT_NEAR(vibrato()->envelope().at(1).x(), row.ratio, 1e-4) << row.tick;
        EXPECT_NEAR(vibrato()->envelope().at(1).y(), row.level, 1e-4) << row.semitone;
    }
    // The points are not sorted when they cross: point 1 at 0.95 stays point 1 although point 2 is
    // still at 0.9. Code that reads the envelope can't take rising x for granted.
    EXPECT_GT(vibrato()->envelope().at(1).x(), vibrato()->envelope().at(2).x());
    // The outer points stay fixed whatever happens to the inner ones.
    EXPECT_EQ(vibrato()->envelope().first(), QPointF(0, 0));
    EXPECT_EQ(vibrato()->envelope().last(), QPointF(1, 0));
    op.dragEnd();
    op.pushUndoStack();
    expectOneStep(start, steps);
}

TEST_F(VibratoOperationsTest, ReleasePointDraggedBeforeTheAttackPointIsOneStep)
{
    selectVibratoNote();
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    const int vStart = pattern()->getVibratoStartPos(3);
    const int vLength = pattern()->getVibratoEndPos(3) - vStart;
    NotePitchVibratoControlPointOperation op(state());

    op.enter(vibratoNote(), 2, QPointF());
    // Pitch 63.9 gives the level 63.9 - 63.5 = 0.4 for an amplitude of 1.
    op.dragUpdate(scenePointAt(vStart + vLength * 0.1, 63.9));
    EXPECT_NEAR(vibrato()->envelope().at(2).x(), 0.1, 1e-4);
    EXPECT_NEAR(vibrato()->envelope().at(2).y(), 0.4, 1e-4);
    EXPECT_LT(vibrato()->envelope().at(2).x(), vibrato()->envelope().at(1).x());
    op.dragEnd();
    op.pushUndoStack();
    expectOneStep(start, steps);
}

TEST_F(VibratoOperationsTest, EnvelopeEndPointsAndZeroAmplitudeAreSafe)
{
    selectVibratoNote();
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    // The envelope has four points: 0 and 3 are its fixed ends, and 7 and -1 lie outside it. Each
    // index goes through the whole call sequence and must change nothing.
    for (int index : {0, 3, 7, -1}) {
        NotePitchVibratoControlPointOperation op(state());
        op.enter(vibratoNote(), index, QPointF());
        op.dragUpdate(scenePointAt(1700, 64.3));
        op.dragEnd();
        op.pushUndoStack();
    }
    EXPECT_EQ(snapshot(), start) << "the envelope still runs from (0, 0) to (1, 0)";
    EXPECT_EQ(undo()->count(), steps);

    // Set only after the checks above, since this direct write would show in the snapshot.
    vibrato()->setAmplitude(0.0f);
    NotePitchVibratoControlPointOperation op(state());
    op.enter(vibratoNote(), 2, QPointF());
    // A band of amplitude 0 has no height to divide by. It is measured as if the amplitude were 1,
    // from 63.5 up: (64.25 - 63.5) / 1 = 0.75.
    EXPECT_NEAR(op.level(64.25), 0.75, 1e-9) << "divides by 1";
    op.pushUndoStack();
}

TEST_F(VibratoOperationsTest, BandMarksTouchedVibratosOnlyAndPushesNothing)
{
    // Note 0 gets a vibrato outside the first rectangle, and note 1 a mark without a vibrato, so
    // the test sees both what is left out and what is cleared.
    noteAt(0)->setVibrato(VibratoInfo::DefaultVibrato());
    noteAt(1)->setVibratoSelected(true);
    const int steps = undo()->count();
    NotePitchVibratoSelectOperation op(state());
    QSignalSpy selection(state(), &SingPatternEditState::vibratoSelectionChanged);

    // Over notes 1 to 3: note 3's vibrato is touched, notes 1 and 2 have none.
    const QPointF from = scenePointAt(700, 66);
    const QPointF to = scenePointAt(1600, 61);
    op.enter(from);
    EXPECT_TRUE(op.isPressed());
    op.dragUpdate(to);
    EXPECT_TRUE(vibratoNote()->vibratoSelected());
    EXPECT_FALSE(noteAt(0)->vibratoSelected());
    EXPECT_FALSE(noteAt(1)->vibratoSelected()) << "cleared, and no vibrato to mark";
    EXPECT_FALSE(noteAt(2)->vibratoSelected());
    // Press and first move together announce the change once, though one mark was cleared and
    // another set.
    EXPECT_EQ(selection.count(), 1);

    const QRectF band = op.rect(to);
    // The press is the upper left corner here: tick 700 is left of 1600, and pitch 66 is drawn
    // above 61.
    EXPECT_NEAR(band.left(), from.x(), 1e-6);
    EXPECT_NEAR(band.top(), from.y(), 1e-6);
    EXPECT_NEAR(band.right(), to.x(), 1e-6);
    EXPECT_NEAR(band.bottom(), to.y(), 1e-6);

    // Down and left of the press, over note 0 only; then above every vibrato.
    op.dragUpdate(scenePointAt(100, 59));
    EXPECT_TRUE(noteAt(0)->vibratoSelected());
    // Marks follow the rectangle as it is now, not all it has touched, so note 3 loses its mark
    // when the mouse turns back.
    EXPECT_FALSE(vibratoNote()->vibratoSelected());
    op.dragUpdate(scenePointAt(300, 70));
    // The rectangle now covers pitches 66 to 70, and both bands end below that.
    EXPECT_FALSE(noteAt(0)->vibratoSelected());
    EXPECT_FALSE(vibratoNote()->vibratoSelected());
    EXPECT_EQ(selection.count(), 3);

    // Taken before exit to show that closing the band only ends the gesture and touches no note.
    const PitchSnapshot beforeExit = snapshot();
    op.exit();
    EXPECT_FALSE(op.isPressed());
    EXPECT_EQ(undo()->count(), steps);
    EXPECT_EQ(snapshot(), beforeExit);
}

TEST_F(VibratoOperationsTest, BandRectanglesAreInTickAndSemitone)
{
    NotePitchVibratoSelectOperation op(state());
    op.enter(scenePointAt(1000, 66));
    // The sides come out in order although the mouse went left and down, giving a positive width
    // and height. The rectangle's top is the lower pitch, 64, because semitones grow upwards while
    // QRectF's y grows from its top.
    const QRectF s = op.selectRect(800, 64);
    EXPECT_NEAR(s.left(), 800, 1e-6);
    EXPECT_NEAR(s.width(), 200, 1e-6);
    EXPECT_NEAR(s.top(), 64, 1e-6);
    EXPECT_NEAR(s.height(), 2, 1e-6);

    const QRectF v = op.vibratoRect(vibratoNote());
    // The same units as the selection rectangle, so the two can be tested against each other: y is
    // key - A/2 = 63.5 and the height is the amplitude.
    EXPECT_EQ(v, QRectF(1440, 63.5, pattern()->vibratoEnd(3) - 1440, 1));
    EXPECT_TRUE(op.vibratoRect(noteAt(0)).isNull()) << "no vibrato";
    op.exit();
}

TEST_F(VibratoOperationsTest, HandleClickWithoutMoveLeavesNoStep)
{
    selectVibratoNote();
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();

    NotePitchVibratoFrequencyOperation frequency(state());
    frequency.enter({vibratoNote()}, scenePointAt(1900, 64).x());
    // No dragUpdate came between, so ending and pushing must cope with a gesture that has changed
    // nothing.
    frequency.dragEnd();
    frequency.pushUndoStack();

    NotePitchVibratoControlPointOperation point(state());
    point.enter(vibratoNote(), 1, QPointF());
    point.dragEnd();
    point.pushUndoStack();

    // Out and back again ends where it began.
    NotePitchVibratoPhaseOperation phase(state());
    const double x = scenePointAt(1500, 64).x();
    phase.enter({vibratoNote()}, x);
    // 40 pixels would leave a phase of about 0.67; the next call returns to 0. What counts is the
    // value at the end, not whether the mouse moved.
    phase.dragUpdate(x + 40);
    phase.dragUpdate(x);
    phase.dragEnd();
    phase.pushUndoStack();

    EXPECT_EQ(undo()->count(), steps);
    EXPECT_EQ(snapshot(), start);
}

TEST_F(VibratoOperationsTest, OnlyChangesThatDifferByValueArePushed)
{
    const auto a = VibratoInfo::DefaultVibrato();
    // A separate object with equal values: comparing pointers would call the two different and
    // push an empty step.
    const auto same = VibratoInfo::DefaultVibrato();
    auto other = VibratoInfo::DefaultVibrato();
    other->releaseLevel = 0.5f;
    EXPECT_TRUE(NotePitchVibratoOperation::sameVibrato(nullptr, nullptr));
    EXPECT_TRUE(NotePitchVibratoOperation::sameVibrato(a, same));
    EXPECT_FALSE(NotePitchVibratoOperation::sameVibrato(a, nullptr));
    EXPECT_FALSE(NotePitchVibratoOperation::sameVibrato(nullptr, a));
    EXPECT_FALSE(NotePitchVibratoOperation::sameVibrato(a, other));

    const QList<Change> equalOnly = {Change(noteAt(0), nullptr, nullptr), Change(noteAt(3), a, same)};
    EXPECT_TRUE(NotePitchVibratoOperation::changedOnly(equalOnly).isEmpty());
    const int steps = undo()->count();
    // The return value tells whether a step was pushed, and an all-equal list must not reach the
    // stack.
    EXPECT_FALSE(NotePitchVibratoOperation::pushChanges(state(), pattern(), equalOnly));
    EXPECT_EQ(undo()->count(), steps);

    // One entry of each kind: nothing before and after, changed values, and a vibrato that is new.
    // Only the first is dropped, and the rest keep their order.
    const QList<Change> mixed = {Change(noteAt(0), nullptr, nullptr), Change(noteAt(3), a, other),
        Change(noteAt(1), nullptr, same)};
    const QList<Change> kept = NotePitchVibratoOperation::changedOnly(mixed);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept.at(0).note, noteAt(3));
    EXPECT_EQ(kept.at(1).note, noteAt(1));
}

// The gesture's step belongs to the pattern it was made on, also when another pattern is
// shown by the time it ends: undo and redo write and mark that pattern only.
TEST_F(VibratoOperationsTest, GestureEndedAfterThePatternIsClosedStillLandsAsOneStep)
{
    const auto first = pattern();
    const auto other = scene().addPattern(kPatternPos + 4800, 1920, {SVSTestSupport::span(0, 960)});
    other->getNoteAt(0)->setVibrato(VibratoInfo::DefaultVibrato());
    // Both groups start clean, so any mark found later comes from this gesture.
    SVSGroup *firstGroup = cleanSynthesisGroup(first);
    SVSGroup *otherGroup = cleanSynthesisGroup(other);
    selectVibratoNote();
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    NotePitchVibratoStartPosOperation op(state());
    op.enter({vibratoNote()});
    op.dragStart(0.0);
    // The start goes past the end by about 10 ticks, so dragEnd has a removal to decide. The scene
    // point is computed while the first pattern is still shown.
    op.dragUpdate(scenePointAt(pattern()->vibratoEnd(3) + 10.5, 64).x());

    m_state->setCurrPattern(track(), other);
    // Marked after the switch, so that clearing marks on the shown pattern would be noticed.
    other->getNoteAt(0)->setVibratoSelected(true);
    op.dragEnd();
    op.pushUndoStack();
    op.pushUndoStack(); // a second end is harmless
    EXPECT_EQ(vibratoNote()->vibrato(), nullptr) << "judged against the gesture's pattern";
    EXPECT_EQ(firstGroup->dirtyType(), 6);
    EXPECT_EQ(otherGroup->dirtyType(), SVSDirty::Clean);
    EXPECT_TRUE(other->getNoteAt(0)->vibratoSelected()) << "the shown pattern's marks stay";

    for (SVSPiece *piece : firstGroup->pieces())
        SVSTestSupport::handOverAudio(piece);
    // The other pattern is still the one shown, so the step is checked while its own pattern is
    // out of view.
    expectOneStep(start, steps);
    EXPECT_EQ(firstGroup->dirtyType(), 6);
    EXPECT_EQ(otherGroup->dirtyType(), SVSDirty::Clean);
    EXPECT_TRUE(other->getNoteAt(0)->vibratoSelected());
}

// Nothing to record into once the gesture's pattern is gone: no step lands on the shown one.
TEST_F(VibratoOperationsTest, GestureWhosePatternIsGoneLeavesNoStep)
{
    auto gone = scene().addPattern(kPatternPos + 4800, 1920, {SVSTestSupport::span(0, 960)});
    // This pointer keeps the note alive after its pattern is gone, so the test is about the
    // missing pattern and not a missing note.
    std::shared_ptr<SingNote> goneNote = gone->getNoteAt(0);
    goneNote->setVibrato(VibratoInfo::DefaultVibrato());
    m_state->setCurrPattern(track(), gone);
    NotePitchVibratoFrequencyOperation op(state());
    const double x = scenePointAt(300, 60).x();
    op.enter({goneNote}, x);
    // The frequency goes from 6 to 7, a real difference that would be pushed if the pattern were
    // still there.
    op.dragUpdate(x + 30);

    m_state->setCurrPattern(track(), pattern());
    // The state and the track have to let go of the pattern first; the local pointer below is then
    // the last one the test knows of.
    ASSERT_TRUE(track()->deletePattern(gone));
    const std::weak_ptr<SingPattern> watch = gone;
    gone.reset();
    // This fails if the operation holds an owning pointer to the pattern, so a gesture must not
    // keep a deleted pattern alive.
    ASSERT_TRUE(watch.expired());
    const PitchSnapshot shown = snapshot();
    const int steps = undo()->count();
    op.pushUndoStack();
    EXPECT_EQ(undo()->count(), steps);
    EXPECT_EQ(snapshot(), shown);
    // The record is dropped although nothing was pushed, so no later call can find it.
    EXPECT_FALSE(op.hasRecordedNotes());
}
