/*
 * Pushes note commands on the shared undo stack and compares the pattern's notes, the scene's
 * items with their sort caches, and the signals sent out, going back and forth with undo and redo.
 * Commands are built by hand with their old and new values, or come from an item's preview through
 * commitPreview, and run alone or as children of a NoteCommandGroup. The shown pattern starts with
 * notes at 0, 480 and 960, and the expected lists build on those numbers. Later tests read the
 * dirty level of synthesis pieces, or switch the shown pattern between a command and its undo.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QStringList>

#include <functional>
#include <memory>

#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Feature/Create/UndoStack/NoteCommandGroup.h"
#include "Feature/Create/UndoStack/NoteCommands.h"
#include "PianoRollFixture.h"

namespace {

using Resort = SingPatternEditEnums::SingPatternEditSceneResortBase;

class NoteCommandsTest : public PianoRollFixture
{
protected:
    // Every cache files each item under its present value, the item list follows the
    // Entity order, and that order is the pattern's.
    void expectSortedEverywhere()
    {
        // The same items are filed three times under different keys, so a command that refiles an
        // item in one cache and forgets another fails for that base.
        for (const Resort base : {SingPatternEditEnums::Entity, SingPatternEditEnums::Snapshot,
                 SingPatternEditEnums::View}) {
            const QList<SingNoteGraphicsObject *> items = m_scene->noteItems(base);
            const QList<int> keys = m_scene->noteItemSortKeys(base);
            EXPECT_EQ(int(items.size()), pattern()->noteCount()) << "cache " << int(base);
            // Fatal, because the loop reads keys by item index and would run past the end of a
            // shorter list. It leaves only this helper; the calling test goes on.
            ASSERT_EQ(keys.size(), items.size()) << "cache " << int(base);
            // The filed key is compared with one computed afresh from the item, so an item that
            // changed without being refiled shows up as a stale key.
            for (qsizetype i = 0; i < items.size(); ++i)
                EXPECT_EQ(keys.at(i), SingPatternEditGraphicsScene::sortKey(items.at(i), base))
                    << "cache " << int(base);
        }
        QList<std::shared_ptr<SingNote>> shown;
        for (const SingNoteGraphicsObject *item : m_scene->noteItems())
            shown.append(item->note());
        // Compares pointers, not values: the same note objects in the same order. Two notes with
        // equal starts must therefore also be in the same order on both sides.
        EXPECT_EQ(shown, pattern()->notes());
    }

    // The stack takes over the raw pointer and runs the command's redo before returning, so
    // callers can check the edit on the next line and must not delete the command.
    void push(QUndoCommand *command) { RIRUndoStack::instance()->push(command); }
};

TEST_F(NoteCommandsTest, AddShowsOneFreshItemAfterEveryRedo)
{
    auto info = std::make_shared<SingNoteInfo>(1440, 480, 62, QStringLiteral("ma"), Syllable(),
        LanguageNS::Language::ENG, QList<int>(), QList<int>(), nullptr, 0);
    const auto added = std::make_shared<SingNote>(info);
    // The item drawn while the note was being added.
    QPointer<SingNoteGraphicsObject> preview = new SingNoteGraphicsObject(
        m_state.get(), m_view->scaleCalcX(), m_view->scaleCalcY(), added);
    m_scene->addNoteItem(preview);
    // Created after the preview item is in the scene, so the count below covers the push alone.
    QSignalSpy notesChanged(m_trackState.get(), &TrackViewState::pianoViewNoteChanged);

    auto *group = new NoteCommandGroup(m_state.get());
    // The child registers itself with the group passed as its parent, which then owns it; that is
    // why the result of new is not kept. Children run in the order they are created.
    new NoteAddCommand(m_state.get(), added, group);
    push(group);

    // A QPointer turns null only when its object is destroyed, so the first redo must delete the
    // preview item, not just take it out of the scene. Otherwise the note could end up with two
    // items.
    EXPECT_TRUE(preview.isNull());
    EXPECT_TRUE(pattern()->contains(added));
    EXPECT_EQ(itemsShowing(added), 1);
    ASSERT_NE(itemOf(added), nullptr);
    EXPECT_EQ(notesChanged.count(), 1);
    EXPECT_EQ(notesChanged.first().at(1).value<std::shared_ptr<BasePattern>>(),
        std::static_pointer_cast<BasePattern>(pattern()));
    expectSortedEverywhere();

    RIRUndoStack::instance()->undo();
    EXPECT_FALSE(pattern()->contains(added));
    EXPECT_EQ(itemsShowing(added), 0);
    expectSortedEverywhere();

    // This time no preview item exists to be replaced; the command has to build the new item from
    // the note alone.
    RIRUndoStack::instance()->redo();
    EXPECT_TRUE(pattern()->contains(added));
    EXPECT_EQ(itemsShowing(added), 1);
    expectSortedEverywhere();
}

// One move of one note, with the list it must lead to.
struct MoveCase
{
    const char *name;
    int note; // index before the move
    NoteGeometry to;
    // Starts in list order, not by old index: moving the note at 0 to 2400 turns 0, 480, 960 into
    // 480, 960, 2400.
    QList<int> positionsAfter;
};

class NoteMoveTest : public NoteCommandsTest, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(NoteMoveTest, MoveKeepsTheListAndEveryCacheSorted)
{
    const MoveCase &c = GetParam();
    // Kept by pointer because the index goes stale with the move: in firstToTheEnd the note at
    // index 0 ends up at index 2.
    const auto moved = note(c.note);
    const NoteGeometry from {moved->pos(), moved->dur(), moved->pitch()};
    const QList<int> before = notePositions(pattern());

    push(new NoteGeometryCommand(m_state.get(), moved, itemOf(moved), from, c.to));
    EXPECT_EQ(notePositions(pattern()), c.positionsAfter);
    EXPECT_EQ(moved->dur(), c.to.dur);
    EXPECT_EQ(moved->pitch(), c.to.pitch);
    expectSortedEverywhere();
    // The stacking height is the start position itself, so a later note is drawn over an earlier
    // one that it overlaps. A move has to update it together with the caches.
    EXPECT_EQ(itemOf(moved)->zValue(), c.to.pos);

    RIRUndoStack::instance()->undo();
    EXPECT_EQ(notePositions(pattern()), before);
    EXPECT_EQ(moved->pitch(), from.pitch);
    expectSortedEverywhere();
}

// Covers a move past each end of the list, a change that must not reorder anything, and a tie. A
// start below zero is kept as it is and sorts first, and ontoAnotherStart leaves two notes at 0,
// giving 0, 0, 480.
INSTANTIATE_TEST_SUITE_P(Moves, NoteMoveTest,
    ::testing::Values(MoveCase {"firstToTheEnd", 0, {2400, 480, 60}, {480, 960, 2400}},
        MoveCase {"lastToTheFront", 2, {-240, 240, 67}, {-240, 0, 480}},
        MoveCase {"pitchOnly", 1, {480, 480, 72}, {0, 480, 960}},
        MoveCase {"ontoAnotherStart", 2, {0, 120, 60}, {0, 0, 480}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(NoteCommandsTest, APushedGeometryCommandIsLoggedByItsClassName)
{
    const auto moved = note(1);
    const NoteGeometry from {moved->pos(), moved->dur(), moved->pitch()};
    push(new NoteGeometryCommand(m_state.get(), moved, itemOf(moved), from,
        {moved->pos() + 120, moved->dur(), moved->pitch()}));
    // Matches the literal text of the log line, so a change to its wording has to be made here
    // too. The class name in it must be that of the command, not of a base class.
    const QStringList pushes = m_log.messages(QtDebugMsg).filter(QStringLiteral("pushing command"));
    ASSERT_EQ(pushes.size(), 1) << m_log.messages().join('\n').toStdString();
    EXPECT_TRUE(pushes.first().contains(QStringLiteral("NoteGeometryCommand chidren count 0")))
        << pushes.first().toStdString();
}

TEST_F(NoteCommandsTest, UndoingACoverBringsTheCoveredNoteBackInOneStep)
{
    const auto mover = note(0);
    const auto covered = note(1);
    auto *group = new NoteCommandGroup(m_state.get());
    new NoteGeometryCommand(
        m_state.get(), mover, itemOf(mover), {0, 480, 60}, {480, 480, 60}, group);
    // The two flags are the old and the new shadow state: redo sets true, undo sets false. Sharing
    // the group with the move makes both go back in one undo.
    new NoteShadowDeleteCommand(m_state.get(), covered, itemOf(covered), false, true, group);
    push(group);

    // Covering takes the note out of the pattern but leaves its item in the scene, flagged. The
    // note and its item therefore have to be checked separately.
    EXPECT_FALSE(pattern()->contains(covered));
    EXPECT_TRUE(itemOf(covered)->shadowDelete());
    EXPECT_EQ(mover->pos(), 480);

    RIRUndoStack::instance()->undo();
    EXPECT_TRUE(pattern()->contains(covered));
    EXPECT_FALSE(itemOf(covered)->shadowDelete());
    EXPECT_EQ(mover->pos(), 0);
    EXPECT_EQ(notePositions(pattern()), QList<int>({0, 480, 960}));
    expectSortedEverywhere();
}

TEST_F(NoteCommandsTest, MovingAShadowDeletedNoteLeavesItOutOfThePattern)
{
    // Undoing a move of a covered note used to put it back into the pattern while its item
    // still showed it as covered.
    const auto covered = note(1);
    auto *group = new NoteCommandGroup(m_state.get());
    new NoteShadowDeleteCommand(m_state.get(), covered, itemOf(covered), false, true, group);
    push(group);
    // The move changes the covered note itself, to 600, without touching the pattern's list, since
    // the note is not in it.
    push(new NoteGeometryCommand(
        m_state.get(), covered, itemOf(covered), {480, 480, 60}, {600, 480, 60}));
    EXPECT_FALSE(pattern()->contains(covered));
    EXPECT_EQ(covered->pos(), 600);

    // Undo runs in reverse: the first one takes back the move from 600 to 480, and only the second
    // takes back the cover and returns the note to the pattern.
    RIRUndoStack::instance()->undo();
    EXPECT_FALSE(pattern()->contains(covered));
    EXPECT_EQ(covered->pos(), 480);
    RIRUndoStack::instance()->undo();
    EXPECT_TRUE(pattern()->contains(covered));
    EXPECT_EQ(notePositions(pattern()), QList<int>({0, 480, 960}));
}

TEST_F(NoteCommandsTest, DeleteUndoRecreatesTheItemWithItsShadowFlag)
{
    const auto deleted = note(2);
    // The last argument is the shadow flag that the item gets when undo recreates it. It says
    // nothing about the pattern: the note was in it before the delete, so it has to return there.
    push(new NoteDeleteCommand(m_state.get(), deleted, true));
    EXPECT_FALSE(pattern()->contains(deleted));
    EXPECT_EQ(itemsShowing(deleted), 0);

    RIRUndoStack::instance()->undo();
    EXPECT_TRUE(pattern()->contains(deleted));
    ASSERT_EQ(itemsShowing(deleted), 1);
    EXPECT_TRUE(itemOf(deleted)->shadowDelete());
    expectSortedEverywhere();
}

// The same delete with the same flag as in the test above, but the note is already out of the
// pattern when it is deleted. Undo must bring back the item only; membership has to follow the
// state before the delete, not the flag.
TEST_F(NoteCommandsTest, DeletingACoveredNoteLeavesItCoveredOnUndo)
{
    const auto covered = note(1);
    auto *cover = new NoteCommandGroup(m_state.get());
    new NoteShadowDeleteCommand(m_state.get(), covered, itemOf(covered), false, true, cover);
    push(cover);
    push(new NoteDeleteCommand(m_state.get(), covered, true));
    EXPECT_EQ(itemsShowing(covered), 0);

    RIRUndoStack::instance()->undo();
    EXPECT_FALSE(pattern()->contains(covered));
    ASSERT_EQ(itemsShowing(covered), 1);
    EXPECT_TRUE(itemOf(covered)->shadowDelete());

    // The cover is the older step, so only this second undo returns the note to the pattern and
    // clears the flag.
    RIRUndoStack::instance()->undo();
    EXPECT_TRUE(pattern()->contains(covered));
    EXPECT_FALSE(itemOf(covered)->shadowDelete());
    EXPECT_EQ(notePositions(pattern()), QList<int>({0, 480, 960}));
    expectSortedEverywhere();
}

TEST_F(NoteCommandsTest, CoveredNoteComesBackWithAnItemAfterThePatternWasShownAgain)
{
    const auto covered = note(1);
    auto *cover = new NoteCommandGroup(m_state.get());
    new NoteShadowDeleteCommand(m_state.get(), covered, itemOf(covered), false, true, cover);
    push(cover);
    // Showing the pattern again builds items for the notes it holds only.
    m_state->setCurrPattern(track(), m_other);
    m_state->setCurrPattern(track(), pattern());
    // The item handed to the cover command is no longer in the scene, and no other shows the note.
    // Undo cannot rely on that pointer and has to provide an item itself.
    ASSERT_EQ(itemsShowing(covered), 0);

    RIRUndoStack::instance()->undo();
    EXPECT_TRUE(pattern()->contains(covered));
    ASSERT_EQ(itemsShowing(covered), 1);
    EXPECT_FALSE(itemOf(covered)->shadowDelete());
    expectSortedEverywhere();

    // Redo must find the item that the undo made, not the one the command was built with.
    RIRUndoStack::instance()->redo();
    EXPECT_FALSE(pattern()->contains(covered));
    EXPECT_TRUE(itemOf(covered)->shadowDelete());
}

TEST_F(NoteCommandsTest, DeleteUndoKeepsOneItemWhenOneIsStillThere)
{
    const auto kept = note(1);
    m_allowAssertions = true;
    // Never pushed or redone: undo runs while the note is still in the pattern and its item still
    // in the scene. Both must be recognised, or the note would be listed twice, four notes instead
    // of three.
    NoteDeleteCommand command(m_state.get(), kept, false);
    command.undo();

    EXPECT_TRUE(m_log.contains("find a existing noteUIObj on scene"));
    EXPECT_TRUE(m_log.contains("!!A_ASSERT failed"));
    EXPECT_EQ(itemsShowing(kept), 1);
    EXPECT_EQ(pattern()->noteCount(), 3);
    expectSortedEverywhere();
}

TEST_F(NoteCommandsTest, LyricChangeNotifiesTheEditorAndTheArrangementBothWays)
{
    const auto sung = note(0);
    // Gives the note a value that the lyric change has to clear and the undo has to restore.
    sung->setHeadConsonants({30});
    QSignalSpy lrc(m_state.get(), &SingPatternEditState::noteLRCChanged);
    QSignalSpy arrangement(m_trackState.get(), &TrackViewState::pianoViewNoteChanged);
    SingNoteGraphicsObject *item = itemOf(sung);
    item->beginPreview();
    item->setPreviewLyric(QStringLiteral("ka"));
    // With no group to fill, commitPreview puts the edit on the stack itself, as a single step.
    item->commitPreview(nullptr);

    EXPECT_EQ(RIRUndoStack::instance()->count(), 1);
    EXPECT_EQ(sung->lyric(), "ka");
    EXPECT_TRUE(sung->headConsonants().isEmpty());
    EXPECT_FALSE(item->isPreview());
    // The signals are counted per step, not per changed property: one each after the commit, two
    // each after the undo, although the head consonants change along with the lyric.
    EXPECT_EQ(lrc.count(), 1);
    EXPECT_EQ(arrangement.count(), 1);

    RIRUndoStack::instance()->undo();
    EXPECT_EQ(sung->lyric(), "la");
    EXPECT_EQ(sung->headConsonants(), QList<int>({30}));
    EXPECT_EQ(lrc.count(), 2);
    EXPECT_EQ(arrangement.count(), 2);
    EXPECT_FALSE(item->isPreview());
}

// An unchanged preview has no command that could end it later, so commitPreview must end it at
// once. This holds both when it fills a given group and when it would push by itself.
TEST_F(NoteCommandsTest, CommitWithoutChangeEndsThePreviewWithoutAStep)
{
    SingNoteGraphicsObject *item = itemOf(note(1));
    item->beginPreview();
    auto group = std::make_unique<NoteCommandGroup>(m_state.get());
    item->commitPreview(group.get());
    EXPECT_EQ(group->childCount(), 0);
    EXPECT_FALSE(item->isPreview());

    item->beginPreview();
    item->commitPreview(nullptr);
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
    EXPECT_FALSE(item->isPreview());
}

TEST_F(NoteCommandsTest, CommittedMoveEndsThePreviewOnceAcrossUndoAndRedo)
{
    const auto moved = note(0);
    SingNoteGraphicsObject *item = itemOf(moved);
    item->beginPreview();
    item->setPreviewPos(1440);
    m_scene->updateNoteItemViewSortCacheOn(item, 0);
    auto *group = new NoteCommandGroup(m_state.get());
    item->commitPreview(group);
    // The shadow of an uncut note travels with it.
    ASSERT_EQ(group->childCount(), 3);
    // A cast to the wrong class gives null, so these lines check both kind and place. The end
    // command comes last, so the preview is still there while the other steps run.
    EXPECT_NE(dynamic_cast<const NoteGeometryCommand *>(group->child(0)), nullptr);
    EXPECT_NE(
        dynamic_cast<const NoteShadowPosSnapshotChangeCommand *>(group->child(1)), nullptr);
    EXPECT_NE(dynamic_cast<const NoteCommitPreviewEndCommand *>(group->child(2)), nullptr);
    push(group);
    EXPECT_FALSE(item->isPreview());
    EXPECT_EQ(moved->pos(), 1440);
    expectSortedEverywhere();

    RIRUndoStack::instance()->undo();
    item->beginPreview(); // the user starts another edit
    // The end command may close only the preview it was made for. If it acted again on this redo,
    // it would cut off the edit that has just begun.
    RIRUndoStack::instance()->redo();
    EXPECT_TRUE(item->isPreview());
    EXPECT_EQ(moved->pos(), 1440);
}

// The class of each child, by short name.
QStringList childKinds(const QUndoCommand *parent)
{
    // An unlisted class becomes "?" instead of being skipped, so an unexpected child makes the
    // comparison fail. The first cast that succeeds decides the name.
    QStringList kinds;
    for (int i = 0; i < parent->childCount(); ++i) {
        const QUndoCommand *c = parent->child(i);
        if (dynamic_cast<const NoteAddCommand *>(c))
            kinds << "add";
        else if (dynamic_cast<const NoteGeometryCommand *>(c))
            kinds << "geometry";
        else if (dynamic_cast<const NoteLRCCommand *>(c))
            kinds << "lrc";
        else if (dynamic_cast<const NoteConsonantHeadCommand *>(c))
            kinds << "head";
        else if (dynamic_cast<const NoteConsonantTailCommand *>(c))
            kinds << "tail";
        else if (dynamic_cast<const NoteShadowDurChangeCommand *>(c))
            kinds << "shadowDur";
        else if (dynamic_cast<const NoteShadowPosSnapshotChangeCommand *>(c))
            kinds << "shadowPos";
        else if (dynamic_cast<const NoteShadowDeleteCommand *>(c))
            kinds << "shadowDelete";
        else if (dynamic_cast<const NoteDeleteCommand *>(c))
            kinds << "delete";
        else if (dynamic_cast<const NoteCommitPreviewEndCommand *>(c))
            kinds << "end";
        else
            kinds << "?";
    }
    return kinds;
}

struct CommitCase
{
    const char *name;
    // Applied between beginPreview and commitPreview, so it sets preview values only.
    std::function<void(SingNoteGraphicsObject *)> edit;
    QStringList children;
};

class NoteCommitTest : public NoteCommandsTest, public ::testing::WithParamInterface<CommitCase>
{
};

TEST_P(NoteCommitTest, PreviewBecomesItsCommandsInOrder)
{
    SingNoteGraphicsObject *item = itemOf(note(1));
    item->beginPreview();
    GetParam().edit(item);
    // This group is never pushed, so no stack owns it; the unique_ptr deletes it along with its
    // children.
    auto group = std::make_unique<NoteCommandGroup>(m_state.get());
    item->commitPreview(group.get());
    EXPECT_EQ(childKinds(group.get()), GetParam().children);
    EXPECT_TRUE(item->isPreview()); // until the group runs
}

// Head and tail consonants are committed as a pair even if only the tail changed, and a lyric
// change brings both along. A new pitch gives a geometry step but no shadow step, unlike a new
// length.
INSTANTIATE_TEST_SUITE_P(Edits, NoteCommitTest,
    ::testing::Values(
        // The shadow of an uncut note follows its length.
        CommitCase {"stretch", [](auto *i) { i->setPreviewDur(960); },
            {"geometry", "shadowDur", "end"}},
        CommitCase {"tailOnly", [](auto *i) { i->setPreviewTailConsonants({40}); },
            {"head", "tail", "end"}},
        CommitCase {"lyricAndPitch",
            [](auto *i) {
                i->setPreviewPitch(65);
                i->setPreviewLyric("ka");
            },
            {"geometry", "lrc", "head", "tail", "end"}},
        CommitCase {"shadow",
            [](auto *i) {
                i->setPreviewShadowDur(120);
                i->setPreviewShadowPosSnapshot(600);
                i->setPreviewShadowDelete(true);
            },
            {"shadowDur", "shadowPos", "shadowDelete", "end"}},
        CommitCase {"deleted", [](auto *i) { i->setPreviewDelete(true); }, {"delete", "end"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(NoteCommandsTest, ShadowStepsMoveTheItemInItsSnapshotCache)
{
    const auto shadowed = note(0);
    SingNoteGraphicsObject *item = itemOf(shadowed);
    auto *group = new NoteCommandGroup(m_state.get());
    // Going from 0 to 1200 passes the other items, so this one must become the last in the
    // Snapshot cache. The note itself stays at 0, so the Entity order must not change.
    new NoteShadowPosSnapshotChangeCommand(m_state.get(), shadowed, item, 0, 1200, group);
    new NoteShadowDurChangeCommand(m_state.get(), shadowed, item, 480, 240, group);
    push(group);
    EXPECT_EQ(item->shadowPosSnapshot(), 1200);
    EXPECT_EQ(item->shadowDur(), 240);
    EXPECT_EQ(m_scene->noteItems(SingPatternEditEnums::Snapshot).last(), item);
    expectSortedEverywhere();

    RIRUndoStack::instance()->undo();
    EXPECT_EQ(item->shadowPosSnapshot(), 0);
    EXPECT_EQ(item->shadowDur(), 480);
    expectSortedEverywhere();
}

// A child that marks the whole first piece at the parameter level.
class MarkParamsCommand : public QUndoCommand
{
public:
    MarkParamsCommand(SVSGroup *group, QUndoCommand *parent)
        : QUndoCommand(parent)
        , m_group(group)
    { }
    void redo() override { m_group->setDirty(0.0, 1.0, SVSDirty::Params); }
    // A mark has nothing to take back; undo simply marks again.
    void undo() override { redo(); }

private:
    SVSGroup *m_group;
};

// A child that records the piece's level when it runs.
class ProbeCommand : public QUndoCommand
{
public:
    ProbeCommand(SVSPiece *piece, QList<int> *seen, QUndoCommand *parent)
        : QUndoCommand(parent)
        , m_piece(piece)
        , m_seen(seen)
    { }
    void redo() override { m_seen->append(m_piece->dirtyType()); }

private:
    SVSPiece *m_piece;
    // Belongs to the test, so the command must not be redone once that test has returned.
    QList<int> *m_seen;
};

TEST_F(NoteCommandsTest, GroupRaisesAPieceOnceAtTheHighestLevel)
{
    SVSGroup *group = makeGroup();
    ASSERT_EQ(group->pieces().size(), 1);
    SVSPiece *piece = group->pieces().first();
    // Leaves the piece clean, so that every level seen later comes from the commands.
    SVSTestSupport::handOverAudio(piece);
    QSignalSpy raised(piece, &SVSPiece::dirtyTypeChanged);

    auto *command = new NoteCommandGroup(m_state.get());
    // Params comes first and last, around three language changes that need All. Marks passed on
    // one by one would raise the piece twice, first to Params and then to All, and the last Params
    // must not lower it again.
    new MarkParamsCommand(group, command);
    for (int i = 0; i < 3; ++i)
        new NoteLanguageCommand(m_state.get(), note(i), itemOf(note(i)), LanguageNS::Language::ENG,
            LanguageNS::Language::JPN, command);
    new MarkParamsCommand(group, command);
    push(command);

    EXPECT_EQ(raised.count(), 1);
    EXPECT_EQ(piece->dirtyType(), SVSDirty::All);
    // Merging has to be closed when the group is done, or later marks would still be held back.
    EXPECT_FALSE(group->isMerging());
}

TEST_F(NoteCommandsTest, NestedGroupLeavesTheMarksToTheOuterOne)
{
    SVSGroup *group = makeGroup();
    ASSERT_EQ(group->pieces().size(), 1);
    SVSPiece *piece = group->pieces().first();
    SVSTestSupport::handOverAudio(piece);
    QList<int> seen;

    auto *outer = new NoteCommandGroup(m_state.get());
    auto *inner = new NoteCommandGroup(m_state.get(), outer);
    new NoteLanguageCommand(m_state.get(), note(0), itemOf(note(0)), LanguageNS::Language::ENG,
        LanguageNS::Language::JPN, inner);
    // Runs after the inner group has finished and before the outer one has. A clean piece at this
    // point shows that the end of the inner group did not release the marks.
    new ProbeCommand(piece, &seen, outer);
    push(outer);

    EXPECT_EQ(seen, QList<int>({SVSDirty::Clean}));
    EXPECT_EQ(piece->dirtyType(), SVSDirty::All);
    EXPECT_FALSE(group->isMerging());
}

TEST_F(NoteCommandsTest, UndoWhileAnotherPatternIsShownChangesOnlyTheRememberedPattern)
{
    const auto moved = note(0);
    const auto deleted = note(2);
    auto *group = new NoteCommandGroup(m_state.get());
    new NoteGeometryCommand(
        m_state.get(), moved, itemOf(moved), {0, 480, 60}, {1440, 480, 64}, group);
    new NoteDeleteCommand(m_state.get(), deleted, false, group);
    push(group);
    // The note at 0 went to 1440 and the one at 960 is gone, which leaves 480 and 1440.
    ASSERT_EQ(notePositions(pattern()), QList<int>({480, 1440}));

    m_state->setCurrPattern(track(), m_other);
    const auto shownNote = m_other->getNoteAt(0);
    SingNoteGraphicsObject *shownItem = itemOf(shownNote);
    ASSERT_NE(shownItem, nullptr);
    QSignalSpy added(m_state.get(), &SingPatternEditState::noteAdded);
    QSignalSpy arrangement(m_trackState.get(), &TrackViewState::pianoViewNoteChanged);

    // Has to work on the pattern the commands remember. Going by the shown one would put the
    // deleted note into m_other and draw an item for it.
    RIRUndoStack::instance()->undo();

    EXPECT_EQ(notePositions(pattern()), QList<int>({0, 480, 960}));
    EXPECT_EQ(moved->pitch(), 60);
    EXPECT_EQ(notePositions(m_other), QList<int>({0}));
    EXPECT_EQ(m_scene->noteItems(), QList<SingNoteGraphicsObject *>({shownItem}));
    EXPECT_EQ(itemOf(deleted), nullptr);
    EXPECT_EQ(added.count(), 0);
    // The arrangement must still hear of the change, with the hidden pattern as the one that
    // changed, while the editor gets no noteAdded.
    ASSERT_GE(arrangement.count(), 1);
    EXPECT_EQ(arrangement.last().at(1).value<std::shared_ptr<BasePattern>>(),
        std::static_pointer_cast<BasePattern>(pattern()));

    // Back on the pattern, the editor is in step again.
    m_state->setCurrPattern(track(), pattern());
    RIRUndoStack::instance()->redo();
    EXPECT_EQ(notePositions(pattern()), QList<int>({480, 1440}));
    // Showing the pattern again built an item for the restored note, one the delete command has
    // never seen; redo must remove that one.
    EXPECT_EQ(itemsShowing(deleted), 0);
    expectSortedEverywhere();
}

TEST_F(NoteCommandsTest, StepsWithoutAShownPatternStillEditTheirOwn)
{
    const auto retuned = note(1);
    push(new NoteGeometryCommand(
        m_state.get(), retuned, itemOf(retuned), {480, 480, 60}, {480, 480, 70}));
    // No track and no pattern: the scene is empty, and the command has only its remembered pattern
    // to go by.
    m_state->setCurrPattern(nullptr, nullptr);
    EXPECT_TRUE(m_scene->noteItems().isEmpty());

    RIRUndoStack::instance()->undo();
    EXPECT_EQ(retuned->pitch(), 60);
    RIRUndoStack::instance()->redo();
    EXPECT_EQ(retuned->pitch(), 70);
    EXPECT_TRUE(m_scene->noteItems().isEmpty());
}

} // namespace
