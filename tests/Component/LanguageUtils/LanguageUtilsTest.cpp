// The front: lyric marks, the word of a grapheme, forwarding by language with fixed answers
// for no language, and the syllable of a grapheme, English "word#N" included.
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/LanguageUtils/Chinese/ChineseUtils.h"
#include "Component/LanguageUtils/English/CMUDictHelper.h"
#include "Component/LanguageUtils/Japanese/JapaneseUtils.h"
#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/LanguageUtils/RuleFixtures.h"
#include "support/ChildTest.h"

using rulefixtures::ch;
using rulefixtures::syllable;

namespace {

constexpr auto CHN = LanguageNS::Language::CHN;
constexpr auto JPN = LanguageNS::Language::JPN;
constexpr auto ENG = LanguageNS::Language::ENG;
// At namespace scope the array behind this std::initializer_list lives for the whole run. The cast
// values, one of them negative, must be treated like INVALID.
const auto kNoLanguages = {LanguageNS::Language::INVALID, static_cast<LanguageNS::Language>(3),
    static_cast<LanguageNS::Language>(-7)};

// Fetches the instance at each call, so it needs a live registry; the teardown child builds its
// own LanguageUtils instead.
LanguageUtils &front()
{
    return *LanguageUtils::instance();
}

class LanguageUtilsTest : public RuleTablesTest
{
protected:
    void SetUp() override
    {
        // The base SetUp empties every rule table, so it must come before the loads or it would
        // wipe them. No English plan is loaded here, so ENG answers from an empty one.
        RuleTablesTest::SetUp();
        rulefixtures::loadChinese();
        rulefixtures::loadJapanese();
    }
};

// A made-up English word of two syllables, so that no real dictionary entry is touched.
class LanguageUtilsEnglishTest : public LanguageUtilsTest
{
protected:
    static inline const QString kWord = QStringLiteral("zorbel");

    void SetUp() override
    {
        LanguageUtilsTest::SetUp();
        // The outer list holds pronunciation options and the inner one the syllables of an option,
        // so the word gets a single option of two syllables.
        CMUDictHelper::instance()->insertIntoDictTree(kWord, {{first(), second()}});
    }
    void TearDown() override
    {
        // resetRuleTables does not touch CMUDictHelper, so without this step the word would stay
        // for later tests in the same process.
        CMUDictHelper::instance()->insertIntoDictTree(kWord, {});
        LanguageUtilsTest::TearDown();
    }

    static Syllable first() { return syllable({"z"}, "ao", {"r"}); }
    static Syllable second() { return syllable({"b"}, "eh", {"l"}); }
};

} // namespace

TEST(LanguageUtilsMarksTest, MarksCompareTheWholeText)
{
    struct Case
    {
        QString text;
        bool tenuto;
        bool placeholder;
        bool slash;
    };
    // A doubled mark, a trailing space, the full-width forms and a null string all miss, so prefix
    // matching, trimming or width folding would fail here.
    const Case cases[] = {
        {QStringLiteral("-"), true, false, false},
        {QStringLiteral("?"), false, true, false},
        {QStringLiteral("#"), false, false, true},
        {QStringLiteral("--"), false, false, false},
        {QStringLiteral("? "), false, false, false},
        {QStringLiteral("＃"), false, false, false},
        {QStringLiteral("－"), false, false, false},
        {QString(), false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(LanguageUtils::isTenuto(c.text), c.tenuto);
        EXPECT_EQ(LanguageUtils::isPlaceholder(c.text), c.placeholder);
        EXPECT_EQ(LanguageUtils::isSlash(c.text), c.slash);
    }
}

TEST(LanguageUtilsMarksTest, GraphemeToWordDropsAsciiDigitsAndSlashes)
{
    // Characters are removed wherever they stand, not just at the end: "a1b#" loses the 1 and the
    // # and becomes "ab". When nothing is left, the result equals QString(), since Qt compares
    // null and empty strings as equal.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("hello#2"), QStringLiteral("hello")},
        {QStringLiteral("ni3"), QStringLiteral("ni")},
        {QStringLiteral("a1b#"), QStringLiteral("ab")},
        {QStringLiteral("#12#"), QString()},
        {QStringLiteral("ma３"), QStringLiteral("ma３")}, // full-width digits stay
        {QStringLiteral("a＃b"), QStringLiteral("a＃b")},
        {QStringLiteral(" 啦 "), QStringLiteral(" 啦 ")},
    };
    for (const auto &[grapheme, word] : cases)
        EXPECT_EQ(LanguageUtils::graphemeToWord(grapheme), word) << grapheme.toStdString();
}

