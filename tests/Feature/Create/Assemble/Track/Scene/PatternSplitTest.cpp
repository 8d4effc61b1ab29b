// Cutting patterns at the edges of the selection: pieces that keep the whole content, one
// exact undo step that also brings back the selection, and cuts that must not happen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>

#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"

namespace arrangement_test {
namespace {

// All cuts are made on track s, index 0, with s0 at [0, 1920) and s1 at [3840, 5760). A cut
// changes only what each piece shows, never its content, so most tests look at the visible spans
// and at the content separately.
class PatternSplitTest : public ArrangementFixture
{
protected:
    // Reads the span from the items and not from the patterns, and sorts it as text, so the result
    // does not depend on the order in which the scene keeps its selection.
    std::string selectedText() const
    {
        QStringList texts;
        for (PatternBaseGraphicsObject *it : scene->selectedPatternItems())
            texts.append(QStringLiteral("%1[%2,%3)")
                             .arg(it->pattern()->rawName())
                             .arg(it->viewPos(false))
                             .arg(it->viewEnd(false)));
        texts.sort();
        return texts.join(' ').toStdString();
    }

    // Without tracks given, only s is selected. begin equal to end makes a caret line instead of a
    // range.
    void select(double begin, double end, std::pair<int, int> tracks = {0, 0})
    {
        state->setHorizontalSelectionRange({begin, end}, 0);
        state->setVerticalSelection(tracks);
    }

