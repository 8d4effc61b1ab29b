/*
 * Checks how sing notes are ordered, how a note is found in a sorted list, and how consonant
 * lengths become start ticks. The lookup relies on the order the sort predicates define: in a
 * sorted list it finds the note without logging, otherwise it logs and falls back to a plain
 * search. LogCapture makes that path visible, since the returned iterator alone would not show it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Component/Project/SingNote.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"
#include "support/LogCapture.h"

namespace {

using namespace SingPatternEditUtils;

// Only position and lyric vary. Each call creates a separate object, which matters to the lookup
// tests.
std::shared_ptr<SingNote> note(int pos, const QString &lyric)
{
    return std::make_shared<SingNote>(std::make_shared<SingNoteInfo>(pos, 480, 60, lyric,
        Syllable(), LanguageNS::Language::CHN, QList<int>(), QList<int>(), nullptr, 0));
}

const QString kFallback = "_findNoteItInSortedListWorker failed!! Fallback to normal find";

TEST(SingPatternEditUtilsTest, LyricNotesSortBeforeTenutoNotesAtOnePos)
{
    const auto a = note(0, "la");
    const auto tenuto = note(480, "-");
    const auto lyric = note(480, "li");
    // The "-" note comes before the lyric at the same tick, so a stable sort by position alone
    // would leave them in the wrong order.
    SingNoteList list {tenuto, lyric, a};
    std::stable_sort(list.begin(), list.end(), singNoteSharedPtrSortPred);
    EXPECT_EQ(list, SingNoteList({a, lyric, tenuto}));

    // Equal notes must compare false both ways, as std::stable_sort requires a strict weak
    // ordering.
    EXPECT_FALSE(singNoteSharedPtrSortPred(note(0, "la"), note(0, "li")));
    EXPECT_FALSE(singNoteSharedPtrSortPred(note(0, "-"), note(0, "-")));
    EXPECT_FALSE(singNoteSharedPtrSortPred(tenuto, lyric));

    auto info = [](int pos, const QString &lyric) {
        auto record = std::make_shared<SingNoteInfo>();
        record->pos = pos;
        record->lyric = lyric;
        return record;
    };
    EXPECT_TRUE(singNoteInfoSharedPtrSortPredSharedPtr(info(480, "la"), info(480, "-")));
    EXPECT_FALSE(singNoteInfoSharedPtrSortPredSharedPtr(info(480, "-"), info(480, "la")));
    // Position decides first; the lyric only breaks ties.
    EXPECT_TRUE(singNoteInfoSharedPtrSortPredSharedPtr(info(0, "-"), info(480, "la")));
}

TEST(SingPatternEditUtilsTest, FindsANoteInASortedListSilently)
{
    // Two notes share tick 480, so position alone cannot tell indexes 1 and 2 apart.
    const SingNoteList list {note(0, "a"), note(480, "b"), note(480, "-"), note(960, "c")};
    LogCapture log;
    for (qsizetype i = 0; i < list.size(); ++i)
        EXPECT_EQ(
            _findNoteItInSortedListImpl(list.cbegin(), list.cend(), list[i]) - list.cbegin(), i);
    EXPECT_TRUE(log.entries().isEmpty());
}

TEST(SingPatternEditUtilsTest, FallsBackWhenTheListIsOutOfOrder)
{
    const SingNoteList list {note(0, "a"), note(480, "b"), note(960, "c")};
    // Positions now run 600, 480, 960, which breaks the order the sorted search depends on.
    list[0]->setPos(600); // moved without re-sorting
    LogCapture log;
    EXPECT_EQ(_findNoteItInSortedListImpl(list.cbegin(), list.cend(), list[0]) - list.cbegin(), 0);
    EXPECT_TRUE(log.contains(kFallback));
    EXPECT_TRUE(log.contains("..but normal find succeed!"));
    EXPECT_TRUE(log.contains("*result == note"));
    const QStringList critical = log.messages(QtCriticalMsg);
    ASSERT_FALSE(critical.isEmpty());
    EXPECT_TRUE(critical.first().contains(":_findNoteItInSortedListImpl:"));
}

TEST(SingPatternEditUtilsTest, MissingNoteGivesTheEnd)
{
    const SingNoteList list {note(0, "a"), note(480, "b")};
    LogCapture log;
    // Same position and lyric as list[1] but another object: the lookup matches identity, not
    // content.
    EXPECT_EQ(_findNoteItInSortedListImpl(list.cbegin(), list.cend(), note(480, "b")), list.cend());
    EXPECT_TRUE(log.contains(kFallback));
    EXPECT_TRUE(log.contains("..and even normal find failed!"));
    EXPECT_TRUE(log.contains("*result == note"));

    // Without clearing, the messages of the first lookup would satisfy the checks below.
    log.clear();
    const SingNoteList empty;
    EXPECT_EQ(
        _findNoteItInSortedListImpl(empty.cbegin(), empty.cend(), note(0, "a")), empty.cend());
    EXPECT_TRUE(log.contains("result != end"));
    EXPECT_TRUE(log.contains(kFallback));
    EXPECT_TRUE(log.contains("..and even normal find failed!"));
}

TEST(SingPatternEditUtilsTest, ConsonantsAreLaidEndToEnd)
{
    // Worked back from the anchor: 100 - 10 = 90, 90 - 20 = 70, 70 - 30 = 40.
    EXPECT_EQ(calculateCPos({30, 20, 10}, 100), QList<int>({40, 70, 90}));
    EXPECT_EQ(calculateCPos({40}, 100), QList<int>({60}));
    EXPECT_TRUE(calculateCPos({}, 100).isEmpty());
    EXPECT_DOUBLE_EQ(SVSClientConfigs::vowelMinLength(), 0.01);
}

} // namespace