TEST_F(LanguageUtilsTest, NoLanguageGetsTheFixedAnswers)
{
    for (const LanguageNS::Language language : kNoLanguages) {
        SCOPED_TRACE(static_cast<int>(language));
        // Phones every loaded table knows.
        for (const QString &phone : {QStringLiteral("a"), QStringLiteral("k")}) {
            EXPECT_FALSE(front().isSupportedPhone(language, phone));
            EXPECT_FALSE(front().isConsonant(language, phone));
            EXPECT_FALSE(front().isVowel(language, phone));
            EXPECT_FALSE(front().isVoicedConsonant(language, phone));
        }
        EXPECT_EQ(front().getDefaultGrapheme(language), QStringLiteral("la"));
        EXPECT_EQ(front().getDefaultSyllable(language), Syllable());
        // The loaded tables know 啦, か, la and ka, so the empty results come from the language
        // value and not from missing entries. Even "?" gives nothing, because the default syllable
        // is empty here.
        for (const QString &text : {QStringLiteral("?"), QStringLiteral("la"), QStringLiteral("ka"),
                 QStringLiteral("啦"), QStringLiteral("か")}) {
            EXPECT_EQ(front().getSyllableOfGrapheme(language, text), Syllable());
            EXPECT_TRUE(front().getSyllablesOfWord(language, text).isEmpty());
            EXPECT_TRUE(front().getGraphemesOfWord(language, text).isEmpty());
            EXPECT_FALSE(front().isValidWord(language, text));
        }
    }
}

TEST_F(LanguageUtilsTest, ForwardsByLanguage)
{
    // Each phone is in one loaded plan and absent from the other: "en" is a Chinese vowel, "ky" a
    // Japanese consonant. A call sent to the wrong rule object would flip the answer.
    EXPECT_TRUE(front().isVowel(CHN, QStringLiteral("en")));
    EXPECT_FALSE(front().isVowel(JPN, QStringLiteral("en")));
    EXPECT_TRUE(front().isConsonant(JPN, QStringLiteral("ky")));
    EXPECT_FALSE(front().isConsonant(CHN, QStringLiteral("ky")));
    EXPECT_TRUE(front().isSupportedPhone(CHN, QStringLiteral("zh")));
    EXPECT_FALSE(front().isSupportedPhone(ENG, QStringLiteral("zh")));

    EXPECT_EQ(front().getDefaultGrapheme(CHN), QStringLiteral("啦"));
    EXPECT_EQ(front().getDefaultGrapheme(JPN), QStringLiteral("ra"));
    EXPECT_EQ(front().getDefaultGrapheme(ENG), QStringLiteral("da"));
    EXPECT_EQ(front().getDefaultSyllable(CHN), syllable({"l"}, "a"));
    EXPECT_EQ(front().getDefaultSyllable(JPN), syllable({"r"}, "a"));
}

TEST_F(LanguageUtilsTest, MarksGiveNoneOrTheDefaultSyllable)
{
    // The tenuto mark gives an empty syllable in each language, unlike "?", which takes the
    // language's default.
    for (const LanguageNS::Language language : {CHN, JPN, ENG, LanguageNS::Language::INVALID})
        EXPECT_EQ(front().getSyllableOfGrapheme(language, QStringLiteral("-")), Syllable());
    EXPECT_EQ(front().getSyllableOfGrapheme(JPN, QStringLiteral("?")), syllable({"r"}, "a"));
    EXPECT_EQ(front().getSyllableOfGrapheme(CHN, QStringLiteral("?")), syllable({"l"}, "a"));
    EXPECT_EQ(front().getSyllableOfGrapheme(LanguageNS::Language::INVALID, QStringLiteral("?")),
        Syllable());
}

