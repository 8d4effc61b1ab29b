/*
 * Checks how notes are gathered into lyric groups and how the consonant lengths, positions and
 * times of such a group are worked out. Each test builds a pattern from rows of plain numbers,
 * asks for its groups and compares the answers with literal values. Positions are ticks counted
 * from the pattern's start. Times go through the tempo map of the one shared Project, so the
 * fixture sets that map before each test; at its 120 BPM, 960 ticks last one second, which
 * explains the divisors in the expected times.
 */
#include <gtest/gtest.h>

#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNoteGroup.h"
#include "support/LogCapture.h"

namespace {

// One note of a test pattern: start and length in ticks, the lyric, then the tick lengths of the
// consonants before the note's start and of those at its end.
struct NoteRow
{
    int pos;
    int dur;
    QString lyric;
    QList<int> head;
    QList<int> tail;
};

// Fills in what the rows leave out: pitch 60, Japanese, an empty syllable, no vibrato and no
// breath. A test that needs a breath sets it on the finished note.
std::shared_ptr<SingPattern> pattern(const QList<NoteRow> &rows, int patternPos = 0)
{
    auto record = std::make_shared<SingPatternInfo>(patternPos, 4800);
    for (const NoteRow &row : rows) {
        record->notes.append(std::make_shared<SingNoteInfo>(row.pos, row.dur, 60, row.lyric,
            Syllable(), LanguageNS::Language::JPN, row.head, row.tail, nullptr, 0));
    }
    return std::make_shared<SingPattern>(record);
}

class SingNoteGroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Replaces the whole map, so the second tempo that HeadNoteValuesAndTimes installs does
        // not reach a later test of this fixture.
        Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false)});
    }
};

TEST_F(SingNoteGroupTest, LyricNotesGroupWithTheirTenutoNotes)
{
    const auto p = pattern({{0, 480, "a", {}, {}}, {480, 480, "-", {}, {}}, {960, 480, "-", {}, {}},
        {1440, 480, "d", {}, {}}});
    const auto &n = p->notes();
    const SingNoteGroup::NoteList abc {n[0], n[1], n[2]};
    // The lyric note and either tenuto note lead to the same whole group.
    for (int i : {0, 1, 2})
        EXPECT_EQ(SingNoteGroup::getNoteGroupFor(p, n[i]).notes(), abc) << i;
    // A new lyric starts a new group although the notes touch at 1440.
    const SingNoteGroup d = SingNoteGroup::getNoteGroupFor(p, n[3]);
    EXPECT_EQ(d.notes(), SingNoteGroup::NoteList({n[3]}));
    EXPECT_TRUE(SingNoteGroup::getNoteGroupFor(p, n[1]).isValid());

    // 500 to 600 touches just the second note (480 to 960), yet the result is its whole group.
    const auto middle = SingNoteGroup::getNoteGroupsForRange(p, 500, 600);
    ASSERT_EQ(middle.size(), 1);
    EXPECT_EQ(middle[0].notes(), abc);
    const auto all = SingNoteGroup::getNoteGroupsForRange(p, 0, 1920);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].notes(), abc);
    EXPECT_EQ(all[1].notes(), d.notes());
    EXPECT_EQ(SingNoteGroup::getNoteGroups(p).size(), 2);

    // A range starting at a note's end leaves it out; one ending at a note's start takes it.
    EXPECT_EQ(SingNoteGroup::getNoteGroupsForRange(p, 1440, 1500).size(), 1);
    EXPECT_EQ(SingNoteGroup::getNoteGroupsForRange(p, 1440, 1500)[0].notes(), d.notes());
    EXPECT_EQ(SingNoteGroup::getNoteGroupsForRange(p, 1000, 1440).size(), 2);

    EXPECT_EQ(SingNoteGroup::getPrevNoteGroup(d).notes(), abc);
    // Stepping on from the last group gives a result without a pattern, while stepping back from
    // the first note, as beforeA does, keeps it. The end is therefore told by isEmpty(), not by
    // pattern().
    const SingNoteGroup afterD = SingNoteGroup::getNextNoteGroup(d);
    EXPECT_TRUE(afterD.isEmpty());
    EXPECT_EQ(afterD.pattern(), nullptr);
    const SingNoteGroup beforeA = SingNoteGroup::getPrevNoteGroup(p, n[0]);
    EXPECT_TRUE(beforeA.isEmpty());
    EXPECT_EQ(beforeA.pattern(), p);
    EXPECT_EQ(SingNoteGroup::getNextNoteGroup(p, n[2]).notes(), d.notes());

    EXPECT_TRUE(d.equals({n[3]}));
    // Order and repeats do not count in the comparison, but a missing note does.
    EXPECT_TRUE(SingNoteGroup(p, abc).equals({n[2], n[0], n[1], n[0]}));
    EXPECT_FALSE(SingNoteGroup(p, abc).equals({n[0], n[1]}));
}

