/*
 * Puts changes on note items as previews, commits or discards them, and compares the pattern with
 * what was expected. A commit turns the previews into one undo step that also carries the curves
 * and pitch anchors belonging to the notes; with a parent command given, the step is hung below it
 * and can be inspected before it is pushed. Most checks read the energy curve at single ticks, or
 * compare a full record taken before the commit with one taken after undo. The later tests cover
 * the shadows of cut notes and the growth of the pattern.
 */
#include <QUndoCommand>

#include <memory>
#include <typeinfo>

#include "Component/Project/Pattern/AnchorUIInfo.h"
#include "Feature/Create/UndoStack/FacePCommands.h"
#include "Feature/Create/UndoStack/NoteCommandGroup.h"
#include "Feature/Create/UndoStack/NoteCommands.h"
#include "Feature/Create/UndoStack/NotePitchCommands.h"
#include "SceneFixture.h"

namespace {

// What a commit may change of a pattern: notes, the user curves and the pitch anchors.
struct PatternRecord
{
    QList<int> notes; // pos, dur, pitch per note
    QList<float> energy;
    QList<float> pitchDelta;
    QList<bool> pitchMask;
    QList<double> anchors; // pos, pitch per anchor

    // Compares the floats exactly, as an undo has to bring back the very values that were there.
    bool operator==(const PatternRecord &other) const
    {
        return notes == other.notes && energy == other.energy && pitchDelta == other.pitchDelta
            && pitchMask == other.pitchMask && anchors == other.anchors;
    }
};

PatternRecord recordOf(const std::shared_ptr<SingPattern> &pattern)
{
    PatternRecord record;
    // The values are strung together in the pattern's own order, so two notes that changed places
    // count as a difference too.
    for (const auto &n : pattern->notes())
        record.notes << n->pos() << n->dur() << n->pitch();
    const MetaParameters params = pattern->getParams(0, pattern->dur());
    record.energy = params.energy.data();
    record.pitchDelta = params.pitchDelta.data();
    record.pitchMask = params.pitchDelta.mask();
    for (const auto &group : pattern->pitchDeltaAnchors().uiinfo()) {
        for (const AnchorUIInfo &anchor : group)
            record.anchors << anchor.pos << anchor.pitch;
    }
    return record;
}

// The first note lies at 480 to 960 and the second at 1440 to 1920. The gap of 480 between them
// lets either note move by 480 towards the end without overlapping the other's old place.
class SceneCommitTest : public SceneFixture
{
protected:
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        SVSTestSupport::NoteSpec a = SVSTestSupport::span(480, 480);
        SVSTestSupport::NoteSpec b = SVSTestSupport::span(1440, 480);
        b.pitch = 62;
        return {a, b};
    }

    // Asks for a range of one tick and takes its first value; an empty answer reads as 0.
    float energyAt(int tick) { return pattern()->getParams(tick, tick).energy.data().value(0); }
    // The value of a tick no test writes.
    float untouched() { return energyAt(8000); }

    void previewMove(SingNoteGraphicsObject *moved, int dx, int dp)
    {
        // The preview has to begin before its values are set. They are worked out from the note
        // itself, which keeps its old position and pitch until the commit.
        moved->beginPreview();
        moved->setPreviewPos(moved->note()->pos() + dx);
        moved->setPreviewPitch(moved->note()->pitch() + dp);
    }
};

TEST_F(SceneCommitTest, NothingPreviewedPushesNothing)
{
    pianoScene()->commitPreviews();
    EXPECT_EQ(undoCount(), 0);
    EXPECT_EQ(pianoScene()->lastResortBase(), SingPatternEditEnums::Entity);
}

