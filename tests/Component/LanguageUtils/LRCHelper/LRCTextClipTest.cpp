/*
 * Checks how a text clip is cut into a tree: runs of one language or single marks become language
 * clips, and each of these holds the word clips cut from it. The same call returns the graphemes
 * in text order. The helpers flatten one level of the tree each, so that a test can compare it
 * with a plain list. The clips are held by pointer, so copying, assigning and moving are tested as
 * well. Every test starts with freshly loaded tables, because kana and word cutting read them.
 */
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "Component/LanguageUtils/Japanese/JapaneseUtils.h"
#include "Component/LanguageUtils/LRCHelper/LRCTextClip.h"
#include "LRCFixtureLanguages.h"

namespace {

using KindText = QPair<int, QString>;

// Plain int copies of the enumerators, matching the int that KindText pairs with a text.
constexpr int kTenuto = Grapheme::Tenuto;
constexpr int kPlaceholder = Grapheme::Placeholder;
constexpr int kChinese = Grapheme::Chinese;
constexpr int kEnglish = Grapheme::English;
constexpr int kJapanese = Grapheme::Japanese;

QList<KindText> languageClipsOf(const LRCTextClip &clip)
{
    QList<KindText> clips;
    for (const LRCLanguageClip *languageClip : clip.languageClips)
        clips.append({languageClip->kind, languageClip->text});
    return clips;
}

// Joins the words of all language clips in order. The borders between language clips are lost
// here, which is why the cut test also compares languageClipsOf.
QStringList wordClipsOf(const LRCTextClip &clip)
{
    QStringList words;
    for (const LRCLanguageClip *languageClip : clip.languageClips) {
        for (const LRCWordClip *wordClip : languageClip->wordClips)
            words.append(wordClip->text);
    }
    return words;
}

struct TextCase
{
    QString text;
    QList<KindText> languageClips;
    QStringList wordClips;
};

void PrintTo(const TextCase &textCase, std::ostream *os)
{
    *os << '"' << textCase.text.toStdString() << '"';
}

class LRCTextClipCutTest : public ::testing::TestWithParam<TextCase>
{
protected:
    void SetUp() override { loadLyricFixtureTables(); }
};

TEST_P(LRCTextClipCutTest, cutsIntoLanguageAndWordClips)
{
    LRCTextClip clip;
    clip.text = GetParam().text;

    // Called for the tree it leaves in languageClips; the returned graphemes are compared in
    // graphemesKeepTheOrderOfTheText.
    clip.toGramphemeClips();

    EXPECT_EQ(languageClipsOf(clip), GetParam().languageClips);
    EXPECT_EQ(wordClipsOf(clip), GetParam().wordClips);
}

// A character outside the Basic Multilingual Plane: U+20000, a Chinese character.
const QString kExtensionB = QString::fromUcs4(U"\U00020000");

// Latin letters form an English run here even if they spell pinyin, as "la" does; the word clip
// settles the language later. Dropped characters differ in where they vanish: the comma in "你，好"
// is already gone from the run's text, while the digit in "我2你" stays in the run and is missing
// just from the words.
INSTANTIATE_TEST_SUITE_P(Cases, LRCTextClipCutTest,
    ::testing::Values(TextCase {QStringLiteral("我爱你"), {{kChinese, QStringLiteral("我爱你")}},
                          {QStringLiteral("我"), QStringLiteral("爱"), QStringLiteral("你")}},
        TextCase {QStringLiteral("我love你"),
            {{kChinese, QStringLiteral("我")}, {kEnglish, "love"},
                {kChinese, QStringLiteral("你")}},
            {QStringLiteral("我"), "love", QStringLiteral("你")}},
        // Dropped characters do not close the run around them.
        TextCase {QStringLiteral("你，好"), {{kChinese, QStringLiteral("你好")}},
            {QStringLiteral("你"), QStringLiteral("好")}},
        TextCase {QStringLiteral("你-好"),
            {{kChinese, QStringLiteral("你")}, {kTenuto, "-"}, {kChinese, QStringLiteral("好")}},
            {QStringLiteral("你"), "-", QStringLiteral("好")}},
        TextCase {"???", {{kPlaceholder, "?"}, {kPlaceholder, "?"}, {kPlaceholder, "?"}},
            {"?", "?", "?"}},
        // A mark closes the run: the letters after it start a new clip.
        TextCase {"la-la", {{kEnglish, "la"}, {kTenuto, "-"}, {kEnglish, "la"}}, {"la", "-", "la"}},
        // Digits and "#" never start a clip; after a first character they stay in it.
        TextCase {"1la", {{kEnglish, "la"}}, {"la"}},
        TextCase {"la1", {{kEnglish, "la1"}}, {"la1"}},
        TextCase {"#la", {{kEnglish, "la"}}, {"la"}},
        TextCase {"hello#2", {{kEnglish, "hello#2"}}, {"hello#2"}}, TextCase {"12#", {}, {}},
        TextCase {QStringLiteral("我2你"), {{kChinese, QStringLiteral("我2你")}},
            {QStringLiteral("我"), QStringLiteral("你")}},
        TextCase {"'Hello'", {{kEnglish, "'Hello'"}}, {"'Hello'"}},
        // Kana groups, longest kana word first; a character that is no kana word is dropped.
        TextCase {QStringLiteral("きゃく"), {{kJapanese, QStringLiteral("きゃく")}},
            {QStringLiteral("きゃ"), QStringLiteral("く")}},
        TextCase {QStringLiteral("さゃら"), {{kJapanese, QStringLiteral("さゃら")}},
            {QStringLiteral("さ"), QStringLiteral("ら")}},
        TextCase {QStringLiteral("さくら2"), {{kJapanese, QStringLiteral("さくら2")}},
            {QStringLiteral("さ"), QStringLiteral("く"), QStringLiteral("ら")}},
        TextCase {QStringLiteral("我さ"),
            {{kChinese, QStringLiteral("我")}, {kJapanese, QStringLiteral("さ")}},
            {QStringLiteral("我"), QStringLiteral("さ")}},
        // Half of a character beyond the Basic Multilingual Plane is no character of any
        // language: the run goes on around it.
        TextCase {QStringLiteral("我") + kExtensionB + QStringLiteral("你"),
            {{kChinese, QStringLiteral("我你")}}, {QStringLiteral("我"), QStringLiteral("你")}},
        TextCase {kExtensionB, {}, {}}, TextCase {QStringLiteral("！。"), {}, {}},
        TextCase {"", {}, {}}));

class LRCTextClipTest : public ::testing::Test
{
protected:
    void SetUp() override { loadLyricFixtureTables(); }
};

TEST_F(LRCTextClipTest, graphemesKeepTheOrderOfTheText)
{
    LRCTextClip clip;
    clip.text = QStringLiteral("我hello你-ka?さ");

    const QList<Grapheme> graphemes = clip.toGramphemeClips();

    EXPECT_EQ(shownGraphemes(graphemes),
        QStringList({QStringLiteral("我"), "hello#1", "hello#2", QStringLiteral("你"), "-", "ka",
            "?", QStringLiteral("さ")}));
    QList<int> kinds;
    for (const Grapheme &grapheme : graphemes)
        kinds.append(grapheme.kind);
    // "ka" was cut as a run of Latin letters but ends as Japanese, because the romaji table knows
    // it and the pinyin table does not. "hello" accounts for the two English entries.
    EXPECT_EQ(kinds,
        QList<int>(
            {kChinese, kEnglish, kEnglish, kChinese, kTenuto, kJapanese, kPlaceholder, kJapanese}));
}

// Overlapping kana words of three, two and one characters: the longest wins at each place,
// and a character that is no kana word alone is dropped.
TEST_F(LRCTextClipTest, kanaGroupsTakeTheLongestKanaWordFirst)
{
    // Has to come after SetUp, whose kana table it replaces. The replacement lasts beyond this
    // test, until the fixture tables are loaded again.
    JapaneseUtils::instance()->loadRomajiHelper(
        QJsonObject {{QStringLiteral("か"), "ka"}, {QStringLiteral("かき"), "kaki"},
            {QStringLiteral("かきく"), "kakiku"}, {QStringLiteral("き"), "ki"}});
    LRCTextClip clip;
    clip.text = QStringLiteral("かきくかきかく");

    clip.toGramphemeClips();

    // The language clip keeps all seven characters, including the last one, which no word clip
    // takes.
    EXPECT_EQ(languageClipsOf(clip), QList<KindText>({{kJapanese, clip.text}}));
    // At position 0 the three-character word matches, at 3 the two-character one, and at 5 "か"
    // alone, since "かく" is not in the table. The final "く" is no entry of this table and is
    // dropped.
    EXPECT_EQ(wordClipsOf(clip),
        QStringList({QStringLiteral("かきく"), QStringLiteral("かき"), QStringLiteral("か")}));
}

TEST_F(LRCTextClipTest, emptyLanguageClipIsNotCut)
{
    // The kind is a valid one, so the empty text is what leaves nothing to cut.
    LRCLanguageClip clip;
    clip.kind = kEnglish;

    EXPECT_TRUE(clip.toGramphemeClips().isEmpty());
    EXPECT_TRUE(clip.wordClips.isEmpty());
}

// Copies own their clips: cutting, copying and destroying in any order deletes every clip
// once (a second delete aborts the run).
TEST_F(LRCTextClipTest, copiesOwnTheirClips)
{
    // Held by pointer so that the original can be destroyed while its copies live on.
    auto original = std::make_unique<LRCTextClip>();
    original->text = QStringLiteral("我love你");
    original->toGramphemeClips();

    LRCTextClip copy(*original);
    LRCTextClip assigned;
    assigned = copy;
    // From here on, a clip that a copy still shared with the original would be a dangling pointer
    // in the checks below.
    original.reset();

    ASSERT_EQ(copy.languageClips.size(), 3);
    ASSERT_EQ(assigned.languageClips.size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        // Compares addresses, then contents: the copies must have equal texts in separate objects.
        // The word clips one level down are compared the same way, as a copy that duplicated just
        // the upper level would share them.
        EXPECT_NE(copy.languageClips.at(i), assigned.languageClips.at(i));
        EXPECT_EQ(copy.languageClips.at(i)->text, assigned.languageClips.at(i)->text);
        ASSERT_EQ(copy.languageClips.at(i)->wordClips.size(), 1);
        EXPECT_NE(copy.languageClips.at(i)->wordClips.first(),
            assigned.languageClips.at(i)->wordClips.first());
    }
    EXPECT_EQ(
        wordClipsOf(assigned), QStringList({QStringLiteral("我"), "love", QStringLiteral("你")}));

    LRCTextClip moved(std::move(assigned));
    // Reads the moved-from object, so the move constructor must leave its list empty and not
    // merely valid. If the pointers stayed behind, both destructors would delete the same clips.
    EXPECT_TRUE(assigned.languageClips.isEmpty());
    EXPECT_EQ(moved.languageClips.size(), 3);

    // The braces copy both elements, so copy and moved keep their own clips. The append takes a
    // reference into the list itself and may reallocate it, which puts the clips through copying
    // or moving inside the container; the size goes from 2 to 3.
    QList<LRCTextClip> list {copy, moved};
    list.append(list.first());
    EXPECT_EQ(list.size(), 3);
}

} // namespace