TEST_F(SingNoteGroupTest, Validity)
{
    // A tenuto note with no lyric note before it still gets a group of its own, but an invalid
    // one: a valid group has to open with a lyric.
    const auto leading = pattern({{0, 480, "-", {}, {}}, {480, 480, "a", {}, {}}});
    const SingNoteGroup first = SingNoteGroup::getNoteGroupFor(leading, leading->notes()[0]);
    EXPECT_EQ(first.notes(), SingNoteGroup::NoteList({leading->notes()[0]}));
    EXPECT_FALSE(first.isValid());

    // The first note ends at 480 and the tenuto starts at 500; those 20 ticks of silence break the
    // group.
    const auto gap = pattern({{0, 480, "a", {}, {}}, {500, 480, "-", {}, {}}});
    EXPECT_FALSE(SingNoteGroup(gap, gap->notes()).isValid());
    EXPECT_FALSE(SingNoteGroup(nullptr, {gap->notes()[0], gap->notes()[1]}).isValid());
    // Validity depends on the notes, not on having a pattern.
    EXPECT_TRUE(SingNoteGroup(nullptr, {gap->notes()[0]}).isValid());
    EXPECT_FALSE(SingNoteGroup(gap).isValid());
}

TEST_F(SingNoteGroupTest, MissingNotesGiveEmptyGroups)
{
    const auto p = pattern({{0, 480, "a", {}, {}}});
    // Same start and length as the note in p, but from another pattern, so matching timing is not
    // enough to be found.
    const auto stranger = pattern({{0, 480, "b", {}, {}}})->notes()[0];
    LogCapture log;
    const SingNoteGroup group = SingNoteGroup::getNoteGroupFor(p, stranger);
    EXPECT_TRUE(group.isEmpty());
    // An empty group answers -1 for ticks, which calculateConsonantCompressRatio() can then
    // receive as a position.
    EXPECT_EQ(group.pos(), -1);
    EXPECT_EQ(group.dur(), -1);
    EXPECT_EQ(group.endPos(), -1);
    EXPECT_EQ(group.effectiveHeadConsonantBegin(), -1);
    EXPECT_EQ(group.effectiveHeadConsonantEnd(), -1);
    EXPECT_TRUE(group.effectiveHeadConsonants().isEmpty());
    EXPECT_TRUE(group.effectiveHeadCTimes().isEmpty());
    EXPECT_TRUE(log.contains("..and even normal find failed!"));
}

