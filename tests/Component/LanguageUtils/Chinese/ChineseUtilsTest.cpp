// Chinese rules on a fixture plan, pinyin table and variant map: which characters and
// texts count as Chinese, and which syllable a character or a pinyin spelling sings.
#include <gtest/gtest.h>

#include "Component/LanguageUtils/Chinese/AbnormalHanHelper.h"
#include "Component/LanguageUtils/Chinese/ChineseUtils.h"
#include "Component/LanguageUtils/RuleFixtures.h"

using rulefixtures::ch;
using rulefixtures::syllable;

namespace {

using ChineseUtilsTest = RuleTablesTest;

// One process-wide instance serves all the tests, so a plan loaded in a test is shared state and
// not local to it.
ChineseUtils &zh()
{
    return *ChineseUtils::instance();
}

} // namespace

TEST_F(ChineseUtilsTest, ValidCharacters)
{
    struct Case
    {
        const char *name;
        QString text;
        // The expected answer without the variant map, and below it the answer once the map is
        // loaded.
        bool beforeMap;
        bool afterMap;
    };
    // Only the stroke U+31D0 differs between the two columns. U+20000 is one character but two
    // UTF-16 units, and it is refused in both states just as a text of two characters is.
    const Case cases[] = {
        {"ideograph", QStringLiteral("啦"), true, true},
        {"iteration mark", QStringLiteral("々"), true, true},
        {"compatibility ideograph", ch(0xF900), true, true},
        {"Kangxi radical", ch(0x2F08), true, true},
        {"stroke, only through the map", ch(0x31D0), false, true},
        {"katakana", QStringLiteral("カ"), false, false},
        {"Latin", QStringLiteral("a"), false, false},
        {"digit", QStringLiteral("1"), false, false},
        {"two characters", QStringLiteral("啦啦"), false, false},
        {"beyond the BMP (a surrogate pair)", ch(0x20000), false, false},
        {"empty", QString(), false, false},
    };
    // The round without the map has to come first, because nothing in the loop unloads it again.
    for (int loaded = 0; loaded < 2; ++loaded) {
        if (loaded)
            AbnormalHanHelper::instance()->loadConfigData(rulefixtures::variantMap());
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (loaded ? ", map loaded" : ""));
            EXPECT_EQ(zh().isValidCharacter(c.text), loaded ? c.afterMap : c.beforeMap);
        }
    }
}

TEST_F(ChineseUtilsTest, IsHanLooksAtTheFirstUnitOnly)
{
    // The same text is refused by isValidCharacter(), so a true isHan() does not mean that the
    // text is a single character.
    EXPECT_TRUE(zh().isHan(QStringLiteral("啦啦")));
    EXPECT_TRUE(zh().isHan(QStringLiteral("啦x")));
    EXPECT_FALSE(zh().isHan(QStringLiteral("x啦")));
    // The first unit of U+20000 is the high surrogate 0xD840, which is no ideograph by itself.
    EXPECT_FALSE(zh().isHan(ch(0x20000)));
    EXPECT_FALSE(zh().isHan(QString()));
}

