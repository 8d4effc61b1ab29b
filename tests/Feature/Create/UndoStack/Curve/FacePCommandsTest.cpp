/*
 * Tests the commands that write breath lengths and parameter curves into a sung pattern, and how
 * they mark synthesis pieces for rendering again. Curve tests read the pattern per tick before a
 * push, after it and after undo, and compare the readings. Dirty-mark tests first hand every piece
 * its audio so that all are clean, then check which pieces a command raised and to what level.
 * They clean the pieces again before undoing, since marks left from the push would hide whether
 * undo sets its own.
 */
#include <gtest/gtest.h>

#include <QList>
#include <QSignalSpy>

#include <memory>

#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSDirtyType.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Feature/Create/UndoStack/FacePCommands.h"
#include "Feature/Create/UndoStack/Note/PianoRollFixture.h"
#include "Feature/Create/UndoStack/NoteCommandGroup.h"

namespace {

// The curves the commands write, read back per tick: the user pitch with its mask, one
// envelope and the voiced/unvoiced mask.
struct CurveText
{
    QList<float> pitch;
    QList<bool> pitchMask;
    QList<float> energy;
    QList<bool> vuvMask;
    // Lets EXPECT_EQ compare whole readings. Floats are compared exactly, so an undo has to bring
    // back the same values and not merely close ones.
    bool operator==(const CurveText &o) const
    {
        return pitch == o.pitch && pitchMask == o.pitchMask && energy == o.energy
            && vuvMask == o.vuvMask;
    }
};

// Both ends are included: 99 to 200 gives 102 entries.
CurveText curvesOf(const std::shared_ptr<SingPattern> &p, int first, int last)
{
    const MetaParameters params = p->getParams(first, last);
    return {params.pitchDelta.data(), params.pitchDelta.mask(), params.energy.data(),
        params.vuv.mask()};
}

// The editor's pattern with two more notes, far apart, so that the synthesis group has a
// piece at 0, one at 4800 and one at 7200, each handed its audio (clean).
class FacePCommandsTest : public PianoRollFixture
{
protected:
    // The notes are added before the pattern is made current in the editor state. The commands
    // take their pattern from that state when they are built, so it has to be set before a test
    // creates one.
    void SetUp() override
    {
        PianoRollFixture::SetUp();
        scene().addNote(SVSTestSupport::span(4800, 480));
        scene().addNote(SVSTestSupport::span(7200, 480));
        m_state->setCurrPattern(track(), pattern());
    }

    // Builds the synthesis group, so a test that skips this call runs without one. The pointers
    // belong to the group and go stale once it rebuilds its pieces, as a breath change makes it
    // do.
    QList<SVSPiece *> cleanPieces()
    {
        SVSGroup *group = makeGroup();
        for (SVSPiece *piece : group->pieces())
            SVSTestSupport::handOverAudio(piece);
        return group->pieces();
    }

    static QList<int> levels(const QList<SVSPiece *> &pieces)
    {
        QList<int> result;
        for (const SVSPiece *piece : pieces)
            result.append(piece->dirtyType());
        return result;
    }