TEST_F(SceneCommitTest, MovedNotesTakeCurvesAndAnchorsInOneStepAndUndoRestoresThePattern)
{
    // The anchor command's undo and redo ask the studio's toolbar for their tool.
    m_expectedAssertion = QStringLiteral("getMainStudioWidget");
    pattern()->setParams(sceneTestBundle(480, 480, 0.5f));
    pattern()->setParams(sceneTestBundle(1440, 480, 0.7f));
    pattern()->pitchDeltaAnchors().insert(
        QList<AnchorUIInfo> {AnchorUIInfo(600, 61, 0, false), AnchorUIInfo(800, 61.5, 0, false)},
        nullptr);
    // Taken after the curves and anchors are in and before the previews begin, so it is the state
    // that the undo must reach.
    const PatternRecord before = recordOf(pattern());
    const auto a = note(0);
    const auto b = note(1);

    previewMove(itemOf(a), 480, 2);
    previewMove(itemOf(b), 480, 2);
    pianoScene()->commitPreviews();

    EXPECT_EQ(undoCount(), 1);
    EXPECT_FALSE(itemOf(a)->isPreview());
    EXPECT_EQ(a->pos(), 960);
    EXPECT_EQ(a->pitch(), 62);
    EXPECT_EQ(b->pos(), 1920);
    EXPECT_EQ(b->pitch(), 64);
    EXPECT_FLOAT_EQ(energyAt(1000), 0.5f);
    EXPECT_FLOAT_EQ(energyAt(2000), 0.7f);
    // Tick 600 belonged to the first note and 1500 to the second. The moved notes now start at 960
    // and 1920, so both ticks are left without a curve.
    EXPECT_FLOAT_EQ(energyAt(600), untouched());
    EXPECT_FLOAT_EQ(energyAt(1500), untouched());
    const auto anchors = pattern()->pitchDeltaAnchors().uiinfo();
    ASSERT_EQ(anchors.size(), 1);
    ASSERT_EQ(anchors.first().size(), 2);
    // The anchor at 600 with pitch 61 follows its note by 480 ticks and 2 semitones, to 1080 and
    // 63.
    EXPECT_DOUBLE_EQ(anchors.first().first().pos, 1080);
    EXPECT_DOUBLE_EQ(anchors.first().first().pitch, 63);
    EXPECT_EQ(pianoScene()->lastResortBase(), SingPatternEditEnums::Entity);

    RIRUndoStack::instance()->undo();
    EXPECT_EQ(recordOf(pattern()), before);

    RIRUndoStack::instance()->redo();
    EXPECT_EQ(a->pos(), 960);
    EXPECT_FLOAT_EQ(energyAt(1000), 0.5f);
}

TEST_F(SceneCommitTest, PreviewDeletionClearsItsCurvesWithoutMovingAny)
{
    pattern()->setParams(sceneTestBundle(480, 480, 0.5f));
    pattern()->setParams(sceneTestBundle(1440, 480, 0.7f));
    const PatternRecord before = recordOf(pattern());
    SingNoteGraphicsObject *deleted = item(0);
    deleted->beginPreview();
    deleted->setPreviewDelete(true);

    // With a parent of its own, the test can look into the step before anything is executed.
    auto *parent = new QUndoCommand();
    pianoScene()->commitPreviews(parent);
    ASSERT_EQ(parent->childCount(), 1);
    const QUndoCommand *group = parent->child(0);
    ASSERT_NE(dynamic_cast<const NoteCommandGroup *>(group), nullptr);
    int deletes = 0;
    int changes = 0;
    for (int i = 0; i < group->childCount(); ++i) {
        // A failed cast gives null, so each comparison adds 0 or 1.
        deletes += dynamic_cast<const FacePDeleteCommand *>(group->child(i)) != nullptr;
        changes += dynamic_cast<const FacePChangeCommand *>(group->child(i)) != nullptr;
    }
    EXPECT_EQ(deletes, 1);
    // A move would need a change command to write the curve at its new place; a deleted note has
    // no new place.
    EXPECT_EQ(changes, 0);
    // Pushing executes the command and hands it over to the stack.
    RIRUndoStack::instance()->push(parent);

    EXPECT_EQ(pattern()->noteCount(), 1);
    EXPECT_FLOAT_EQ(energyAt(600), untouched());
    EXPECT_FLOAT_EQ(energyAt(1500), 0.7f);
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(recordOf(pattern()), before);
}