TEST_F(LanguageUtilsTest, ChineseAndJapaneseGraphemesAndWords)
{
    struct Case
    {
        const char *name;
        LanguageNS::Language language;
        QString text;
        Syllable ofGrapheme; // getSyllableOfGrapheme, and getSyllablesOfWord's one entry
        int graphemes; // getGraphemesOfWord: 0 or 1, the word unchanged
    };
    // Lookup and splitting differ on digits: "ma3" loses its digit and gives m a, yet it splits
    // into no graphemes. U+2F08 goes through the variant map to 人, then ren, then r en, while its
    // grapheme keeps the radical. 好 has no entry in the pinyin table but still counts as a
    // character, so it gives one grapheme without a syllable. き is only part of the key きゃ, so by
    // itself it gives nothing.
    const Case cases[] = {
        {"pinyin with a tone digit", CHN, QStringLiteral("ma3"), syllable({"m"}, "a"), 0},
        {"pinyin", CHN, QStringLiteral("ni"), syllable({"n"}, "i"), 1},
        {"character", CHN, QStringLiteral("啦"), syllable({"l"}, "a"), 1},
        {"radical", CHN, ch(0x2F08), syllable({"r"}, "en"), 1},
        {"character with a slash", CHN, QStringLiteral("啦#"), syllable({"l"}, "a"), 1},
        {"character without a known reading", CHN, QStringLiteral("好"), Syllable(), 1},
        {"neither", CHN, QStringLiteral("xyz"), Syllable(), 0},
        {"kana", JPN, QStringLiteral("か"), syllable({"k"}, "a"), 1},
        {"romaji with a digit", JPN, QStringLiteral("ka1"), syllable({"k"}, "a"), 0},
        {"romaji in upper case", JPN, QStringLiteral("KA"), syllable({"k"}, "a"), 1},
        {"kana character of no word", JPN, QStringLiteral("き"), Syllable(), 0},
        {"Chinese to Japanese", JPN, QStringLiteral("啦"), Syllable(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(front().getSyllableOfGrapheme(c.language, c.text), c.ofGrapheme);
        const QList<Syllable> syllables = front().getSyllablesOfWord(c.language, c.text);
        // An empty vowel marks a syllable that was not found; the list is then empty rather than
        // holding one empty syllable.
        if (c.ofGrapheme.vowel().isEmpty())
            EXPECT_TRUE(syllables.isEmpty());
        else
            EXPECT_EQ(syllables, QList<Syllable> {c.ofGrapheme});
        const QList<Grapheme> graphemes = front().getGraphemesOfWord(c.language, c.text);
        ASSERT_EQ(graphemes.size(), c.graphemes);
        if (!graphemes.isEmpty()) {
            EXPECT_EQ(graphemes.first().text, c.text);
            EXPECT_EQ(graphemes.first().language(), c.language);
        }
    }
}

TEST_F(LanguageUtilsTest, ValidWords)
{
    struct Case
    {
        LanguageNS::Language language;
        QString text;
        bool valid;
    };
    // Validity is stricter than the grapheme lookup, which drops digits: "la3" is no word here.
    // Upper case makes no difference.
    const Case cases[] = {
        {CHN, QStringLiteral("啦"), true},
        {CHN, QStringLiteral("啦x"), true}, // the first character decides
        {CHN, ch(0x31D0), true},
        {CHN, QStringLiteral("LA"), true},
        {CHN, QStringLiteral("la3"), false},
        {CHN, QStringLiteral("か"), false},
        {JPN, QStringLiteral("か"), true},
        {JPN, QStringLiteral("shi"), true},
        {JPN, QStringLiteral("き"), false},
        {JPN, QStringLiteral("啦"), false},
        {ENG, QStringLiteral("啦"), false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(front().isValidWord(c.language, c.text), c.valid)
            << static_cast<int>(c.language) << " " << c.text.toStdString();
    }
}

TEST_F(LanguageUtilsEnglishTest, SyllableNumbersAfterTheSlash)
{
    const Syllable none;
    // The number after # counts from 1, so the index is the number minus 1, clamped to the
    // syllables there are. "zorbel#3" gives index 2, clamped to 1, the second; "zorbel#0" gives
    // -1, clamped to 0, the first. "#02" still reads as 2, but "+2" does not count as a number,
    // although QString::toInt would take it. One more than the largest int falls back to the first
    // syllable, not the last.
    const std::pair<QString, Syllable> cases[] = {
        {QStringLiteral("zorbel"), first()}, {QStringLiteral("zorbel#1"), first()},
        {QStringLiteral("zorbel#2"), second()}, {QStringLiteral("zorbel#02"), second()},
        {QStringLiteral("zorbel#3"), second()}, // clamped to the last
        {QStringLiteral("zorbel#0"), first()}, // index -1, clamped
        {QStringLiteral("zorbel#"), first()}, // no number: index 0
        {QStringLiteral("zorbel#x"), first()},
        {QStringLiteral("zorbel#２"), first()}, // full-width digit: no number
        {QStringLiteral("zorbel#+2"), first()},
        {QStringLiteral("zorbel#2147483647"), second()}, // still an int
        {QStringLiteral("zorbel#2147483648"), first()}, // too big: index -1
        {QStringLiteral("zorbel#99999999999"), first()},
        {QStringLiteral("a#b#c"), none}, // three parts
        {QStringLiteral("zorbel#2#"), none}, {QStringLiteral("#2"), none}, // no word
        {QStringLiteral("zor2bel"), first()}, // digits dropped
        {QStringLiteral("zor2bel#2"), second()}, // dropped by the English search key
        {QStringLiteral("ZORBEL#2"), second()},
        {QStringLiteral("zorbe#1"), none}, // a prefix is no word
    };
    for (const auto &[grapheme, expected] : cases)
        EXPECT_EQ(front().getSyllableOfGrapheme(ENG, grapheme), expected) << grapheme.toStdString();
}

TEST_F(LanguageUtilsEnglishTest, WordsGraphemesAndValidity)
{
    const QList<Syllable> both {first(), second()};
    EXPECT_EQ(front().getSyllablesOfWord(ENG, QStringLiteral("zor2bel#")), both);
    EXPECT_TRUE(front().getSyllablesOfWord(ENG, QStringLiteral("zorbe")).isEmpty());

    const QList<Grapheme> graphemes = front().getGraphemesOfWord(ENG, kWord);
    // One grapheme comes per syllable. The count must hold before at(1) is read, which needs an
    // index in range; index 1 is written as number 2, the form the syllable lookup takes.
    ASSERT_EQ(graphemes.size(), 2);
    EXPECT_EQ(graphemes.at(1).toString(), QStringLiteral("zorbel#2"));

    EXPECT_TRUE(front().isValidWord(ENG, QStringLiteral("Zorbel")));
    EXPECT_FALSE(front().isValidWord(ENG, QStringLiteral("zorbe")));
}

// While the registry tears the rule objects down, the front and the rule objects still
// answer, with the empty answers.
TEST(LanguageUtilsTeardownTest, AnswersDuringTeardown)
{
    // A child process is needed because destroyAll takes away shared objects that other tests of
    // this program use. It gets this environment plus the variable that lets DISABLED_Run do its
    // work.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QOV_LANGUAGE_TEARDOWN_CHILD"), QStringLiteral("1"));
    const qovtest::ChildRun run = qovtest::runTestInChild(
        QStringLiteral("LanguageUtilsTeardownChild.DISABLED_Run"), environment, 60000, true);
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.finished);
    // A crash shows up as a status other than NormalExit, and the exit code means nothing then, so
    // both are checked.
    EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << run.standardOutput.constData();
    EXPECT_EQ(run.exitCode, 0) << run.standardOutput.constData();
    // A skipped test, or a filter that matches none, also exits with 0. Looking for one passed
    // test in the output tells these apart from a real run.
    EXPECT_TRUE(run.standardOutput.contains("[  PASSED  ] 1 test"))
        << run.standardOutput.constData();
}

TEST(LanguageUtilsTeardownChild, DISABLED_Run)
{
    // googletest leaves out DISABLED_ tests unless told otherwise; the variable keeps the body
    // from tearing down a shared process when the disabled tests are run by hand.
    if (qEnvironmentVariable("QOV_LANGUAGE_TEARDOWN_CHILD") != QLatin1String("1"))
        GTEST_SKIP();
    // The tables are filled first, so that the empty answers below come from the teardown and not
    // from tables that were empty anyway.
    rulefixtures::loadChinese();
    rulefixtures::loadJapanese();
    // Objects of their own, as one a caller still holds would be.
    const LanguageUtils utils;
    const ChineseUtils chinese;
    const JapaneseUtils japanese;
    // The three stack objects are outside the registry and outlive this call, which is why the
    // checks below use them and not front().
    singletonHelper()->destroyAll();

    for (const LanguageNS::Language language : {CHN, JPN, ENG}) {
        SCOPED_TRACE(static_cast<int>(language));
        EXPECT_FALSE(utils.isSupportedPhone(language, QStringLiteral("a")));
        EXPECT_FALSE(utils.isVowel(language, QStringLiteral("a")));
        EXPECT_FALSE(utils.isConsonant(language, QStringLiteral("k")));
        EXPECT_FALSE(utils.isVoicedConsonant(language, QStringLiteral("k")));
        EXPECT_EQ(utils.getDefaultGrapheme(language), QStringLiteral("la"));
        EXPECT_EQ(utils.getDefaultSyllable(language), Syllable());
        for (const QString &text : {QStringLiteral("?"), QStringLiteral("ka"),
                 QStringLiteral("a#2"), QStringLiteral("啦")}) {
            EXPECT_EQ(utils.getSyllableOfGrapheme(language, text), Syllable());
            EXPECT_TRUE(utils.getSyllablesOfWord(language, text).isEmpty());
            EXPECT_TRUE(utils.getGraphemesOfWord(language, text).isEmpty());
            EXPECT_FALSE(utils.isValidWord(language, text));
        }
    }
    // The rule objects reach their helpers through the registry too.
    EXPECT_FALSE(chinese.isValidCharacter(ch(0x31D0)));
    EXPECT_EQ(chinese.toPinyin(QStringLiteral("啦")), QString());
    // The kana character set survives resetRuleTables, so false here means the helper could not be
    // reached, not that its set was emptied.
    EXPECT_FALSE(japanese.isKana(QStringLiteral("か")));
    EXPECT_FALSE(japanese.isValidCharacter(QChar(u'か')));
}
