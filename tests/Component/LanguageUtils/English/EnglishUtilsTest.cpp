/*
 * Checks English word handling against a four-line pronunciation dictionary held in memory. The
 * fixture loads it into the shared CMUDictHelper before each test, and the tests then question the
 * EnglishUtils singleton, whose word lookups, syllables and graphemes are answered from it. Some
 * tests swap the dictionary or load a plan and an unvoiced list into the same shared objects, so
 * they rely on the fixture's set-up and tear-down to keep one test's state out of the next.
 */
#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

#include "Component/LanguageUtils/English/CMUDictHelper.h"
#include "Component/LanguageUtils/English/EnglishUtils.h"
#include "Component/LanguageUtils/RuleFixtures.h"
#include "support/LogCapture.h"

using rulefixtures::syllable;

namespace {

EnglishUtils *english()
{
    return EnglishUtils::instance();
}

// The literals join into one raw text with an entry per line; " - " separates syllables. HELLO(2)
// differs from HELLO only in its first vowel, so a lookup that took the variant would yield "eh"
// instead of "ah".
const QByteArray kDictionary = "HELLO  HH AH0 - L OW1\n"
                               "HELLO(2)  HH EH0 - L OW1\n"
                               "DA  D AA1\n"
                               "DON'T  D OW1 N T\n";

// Expected reading of "hello": "HH AH0 - L OW1" splits into hh+ah and l+ow, in lower case and
// without the stress digits.
const Syllable kHh = syllable({QStringLiteral("hh")}, QStringLiteral("ah"));
const Syllable kLow = syllable({QStringLiteral("l")}, QStringLiteral("ow"));

// Empty plans and unvoiced sets, the small dictionary above; empty again afterwards.
class EnglishUtilsTest : public RuleTablesTest
{
protected:
    void SetUp() override
    {
        RuleTablesTest::SetUp();
        // A failed assertion here makes GoogleTest skip the test body, so no test runs on a
        // missing dictionary.
        ASSERT_TRUE(CMUDictHelper::instance()->loadDictFromRaw(kDictionary));
    }
    void TearDown() override
    {
        CMUDictHelper::instance()->loadDictFromRaw({});
        RuleTablesTest::TearDown();
    }
};

TEST_F(EnglishUtilsTest, ValidCharactersAndTexts)
{
    // '[' directly follows 'Z' and '`' directly precedes 'a' in ASCII, so they catch a letter
    // range that is one too wide. The typographic apostrophe U+2019 is refused although the plain
    // one is accepted.
    const struct
    {
        char16_t unit;
        bool valid;
    } characters[] = {{u'a', true}, {u'Z', true}, {u'\'', true}, {u'é', false}, {u'-', false},
        {u'1', false}, {u'\u2019', false}, {u' ', false}, {u'[', false}, {u'`', false}};
    for (const auto &c : characters) {
        SCOPED_TRACE(int(c.unit));
        EXPECT_EQ(EnglishUtils::isValidCharacter(QChar(c.unit)), c.valid);
        EXPECT_EQ(EnglishUtils::isValidCharacter(QString(QChar(c.unit))), c.valid);
    }
    // The string overload wants exactly one character: "ab" fails although both letters are valid.
    EXPECT_FALSE(EnglishUtils::isValidCharacter(QString()));
    EXPECT_FALSE(EnglishUtils::isValidCharacter(QStringLiteral("ab")));

    const struct
    {
        const char *text;
        bool english;
    } texts[] = {{"don't", true}, {"Hello", true}, {"", false}, {"hello world", false},
        {"hello2", false}, {"caf\xC3\xA9", false}};
    for (const auto &t : texts) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(EnglishUtils::isEnglishText(QString::fromUtf8(t.text)), t.english);
    }
}

TEST_F(EnglishUtilsTest, SearchKeyAndKnownWords)
{
    // The key is trimmed, lower-cased and stripped of '#' and digits: "  Don't#2 " becomes
    // "don't", "HE1LLO" becomes "hello", and "#12" leaves nothing.
    const struct
    {
        const char *text;
        const char *key;
        bool known;
    } cases[] = {
        {"  Don't#2 ", "don't", true},
        {"HE1LLO", "hello", true},
        {"HELLO", "hello", true},
        {"hello#2", "hello", true},
        {"hello world", "hello world", false}, // inner blanks stay
        {"hel", "hel", false}, // a prefix only
        {"", "", false},
        {"#12", "", false},
    };
    // Must exist before the loop so that it captures messages logged by the lookups.
    LogCapture log;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(EnglishUtils::getSearchKey(text), QString::fromUtf8(c.key));
        EXPECT_EQ(english()->isEnglishWord(text), c.known);
        EXPECT_EQ(english()->getSyllablesOfWord(text).isEmpty(), !c.known);
    }
    // An empty key is unknown, not a caller error of the dictionary.
    EXPECT_EQ(log.count(QtCriticalMsg), 0);
}