// A breath's curves travel with its note, but never those of the note before.
TEST_F(SceneCommitTest, BreathCurvesStartAtTheBreathButNotBeforeThePreviousNote)
{
    struct Case
    {
        int firstDur;
        bool kept; // the curve at 1250 stays behind
    };
    // The second note's breath starts at 1440 - 240 = 1200. With a first note ending at 960 the
    // curve from 1200 on travels along. With one ending at 480 + 820 = 1300 the curve starts
    // there, so 1250 stays behind and 1350 still moves.
    for (const Case c : {Case {480, false}, Case {820, true}}) {
        RIRUndoStack::instance()->clear();
        note(0)->setDur(c.firstDur);
        note(1)->setBrLen(240);
        // The notes were changed directly, not through their items, so the items are built anew
        // before one of them is previewed.
        pianoScene()->rebuild();
        pattern()->setParams(sceneTestBundle(900, 540, 0.3f));

        previewMove(item(1), 480, 0);
        pianoScene()->commitPreviews();

        if (c.kept)
            EXPECT_FLOAT_EQ(energyAt(1250), 0.3f) << c.firstDur;
        else
            EXPECT_FLOAT_EQ(energyAt(1250), untouched()) << c.firstDur;
        EXPECT_FLOAT_EQ(energyAt(1350), untouched()) << c.firstDur;
        // Brings the second note back to 1440 for the next case.
        RIRUndoStack::instance()->undo();
    }
}

// A drag that moves the notes carries the selection's curves by the last displacement; a
// copy leaves them where they are.
TEST_F(SceneCommitTest, SelectionCurvesMoveWithAMoveDragOnly)
{
    for (const bool move : {true, false}) {
        RIRUndoStack::instance()->clear();
        // Both rounds share one pattern, so the curves of the first must not be read in the
        // second.
        pattern()->clearParams(0, kPatternDur);
        // This curve covers 300 to 480 and ends where the first note starts, so it is not the
        // note's own and can move through the selection alone.
        pattern()->setParams(sceneTestBundle(300, 180, 0.9f));
        m_state->setHorizontalSelectionRange(300, 1000);
        pianoScene()->recordSelectParams();
        EXPECT_TRUE(pianoScene()->selectParamsRecorded());
        pianoScene()->setShouldMoveSelectParams(move);

        previewMove(item(0), 480, 0);
        pianoScene()->commitPreviews();

        // The commit uses up the recorded curves whether or not it moved them.
        EXPECT_FALSE(pianoScene()->selectParamsRecorded());
        if (move) {
            // The note moves by 480, which takes the curve from 300 to 780.
            EXPECT_FLOAT_EQ(energyAt(780), 0.9f);
            EXPECT_FLOAT_EQ(energyAt(300), untouched());
        } else {
            EXPECT_FLOAT_EQ(energyAt(300), 0.9f);
            EXPECT_NE(energyAt(780), 0.9f);
        }
        RIRUndoStack::instance()->undo();
        pianoScene()->setShouldMoveSelectParams(false);
    }
}

// The group redoes its children in order: breaths first, then the notes, then the curves
// and anchors that follow them.
TEST_F(SceneCommitTest, GroupHoldsBreathsThenNotesThenCurvesAndAnchors)
{
    m_expectedAssertion = QStringLiteral("getMainStudioWidget");
    note(1)->setBrLen(480);
    pianoScene()->rebuild();
    pattern()->setParams(sceneTestBundle(1440, 480, 0.7f));
    pattern()->pitchDeltaAnchors().insert(
        QList<AnchorUIInfo> {AnchorUIInfo(1500, 62, 0, false), AnchorUIInfo(1700, 62.5, 0, false)},
        nullptr);
    const PatternRecord before = recordOf(pattern());
    // At 1200 a breath of 480 would start at 720, but the first note ends at 960. The commit
    // therefore shortens it to 1200 - 960 = 240.
    previewMove(item(1), -240, 0); // the breath now reaches into the first note

    auto *parent = new QUndoCommand();
    pianoScene()->commitPreviews(parent);
    ASSERT_EQ(parent->childCount(), 1);
    const QUndoCommand *group = parent->child(0);
    ASSERT_NE(dynamic_cast<const NoteCommandGroup *>(group), nullptr);
    const int count = group->childCount();
    // The two places checked from the front and the four from the back are distinct once there are
    // at least six children.
    ASSERT_GE(count, 6);
    const QUndoCommand *breaths = group->child(0);
    // Compares the exact type, because a cast to the base class would accept any command; the
    // breaths sit in a plain container.
    EXPECT_EQ(typeid(*breaths), typeid(QUndoCommand));
    ASSERT_EQ(breaths->childCount(), 1);
    EXPECT_NE(dynamic_cast<const FacePBreathCommand *>(breaths->child(0)), nullptr);
    EXPECT_NE(dynamic_cast<const NoteGeometryCommand *>(group->child(1)), nullptr);
    // The last four are counted from the end, so the number of note commands before them does not
    // matter. The preview ends after the notes are changed and before the curves and anchors are.
    EXPECT_NE(dynamic_cast<const NoteCommitPreviewEndCommand *>(group->child(count - 4)), nullptr);
    EXPECT_NE(dynamic_cast<const FacePDeleteCommand *>(group->child(count - 3)), nullptr);
    EXPECT_NE(dynamic_cast<const FacePChangeCommand *>(group->child(count - 2)), nullptr);
    EXPECT_NE(dynamic_cast<const NotePitchAnchorCommand *>(group->child(count - 1)), nullptr);

    RIRUndoStack::instance()->push(parent);
    EXPECT_EQ(note(1)->pos(), 1200);
    EXPECT_EQ(note(1)->brLen(), 240);
    EXPECT_FLOAT_EQ(energyAt(1250), 0.7f);
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(recordOf(pattern()), before);
    // The breath length is not part of PatternRecord and is checked on its own.
    EXPECT_EQ(note(1)->brLen(), 480);
}

