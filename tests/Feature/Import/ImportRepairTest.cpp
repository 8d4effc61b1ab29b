// The repairs of imported notes: one monophonic line, and exactly one lyric grapheme, a
// tenuto or the default lyric on every note.
#include <gtest/gtest.h>

#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteInfo.h"
#include "Feature/Import/ImportUtils.h"
#include "ImportTestSupport.h"

using LanguageNS::Language;
using namespace importtest;

namespace {

// Live notes with the records' values, each its own copy.
QList<std::shared_ptr<SingNote>> liveNotes(const QList<std::shared_ptr<SingNoteInfo>> &records)
{
    QList<std::shared_ptr<SingNote>> notes;
    for (const auto &record : records)
        notes.append(std::make_shared<SingNote>(std::make_shared<SingNoteInfo>(*record)));
    return notes;
}

std::string liveText(const QList<std::shared_ptr<SingNote>> &notes)
{
    QList<std::shared_ptr<SingNoteInfo>> records;
    for (const auto &n : notes)
        records.append(n->info());
    return notesText(records);
}

TEST(ImportRepairTest, BalancingMakesOneLine)
{
    const struct
    {
        const char *name;
        QList<std::shared_ptr<SingNoteInfo>> notes;
        std::string expected;
        bool balanced;
    } cases[] = {
        {"a duplicate goes unreported", {note(0, 480, "a"), note(0, 480, "b"), note(480, 480, "c")},
            "0+480:a 480+480:c", false},
        {"the same start with another length stays",
            {note(0, 480, "a"), note(0, 240, "b"), note(480, 480, "c")}, "0+240:b 480+480:c", true},
        {"the last of two equal notes is cut away, not dropped as a copy",
            {note(0, 480, "a"), note(0, 480, "b")}, "0+480:b", true},
        {"an overlap is cut, the next becomes a tenuto", {note(0, 600, "la"), note(480, 480)},
            "0+480:la 480+480:-", true},
        {"both without lyric", {note(0, 600), note(480, 480)}, "0+480:啦 480+480:-", true},
        {"English default", {note(0, 600, {}, Language::ENG), note(480, 480, {}, Language::ENG)},
            "0+480:da 480+480:-", true},
        {"lyrics stay", {note(0, 600, "a"), note(480, 480, "b")}, "0+480:a 480+480:b", true},
        {"14 ticks go, 15 stay", {note(0, 14, "a"), note(100, 15, "b")}, "100+15:b", true},
        {"a first tenuto gets the default lyric", {note(0, 480, "-"), note(480, 480, "a")},
            "0+480:啦 480+480:a", true},
        {"a tenuto joins the note before", {note(0, 240, "a"), note(480, 480, "-")},
            "0+480:a 480+480:-", true},
        {"a clean line is untouched", {note(0, 480, "a"), note(480, 480, "b")}, "0+480:a 480+480:b",
            false},
        // Unsorted, the neighbour test would leave the last two overlapping.
        {"out of order", {note(0, 480, "a"), note(960, 480, "b"), note(100, 200, "c")},
            "0+100:a 100+200:c 960+480:b", true},
        {"a single short note is never reported", {note(0, 14, "a")}, "", false},
        {"nothing", {}, "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Live notes take the same repair.
        bool liveBalanced = false;
        EXPECT_EQ(
            liveText(ImportUtils::balanceNotes(liveNotes(c.notes), &liveBalanced)), c.expected);
        EXPECT_EQ(liveBalanced, c.balanced);
        bool balanced = false;
        EXPECT_EQ(notesText(ImportUtils::balanceNotes(c.notes, &balanced)), c.expected);
        EXPECT_EQ(balanced, c.balanced);
        // A set flag is never reset.
        bool set = true;
        ImportUtils::balanceNotes(c.notes, &set);
        EXPECT_TRUE(set);
    }
    // The records themselves change: every list sharing them sees the cut.
    const QList<std::shared_ptr<SingNoteInfo>> shared {note(0, 600, "a"), note(480, 480, "b")};
    ImportUtils::balanceNotes(shared, nullptr);
    EXPECT_EQ(shared.first()->dur, 480);
    // So do live notes, and a list holding no note is no note.
    const QList<std::shared_ptr<SingNote>> live
        = liveNotes({note(960, 480, "b"), note(0, 600, "a"), note(480, 600)});
    QList<std::shared_ptr<SingNote>> withNull = live;
    withNull.insert(1, nullptr);
    bool balanced = false;
    EXPECT_EQ(
        liveText(ImportUtils::balanceNotes(withNull, &balanced)), "0+480:a 480+480:- 960+480:b");
    EXPECT_TRUE(balanced);
    EXPECT_EQ(live.at(1)->dur(), 480);
    EXPECT_EQ(live.at(2)->lyric(), QStringLiteral("-"));
}

TEST(ImportRepairTest, LyricRepairLeavesOneGraphemePerNote)
{
    const struct
    {
        QStringList lyrics;
        Language language;
        std::string expected;
    } cases[] = {
        {{" --ka "}, Language::ENG, "ka"},
        // The leading hyphen joins "la" and "ka" into one word; the emptied note takes the
        // default lyric.
        {{"la", " --ka "}, Language::ENG, "laka|da"},
        {{"hel-", "lo", "-"}, Language::ENG, "hello|da|-"},
        {{"a-", "b-", "c"}, Language::ENG, "abc|da|da"},
        {{"a-", "-"}, Language::ENG, "a|-"},
        // A trailing hyphen with no note after it is no word head to join.
        {{"ka", "ra-"}, Language::JPN, "ka|ra"},
        {{"-", "la"}, Language::ENG, "da|la"},
        {{"", "la"}, Language::ENG, "da|la"},
        {{"", "la"}, LanguageNS::Language(-1), "la|la"},
        {{"la", "-----", "++"}, Language::CHN, "la|-|啦"},
        // Three graphemes over one "+" note: the third is dropped.
        {{"你好吗", "+", "好"}, Language::CHN, "你|好|好"},
        // Two graphemes, two "+" notes: the second "+" is a note of its own.
        {{"你好", "+", "+"}, Language::CHN, "你|好|啦"},
        {{"", "---"}, Language::CHN, "啦|-"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lyrics.join('|').toStdString());
        QList<std::shared_ptr<SingNoteInfo>> notes;
        for (qsizetype i = 0; i < c.lyrics.size(); ++i)
            notes.append(note(int(i) * 480, 480, c.lyrics.at(i), c.language));
        ImportUtils::makeLyricsValid(notes, c.language);
        EXPECT_EQ(lyricsOf(notes), c.expected);
    }

    // An override in place of the language's default.
    QList<std::shared_ptr<SingNoteInfo>> notes {note(0, 480, "-"), note(480, 480, "")};
    ImportUtils::makeLyricsValid(notes, QStringLiteral("?"));
    EXPECT_EQ(lyricsOf(notes), "?|?");
    ImportUtils::makeLyricsValid({}, Language::CHN);
}

} // namespace