TEST_F(EnglishUtilsTest, SyllableOfGraphemeClampsTheIndex)
{
    // "hello" has indices 0 and 1, so 5 is pulled down to 1 and -3 up to 0. An unknown word has no
    // syllable to clamp to and gives a default Syllable.
    const struct
    {
        const char *text;
        int index;
        Syllable expected;
    } cases[] = {
        {"hello", 0, kHh},
        {"hello", 1, kLow},
        {"hello", 5, kLow},
        {"hello", -3, kHh},
        {"Hello#2", 1, kLow},
        {"qqq", 0, Syllable {}},
        {"", 0, Syllable {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.index);
        EXPECT_EQ(english()->getSyllableOfGrapheme(QString::fromUtf8(c.text), c.index), c.expected);
    }
    EXPECT_EQ(
        english()->getSyllablesOfWord(QStringLiteral("hello")), (QList<Syllable> {kHh, kLow}));
}

TEST_F(EnglishUtilsTest, GraphemesKeepTheWordAsPassed)
{
    for (const QString &word : {QStringLiteral("Hello"), QStringLiteral("hello#2")}) {
        SCOPED_TRACE(word.toStdString());
        const QList<Grapheme> graphemes = english()->getGraphemesOfWord(word);
        // Stops before the indexing below could run past a shorter list.
        ASSERT_EQ(graphemes.size(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(graphemes[i].kind, Grapheme::English);
            // The lookup ignores case and suffix, but the text keeps both; "hello#2" still yields
            // both syllables, not just the second.
            EXPECT_EQ(graphemes[i].text, word);
            EXPECT_EQ(graphemes[i].syllableIndex, i);
            EXPECT_EQ(graphemes[i].syllableCount, 2);
        }
    }
    // The printed number is one-based: syllableIndex 1 becomes "#2", a suffix that the search key
    // drops again.
    EXPECT_EQ(english()->getGraphemesOfWord(QStringLiteral("Hello")).constLast().toString(),
        QStringLiteral("Hello#2"));
    EXPECT_TRUE(english()->getGraphemesOfWord(QStringLiteral("qqq")).isEmpty());
    EXPECT_TRUE(english()->getGraphemesOfWord(QString()).isEmpty());
}

TEST_F(EnglishUtilsTest, DefaultSyllableFollowsTheLoadedDictionary)
{
    EXPECT_EQ(english()->getDefaultGrapheme(), QStringLiteral("da"));
    EXPECT_EQ(
        english()->getDefaultSyllable(), syllable({QStringLiteral("d")}, QStringLiteral("aa")));

    // Loading replaces the entries instead of merging them, and an empty text counts as success.
    // The default word stays "da", but its syllable is looked up afresh, going from d+aa to empty
    // to d+ah.
    ASSERT_TRUE(CMUDictHelper::instance()->loadDictFromRaw({}));
    EXPECT_EQ(english()->getDefaultSyllable(), Syllable {});
    EXPECT_EQ(english()->getDefaultGrapheme(), QStringLiteral("da"));
    EXPECT_FALSE(english()->isEnglishWord(QStringLiteral("hello")));

    ASSERT_TRUE(CMUDictHelper::instance()->loadDictFromRaw("DA  D AH0\n"));
    EXPECT_EQ(
        english()->getDefaultSyllable(), syllable({QStringLiteral("d")}, QStringLiteral("ah")));
}

TEST_F(EnglishUtilsTest, PhoneTestsComeFromThePlanAndTheUnvoicedList)
{
    // A plan without "tail": no vowels, while the dictionary's syllables keep theirs.
    english()->loadConfigPlan(rulefixtures::json(R"({
        "phon_id": {"hh": 1, "l": 2, "ah": 3},
        "phon_class": {"head": ["hh", "l"]},
        "syllable_alias": {"x": "hh"}
    })"));
    // Support follows "phon_id"; "x" appears only as an alias, so it isn't supported.
    EXPECT_TRUE(english()->isSupportedPhone(QStringLiteral("ah")));
    EXPECT_FALSE(english()->isSupportedPhone(QStringLiteral("x")));
    EXPECT_TRUE(english()->isConsonant(QStringLiteral("hh")));
    // Phones are matched case-sensitively, unlike words.
    EXPECT_FALSE(english()->isConsonant(QStringLiteral("HH")));
    EXPECT_FALSE(english()->isVowel(QStringLiteral("ah")));
    EXPECT_EQ(english()->getSyllableOfGrapheme(QStringLiteral("hello"), 0), kHh);

    // Voiced unless listed, consonant or not.
    EXPECT_TRUE(english()->isVoicedConsonant(QStringLiteral("hh")));
    EXPECT_TRUE(english()->isVoicedConsonant(QStringLiteral("ah")));
    // The list alone decides: "hh" turns unvoiced, while the vowel "ah" still passes because
    // membership in "head" isn't checked.
    english()->loadUnvoicedConsonants({QStringLiteral("hh")});
    EXPECT_FALSE(english()->isVoicedConsonant(QStringLiteral("hh")));
    EXPECT_TRUE(english()->isVoicedConsonant(QStringLiteral("ah")));
}

} // namespace