// The selection's curves follow the note committed last, not the first one.
TEST_F(SceneCommitTest, SelectionCurvesTakeTheLastDisplacementInShownOrder)
{
    pattern()->setParams(sceneTestBundle(300, 180, 0.9f));
    m_state->setHorizontalSelectionRange(300, 1000);
    pianoScene()->recordSelectParams();
    pianoScene()->setShouldMoveSelectParams(true);

    // The two displacements differ on purpose. Following the second note takes the curve from 300
    // to 1260; following the first would have taken it to 780.
    previewMove(item(0), 480, 0);
    previewMove(item(1), 960, 0);
    pianoScene()->commitPreviews();
    pianoScene()->setShouldMoveSelectParams(false);

    EXPECT_FLOAT_EQ(energyAt(1260), 0.9f);
    EXPECT_FLOAT_EQ(energyAt(780), untouched());
    EXPECT_FLOAT_EQ(energyAt(300), untouched());
}

TEST_F(SceneCommitTest, TenutoCommitsWithoutConsonants)
{
    note(1)->setLyric(QStringLiteral("-"));
    pianoScene()->rebuild();
    SingNoteGraphicsObject *tenuto = item(1);
    // The lyric "-" makes the note a tenuto once the items are rebuilt. The consonants previewed
    // next must not reach the note.
    ASSERT_TRUE(tenuto->viewIsTenuto());
    tenuto->beginPreview();
    tenuto->setPreviewHeadConsonants({60});
    tenuto->setPreviewTailConsonants({30});

    pianoScene()->commitPreviews();

    EXPECT_FALSE(tenuto->isPreview());
    EXPECT_TRUE(note(1)->headConsonants().isEmpty());
    EXPECT_TRUE(note(1)->tailConsonants().isEmpty());
}

// Moving the start while keeping the end: a shadow that starts with the note starts with
// it again, and a shadow's end never moves.
TEST_F(SceneCommitTest, PinnedStartTakesAnUncutShadowAlong)
{
    struct Case
    {
        int shadowDur;
        bool shown; // a shadow after the pin
    };
    for (const Case c : {Case {480, false}, Case {960, true}}) {
        RIRUndoStack::instance()->clear();
        // Builds the items anew for each case, so the item is fetched after this.
        pianoScene()->rebuild();
        SingNoteGraphicsObject *pinned = item(0); // 480..960
        pinned->setShadowDur(c.shadowDur);
        pinned->beginPreview();
        pinned->pinPreviewPos(600);

        EXPECT_EQ(pinned->previewEnd(), 960) << c.shadowDur;
        // The note and its shadow both start at 480 and move to 600 together. A shadow of 480
        // still ends at 960 with the note, so nothing of it shows; one of 960 still ends at 1440,
        // past the note.
        EXPECT_EQ(pinned->previewShadowPosSnapshot(), 600) << c.shadowDur;
        EXPECT_EQ(pinned->previewShadowPosSnapshot() + pinned->previewShadowDur(),
            480 + c.shadowDur)
            << c.shadowDur;
        EXPECT_EQ(pinned->showShadow(), c.shown) << c.shadowDur;
        pianoScene()->commitPreviews();
        EXPECT_EQ(note(0)->pos(), 600) << c.shadowDur;
        EXPECT_EQ(pinned->showShadow(), c.shown) << c.shadowDur;
        RIRUndoStack::instance()->undo();
    }
}

