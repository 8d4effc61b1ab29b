// Japanese rules on a fixture plan and kana table: kana words and characters come only from
// the kana table, romaji only from the plan's dictionary, tried as written, in lower and in
// upper case.
#include <QJsonObject>

#include <gtest/gtest.h>

#include "Component/LanguageUtils/Japanese/JapaneseUtils.h"
#include "Component/LanguageUtils/Japanese/RomajiHelper.h"
#include "Component/LanguageUtils/RuleFixtures.h"

using rulefixtures::json;
using rulefixtures::syllable;

namespace {

using JapaneseUtilsTest = RuleTablesTest;

JapaneseUtils &jp()
{
    return *JapaneseUtils::instance();
}

} // namespace

TEST_F(JapaneseUtilsTest, KanaWordsAndCharacters)
{
    rulefixtures::loadJapanese();

    struct Case
    {
        QString text;
        bool kana;
        bool validCharacter;
        Syllable syllable;
    };
    const Case cases[] = {
        {QStringLiteral("か"), true, true, syllable({"k"}, "a")},
        // Kana through romaji that is an alias.
        {QStringLiteral("し"), true, true, syllable({"s"}, "i")},
        {QStringLiteral("きゃ"), true, false, syllable({"ky"}, "a")},
        // Part of a table word only: a kana character, but no word of its own.
        {QStringLiteral("き"), false, true, Syllable()},
        {QStringLiteral("ゃ"), false, true, Syllable()},
        // Two words of the table are no word; no cutting here.
        {QStringLiteral("から"), false, false, Syllable()},
        // Outside every kana table of the tests (the character set never shrinks).
        {QString(QChar(0x31F0)), false, false, Syllable()},
        {QString(), false, false, Syllable()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(jp().isKana(c.text), c.kana);
        EXPECT_EQ(jp().isValidCharacter(c.text), c.validCharacter);
        EXPECT_EQ(jp().getSyllableOfWord(c.text), c.syllable);
        EXPECT_EQ(jp().getSyllableOfKana(c.text), c.syllable);
    }
    EXPECT_EQ(jp().toRomaji(QStringLiteral("きゃ")), QStringLiteral("kya"));
    EXPECT_EQ(jp().toRomaji(QStringLiteral("き")), QString());
    EXPECT_TRUE(jp().isValidCharacter(QChar(u'ら')));
    // Never in any table of these tests.
    EXPECT_FALSE(jp().isValidCharacter(QChar(0x30FF)));
}

TEST_F(JapaneseUtilsTest, RomajiIsTriedAsWrittenThenInLowerThenInUpperCase)
{
    jp().loadConfigPlan(rulefixtures::japanesePlan());

    struct Case
    {
        const char *text;
        bool romaji;
        Syllable syllable;
    };
    const Case cases[] = {
        {"ka", true, syllable({"k"}, "a")},
        {"KA", true, syllable({"k"}, "a")},
        {" Ka ", true, syllable({"k"}, "a")},
        {"ko", true, syllable({"k"}, "o")}, // the key is "KO"
        {"shi", true, syllable({"s"}, "i")}, // alias of "si"
        {"SHI", true, syllable({"s"}, "i")},
        {"kaa", false, Syllable()},
        {"ka1", false, Syllable()},
        {"", false, Syllable()},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(jp().isRomaji(text), c.romaji);
        EXPECT_EQ(jp().getSyllableOfRomaji(text), c.syllable);
        EXPECT_EQ(jp().getSyllableOfWord(text), c.syllable);
    }
    // The search key keeps the case and trims.
    EXPECT_EQ(jp().getSearchKey(QStringLiteral(" SHI ")), QStringLiteral("SHI"));
    EXPECT_EQ(jp().getSearchKey(QStringLiteral(" shi ")), QStringLiteral("si"));
}

TEST_F(JapaneseUtilsTest, GraphemesKeepTheWordAsWritten)
{
    rulefixtures::loadJapanese();

    for (const QString &word :
        {QStringLiteral(" ka "), QStringLiteral("KA"), QStringLiteral("きゃ")}) {
        const Grapheme grapheme = jp().getGraphemeOfWord(word);
        EXPECT_EQ(grapheme.kind, Grapheme::Japanese) << word.toStdString();
        EXPECT_EQ(grapheme.text, word);
        EXPECT_EQ(grapheme.syllableIndex, 0);
        EXPECT_EQ(grapheme.syllableCount, 1);
    }
    for (const QString &word : {QStringLiteral("き"), QStringLiteral("xyz"), QString()}) {
        const Grapheme grapheme = jp().getGraphemeOfWord(word);
        EXPECT_EQ(grapheme.kind, Grapheme::Invalid) << word.toStdString();
        EXPECT_TRUE(grapheme.text.isEmpty());
    }
}

TEST_F(JapaneseUtilsTest, DefaultSyllableIsTheDictionarysRa)
{
    EXPECT_EQ(jp().getDefaultGrapheme(), QStringLiteral("ra"));
    EXPECT_EQ(jp().getDefaultSyllable(), Syllable());
    jp().loadConfigPlan(rulefixtures::japanesePlan());
    EXPECT_EQ(jp().getDefaultSyllable(), syllable({"r"}, "a"));
    // A plan without "dict" empties the dictionary again.
    jp().loadConfigPlan(json(R"({"phon_class": {"head": ["r"], "tail": ["a"]}})"));
    EXPECT_EQ(jp().getDefaultSyllable(), Syllable());
    EXPECT_FALSE(jp().isRomaji(QStringLiteral("ka")));
}

TEST_F(JapaneseUtilsTest, ASecondKanaTableReplacesWordsButCharactersStay)
{
    jp().loadConfigPlan(rulefixtures::japanesePlan());
    jp().loadRomajiHelper(json(R"({"ゟ": "ka"})"));
    ASSERT_TRUE(jp().isKana(QStringLiteral("ゟ")));

    jp().loadRomajiHelper(json(R"({"ゐ": "ka", "ゑ": 5})"));
    EXPECT_FALSE(jp().isKana(QStringLiteral("ゟ")));
    EXPECT_EQ(jp().getSyllableOfWord(QStringLiteral("ゟ")), Syllable());
    EXPECT_TRUE(jp().isValidCharacter(QStringLiteral("ゟ")));
    EXPECT_EQ(jp().getSyllableOfWord(QStringLiteral("ゐ")), syllable({"k"}, "a"));
    // A romaji that is no string reads as the empty text, which the dictionary lacks.
    EXPECT_TRUE(jp().isKana(QStringLiteral("ゑ")));
    EXPECT_EQ(jp().toRomaji(QStringLiteral("ゑ")), QString());
    EXPECT_EQ(jp().getSyllableOfKana(QStringLiteral("ゑ")), Syllable());
}

TEST_F(JapaneseUtilsTest, WithoutAKanaTableRomajiStillWorks)
{
    jp().loadConfigPlan(rulefixtures::japanesePlan());

    EXPECT_FALSE(jp().isKana(QStringLiteral("か")));
    EXPECT_EQ(jp().getSyllableOfWord(QStringLiteral("か")), Syllable());
    EXPECT_EQ(jp().getSyllableOfWord(QStringLiteral("ka")), syllable({"k"}, "a"));
    EXPECT_EQ(jp().getGraphemeOfWord(QStringLiteral("ka")).kind, Grapheme::Japanese);
}