    // Every piece of s0 still is the whole of s0: origin, content length and notes.
    void expectPiecesOfS0Whole() const
    {
        // Both pieces keep the name "s0", which is how they are found here; s1 is passed over. A
        // piece showing [1000, 1920) still has origin 0, length 1920 and its note, so its edge
        // could be drawn out again.
        s->foreachPattern([](std::shared_ptr<BasePattern> p) {
            if (p->rawName() != "s0")
                return;
            EXPECT_EQ(p->pos(), 0);
            EXPECT_EQ(p->dur(), 1920);
            const auto sing = std::dynamic_pointer_cast<SingPattern>(p);
            ASSERT_TRUE(sing);
            EXPECT_EQ(sing->noteCount(), 1);
        });
    }
};

// The right piece is appended to the track, which is why it comes after s1 in the expected text. A
// caret on either end of s0 is not inside it and records nothing. The two ends of the last case,
// 1000.2 and 1000.7, both fall on tick 1000 and cut once.
TEST_F(PatternSplitTest, ACaretLineCutsOnceAndOnlyStrictlyInsideASpan)
{
    const struct
    {
        const char *name;
        double begin;
        double end;
        // Expected return value; it also decides whether an undo step exists at all.
        bool split;
        std::string spans;
    } cases[] = {
        {"middle", 1000, 1000, true, "s0[0,1000) s1[3840,5760) s0[1000,1920)"},
        // The right piece is added and deleted in the same step.
        {"10 before the end", 1910, 1910, true, "s0[0,1910) s1[3840,5760)"},
        {"10 after the start", 10, 10, true, "s0[0,10) s1[3840,5760) s0[10,1920)"},
        {"at the start", 0, 0, false, "s0[0,1920) s1[3840,5760)"},
        {"at the end", 1920, 1920, false, "s0[0,1920) s1[3840,5760)"},
        {"ends within one tick", 1000.2, 1000.7, true, "s0[0,1000) s1[3840,5760) s0[1000,1920)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RIRUndoStack *stack = RIRUndoStack::instance();
        select(c.begin, c.end);
        const QByteArray before = record();

        // The argument lets a caret line count as a cut. Without it the same line is ignored, as a
        // case further down shows.
        EXPECT_EQ(scene->splitStrictPartiallySelectedPatterns(true), c.split);
        EXPECT_EQ(spans(s), c.spans);
        expectPiecesOfS0Whole();
        EXPECT_EQ(spans(a), "a0[960,2880)");
        EXPECT_FALSE(scene->havePreview());
        ASSERT_EQ(stack->count(), c.split ? 1 : 0);
        if (c.split) {
            // Selection, one cut, selection: the second cut is skipped at the same tick.
            EXPECT_EQ(stack->command(0)->childCount(), 3);
            EXPECT_TRUE(stack->command(0)->text().isEmpty());
            // A single undo joins the pieces again, also in the case where the right piece was
            // added and removed within the step.
            stack->undo();
            EXPECT_EQ(record(), before);
            EXPECT_EQ(spans(s), "s0[0,1920) s1[3840,5760)");
            EXPECT_EQ(itemsText(), "a0@a s0@s s1@s");
        }
        stack->clear();
    }
}

// With both edges in s0, the cut at 480 leaves [480, 1920), and the one at 1440 has to work on
// that new piece. The step then holds 4 commands: selection, two cuts, selection.
TEST_F(PatternSplitTest, ARangeCutsAtBothEdgesInOneStepThatUndoesToTheOldSelection)
{
    const struct
    {
        const char *name;
        double begin;
        double end;
        std::string spans;
        std::string selected;
    } cases[] = {
        // The second cut finds the right piece of the first.
        {"both edges in one pattern", 480, 1440,
            "s0[0,480) s1[3840,5760) s0[480,1440) s0[1440,1920)", "s0[480,1440)"},
        {"edges in two patterns", 960, 4800, "s0[0,960) s1[3840,4800) s0[960,1920) s1[4800,5760)",
            "s0[960,1920) s1[3840,4800)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RIRUndoStack *stack = RIRUndoStack::instance();
        select(c.begin, c.end);
        const QByteArray before = record();
        const std::string itemsBefore = itemsText();

        ASSERT_TRUE(scene->splitStrictPartiallySelectedPatterns(false));
        EXPECT_EQ(spans(s), c.spans);
        expectPiecesOfS0Whole();
        // The audio track lies outside the selected tracks.
        EXPECT_EQ(spans(a), "a0[960,2880)");
        // After the cuts only what lies inside the range is selected, not the pieces outside it.
        EXPECT_EQ(selectedText(), c.selected);
        ASSERT_EQ(stack->count(), 1);
        EXPECT_EQ(stack->command(0)->childCount(), 4);
        const QByteArray after = record();

        stack->undo();
        EXPECT_EQ(record(), before);
        EXPECT_EQ(itemsText(), itemsBefore);
        EXPECT_EQ(state->horizontalSelectionRange(), std::make_pair(c.begin, c.end));
        EXPECT_EQ(state->verticalSelection(), std::make_pair(0, 0));
        // Redo brings back the pieces and also their selection, which the model record alone would
        // not show.
        stack->redo();
        EXPECT_EQ(record(), after);
        EXPECT_EQ(selectedText(), c.selected);

        // Restores the whole patterns for the next case before the step is dropped.
        stack->undo();
        stack->clear();
    }
}

// An edge that merely touches a pattern's start or end does not cover it in part, so 0 to 1920
// leaves s0 alone. Track t is empty, and 2000 to 3000 lies between s0 and s1. None of these may
// open a step, not even one with selection commands only.
TEST_F(PatternSplitTest, NothingHappensWithoutAPatternCoveredInPart)
{
    const struct
    {
        const char *name;
        double begin;
        double end;
        std::pair<int, int> tracks;
        bool allowLine;
    } cases[] = {
        {"pattern wholly inside", 0, 1920, {0, 0}, false},
        {"caret line not counted", 1000, 1000, {0, 0}, false},
        {"only other tracks selected", 1000, 1500, {2, 2}, true},
        {"in the gap", 2000, 3000, {0, 0}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        select(c.begin, c.end, c.tracks);
        const QByteArray before = record();
        EXPECT_FALSE(scene->splitStrictPartiallySelectedPatterns(c.allowLine));
        EXPECT_EQ(record(), before);
        EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
        EXPECT_EQ(itemsText(), "a0@a s0@s s1@s");
    }
}

TEST_F(PatternSplitTest, LeavingAudioUncutStillReportsTheAudioPatternAcrossTheCut)
{
    // Starts out non-null, so that the check below proves the call itself resets it when no piece
    // is made.
    PatternBaseGraphicsObject *made = item(s0);
    EXPECT_TRUE(scene->previewSplitPattern({item(a0)}, 1200, &made, true));
    EXPECT_EQ(made, nullptr);
    EXPECT_FALSE(item(a0)->isPreview());
    // 960 is where a0 begins, so the line does not run through it and there is nothing to report.
    EXPECT_FALSE(scene->previewSplitPattern({item(a0)}, 960, &made, true));

    ASSERT_TRUE(scene->previewSplitPattern({item(a0), item(s0)}, 1200, &made, true));
    ASSERT_NE(made, nullptr);
    // The left part keeps the pattern s0 and the new object stands for the right part, under the
    // same name. It is a preview until committed, hence the spans are checked only after
    // commitPreviews().
    EXPECT_NE(made->pattern(), s0);
    EXPECT_EQ(made->pattern()->rawName(), "s0");
    EXPECT_FALSE(made->isSelected());
    EXPECT_FALSE(item(a0)->isPreview());
    ASSERT_TRUE(scene->commitPreviews(nullptr));
    EXPECT_EQ(spans(s), "s0[0,1200) s1[3840,5760) s0[1200,1920)");
    EXPECT_EQ(spans(a), "a0[960,2880)");
}

// The pattern spans [863000, 864920) and is put into the track directly, past the check that a
// commit makes. Cutting at 863500 would need a new piece that ends at 864920, beyond the limit, so
// neither half of the cut may remain.
TEST_F(PatternSplitTest, ARefusedCutKeepsThePatternAndDropsTheNewPiece)
{
    // Ends after 900 seconds (864000 ticks at 120 bpm): its right piece may not commit.
    const auto late = singPattern("late", 863000, 60);
    t->appendPattern(late);
    addItem(t, late);
    select(863500, 863500, {2, 2});
    const QByteArray before = record();
    const std::string itemsBefore = itemsText();

    // The step opened holds the selection commands only.
    EXPECT_TRUE(scene->splitStrictPartiallySelectedPatterns(true));
    flushDeletes();
    EXPECT_EQ(record(), before);
    EXPECT_EQ(spans(t), "late[863000,864920)");
    EXPECT_EQ(itemsText(), itemsBefore);
    // s0, s1, a0 and "late", without an item for the refused piece.
    EXPECT_EQ(scene->patternItems().size(), 4);
    EXPECT_FALSE(scene->havePreview());
    ASSERT_EQ(RIRUndoStack::instance()->count(), 1);
    EXPECT_EQ(RIRUndoStack::instance()->command(0)->childCount(), 2);
}

} // namespace
} // namespace arrangement_test