TEST_F(SceneCommitTest, DiscardDropsEveryPreviewAndKeepsThePattern)
{
    const PatternRecord before = recordOf(pattern());
    previewMove(item(0), 2000, 1);
    // The previewed start of 2480 lies beyond the second note at 1440, so in the shown order the
    // first item is now the last.
    EXPECT_EQ(pianoScene()->noteItems(SingPatternEditEnums::View).last(), item(0));
    pianoScene()->setPreviewHorizontalSelectionRange({0, 100});

    pianoScene()->discardPreviews();

    EXPECT_FALSE(pianoScene()->havePreview());
    EXPECT_EQ(pianoScene()->noteItems(SingPatternEditEnums::View).first(), item(0));
    EXPECT_FALSE(pianoScene()->hasPreviewHorizontalSelectionRange());
    EXPECT_EQ(recordOf(pattern()), before);
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(SceneCommitTest, ShadowsRevertInPreviewAndHideAsOneStep)
{
    SingNoteGraphicsObject *cut = item(0);
    cut->setShadowDur(960); // a later note had cut its second half
    ASSERT_TRUE(cut->showShadow());

    // A move lets the shadow grow back into the length; a clip does not.
    pianoScene()->revertShadows(true);
    EXPECT_EQ(pianoScene()->lastShadowRevertedNotes(), QList<SingNoteGraphicsObject *>({cut}));
    EXPECT_TRUE(cut->isPreview());
    // The shadow's 960 ticks become the length in the preview, twice the note's own 480.
    EXPECT_EQ(cut->previewDur(), 960);
    EXPECT_EQ(pianoScene()->lastResortBase(), SingPatternEditEnums::Snapshot);
    pianoScene()->discardPreviews();

    pianoScene()->hideShadows();
    EXPECT_EQ(undoCount(), 1);
    // Hiding cuts the shadow to the note's length of 480, and the undo gives back the 960.
    EXPECT_EQ(cut->shadowDur(), 480);
    EXPECT_FALSE(cut->showShadow());
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(cut->shadowDur(), 960);

    // Nothing to hide: no step.
    RIRUndoStack::instance()->clear();
    cut->setShadowDur(480);
    pianoScene()->hideShadows();
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(SceneCommitTest, ShadowBeforeASelectedGroupIsKept)
{
    item(0)->setShadowDur(960);
    item(1)->setSelected(true);
    // Both calls collect into the same parent: the first must add nothing while the following note
    // is selected, so whatever it holds later comes from the second.
    auto parent = std::make_unique<QUndoCommand>();
    pianoScene()->hideShadowOnNotSelectedNotes(parent.get());
    EXPECT_EQ(parent->childCount(), 0);

    item(1)->setSelected(false);
    pianoScene()->hideShadowOnNotSelectedNotes(parent.get());
    EXPECT_GT(parent->childCount(), 0);
    // The stack takes ownership on push, so the unique pointer lets go of the command here.
    RIRUndoStack::instance()->push(parent.release());
    EXPECT_EQ(item(0)->shadowDur(), 480);
}

TEST_F(SceneCommitTest, PatternGrowsWithoutAStepOnlyBeyondItsEnd)
{
    // A tick inside the pattern changes nothing, so the pattern is not shortened to it either.
    pianoScene()->expandPatternWhenNeeded(kPatternDur - 100);
    EXPECT_EQ(pattern()->dur(), kPatternDur);

    pianoScene()->expandPatternWhenNeeded(kPatternDur + 960);
    EXPECT_EQ(pattern()->dur(), kPatternDur + 960);
    // The scene's own length has to follow the pattern's, although no command is there to tell it.
    EXPECT_EQ(pianoScene()->realTickDur(), kPatternDur + 960);
    EXPECT_EQ(undoCount(), 0);
}

} // namespace
