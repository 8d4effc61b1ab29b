// A session of the piano roll driven as the user drives it: draw a note with the pen, move
// and lengthen it with the arrow keys, band-select it with a neighbour, delete both through
// the context menu; then every step is undone and redone against the pattern it left.
#include <gtest/gtest.h>

#include <QCursor>
#include <QMap>
#include <QScrollBar>
#include <QTest>

#include "../PianoRollRecords.h"
#include "../Routing/RoutingFixture.h"
#include "Component/LanguageUtils/LanguageUtils.h"

namespace {

using PianoRollRecords::NoteRecord;
using PianoRollRecords::PatternRecord;

// Scene ticks: "la" [0, 480) pitch 60 with head consonants, "li" [1920, 2400) pitch 64 (the
// neighbour). Grid 120 ticks.
class PianoRollInteractionTest : public Grid120RoutingFixture
{
protected:
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        SVSTestSupport::NoteSpec a = SVSTestSupport::span(0, 480);
        a.pitch = 60;
        a.lyric = QStringLiteral("la");
        a.headConsonants = {40, 30};
        SVSTestSupport::NoteSpec b = SVSTestSupport::span(1920, 480);
        b.pitch = 64;
        b.lyric = QStringLiteral("li");
        return {a, b};
    }

    PatternRecord record() { return PianoRollRecords::recordOf(*pattern()); }
    // Every note has its one item, none previews, and no other note item is on the scene.
    void expectItemsMatchNotes()
    {
        EXPECT_EQ(m_scene->noteItems().size(), pattern()->noteCount());
        for (int i = 0; i < pattern()->noteCount(); ++i) {
            SingNoteGraphicsObject *noteItem = item(i);
            ASSERT_NE(noteItem, nullptr) << "note " << i;
            EXPECT_FALSE(noteItem->isPreview()) << "note " << i;
            EXPECT_EQ(noteItem->viewPos(), pattern()->getNoteAt(i)->pos()) << "note " << i;
        }
    }
    // The pattern after each action, by the undo index it left.
    void remember() { m_records[undo()->index()] = record(); }
    // Steps between the recorded ones change only the selection (caret clicks): the pattern
    // is the one recorded last before them.
    PatternRecord expectedAt(int index)
    {
        auto it = m_records.upperBound(index);
        EXPECT_NE(it, m_records.begin());
        return std::prev(it).value();
    }


    QMap<int, PatternRecord> m_records;
};

TEST_F(PianoRollInteractionTest, DrawMoveLengthenBandDeleteThenUndoAndRedoEverything)
{
    // Anchor commands look for the studio window, which this test does not build.
    m_expectedAssertion = QStringLiteral("getMainStudioWidget");
    const PatternRecord start = record();
    remember();
    const QString defaultLyric
        = LanguageUtils::instance()->getDefaultGrapheme(m_state->currTrackLanguage());

    // Draw: press at 960 on pitch 62, drag to 1440, release.
    m_state->setMouseModeTool(PianoTools::PMT_Pen);
    const QPoint pressPoint = at(960, 62);
    const QPoint endPoint = at(1440, 62);
    ASSERT_EQ(snappedTickAt(pressPoint), 960);
    ASSERT_EQ(snappedTickAt(endPoint), 1440);
    QTest::mousePress(viewport(), Qt::LeftButton, {}, pressPoint);
    QTest::mouseMove(viewport(), endPoint);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, endPoint);
    {
        const PatternRecord drawn = record();
        ASSERT_EQ(drawn.notes.size(), 3) << drawn;
        const NoteRecord &painted = drawn.notes[1];
        EXPECT_EQ(painted.pos, 960);
        EXPECT_EQ(painted.dur, 480);
        EXPECT_EQ(painted.pitch, 62);
        EXPECT_EQ(painted.lyric, defaultLyric);
        EXPECT_EQ(selected(), QList<int>({1}));
        expectItemsMatchNotes();
    }
    const int drawnIndex = undo()->index();
    undo()->undo();
    EXPECT_EQ(record(), start) << "one undo removes the note";
    expectItemsMatchNotes();
    undo()->redo();
    ASSERT_EQ(undo()->index(), drawnIndex);
    ASSERT_EQ(record().notes.size(), 3);
    EXPECT_EQ(selected(), QList<int>({1}));
    remember();

    // Move: Right to the next grid line, one step.
    m_state->setMouseModeTool(PianoTools::PMT_Pointer);
    m_view->setFocus();
    int before = undo()->index();
    QTest::keyClick(m_view.get(), Qt::Key_Right);
    EXPECT_EQ(undo()->index(), before + 1);
    ASSERT_EQ(record().notes.size(), 3);
    EXPECT_EQ(record().notes[1].pos, 1080);
    EXPECT_EQ(record().notes[1].dur, 480);
    remember();

    // Lengthen: Shift+Right adds a grid cell, one step.
    before = undo()->index();
    QTest::keyClick(m_view.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(undo()->index(), before + 1);
    ASSERT_EQ(record().notes.size(), 3);
    EXPECT_EQ(record().notes[1].pos, 1080);
    EXPECT_EQ(record().notes[1].dur, 600);
    expectItemsMatchNotes();
    remember();

    // Band over the drawn note and its neighbour (rows 61 to 66, ticks 1020 to 2000).
    band(at(1020, 66), at(2000, 61));
    EXPECT_EQ(selected(), QList<int>({1, 2}));
    remember();

    // The context menu inside the selection: Delete removes both in one step.
    const QPoint menuPoint = at(1800, 70);
    QTest::mousePress(viewport(), Qt::RightButton, {}, menuPoint);
    EXPECT_EQ(selected(), QList<int>({1, 2})) << "a right press inside keeps the selection";
    QTest::mouseRelease(viewport(), Qt::RightButton, {}, menuPoint);
    QMenu *menu = popup();
    ASSERT_NE(menu, nullptr);
    QAction *deleteEntry = entry(menu, QStringLiteral("删除"));
    ASSERT_NE(deleteEntry, nullptr);
    ASSERT_TRUE(deleteEntry->isEnabled());
    before = undo()->index();
    deleteEntry->trigger();
    closePopup();
    EXPECT_EQ(undo()->index(), before + 1);
    const PatternRecord edited = record();
    ASSERT_EQ(edited.notes.size(), 1) << edited;
    EXPECT_EQ(edited.notes[0], start.notes[0]);
    expectItemsMatchNotes();
    remember();

    // Undo step by step to the start, then redo to the end.
    const int end = undo()->index();
    for (int index = end - 1; index >= 0; --index) {
        undo()->undo();
        ASSERT_EQ(undo()->index(), index);
        EXPECT_EQ(record(), expectedAt(index)) << "after undo to index " << index;
        expectItemsMatchNotes();
    }
    EXPECT_EQ(record(), start);
    for (int index = 1; index <= end; ++index) {
        undo()->redo();
        ASSERT_EQ(undo()->index(), index);
        EXPECT_EQ(record(), expectedAt(index)) << "after redo to index " << index;
        expectItemsMatchNotes();
    }
    EXPECT_EQ(record(), edited);
}

} // namespace
