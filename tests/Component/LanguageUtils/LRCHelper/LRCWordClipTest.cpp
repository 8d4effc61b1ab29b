/*
 * Checks which graphemes a single word clip yields for its kind and text, field by field, and how
 * they read as text. For an English clip the tables decide the outcome: the text is tried as
 * pinyin, then romaji, then as a dictionary word, so the grapheme's kind can differ from the
 * clip's. The shared tables therefore have to be loaded before a clip is cut.
 */
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include "Component/LanguageUtils/LRCHelper/LRCWordClip.h"
#include "LRCFixtureLanguages.h"

namespace {

// The index counts from 0 while the shown suffix counts from 1: index 1 of 2 for "hello" reads
// "hello#2". A word that is not divided has index 0 and count 1.
struct Expected
{
    int kind;
    QString text;
    int syllableIndex;
    int syllableCount;
};

// The kind is a plain int, so a case can also carry a number such as 9, for which no graphemes are
// expected. An empty list stands for that outcome.
struct WordCase
{
    int kind;
    QString text;
    QList<Expected> graphemes;
};

// GoogleTest finds this overload by argument type and uses it to describe the parameter in its
// output.
void PrintTo(const WordCase &wordCase, std::ostream *os)
{
    *os << wordCase.kind << " \"" << wordCase.text.toStdString() << '"';
}

class LRCWordClipTest : public ::testing::TestWithParam<WordCase>
{
protected:
    void SetUp() override { loadLyricFixtureTables(); }
};

TEST_P(LRCWordClipTest, yieldsGraphemes)
{
    const WordCase &wordCase = GetParam();
    LRCWordClip clip;
    clip.kind = wordCase.kind;
    clip.text = wordCase.text;

    const QList<Grapheme> graphemes = clip.toGramphemeClips();

    // A wrong size ends the test before at() can run past the shorter list.
    ASSERT_EQ(graphemes.size(), wordCase.graphemes.size());
    for (qsizetype i = 0; i < graphemes.size(); ++i) {
        // Adds the index to each failure message of this round, since the lines below are the same
        // for every grapheme.
        SCOPED_TRACE(i);
        EXPECT_EQ(graphemes.at(i).kind, wordCase.graphemes.at(i).kind);
        EXPECT_EQ(graphemes.at(i).text, wordCase.graphemes.at(i).text);
        EXPECT_EQ(graphemes.at(i).syllableIndex, wordCase.graphemes.at(i).syllableIndex);
        EXPECT_EQ(graphemes.at(i).syllableCount, wordCase.graphemes.at(i).syllableCount);
    }
    // Asking again gives the same answer: the clip is not changed.
    EXPECT_EQ(clip.toGramphemeClips().size(), graphemes.size());
}

constexpr int kTenuto = Grapheme::Tenuto;
constexpr int kPlaceholder = Grapheme::Placeholder;
constexpr int kChinese = Grapheme::Chinese;
constexpr int kEnglish = Grapheme::English;
constexpr int kJapanese = Grapheme::Japanese;
const QString kHello = QStringLiteral("hello");

// "hello#9" asks for more syllables than there are and is clamped to the second, index 1.
// "hello#99999999999" does not fit a 32-bit int, counts as no choice at all and gives index 0.
// Digits are dropped from the word, so "he2llo" reads as the whole "hello" with both syllables,
// whereas "hello#x" becomes "hellox", which the dictionary lacks, and stays one grapheme.
INSTANTIATE_TEST_SUITE_P(Cases, LRCWordClipTest,
    ::testing::Values(
        // Marks, characters and kana groups give one grapheme.
        WordCase {kTenuto, "-", {{kTenuto, "-", 0, 1}}},
        WordCase {kPlaceholder, "?", {{kPlaceholder, "?", 0, 1}}},
        WordCase {kChinese, QStringLiteral("我"), {{kChinese, QStringLiteral("我"), 0, 1}}},
        WordCase {kJapanese, QStringLiteral("きゃ"), {{kJapanese, QStringLiteral("きゃ"), 0, 1}}},
        WordCase {kChinese, QStringLiteral("我2#"), {{kChinese, QStringLiteral("我"), 0, 1}}},
        // A whole English word: one grapheme per syllable.
        WordCase {kEnglish, kHello, {{kEnglish, kHello, 0, 2}, {kEnglish, kHello, 1, 2}}},
        WordCase {kEnglish, "he2llo", {{kEnglish, kHello, 0, 2}, {kEnglish, kHello, 1, 2}}},
        WordCase {kEnglish, "amazing",
            {{kEnglish, "amazing", 0, 3}, {kEnglish, "amazing", 1, 3},
                {kEnglish, "amazing", 2, 3}}},
        // Letters keep their case; the dictionary look-up ignores it.
        WordCase {kEnglish, "Hello", {{kEnglish, "Hello", 0, 2}, {kEnglish, "Hello", 1, 2}}},
        // A syllable choice picks one, clamped into the word; a bad one picks the first.
        WordCase {kEnglish, "hello#2", {{kEnglish, kHello, 1, 2}}},
        WordCase {kEnglish, "hello#9", {{kEnglish, kHello, 1, 2}}},
        WordCase {kEnglish, "hello#", {{kEnglish, kHello, 0, 2}}},
        WordCase {kEnglish, "hello#0", {{kEnglish, kHello, 0, 2}}},
        WordCase {kEnglish, "hello#99999999999", {{kEnglish, kHello, 0, 2}}},
        WordCase {kEnglish, "hel#2#lo", {{kEnglish, kHello, 1, 2}}},
        WordCase {kEnglish, "amazing#3", {{kEnglish, "amazing", 2, 3}}},
        // Letters after the "#" stay in the word.
        WordCase {kEnglish, "hello#x", {{kEnglish, "hellox", 0, 1}}},
        WordCase {kEnglish, "love#x", {{kEnglish, "lovex", 0, 1}}},
        // Unknown to the dictionary: one grapheme, shown without a suffix.
        WordCase {kEnglish, "zzyzx", {{kEnglish, "zzyzx", 0, 1}}},
        WordCase {kEnglish, "zzyzx#2", {{kEnglish, "zzyzx", 0, 1}}},
        WordCase {kEnglish, "love", {{kEnglish, "love", 0, 1}}},
        // Pinyin before romaji before English; the choice is ignored, the case kept.
        WordCase {kEnglish, "la", {{kChinese, "la", 0, 1}}},
        WordCase {kEnglish, "LA#2", {{kChinese, "LA", 0, 1}}},
        WordCase {kEnglish, "ma", {{kChinese, "ma", 0, 1}}},
        WordCase {kEnglish, "ka", {{kJapanese, "ka", 0, 1}}},
        WordCase {kEnglish, "KA2", {{kJapanese, "KA", 0, 1}}},
        // Nothing to cut.
        WordCase {kEnglish, "", {}}, WordCase {kTenuto, "", {}},
        WordCase {Grapheme::Invalid, kHello, {}}, WordCase {9, kHello, {}}));

TEST(LRCWordClipToString, showsTheSyllableSuffixOnlyForLongerWords)
{
    loadLyricFixtureTables();
    QStringList shown;
    for (const QString &text : {QStringLiteral("hello"), QStringLiteral("love")}) {
        // A new clip for each word, so nothing carries over from the one before.
        LRCWordClip clip;
        clip.kind = Grapheme::English;
        clip.text = text;
        for (const Grapheme &grapheme : clip.toGramphemeClips())
            shown.append(grapheme.toString());
    }
    // "hello" has two syllables and shows "#1" and "#2"; "love" has one, so its text stands
    // without a suffix.
    EXPECT_EQ(shown, QStringList({"hello#1", "hello#2", "love"}));
}

} // namespace
