/*
 * Follows lyric text from the raw string to its graphemes. The first tests look at normalising and
 * at cutting at blanks, which need no language tables. The later ones run the whole way through
 * splitToGraphemes and use a fixture that reloads the shared tables before each test, because the
 * reading of a word depends on them.
 */
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "Component/LanguageUtils/LRCHelper/LRCSplitter.h"
#include "LRCFixtureLanguages.h"

namespace {

QStringList textsOf(const QList<LRCTextClip> &clips)
{
    QStringList texts;
    for (const LRCTextClip &clip : clips)
        texts.append(clip.text);
    return texts;
}

struct ClipCase
{
    QString lyric;
    QStringList clips;
};

void PrintTo(const ClipCase &clipCase, std::ostream *os)
{
    *os << '"' << clipCase.lyric.toStdString() << '"';
}

class LRCSplitterClipTest : public ::testing::TestWithParam<ClipCase>
{
};

TEST_P(LRCSplitterClipTest, normalisesAndCutsAtBlanks)
{
    const QList<LRCTextClip> clips = LRCSplitter().toTextClips(GetParam().lyric);

    EXPECT_EQ(textsOf(clips), GetParam().clips);
    // At this stage a clip holds just its text; the language clips appear when the clip itself is
    // cut.
    for (const LRCTextClip &clip : clips)
        EXPECT_TRUE(clip.languageClips.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, LRCSplitterClipTest,
    ::testing::Values(ClipCase {"", {}}, ClipCase {QStringLiteral(" \t\n\u3000 "), {}},
        ClipCase {" la\tla\n\nla  ", {"la", "la", "la"}},
        ClipCase {QStringLiteral("la\u3000la\r\nla"), {"la", "la", "la"}},
        ClipCase {QStringLiteral("a\u2014b a\u30FCb"), {"a-b", "a-b"}},
        ClipCase {QStringLiteral("\uFF1F"), {"?"}}, ClipCase {"- - ?", {"-", "-", "?"}},
        ClipCase {QStringLiteral("\u201CHello\u201D"), {"'Hello'"}},
        ClipCase {QStringLiteral("don\u2019t"), {"don't"}},
        ClipCase {QStringLiteral("我love你"), {QStringLiteral("我love你")}}));

TEST(LRCSplitterQuotes, everyQuotationMarkBecomesTheApostrophe)
{
    const char16_t quotes[] = {u'\u00AB', u'\u2039', u'\u00BB', u'\u203A', u'\u201E', u'\u201C',
        u'\u201F', u'\u201D', u'\u2019', u'"', u'\u275D', u'\u275E', u'\u276E', u'\u276F',
        u'\u2E42', u'\u301D', u'\u301E', u'\u301F', u'\uFF02', u'\u201A', u'\u2018', u'\u201B',
        u'\u275B', u'\u275C', u'\u275F'};
    QString text;
    for (const char16_t quote : quotes)
        text.append(QChar(quote));

    // 25 is the number of entries in the array above and must change with it. Each mark is
    // replaced one for one, so the length of the text stays the same.
    EXPECT_EQ(LRCSplitter().validateQuote(text), QString(25, QLatin1Char('\'')));
}

class LRCSplitterTest : public ::testing::Test
{
protected:
    void SetUp() override { loadLyricFixtureTables(); }
};

TEST_F(LRCSplitterTest, gathersTheGraphemesOfEveryClipInTextOrder)
{
    const QList<Grapheme> graphemes = LRCSplitter().splitToGraphemes(
        QStringLiteral("  我love你 hello\u2014\uFF1F  hello#2\tさ\u30FC "));

    // A plain "hello" expands to both of its syllables, while "hello#2" gives the second one
    // alone. The blank-separated parts yield 3, 4, 1 and 2 graphemes, ten in all.
    EXPECT_EQ(shownGraphemes(graphemes),
        QStringList({QStringLiteral("我"), "love", QStringLiteral("你"), "hello#1", "hello#2", "-",
            "?", "hello#2", QStringLiteral("さ"), "-"}));
    for (const Grapheme &grapheme : graphemes)
        EXPECT_NE(grapheme.kind, Grapheme::Invalid);
}

TEST_F(LRCSplitterTest, marksOnlyGiveTenutoAndPlaceholderGraphemes)
{
    const QList<Grapheme> graphemes = LRCSplitter().splitToGraphemes("- - ?");

    // Stops the test here on a wrong size, since at() below must not go past the end.
    ASSERT_EQ(graphemes.size(), 3);
    EXPECT_EQ(graphemes.at(0).kind, Grapheme::Tenuto);
    EXPECT_EQ(graphemes.at(1).kind, Grapheme::Tenuto);
    EXPECT_EQ(graphemes.at(2).kind, Grapheme::Placeholder);
    EXPECT_EQ(graphemes.at(2).text, "?");
}

TEST_F(LRCSplitterTest, emptyOrUnreadableTextGivesNoGraphemes)
{
    // The last text is not blank: it is cut into "12" and "#3", but neither holds a character that
    // can start a language clip.
    const LRCSplitter splitter;
    for (const QString &lyric :
        {QString(), QStringLiteral(" \n\t"), QStringLiteral("，。！"), QStringLiteral("12 #3")})
        EXPECT_TRUE(splitter.splitToGraphemes(lyric).isEmpty()) << lyric.toStdString();
}

// "don't" is accepted although the fixture dictionary has no entry for it, so the answer does not
// depend on a word being listed.
TEST_F(LRCSplitterTest, maybeEnglishGraphemeIgnoresTheSyllableSuffix)
{
    const LRCSplitter splitter;
    EXPECT_TRUE(splitter.maybeEnglishGrapheme("hello"));
    EXPECT_TRUE(splitter.maybeEnglishGrapheme("hello#2"));
    EXPECT_TRUE(splitter.maybeEnglishGrapheme("don't"));
    EXPECT_FALSE(splitter.maybeEnglishGrapheme(QStringLiteral("你")));
    EXPECT_FALSE(splitter.maybeEnglishGrapheme("-"));
    EXPECT_FALSE(splitter.maybeEnglishGrapheme(""));
}

} // namespace
