#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "Component/LanguageUtils/LRCHelper/LRCFiller.h"
#include "Component/LanguageUtils/LRCHelper/LRCSplitter.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/NoteItemFixture.h"
#include "LRCFixtureLanguages.h"
#include "support/LogCapture.h"

namespace {

using LanguageNS::Language;

constexpr Language CHN = Language::CHN;
constexpr Language JPN = Language::JPN;
constexpr Language ENG = Language::ENG;
constexpr Language NONE = Language::INVALID;

// What an item shows after the fill: its preview lyric, or this marker when it has no
// preview (it was not touched).
const QString kUntouched = QStringLiteral("<untouched>");

struct FillCase
{
    const char *name;
    QList<Language> notes; // one item per entry, 480 ticks apart, lyric "old"
    int nullAt; // index of a null entry in the item list, -1 for none
    QList<Grapheme> graphemes;
    QStringList shown;
};

void PrintTo(const FillCase &fillCase, std::ostream *os)
{
    *os << fillCase.name;
}

class LRCFillerTest : public ::testing::TestWithParam<FillCase>
{
protected:
    void SetUp() override { loadLyricFixtureTables(); }
};

TEST_P(LRCFillerTest, fillsPreviewLyricsInOrder)
{
    const FillCase &fillCase = GetParam();
    NoteItemScene scene;
    QList<SingNoteGraphicsObject *> items;
    for (qsizetype i = 0; i < fillCase.notes.size(); ++i)
        items.append(scene.add(int(i) * 480, fillCase.notes.at(i), "old"));
    QList<SingNoteGraphicsObject *> given = items;
    if (fillCase.nullAt >= 0)
        given.insert(fillCase.nullAt, nullptr);

    LRCFiller().fillNotesWithGramphemes(given, fillCase.graphemes);

    QStringList shown;
    for (const SingNoteGraphicsObject *item : items)
        shown.append(item->isPreview() ? item->previewLyric() : kUntouched);
    EXPECT_EQ(shown, fillCase.shown);
    for (const SingNoteGraphicsObject *item : items)
        EXPECT_EQ(item->note()->lyric(), "old");
}

const QList<Grapheme> kLaTenutoLa = {Grapheme(Grapheme::Chinese, "la"),
    Grapheme(Grapheme::Tenuto, "-"), Grapheme(Grapheme::Chinese, "la")};
const QList<Grapheme> kFive = {Grapheme(Grapheme::Chinese, "la"), Grapheme(Grapheme::Chinese, "ma"),
    Grapheme(Grapheme::Chinese, "ni"), Grapheme(Grapheme::Chinese, "hao"),
    Grapheme(Grapheme::Chinese, "la")};
const QString kU = kUntouched;

INSTANTIATE_TEST_SUITE_P(Cases, LRCFillerTest,
    ::testing::Values(FillCase {"laTenutoLa", {CHN, CHN, CHN}, -1, kLaTenutoLa, {"la", "-", "la"}},
        FillCase {"moreGraphemesThanNotes", {CHN, CHN}, -1, kFive, {"la", "ma"}},
        FillCase {"moreNotesThanGraphemes", {CHN, CHN, CHN, CHN, CHN}, -1, kFive.mid(0, 2),
            {"la", "ma", kU, kU, kU}},
        FillCase {"nullThirdItem", {CHN, CHN, CHN}, 2, kFive, {"la", "ma", kU}},
        FillCase {"nullFirstItem", {CHN, CHN}, 0, kFive, {kU, kU}},
        FillCase {"noGraphemes", {CHN, CHN}, -1, {}, {kU, kU}},
        // Marks are written as they are; a tenuto on the first note becomes the default.
        FillCase {"marks", {JPN, JPN, JPN}, -1,
            {Grapheme(Grapheme::Placeholder, "?"), Grapheme(Grapheme::Tenuto, "-"),
                Grapheme(Grapheme::Invalid, "zz")},
            {"?", "-", ""}},
        FillCase {"tenutoFirst", {JPN, JPN}, -1, {Grapheme(Grapheme::Tenuto, "-")}, {"ra", kU}},
        // A word the note's language cannot read is written unchanged.
        FillCase {"chineseOnJapaneseNote", {JPN}, -1,
            {Grapheme(Grapheme::Chinese, QStringLiteral("我"))}, {QStringLiteral("我")}},
        FillCase {"pinyinAlsoRomajiOnJapaneseNote", {JPN}, -1, {Grapheme(Grapheme::Chinese, "ma")},
            {"ma"}},
        FillCase {"noLanguageNote", {NONE, NONE}, -1,
            {Grapheme(Grapheme::Chinese, "la"), Grapheme(Grapheme::English, "hello", 1, 2)},
            {"la", "hello#2"}},
        // The same language is written as its text form, suffix included.
        FillCase {"englishSyllables", {ENG, ENG}, -1,
            {Grapheme(Grapheme::English, "hello", 0, 2),
                Grapheme(Grapheme::English, "hello", 1, 2)},
            {"hello#1", "hello#2"}},
        // Read again as a two-syllable English word: two notes, each syllable compared with
        // its own note's language.
        FillCase {"twoSyllableWordOverTwoNotes", {ENG, ENG, CHN}, -1,
            {Grapheme(Grapheme::Japanese, "hello"), Grapheme(Grapheme::Chinese, "la")},
            {"hello#1", "hello#2", "la"}},
        FillCase {"secondSyllableOnChineseNote", {ENG, CHN, CHN}, -1,
            {Grapheme(Grapheme::Japanese, "hello"), Grapheme(Grapheme::Chinese, "la")},
            {"hello#1", "hello#2", "la"}},
        // The item already shows the lyric: passed on, and its preview stays unstarted.
        FillCase {"sameAsShown", {CHN, CHN}, -1,
            {Grapheme(Grapheme::Chinese, "old"), Grapheme(Grapheme::Chinese, "la")}, {kU, "la"}}));

TEST(LRCFillerTenuto, continuationStretchesTheNoteBefore)
{
    loadLyricFixtureTables();
    NoteItemScene scene;
    QList<SingNoteGraphicsObject *> items
        = {scene.add(0, CHN, "old"), scene.add(960, CHN, "old"), scene.add(1920, CHN, "old")};

    LRCFiller().fillNotesWithGramphemes(items, LRCSplitter().splitToGraphemes("la - la"));

    EXPECT_EQ(items.at(0)->previewLyric(), "la");
    EXPECT_EQ(items.at(0)->previewEnd(), 960);
    EXPECT_EQ(items.at(1)->previewLyric(), "-");
    EXPECT_EQ(items.at(1)->previewEnd(), 1200);
    EXPECT_EQ(items.at(2)->previewLyric(), "la");
}

TEST(LRCFillerNoNote, itemWithoutNoteStopsTheFillAndIsLogged)
{
    loadLyricFixtureTables();
    NoteItemScene scene;
    auto *noNote = new SingNoteGraphicsObject(nullptr);
    scene.scene().addItem(noNote);
    SingNoteGraphicsObject *after = scene.add(480, CHN, "old");
    LogCapture log;

    LRCFiller().fillNotesWithGramphemes(
        {noNote, after}, {Grapheme(Grapheme::Chinese, "la"), Grapheme(Grapheme::Chinese, "ma")});

    EXPECT_EQ(log.count(QtWarningMsg), 1);
    EXPECT_FALSE(noNote->isPreview());
    EXPECT_FALSE(after->isPreview());
}

} // namespace