    void push(QUndoCommand *command) { RIRUndoStack::instance()->push(command); }
    void undo() { RIRUndoStack::instance()->undo(); }
    void redo() { RIRUndoStack::instance()->redo(); }
};

// ---- breath -----------------------------------------------------------------------------

TEST_F(FacePCommandsTest, BreathOverThreeNotesSetsEveryLengthAndRebuildsThePiecesOnce)
{
    const QList<SVSPiece *> pieces = cleanPieces();
    ASSERT_EQ(pieces.size(), 3);
    QSignalSpy reset(m_group, &SVSGroup::piecesReseted);
    const auto a = note(0), b = note(1), c = note(2);

    // Each entry is a note, its old length and its new one. The entry with a null note is passed
    // over, and the whole list causes a single rebuild.
    push(new FacePBreathCommand(
        m_state.get(), {{a, 0, 120}, {b, 0, 60}, {c, 0, 30}, {nullptr, 5, 50}}));
    EXPECT_EQ(a->brLen(), 120);
    EXPECT_EQ(b->brLen(), 60);
    EXPECT_EQ(c->brLen(), 30);
    EXPECT_EQ(reset.count(), 1);
    // The breaths' notes are marked for everything; the far pieces stay clean.
    const QList<int> after = levels(m_group->pieces());
    EXPECT_EQ(after.first(), SVSDirty::All);
    EXPECT_EQ(after.mid(after.size() - 2), QList<int>({SVSDirty::Clean, SVSDirty::Clean}));

    undo();
    EXPECT_EQ(QList<int>({a->brLen(), b->brLen(), c->brLen()}), QList<int>({0, 0, 0}));
    EXPECT_EQ(reset.count(), 2);
}

TEST_F(FacePCommandsTest, BreathChangesWithoutASynthesisGroup)
{
    push(new FacePBreathCommand(m_state.get(), {{note(1), 0, 90}}));
    EXPECT_EQ(note(1)->brLen(), 90);
    undo();
    EXPECT_EQ(note(1)->brLen(), 0);
}

// ---- change -----------------------------------------------------------------------------

TEST_F(FacePCommandsTest, ChangeWritesANewBundleAtTheOldStartAndUndoRestoresEveryTick)
{
    // This bundle reaches past tick 199, so ticks 200 to 299 can show that the change stops where
    // the replaced range ends.
    pattern()->setParams(flatBundle(100, 200, 1.5f));
    pattern()->setParams(flatBundle(2000, 100, -2.0f));
    const CurveText before = curvesOf(pattern(), 0, 2400);
    const CurveText beyond = curvesOf(pattern(), 200, 2400);
    // A bundle taken from 2000 replaces the one at 100.
    const MetaParameters from = pattern()->getParams(100, 199);
    // Taken at 2000 but written at 100, since the old bundle's start decides where the new values
    // go. Tick 100 then holds the -2 that came from tick 2000.
    const MetaParameters to = pattern()->getParams(2000, 2099);

    push(new FacePChangeCommand(m_state.get(), {from}, {to}));
    EXPECT_EQ(curvesOf(pattern(), 100, 199), curvesOf(pattern(), 2000, 2099));
    EXPECT_EQ(curvesOf(pattern(), 200, 2400), beyond);
    EXPECT_EQ(pattern()->getParams(100, 100).energy.data(), QList<float>({-2.0f}));

    undo();
    EXPECT_EQ(curvesOf(pattern(), 0, 2400), before);
    // A second round shows that redo and undo can be repeated without the curves drifting.
    redo();
    undo();
    EXPECT_EQ(curvesOf(pattern(), 0, 2400), before);
}

TEST_F(FacePCommandsTest, ChangeMarksTheWrittenRangesAtLevelSix)
{
    const QList<SVSPiece *> pieces = cleanPieces();
    ASSERT_EQ(pieces.size(), 3);
    // Old bundle inside the piece at 4800, new one copied from the piece at 7200.
    const MetaParameters from = pattern()->getParams(4900, 4999);
    // Its own ticks lie in the piece at 7200, but it is written at 4900. Only the piece at 4800 is
    // marked; the one merely copied from stays clean.
    const MetaParameters to = pattern()->getParams(7300, 7399);

    push(new FacePChangeCommand(m_state.get(), {from}, {to}));
    EXPECT_EQ(levels(pieces), QList<int>({SVSDirty::Clean, 6, SVSDirty::Clean}));

    for (SVSPiece *piece : pieces)
        SVSTestSupport::handOverAudio(piece);
    undo();
    EXPECT_EQ(levels(pieces), QList<int>({SVSDirty::Clean, 6, SVSDirty::Clean}));
}

TEST_F(FacePCommandsTest, ChangeWorksOnItsOwnPatternWhileAnotherIsShown)
{
    pattern()->setParams(flatBundle(100, 100, 3.0f));
    const MetaParameters from = pattern()->getParams(100, 199);
    const MetaParameters to = flatBundle(5000, 100, 7.0f);
    const CurveText otherBefore = curvesOf(m_other, 0, 400);
    // The command keeps the pattern that was current when it was built. Showing another pattern,
    // or none, does not change where undo and redo write.
    push(new FacePChangeCommand(m_state.get(), {from}, {to}));

    m_state->setCurrPattern(track(), m_other);
    undo();
    EXPECT_EQ(pattern()->getParams(150, 150).energy.data(), QList<float>({3.0f}));
    redo();
    EXPECT_EQ(pattern()->getParams(150, 150).energy.data(), QList<float>({7.0f}));
    EXPECT_EQ(curvesOf(m_other, 0, 400), otherBefore);

    m_state->setCurrPattern(track(), nullptr);
    undo();
    EXPECT_EQ(pattern()->getParams(150, 150).energy.data(), QList<float>({3.0f}));
}

TEST_F(FacePCommandsTest, ChangeMadeWithoutAPatternWritesNothing)
{
    // The push below fails an assertion on purpose, so the fixture is told to allow it.
    m_allowAssertions = true;
    // With no current pattern the command has nothing to write to, even though both lists hold
    // valid bundles.
    m_state->setCurrPattern(track(), nullptr);
    const CurveText before = curvesOf(pattern(), 0, 400);
    push(new FacePChangeCommand(
        m_state.get(), {pattern()->getParams(0, 99)}, {flatBundle(0, 100, 4.0f)}));
    EXPECT_TRUE(m_log.contains(QStringLiteral("!!A_ASSERT failed: \"pattern\"")));
    EXPECT_EQ(curvesOf(pattern(), 0, 400), before);
}

TEST_F(FacePCommandsTest, ChangeWithUnevenListsWritesOnlyThePairs)
{
    m_allowAssertions = true;
    // One old bundle faces two new ones, so one pair exists. Ticks 0 to 99 get 4.0, while the
    // bundle at 500 has no partner and its mask stays false at tick 550.
    push(new FacePChangeCommand(m_state.get(), {pattern()->getParams(0, 99)},
        {flatBundle(0, 100, 4.0f), flatBundle(500, 100, 5.0f)}));
    EXPECT_TRUE(m_log.contains(QStringLiteral("!!A_ASSERT failed")));
    EXPECT_EQ(pattern()->getParams(50, 50).energy.data(), QList<float>({4.0f}));
    EXPECT_EQ(pattern()->getParams(550, 550).pitchDelta.mask(), QList<bool>({false}));
}

// ---- delete -----------------------------------------------------------------------------

TEST_F(FacePCommandsTest, DeleteClearsFromStartToEndMinusOneAndRestoresTheSameTicks)
{
    pattern()->setParams(flatBundle(0, 1000, 2.0f));
    const CurveText before = curvesOf(pattern(), 0, 1200);

    push(new FacePDeleteCommand(
        m_state.get(), {pattern()->getParams(100, 199), pattern()->getParams(600, 609)}));
    // Reads one tick beyond the deleted range on each side. Of the 102 entries the first is tick
    // 99 and the last tick 200; both must keep their mask while the 100 between them lose it.
    const CurveText cleared = curvesOf(pattern(), 99, 200);
    QList<bool> expectedMask(102, false);
    expectedMask.first() = true;
    expectedMask.last() = true;
    EXPECT_EQ(cleared.pitchMask, expectedMask);
    // Voicing stays.
    EXPECT_EQ(cleared.vuvMask, QList<bool>(102, true));
    EXPECT_EQ(curvesOf(pattern(), 600, 609).pitchMask, QList<bool>(10, false));
    // Tick 609 is the last one deleted, so 610 must still be set.
    EXPECT_EQ(curvesOf(pattern(), 610, 610).pitchMask, QList<bool>({true}));

    undo();
    EXPECT_EQ(curvesOf(pattern(), 0, 1200), before);
}

TEST_F(FacePCommandsTest, DeleteMarksEachBundleAtLevelSixBothWays)
{
    const QList<SVSPiece *> pieces = cleanPieces();
    ASSERT_EQ(pieces.size(), 3);
    push(new FacePDeleteCommand(
        m_state.get(), {pattern()->getParams(100, 199), pattern()->getParams(7300, 7399)}));
    // The bundles lie in the first and the third piece, so the middle one stays clean.
    EXPECT_EQ(levels(pieces), QList<int>({6, SVSDirty::Clean, 6}));

    for (SVSPiece *piece : pieces)
        SVSTestSupport::handOverAudio(piece);
    undo();
    EXPECT_EQ(levels(pieces), QList<int>({6, SVSDirty::Clean, 6}));
}

// One gesture: the curve children's marks join the group's single application.
TEST_F(FacePCommandsTest, InsideANoteGroupTheMarksApplyOnceAtTheEnd)
{
    const QList<SVSPiece *> pieces = cleanPieces();
    ASSERT_EQ(pieces.size(), 3);
    // Watches only the piece at 4800, where both child commands below write.
    QSignalSpy raised(pieces.at(1), &SVSPiece::dirtyTypeChanged);
    auto *group = new NoteCommandGroup(m_state.get());
    new FacePDeleteCommand(m_state.get(), {pattern()->getParams(4800, 4899)}, group);
    // The new bundle starts at 0 but is written at 5000, the old one's start, so it marks the same
    // piece as the delete at 4800 to 4899. Two children touch that piece, yet its level changes
    // once.
    new FacePChangeCommand(
        m_state.get(), {pattern()->getParams(5000, 5099)}, {flatBundle(0, 100, 1.0f)}, group);
    push(group);
    EXPECT_EQ(pieces.at(1)->dirtyType(), 6);
    EXPECT_EQ(raised.count(), 1);
}

} // namespace
