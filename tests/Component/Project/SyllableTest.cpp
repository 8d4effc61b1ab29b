#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>

#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/Project/Syllable.h"
#include "ProjectTestLanguages.h"

namespace {

using LanguageNS::Language;

class SyllableTest : public ::testing::Test
{
protected:
    void SetUp() override { installTestLanguagePlans(); }
};

Syllable make(const QList<QString> &head, const QString &vowel, const QList<QString> &tail)
{
    Syllable syllable;
    syllable.setHeadConsonants(head);
    syllable.setVowel(vowel);
    syllable.setTailConsonants(tail);
    return syllable;
}

TEST_F(SyllableTest, ParsesPhonesAroundExactlyOneVowel)
{
    const struct
    {
        Language language;
        QString text;
        Syllable expected;
    } cases[] = {
        {Language::JPN, "  k   a  t ", make({"k"}, "a", {"t"})},
        {Language::JPN, "a", make({}, "a", {})},
        {Language::CHN, "sh ang", make({"sh"}, "ang", {})},
        {Language::ENG, "d aa", make({"d"}, "aa", {})},
        // Consonants only, two vowels, nothing, or a language without these phones.
        {Language::JPN, "k t", Syllable()},
        {Language::JPN, "k a i", Syllable()},
        {Language::JPN, "   ", Syllable()},
        {Language::ENG, "k a", make({"k"}, "a", {})},
        {Language::INVALID, "k a", Syllable()},
        // Phones are compared case-sensitively.
        {Language::JPN, "K A", Syllable()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Syllable::fromString(c.language, c.text), c.expected) << c.text.toStdString();
}

TEST_F(SyllableTest, FailedParseKeepsTheSyllable)
{
    Syllable syllable = make({"k"}, "a", {});
    EXPECT_FALSE(syllable.parseString(Language::JPN, "k t"));
    EXPECT_FALSE(syllable.parseString(Language::JPN, "a i"));
    EXPECT_FALSE(syllable.parsePhonemes(Language::JPN, {}));
    EXPECT_EQ(syllable, make({"k"}, "a", {}));
    EXPECT_TRUE(syllable.parsePhonemes(Language::JPN, {"s", "u", "n"}));
    EXPECT_EQ(syllable, make({"s"}, "u", {"n"}));
}

TEST_F(SyllableTest, PrintsPhonemesWithSingleBlanks)
{
    EXPECT_EQ(make({"k"}, "a", {"t"}).toString(), "k a t");
    EXPECT_EQ(Syllable().toString(), "");
    EXPECT_EQ(make({"k"}, "", {}).toString(), "k");
    // The empty vowel is still joined.
    EXPECT_EQ(make({"k"}, "", {"t"}).toString(), "k  t");
    EXPECT_EQ(make({"k", "s"}, "a", {}).phonemes(), QList<QString>({"k", "s", "a"}));
    EXPECT_EQ(make({"k", "s"}, "a", {"t"}).headConsonantCount(), 2);

    QString debugText;
    QDebug(&debugText) << make({"k"}, "a", {"t"});
    EXPECT_EQ(debugText.trimmed(), "Syllable(k|a|t)");
}

TEST_F(SyllableTest, ValidityChecksEveryPhone)
{
    EXPECT_TRUE(make({"k"}, "a", {"t"}).isValidFor(Language::JPN));
    EXPECT_FALSE(make({"r"}, "a", {}).isValidFor(Language::CHN));
    EXPECT_FALSE(make({"x"}, "a", {}).isValidFor(Language::JPN));
    EXPECT_FALSE(make({"k"}, "x", {}).isValidFor(Language::JPN));
    EXPECT_FALSE(make({"k"}, "a", {"a"}).isValidFor(Language::JPN));
    EXPECT_FALSE(Syllable().isValidFor(Language::JPN));
}

TEST_F(SyllableTest, ComparesExactly)
{
    EXPECT_NE(make({"k"}, "a", {}), make({"K"}, "a", {}));
    EXPECT_NE(make({"k"}, "a", {}), make({}, "a", {"k"}));
    EXPECT_EQ(make({"k"}, "a", {}), make({"k"}, "a", {}));
}

TEST_F(SyllableTest, StreamsRoundTrip)
{
    const Syllable original = make({"k", "s"}, "a", {"t"});
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << original;
    }
    Syllable read = make({"x"}, "y", {"z"});
    QDataStream in(bytes);
    in >> read;
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_EQ(read, original);

    // Another marker is read, not compared.
    QByteArray other;
    {
        QDataStream out(&other, QIODevice::WriteOnly);
        out << QStringLiteral("_other") << QList<QString>({"n"}) << QStringLiteral("o")
            << QList<QString>();
    }
    QDataStream otherIn(other);
    otherIn >> read;
    EXPECT_EQ(read, make({"n"}, "o", {}));
}

TEST_F(SyllableTest, SyllablesOfGraphemesComeFromTheLanguagePlans)
{
    LanguageUtils *utils = LanguageUtils::instance();
    EXPECT_EQ(utils->getSyllableOfGrapheme(Language::JPN, "-"), Syllable());
    EXPECT_EQ(utils->getSyllableOfGrapheme(Language::JPN, "?"), make({"r"}, "a", {}));
    EXPECT_EQ(utils->getSyllableOfGrapheme(Language::INVALID, "?"), Syllable());
    EXPECT_EQ(utils->getSyllableOfGrapheme(Language::JPN, "KA"), make({"k"}, "a", {}));
    EXPECT_EQ(utils->getSyllableOfGrapheme(Language::JPN, "shi"), make({"s"}, "i", {}));
    EXPECT_EQ(utils->getSyllableOfGrapheme(Language::CHN, "ma3"), make({"m"}, "a", {}));
    EXPECT_EQ(utils->getSyllableOfGrapheme(Language::CHN, "xyz"), Syllable());
    EXPECT_EQ(utils->getDefaultGrapheme(Language::CHN), "啦");
    EXPECT_EQ(utils->getDefaultGrapheme(Language::JPN), "ra");
    EXPECT_EQ(utils->getDefaultGrapheme(Language::ENG), "da");
    EXPECT_EQ(utils->getDefaultGrapheme(Language::INVALID), "la");
    EXPECT_EQ(LanguageUtils::graphemeToWord("a1b#"), "ab");
}

} // namespace
