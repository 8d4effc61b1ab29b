/*
 * Checks how selected notes are cut into runs of back-to-back notes, how such runs are printed,
 * and how ticks are limited to the shown pattern. The fixture's five notes have one gap, between
 * 1440 and 1600, so the expected runs follow from which notes are selected and where they are
 * shown. Tests set the selection through the note items, ask the utility functions with the state,
 * and compare the runs as note indexes. Previews are discarded again once their effect has been
 * read.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"
#include "PianoStateFixture.h"

namespace {

using namespace SingPatternEditUtils;

// A 0–480 "la", B 480–960 "-", C 960–1440 "-", D 1600–1900 "li", E 1900–2000 "-".
class SelectionRunsTest : public PianoStateFixture
{
protected:
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        // Lyrics matter here: "-" continues the note before it, so the first three notes form one
        // group.
        auto note = [](int pos, int dur, const char *lyric) {
            SVSTestSupport::NoteSpec spec = SVSTestSupport::span(pos, dur);
            spec.lyric = QString::fromLatin1(lyric);
            return spec;
        };
        return {note(0, 480, "la"), note(480, 480, "-"), note(960, 480, "-"), note(1600, 300, "li"),
            note(1900, 100, "-")};
    }

    // The runs as lists of note indexes.
    QList<QList<int>> indexes(const QList<SingNoteGroupUI> &runs)
    {
        QList<QList<int>> result;
        for (const SingNoteGroupUI &run : runs) {
            QList<int> members;
            // Indexes come from the pattern's own list, so a run can show an order that differs
            // from it, such as {3, 0}.
            for (const auto &n : run.notes())
                members.append(int(pattern()->notes().indexOf(n)));
            result.append(members);
        }
        return result;
    }

    // Sets every item one way or the other, so nothing stays selected from the case before.
    void selectOnly(const QList<int> &which)
    {
        for (int i = 0; i < pattern()->notes().size(); ++i)
            item(i)->setSelected(which.contains(i));
    }
};

TEST_F(SelectionRunsTest, BackToBackSelectedNotesFormOneRun)
{
    struct Case
    {
        const char *name;
        QList<int> selected;
        QList<QList<int>> runs;
    };
    // Selecting 0 and 2 leaves 480 to 960 uncovered and splits the run; 3 and 4 meet at 1900 and
    // stay together.
    const QList<Case> cases {
        {"none", {}, {}},
        {"one", {3}, {{3}}},
        {"three back to back", {0, 1, 2}, {{0, 1, 2}}},
        {"a gap inside", {0, 2}, {{0}, {2}}},
        {"a gap before the next", {0, 1, 2, 3}, {{0, 1, 2}, {3}}},
        {"two groups touching", {3, 4}, {{3, 4}}},
        {"all", {0, 1, 2, 3, 4}, {{0, 1, 2}, {3, 4}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        selectOnly(c.selected);
        EXPECT_EQ(indexes(getEffectiveSelectionGroups(m_state.get())), c.runs);
    }
}

// Runs follow where the notes are shown: "la" previewed to the end of "li" joins it.
TEST_F(SelectionRunsTest, RunsFollowTheShownPositions)
{
    pianoScene()->resortNoteItems(SingPatternEditEnums::View);
    selectOnly({0, 3});
    item(0)->beginPreview();
    // "la" is now shown from 1900 to 2380, right where "li" ends, so it comes second in the run.
    item(0)->setPreviewPos(1900);
    EXPECT_EQ(indexes(getEffectiveSelectionGroups(m_state.get())), QList<QList<int>>({{3, 0}}));
    item(0)->discardPreview();
}

TEST_F(SelectionRunsTest, RunsInsideOneGroupTakeOnlyItsSelectedNotes)
{
    const SingNoteGroupUI group = SingNoteGroupUI::getNoteGroupUIFor(m_state.get(), item(0), true);
    ASSERT_EQ(group.notes().size(), 3);
    // Note 3 is selected but lies outside the group, so it is left out; the unselected note 1
    // splits the other two.
    selectOnly({0, 2, 3});
    EXPECT_EQ(indexes(getEffectiveSelectionGroupsIn(m_state.get(), group)),
        QList<QList<int>>({{0}, {2}}));
    selectOnly({1, 2, 3});
    EXPECT_EQ(
        indexes(getEffectiveSelectionGroupsIn(m_state.get(), group)), QList<QList<int>>({{1, 2}}));
    selectOnly({3});
    EXPECT_TRUE(getEffectiveSelectionGroupsIn(m_state.get(), group).isEmpty());
}

TEST_F(SelectionRunsTest, PrintoutsLeaveTheStreamQuotingAsItWas)
{
    // Gives the runs {0, 1} and {3}; the bracketed index restarts at 0 in the second one.
    selectOnly({0, 1, 3});
    QString out;
    {
        QDebug dbg(&out);
        printNoteGroups(dbg, getEffectiveSelectionGroups(m_state.get()));
        // QDebug quotes a QString by default, so the quotes around "after" show that printing the
        // unquoted lyrics left that setting alone.
        dbg << QStringLiteral("after");
    }
    EXPECT_TRUE(out.startsWith(QStringLiteral("(0) { [0] |"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral(" lyric=la, viewPos=0, pos=0, viewSnapshotPos=0 ")));
    EXPECT_TRUE(out.contains(QStringLiteral("} (1) { [0] |")));
    EXPECT_TRUE(out.trimmed().endsWith(QStringLiteral("} \"after\""))) << out.toStdString();

    // A lyric that looks like a placeholder is printed as written.
    item(3)->beginPreview();
    // With chained QString::arg calls, a later argument would replace this text.
    item(3)->setPreviewLyric(QStringLiteral("%2"));
    QString one;
    QString list;
    {
        QDebug dbg(&one);
        printNote(dbg, item(3));
        QDebug listDbg(&list);
        printNoteItems(listDbg, {item(3)});
    }
    EXPECT_TRUE(one.contains(QStringLiteral(" lyric=%2, viewPos=1600, pos=1600,")))
        << one.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral(" index=0, lyric=%2, viewPos=1600, pos=1600,")))
        << list.toStdString();
    item(3)->discardPreview();
}

TEST_F(SelectionRunsTest, TicksAreClampedIntoTheShownPattern)
{
    struct Case
    {
        int in;
        int out;
    };
    for (const Case c : {Case {-5, 0}, Case {0, 0}, Case {700, 700},
             Case {kPatternDur, kPatternDur}, Case {kPatternDur + 10, kPatternDur}}) {
        int tick = c.in;
        makeTickInRange(m_state.get(), tick);
        EXPECT_EQ(tick, c.out) << c.in;
        // The double form keeps fractions inside the range: 700.25 stays, while -4.75 becomes 0.
        double fine = c.in + 0.25;
        makeTickInRange(m_state.get(), fine);
        EXPECT_DOUBLE_EQ(fine, std::clamp(c.in + 0.25, 0.0, double(kPatternDur))) << c.in;
    }
    // A cast to int would turn this into 0 and hide that it lies below the range.
    double below = -0.5;
    makeTickInRange(m_state.get(), below);
    EXPECT_EQ(below, 0.0);

    // Without a pattern there is no range: the tick stays, and the fault is logged.
    m_state->setCurrPattern(nullptr, nullptr);
    m_expectedAssertion = QStringLiteral("pattern");
    int tick = -5;
    makeTickInRange(m_state.get(), tick);
    EXPECT_EQ(tick, -5);
}

} // namespace
