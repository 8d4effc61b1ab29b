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
}

// Streams that must not change the syllable: each ends in a failed status instead.
TEST_F(SyllableTest, StreamsThatDoNotReadLeaveTheSyllable)
{
    auto stream = [](const QString &marker, quint32 headCount, const QList<QString> &headItems,
                      bool withRest) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << marker << headCount;
        for (const QString &phone : headItems)
            out << phone;
        if (withRest)
            out << QStringLiteral("a") << QList<QString>();
        return bytes;
    };
    const struct
    {
        const char *name;
        QByteArray bytes;
        QDataStream::Status status;
    } cases[] = {
        // A null marker and a head list of 0xfffffffe phones, in 8 bytes.
        {"8 bytes asking for 4G phones", QByteArray::fromHex("fffffffffffffffe"),
            QDataStream::ReadCorruptData},
        {"marker then 4G phones", stream("_word", 0xfffffffe, {}, false),
            QDataStream::ReadCorruptData},
        {"another marker", stream("_other", 1, {"n"}, true), QDataStream::ReadCorruptData},
        {"count beyond the bytes left", stream("_word", 3, {"k"}, false),
            QDataStream::ReadCorruptData},
        {"more phones than a syllable holds", stream("_word", 65, QList<QString>(65), true),
            QDataStream::ReadCorruptData},
        {"list cut short", stream("_word", 2, {"kkkk"}, false), QDataStream::ReadPastEnd},
        {"no vowel", stream("_word", 1, {"k"}, false), QDataStream::ReadPastEnd},
        {"empty", QByteArray(), QDataStream::ReadPastEnd},
    };
    const Syllable before = make({"x"}, "y", {"z"});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Syllable read = before;
        QDataStream in(c.bytes);
        in >> read;
        EXPECT_EQ(in.status(), c.status);
        EXPECT_EQ(read, before);
    }

    // The longest list a syllable may hold still reads.
    Syllable read;
    QDataStream in(stream("_word", 64, QList<QString>(64, "k"), true));
    in >> read;
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_EQ(read.headConsonantCount(), 64);
    EXPECT_EQ(read.vowel(), "a");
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
