/*
 * Drives the lyric and syllable editors that open on a note in the piano roll, and checks the
 * resulting lyrics, undo count and editing note. A test opens an editor through the note item,
 * sets its text, then finishes or cancels it through the item, the editor or the scene. The scene
 * tracks one editing note at a time, so opening a second editor finishes the first. Expectations
 * are written against the seven lyrics 啦 - 哩 吗 - 你 -, addressed by index 0 to 6, where "-" is a
 * tenuto note.
 */
#include "LyricFixture.h"

namespace {

using FinishMode = SingPatternEditEnums::LRCEditFinishMode;

class InPlaceLyricEditTest : public LyricFixture
{
};

TEST_F(InPlaceLyricEditTest, enteringOpensTheEditorOnTheNote)
{
    item(2)->enterGraphemeEdit();

    EXPECT_EQ(editingIndex(), 2);
    ASSERT_NE(item(2)->activeLRCEditItem(), nullptr);
    EXPECT_EQ(item(2)->activeLRCEditItem(), item(2)->graphemeEdit());
    EXPECT_TRUE(item(2)->graphemeEdit()->isVisible());
    EXPECT_TRUE(item(2)->graphemeEdit()->isEditingActive());
    EXPECT_EQ(item(2)->graphemeEdit()->editText(), QStringLiteral("哩"));
    EXPECT_GT(item(2)->zValue(), item(3)->zValue());

    // Opening the second editor closes the first without an explicit finish. The first text was
    // not changed, so the undo count stays 0.
    item(0)->enterSyllableEdit();
    EXPECT_EQ(item(2)->activeLRCEditItem(), nullptr);
    EXPECT_FALSE(item(2)->graphemeEdit()->isVisible());
    EXPECT_EQ(editingIndex(), 0);
    EXPECT_EQ(item(0)->activeLRCEditItem(), item(0)->syllableEdit());
    EXPECT_EQ(undoCount(), 0);
}

// The note edited in place stays above every note when the notes are re-stacked (the scene
// does so when the editing note changes, a note command when it moves a note).
TEST_F(InPlaceLyricEditTest, editedNoteStaysOnTopWhenRestacked)
{
    item(2)->enterGraphemeEdit();
    // Without an edit the value follows the note's position, 960 for index 2 and 1440 for index 3,
    // so the later note would be stacked above the edited one.
    EXPECT_EQ(item(2)->zValue(), 2147483644.0);

    // Both ways of re-stacking run here, the item's own and the scene's; either could put the
    // position value 960 back.
    item(2)->syncZValue();
    m_scene->updateAllNoteEditMode();

    EXPECT_EQ(item(2)->zValue(), 2147483644.0);
    EXPECT_EQ(item(3)->zValue(), 1440.0);
    m_scene->finishLRCEditingNoteEdit();
    EXPECT_EQ(item(2)->zValue(), 960.0);
}

// A typed text is not from the box: it continues over the following notes, "-" notes
// included, whatever the box's options say.
TEST_F(InPlaceLyricEditTest, anItemTakenOffTheSceneStopsEditing)
{
    SingNoteGraphicsObject *edited = item(2);
    edited->enterGraphemeEdit();
    ASSERT_EQ(m_scene->lyricEditingNote(), edited);

    // Removal ends the edit but leaves the item alive: its state can still be read, and the caller
    // has to delete it.
    m_scene->removeNoteItem(edited);
    EXPECT_EQ(m_scene->lyricEditingNote(), nullptr);
    EXPECT_EQ(edited->activeLRCEditItem(), nullptr);
    EXPECT_EQ(edited->zValue(), double(edited->viewPos()));
    delete edited;
}

TEST_F(InPlaceLyricEditTest, finishedTextContinuesWithoutSkipping)
{
    // Both options are set against the expected result. Without continue-fill the text would stop
    // after index 2, and with skipping it would pass over the "-" at index 4; instead 一二三 fills
    // indices 2, 3 and 4.
    manager()->setShouldSkipTenuto(true);
    manager()->setShouldContinueFill(false);
    item(2)->enterGraphemeEdit();
    item(2)->activeLRCEditItem()->setEditText(QStringLiteral("一二三"));

    item(2)->finishActiveLRCEditNormally();

    EXPECT_EQ(lyrics(), (QStringList {"啦", "-", "一", "二", "三", "你", "-"}));
    EXPECT_EQ(editingIndex(), -1);
    EXPECT_EQ(item(2)->activeLRCEditItem(), nullptr);
    EXPECT_EQ(undoCount(), 1);
    // One undo takes back all three notes, so the fill has to be a single command on the stack.
    undo()->undo();
    EXPECT_EQ(lyrics(), (QStringList {"啦", "-", "哩", "吗", "-", "你", "-"}));
}

TEST_F(InPlaceLyricEditTest, cancelledEditAppliesNothing)
{
    item(2)->enterGraphemeEdit();
    item(2)->activeLRCEditItem()->setEditText(QStringLiteral("一"));

    item(2)->activeLRCEditItem()->cancelEdit();

    EXPECT_EQ(lyrics().at(2), QStringLiteral("哩"));
    EXPECT_EQ(editingIndex(), -1);
    EXPECT_EQ(item(2)->activeLRCEditItem(), nullptr);
    EXPECT_EQ(undoCount(), 0);
    // A late finish of the closed editor does nothing.
    item(2)->graphemeEdit()->finishEditNormally();
    EXPECT_EQ(lyrics().at(2), QStringLiteral("哩"));
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(InPlaceLyricEditTest, theSceneFinishesTheOpenEdit)
{
    // With no editor open the call must do nothing, so callers need not check for an open edit
    // first.
    m_scene->finishLRCEditingNoteEdit();
    EXPECT_EQ(undoCount(), 0);

    item(5)->enterGraphemeEdit();
    item(5)->activeLRCEditItem()->setEditText(QStringLiteral("一"));
    m_scene->finishLRCEditingNoteEdit();

    EXPECT_EQ(lyrics().at(5), QStringLiteral("一"));
    EXPECT_EQ(editingIndex(), -1);
    EXPECT_EQ(undoCount(), 1);
}

TEST_F(InPlaceLyricEditTest, openingAnotherEditorFinishesTheOpenOne)
{
    item(2)->enterGraphemeEdit();
    item(2)->activeLRCEditItem()->setEditText(QStringLiteral("一"));

    // The typed text is committed before the new editor takes over; losing it here would leave 哩
    // at index 2.
    item(5)->enterGraphemeEdit();

    EXPECT_EQ(lyrics().at(2), QStringLiteral("一"));
    EXPECT_EQ(editingIndex(), 5);
    EXPECT_EQ(item(5)->activeLRCEditItem(), item(5)->graphemeEdit());
}

// Tab: the lyric editor goes to the very next note, the syllable editor to the next note
// with a syllable of its own; with none left the edit ends.
struct MoveCase
{
    // Becomes the test name suffix, so it has to be unique and hold only letters, digits and
    // underscores.
    const char *name;
    int from;
    bool syllable;
    int editingAfter; // -1: the edit ended
};

// GoogleTest finds this by argument type and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const MoveCase &moveCase, std::ostream *os)
{
    *os << moveCase.name;
}

// Only the parameter interface is added, because the fixture already brings in the test base
// class.
class LyricEditMoveTest : public InPlaceLyricEditTest,
                          public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(LyricEditMoveTest, tabMovesTheEditOn)
{
    const MoveCase &moveCase = GetParam();
    SingNoteGraphicsObject *from = item(moveCase.from);
    if (moveCase.syllable)
        from->enterSyllableEdit();
    else
        from->enterGraphemeEdit();

    from->activeLRCEditItem()->finishEdit(FinishMode::MoveToNewNoteByTab);

    EXPECT_EQ(from->activeLRCEditItem(), nullptr);
    EXPECT_EQ(editingIndex(), moveCase.editingAfter);
    if (moveCase.editingAfter >= 0) {
        SingNoteGraphicsObject *next = item(moveCase.editingAfter);
        // The two accessors return different editor types, so both branches are cast to the shared
        // base to give the conditional one type.
        EXPECT_EQ(next->activeLRCEditItem(),
            moveCase.syllable ? static_cast<NoteLRCEditBaseProxyItem *>(next->syllableEdit())
                              : static_cast<NoteLRCEditBaseProxyItem *>(next->graphemeEdit()));
    }
    // The unchanged texts change nothing.
    EXPECT_EQ(lyrics(), (QStringList {"啦", "-", "哩", "吗", "-", "你", "-"}));
    EXPECT_EQ(undoCount(), 0);
}

// From index 0 the lyric editor stops at the "-" of index 1, while the syllable editor passes it
// and opens on index 2. From index 5 only the "-" at index 6 follows, so a syllable edit ends
// there with -1.
INSTANTIATE_TEST_SUITE_P(Cases, LyricEditMoveTest,
    ::testing::Values(MoveCase {"lyricToTheTenutoNoteAfter", 0, false, 1},
        MoveCase {"lyricFromTenutoToTheNext", 1, false, 2},
        MoveCase {"syllablePassesOverTenuto", 0, true, 2},
        MoveCase {"syllableToTheAdjacentNote", 2, true, 3},
        MoveCase {"syllableWithOnlyTenutoAfterEnds", 5, true, -1},
        MoveCase {"lyricFromTheLastNoteEnds", 6, false, -1}),
    [](const ::testing::TestParamInfo<MoveCase> &info) { return std::string(info.param.name); });

TEST_F(InPlaceLyricEditTest, tabCommitsTheTypedLyricBeforeMovingOn)
{
    item(3)->enterGraphemeEdit();
    item(3)->activeLRCEditItem()->setEditText(QStringLiteral("一"));

    item(3)->activeLRCEditItem()->finishEdit(FinishMode::MoveToNewNoteByTab);

    EXPECT_EQ(lyrics().at(3), QStringLiteral("一"));
    EXPECT_EQ(editingIndex(), 4);
    // The next editor opens with that note's own lyric; the committed text 一 is one grapheme and
    // does not reach index 4.
    EXPECT_EQ(item(4)->activeLRCEditItem()->editText(), QStringLiteral("-"));
    EXPECT_EQ(undoCount(), 1);
}

TEST_F(InPlaceLyricEditTest, controlEDoesNotOpenTheBoxDuringAnInPlaceEdit)
{
    // The selection matters: with notes selected Ctrl+E would otherwise open the box, so a count
    // of 0 can only come from the open editor.
    select({2, 3});
    item(5)->enterGraphemeEdit();

    QTest::keyClick(m_view.get(), Qt::Key_E, Qt::ControlModifier);

    EXPECT_EQ(manager()->openLyricEditCount(), 0);
    EXPECT_EQ(editingIndex(), 5);
}

TEST_F(InPlaceLyricEditTest, removingTheEditingNoteEndsTheEdit)
{
    item(5)->enterGraphemeEdit();
    // The pointer is taken before the removal, since the item can no longer be looked up by index
    // afterwards.
    SingNoteGraphicsObject *gone = item(5);

    m_scene->removeNoteItem(gone);
    delete gone;

    EXPECT_EQ(m_scene->lyricEditingNote(), nullptr);
    // The item is already deleted, so the scene must have dropped its pointer to it during the
    // removal.
    m_scene->finishLRCEditingNoteEdit();
    EXPECT_EQ(undoCount(), 0);
}

// A "-" note's syllable editor shows "-"; closing it unchanged changes nothing.
TEST_F(InPlaceLyricEditTest, unchangedSyllableEditOfATenutoNoteChangesNothing)
{
    // A copy taken before the edit; a reference would follow a change and compare equal to it.
    const Syllable before = pattern()->getNoteAt(1)->syllable();
    item(1)->enterSyllableEdit();
    ASSERT_EQ(item(1)->activeLRCEditItem()->editText(), QStringLiteral("-"));

    item(1)->finishActiveLRCEditNormally();

    EXPECT_EQ(pattern()->getNoteAt(1)->syllable().toString(), before.toString());
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(InPlaceLyricEditTest, syllableHintWithoutAnEditorIsHarmless)
{
    // Called once with the editor closed and once with it open; neither call may end the edit or
    // add an undo step.
    item(2)->syllableEdit()->hintUserForInvalidSyllableIfNeeded();
    item(2)->enterSyllableEdit();
    item(2)->syllableEdit()->hintUserForInvalidSyllableIfNeeded();
    EXPECT_EQ(editingIndex(), 2);
    EXPECT_EQ(undoCount(), 0);
}

} // namespace
