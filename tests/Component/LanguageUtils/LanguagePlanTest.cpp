// Plans fill the phone tables of a rule object and its spelling dictionary; every load
// replaces what the plan feeds, and a member that is missing or mistyped empties its table.
#include <QJsonObject>

#include <gtest/gtest.h>

#include "Component/LanguageUtils/Chinese/ChineseUtils.h"
#include "Component/LanguageUtils/Japanese/JapaneseUtils.h"
#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/LanguageUtils/RuleFixtures.h"

using rulefixtures::json;
using rulefixtures::syllable;

namespace {

using PlanTest = RuleTablesTest;

ChineseUtils &zh()
{
    return *ChineseUtils::instance();
}

JapaneseUtils &jp()
{
    return *JapaneseUtils::instance();
}

} // namespace

TEST_F(PlanTest, DictionarySyllablesSplitAroundTheOneVowel)
{
    zh().loadConfigPlan(rulefixtures::chinesePlan());

    EXPECT_EQ(zh().getSyllableOfPinyin(QStringLiteral("ren")), syllable({"r"}, "en"));
    EXPECT_EQ(zh().getSyllableOfPinyin(QStringLiteral("yi")), syllable({}, "i"));
    // A vowel first and two phones after it: no head, two tails.
    EXPECT_EQ(zh().getSyllableOfPinyin(QStringLiteral("ong")), syllable({}, "o", {"n", "ng"}));
    // Two vowels make no syllable, but the spelling is still known.
    EXPECT_EQ(zh().getSyllableOfPinyin(QStringLiteral("ai")), Syllable());
    EXPECT_TRUE(zh().isPinyin(QStringLiteral("ai")));
}

TEST_F(PlanTest, PhoneTestsReadTheirClassesCaseSensitively)
{
    jp().loadConfigPlan(rulefixtures::japanesePlan());
    LanguageUtils *front = LanguageUtils::instance();
    const auto JPN = LanguageNS::Language::JPN;

    struct Case
    {
        const char *phone;
        bool supported;
        bool consonant;
        bool vowel;
    };
    const Case cases[] = {
        {"k", true, true, false},
        {"a", true, false, true},
        {"A", false, false, false},
        {"K", false, false, false},
        {"x", false, false, false},
        {"", false, false, false},
    };
    for (const Case &c : cases) {
        const QString phone = QString::fromUtf8(c.phone);
        SCOPED_TRACE(c.phone);
        EXPECT_EQ(jp().isSupportedPhone(phone), c.supported);
        EXPECT_EQ(jp().isConsonant(phone), c.consonant);
        EXPECT_EQ(jp().isVowel(phone), c.vowel);
        EXPECT_EQ(front->isSupportedPhone(JPN, phone), c.supported);
        EXPECT_EQ(front->isConsonant(JPN, phone), c.consonant);
        EXPECT_EQ(front->isVowel(JPN, phone), c.vowel);
        // The Chinese tables stay empty.
        EXPECT_FALSE(front->isSupportedPhone(LanguageNS::Language::CHN, phone));
    }
}

TEST_F(PlanTest, AMissingMemberEmptiesWhatAnEarlierPlanFilled)
{
    zh().loadConfigPlan(rulefixtures::chinesePlan());
    ASSERT_TRUE(zh().isPinyin(QStringLiteral("lue")));
    ASSERT_TRUE(zh().isPinyin(QStringLiteral("la")));

    zh().loadConfigPlan(json(R"({"phon_id": {"a": 1}})"));

    EXPECT_FALSE(zh().isPinyin(QStringLiteral("lue"))); // alias gone
    EXPECT_FALSE(zh().isPinyin(QStringLiteral("la"))); // dictionary gone
    EXPECT_FALSE(zh().isConsonant(QStringLiteral("l")));
    EXPECT_FALSE(zh().isVowel(QStringLiteral("a")));
    EXPECT_TRUE(zh().isSupportedPhone(QStringLiteral("a")));
    EXPECT_FALSE(zh().isSupportedPhone(QStringLiteral("l")));
}

TEST_F(PlanTest, WithoutPhoneClassesEveryDictionaryEntryIsEmptyButKnown)
{
    jp().loadConfigPlan(json(R"({"phon_id": {"k": 1, "a": 2}, "dict": {"ka": ["k", "a"]}})"));

    EXPECT_FALSE(jp().isConsonant(QStringLiteral("k")));
    EXPECT_FALSE(jp().isVowel(QStringLiteral("a")));
    EXPECT_TRUE(jp().isRomaji(QStringLiteral("ka")));
    EXPECT_EQ(jp().getSyllableOfRomaji(QStringLiteral("ka")), Syllable());
}