TEST_F(SingNoteGroupTest, ConsonantsShrinkAtATightBoundary)
{
    const auto p = pattern({{0, 100, "a", {}, {30, 30}}, {100, 380, "b", {40}, {}}});
    const SingNoteGroup prev = SingNoteGroup::getNoteGroupFor(p, p->notes()[0]);
    const SingNoteGroup next = SingNoteGroup::getNoteGroupFor(p, p->notes()[1]);
    // Tails of 60 and a head of 40 compete for the 100 ticks of the first note. Ten ticks stay
    // free of consonants, so 90 are shared out: 90 / 100 = 0.9, which makes the tails 27 and 27
    // and the head 36.
    EXPECT_DOUBLE_EQ(prev.calculateConsonantCompressRatio(0, 100, {30, 30}, 100, 380, {40}), 0.9);
    EXPECT_EQ(next.effectiveHeadConsonants(), QList<int>({36}));
    EXPECT_EQ(prev.effectiveTailConsonants(), QList<int>({27, 27}));
    // The head begins at 100 - 36 = 64 and the tails end there; 54 ticks back from it they start
    // at 10 and 37. Both groups must arrive at the same ratio, or the consonants would overlap or
    // leave a hole.
    EXPECT_EQ(next.effectiveHeadConsonantBegin(), 64);
    EXPECT_EQ(next.effectiveHeadConsonantsPos(), QList<int>({64}));
    EXPECT_EQ(prev.effectiveTailConsonantEnd(), 64);
    EXPECT_EQ(prev.effectiveTailConsonantsPos(), QList<int>({10, 37}));
    EXPECT_EQ(prev.effectiveTailConsonantBegin(), 10);

    // The stored lengths stay.
    EXPECT_EQ(prev.tailConsonants(), QList<int>({30, 30}));
    // Uncompressed, the boundary lies at 100 - 40 = 60 and the tails reach back to tick 0.
    EXPECT_EQ(prev.tailConsonantEnd(), 60);
    EXPECT_EQ(prev.tailConsonantsPos(), QList<int>({0, 30}));
    EXPECT_EQ(next.headConsonantsPos(), QList<int>({60}));

    const QList<double> heads = next.effectiveHeadCTimes();
    ASSERT_EQ(heads.size(), 1);
    EXPECT_DOUBLE_EQ(heads[0], 36.0 / 960.0);
    const QList<double> tails = prev.effectiveTailCTimes();
    ASSERT_EQ(tails.size(), 2);
    EXPECT_DOUBLE_EQ(tails[0], 27.0 / 960.0);
}

TEST_F(SingNoteGroupTest, NegativeRoomLeavesOneTickPerConsonant)
{
    const auto p = pattern({{0, 5, "a", {}, {20}}, {5, 475, "b", {20}, {}}});
    const SingNoteGroup prev = SingNoteGroup::getNoteGroupFor(p, p->notes()[0]);
    const SingNoteGroup next = SingNoteGroup::getNoteGroupFor(p, p->notes()[1]);
    // The ratio may be negative. Scaling 20 by -0.25 would give -5 ticks, so the effective length
    // is raised to 1.
    EXPECT_DOUBLE_EQ(prev.calculateConsonantCompressRatio(0, 5, {20}, 5, 475, {20}), -0.25);
    EXPECT_EQ(prev.effectiveTailConsonants(), QList<int>({1}));
    EXPECT_EQ(next.effectiveHeadConsonants(), QList<int>({1}));
    // No tails and no room: negative infinity, still one tick.
    EXPECT_EQ(prev.calculateConsonantCompressRatio(0, 100, {}, -1, 0, {}), 1.0);
    EXPECT_EQ(prev.calculateConsonantCompressRatio(0, 5, {}, -1, 0, {}),
        -std::numeric_limits<double>::infinity());
    // With -1 as the first position there is no earlier note to squeeze, and the ratio is 1
    // although 5 ticks cannot hold 40.
    EXPECT_EQ(prev.calculateConsonantCompressRatio(-1, 5, {20}, 5, 0, {20}), 1.0);
    EXPECT_EQ(prev.calculateConsonantCompressRatio(0, 5, {}, 5, 0, {}),
        -std::numeric_limits<double>::infinity());
}