TEST_F(ChineseUtilsTest, SearchKeysAndPinyin)
{
    zh().loadConfigPlan(rulefixtures::chinesePlan());

    // A key is trimmed and lowered before aliases are tried: " Lue " becomes "lue" and then "lv".
    EXPECT_EQ(zh().getSearchKey(QStringLiteral("  LA \t")), QStringLiteral("la"));
    EXPECT_EQ(zh().getSearchKey(QStringLiteral(" Lue ")), QStringLiteral("lv"));
    // An alias is applied once, not followed to the alias it names.
    EXPECT_EQ(zh().getSearchKey(QStringLiteral("nve")), QStringLiteral("lue"));
    // Text unknown to the plan comes back unchanged, so a non-empty key does not prove that the
    // text is pinyin.
    EXPECT_EQ(zh().getSearchKey(QStringLiteral("xyz")), QStringLiteral("xyz"));

    struct Case
    {
        const char *text;
        bool pinyin;
    };
    // isPinyin() ignores case but does not trim: " la" fails here although getSearchKey() would
    // turn it into "la". Aliases count as pinyin, even "nve", which only leads to another alias.
    const Case cases[] = {
        {"la", true},
        {"LA", true},
        {"lue", true},
        {"nve", true},
        {" la", false},
        {"la3", false},
        {"xyz", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zh().isPinyin(QString::fromUtf8(c.text)), c.pinyin) << c.text;
}

TEST_F(ChineseUtilsTest, SyllablesOfPinyinCharactersAndWords)
{
    rulefixtures::loadChinese();

    struct Case
    {
        const char *name;
        QString word;
        Syllable expected;
    };
    // "lue" becomes "lv" and gives l + v. "nve" becomes "lue" and stops there; that is an alias
    // and not a spelling of the plan, so the syllable stays empty although isPinyin() accepts the
    // word. A text starting with a Han character is looked up whole as Han and never retried as
    // pinyin, which is why "啦ma" gives nothing.
    const Case cases[] = {
        {"pinyin", QStringLiteral("ma"), syllable({"m"}, "a")},
        {"upper-case pinyin", QStringLiteral("MA"), syllable({"m"}, "a")},
        {"through an alias", QStringLiteral("lue"), syllable({"l"}, "v")},
        {"alias of an alias", QStringLiteral("nve"), Syllable()},
        {"character", QStringLiteral("啦"), syllable({"l"}, "a")},
        {"radical through its standard", ch(0x2F08), syllable({"r"}, "en")},
        {"stroke", ch(0x31D0), syllable({}, "i")},
        {"reading not in the plan", QStringLiteral("々"), Syllable()},
        {"two characters", QStringLiteral("啦啦"), Syllable()},
        {"a character first hides pinyin after it", QStringLiteral("啦ma"), Syllable()},
        {"neither", QStringLiteral("xyz"), Syllable()},
        {"digits stay", QStringLiteral("ma3"), Syllable()},
        {"empty", QString(), Syllable()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zh().getSyllableOfWord(c.word), c.expected);
    }
    EXPECT_EQ(zh().getSyllableOfPinyin(QString()), Syllable());
    // Called directly, the Han look-up gives the compatibility ideograph its reading "qi", split
    // into q and i.
    EXPECT_EQ(zh().getSyllableOfHan(ch(0xF900)), syllable({"q"}, "i"));
}

TEST_F(ChineseUtilsTest, GraphemesKeepTheWordAsWritten)
{
    rulefixtures::loadChinese();

    // Only the look-up ignores case; the grapheme keeps the capitals that the singer's text had.
    const Grapheme upper = zh().getGraphemeOfWord(QStringLiteral("LA"));
    EXPECT_EQ(upper.kind, Grapheme::Chinese);
    EXPECT_EQ(upper.text, QStringLiteral("LA"));
    EXPECT_EQ(upper.syllableIndex, 0);
    EXPECT_EQ(upper.syllableCount, 1);

    // A character without a reading is still a Chinese grapheme.
    EXPECT_EQ(zh().getGraphemeOfWord(QStringLiteral("好")).kind, Grapheme::Chinese);
    EXPECT_EQ(zh().getGraphemeOfWord(ch(0x31D0)).kind, Grapheme::Chinese);

    // An invalid grapheme carries no text, so the rejected word cannot be read back from it. The
    // digit in "ni3" is not stripped to rescue the syllable.
    for (const QString &word : {QStringLiteral("ni3"), QStringLiteral("xyz"), QString()}) {
        const Grapheme invalid = zh().getGraphemeOfWord(word);
        EXPECT_EQ(invalid.kind, Grapheme::Invalid) << word.toStdString();
        EXPECT_TRUE(invalid.text.isEmpty());
    }
}

TEST_F(ChineseUtilsTest, DefaultLyricAndSyllable)
{
    // The default lyric is there before this test loads anything, unlike the default syllable
    // below.
    EXPECT_EQ(zh().getDefaultGrapheme(), QStringLiteral("啦"));
    // Needs both the plan and the pinyin table.
    EXPECT_EQ(zh().getDefaultSyllable(), Syllable());
    zh().loadConfigPlan(rulefixtures::chinesePlan());
    // The plan alone is not enough: the character must first be read as "la" through the pinyin
    // table before the plan can split it into l + a.
    EXPECT_EQ(zh().getDefaultSyllable(), Syllable());
    rulefixtures::loadChinese();
    EXPECT_EQ(zh().getDefaultSyllable(), syllable({"l"}, "a"));
}