TEST_F(PlanTest, MistypedMembersReadAsEmptyOrZero)
{
    struct Case
    {
        const char *name;
        const char *plan;
    };
    // Each plan is loaded after the full one; none may keep what the full plan had in the
    // member it spoils, and none may crash.
    const Case cases[] = {
        {"phon_class an array", R"({"phon_class": ["k", "a"], "dict": {"ka": ["k", "a"]}})"},
        {"head and tail strings",
            R"({"phon_class": {"head": "k", "tail": "a"}, "dict": {"ka": ["k", "a"]}})"},
        {"dict an array", R"({"dict": ["ka"]})"},
        {"alias a string", R"({"syllable_alias": "shi", "dict": 3})"},
        {"phon_id an array", R"({"phon_id": ["k", "a"]})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        jp().loadConfigPlan(rulefixtures::japanesePlan());
        jp().loadConfigPlan(json(c.plan));
        EXPECT_FALSE(jp().isVowel(QStringLiteral("a")));
        EXPECT_FALSE(jp().isConsonant(QStringLiteral("k")));
        EXPECT_FALSE(jp().isSupportedPhone(QStringLiteral("k")));
        EXPECT_FALSE(jp().isRomaji(QStringLiteral("shi")));
        EXPECT_EQ(jp().getSyllableOfRomaji(QStringLiteral("ka")), Syllable());
    }
}

TEST_F(PlanTest, OddValuesInsideMembers)
{
    // Ids that are no whole number still make the phone supported; a class element or a
    // dictionary phone that is no string reads as the empty phone.
    jp().loadConfigPlan(json(R"({
        "phon_id": {"a": 3.5, "k": "7", "s": null, "big": 1e12},
        "phon_class": {"head": ["k", 4], "tail": ["a"]},
        "syllable_alias": {"shi": 5},
        "dict": {"ka": ["k", "a"], "kx": [1, "a"], "none": "ka", "": 7}
    })"));

    for (const char *phone : {"a", "k", "s", "big"})
        EXPECT_TRUE(jp().isSupportedPhone(QString::fromUtf8(phone))) << phone;
    EXPECT_TRUE(jp().isConsonant(QString()));
    EXPECT_FALSE(jp().isVowel(QString()));
    EXPECT_EQ(jp().getSyllableOfRomaji(QStringLiteral("ka")), syllable({"k"}, "a"));
    EXPECT_EQ(jp().getSyllableOfRomaji(QStringLiteral("kx")), syllable({""}, "a"));
    // "shi" is an alias of the empty spelling, which the dictionary holds (with no phones).
    EXPECT_TRUE(jp().isRomaji(QStringLiteral("shi")));
    EXPECT_EQ(jp().getSyllableOfRomaji(QStringLiteral("shi")), Syllable());
    EXPECT_TRUE(jp().isRomaji(QStringLiteral("none")));
}

TEST_F(PlanTest, VoicedUnlessListedUnvoiced)
{
    zh().loadConfigPlan(rulefixtures::chinesePlan());
    LanguageUtils *front = LanguageUtils::instance();
    const auto CHN = LanguageNS::Language::CHN;

    // Nothing listed: every phone, vowels and unknown ones included, is voiced.
    for (const char *phone : {"q", "a", "zz", ""})
        EXPECT_TRUE(front->isVoicedConsonant(CHN, QString::fromUtf8(phone))) << phone;

    zh().loadUnvoicedConsonants({QStringLiteral("q"), QStringLiteral("zh"), QStringLiteral("q")});
    EXPECT_FALSE(front->isVoicedConsonant(CHN, QStringLiteral("q")));
    EXPECT_FALSE(front->isVoicedConsonant(CHN, QStringLiteral("zh")));
    EXPECT_TRUE(front->isVoicedConsonant(CHN, QStringLiteral("Q")));
    EXPECT_TRUE(front->isVoicedConsonant(CHN, QStringLiteral("a")));
    // Per language: the Japanese set is untouched.
    EXPECT_TRUE(front->isVoicedConsonant(LanguageNS::Language::JPN, QStringLiteral("q")));

    // A new list replaces the old one.
    zh().loadUnvoicedConsonants({QStringLiteral("l")});
    EXPECT_TRUE(front->isVoicedConsonant(CHN, QStringLiteral("q")));
    EXPECT_FALSE(front->isVoicedConsonant(CHN, QStringLiteral("l")));
}