TEST_F(SingNoteGroupTest, EdgeGroupsKeepTheirStoredLengthsUnlessTooShort)
{
    // No neighbours here: the head keeps its 25 and the stored 0 is raised to 1. The tails want 80
    // of the note's 50 ticks; with 10 kept free, 40 remain, so they halve to 20 each and start at
    // 10 and 30.
    const auto p = pattern({{0, 50, "a", {0, 25}, {40, 40}}});
    const SingNoteGroup group = SingNoteGroup::getNoteGroupFor(p, p->notes()[0]);
    EXPECT_EQ(group.effectiveHeadConsonants(), QList<int>({1, 25}));
    EXPECT_EQ(group.effectiveTailConsonants(), QList<int>({20, 20}));
    EXPECT_EQ(group.effectiveTailConsonantsPos(), QList<int>({10, 30}));
    EXPECT_EQ(group.effectiveTailConsonantEnd(), 50);
}

TEST_F(SingNoteGroupTest, HeadNoteValuesAndTimes)
{
    // The tempo halves at global tick 1440, local tick 480 in a pattern starting at 960. The lyric
    // note thus runs at 960 ticks per second and its tenuto note at 480.
    Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false),
        std::make_shared<TempoInfo>(1440, 60.0, false)});
    const auto p = pattern({{0, 480, "a", {48, 48}, {24}}, {480, 480, "-", {}, {}}}, 960);
    SingNoteGroup group = SingNoteGroup::getNoteGroupFor(p, p->notes()[1]);
    // Set after the group was made, and still seen below: the group reads its first note when
    // asked.
    p->notes()[0]->setBrLen(192);
    EXPECT_EQ(group.pos(), 0);
    EXPECT_EQ(group.endPos(), 960);
    EXPECT_EQ(group.dur(), 960);
    EXPECT_EQ(group.basePitch(), 60);
    EXPECT_EQ(group.lyric(), "a");
    EXPECT_EQ(group.language(), LanguageNS::Language::JPN);
    EXPECT_TRUE(group.hasConsonant());
    EXPECT_EQ(group.headCLen(), 96);
    EXPECT_EQ(group.tailCLen(), 24);
    EXPECT_EQ(group.brPos(), -192);
    // The breath reaches back 192 ticks from the note, and the head consonants take the last 96 of
    // them.
    EXPECT_EQ(group.effectiveBrLen(), 96);
    EXPECT_EQ(group.headConsonantBegin(), -96);
    EXPECT_EQ(group.tailConsonantBegin(), 936);

    EXPECT_DOUBLE_EQ(group.globalTimeBegin(), 1.0);
    // 480 ticks at each tempo last 0.5 s and 1 s, added to the start at 1.0.
    EXPECT_DOUBLE_EQ(group.globalTimeEnd(), 1.5 + 1.0);
    EXPECT_DOUBLE_EQ(group.globalBrTimePos(), 0.8);
    EXPECT_DOUBLE_EQ(group.timeBegin(), 0.0);
    EXPECT_DOUBLE_EQ(group.timeEnd(), 1.5);
    EXPECT_DOUBLE_EQ(group.timeDur(), 1.5);
    // Local times count from the pattern's start and may be negative: -192 / 960 = -0.2.
    EXPECT_DOUBLE_EQ(group.brTimePos(), -0.2);
    EXPECT_DOUBLE_EQ(group.cTimePos(), -0.1);
    EXPECT_DOUBLE_EQ(group.tickToTimePatternLocal(960), 1.5);
    EXPECT_EQ(group.timeToTickPatternLocal(1.5), 960);
    // Rounds to the nearest tick: 0.00052 s is 0.4992 ticks, 0.00053 s is 0.5088.
    EXPECT_EQ(group.timeToTickPatternLocal(0.00052), 0);
    EXPECT_EQ(group.timeToTickPatternLocal(0.00053), 1);
    // The list holds start positions, not lengths: 480 to 720 and 720 to 960 are 240 ticks each,
    // 0.5 s at the slower tempo.
    EXPECT_EQ(group.calculateCTime({480, 720}, 960), QList<double>({0.5, 0.5}));
    EXPECT_TRUE(group.calculateCTime({}, 960).isEmpty());

    // Writes through to the first note of the group.
    group.setHeadConsonants({10});
    EXPECT_EQ(p->notes()[0]->headConsonants(), QList<int>({10}));
}

} // namespace
