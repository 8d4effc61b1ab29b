#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <memory>

#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibListSearchFilter.h"

namespace singerlib_test {
namespace {

using LanguageNS::Language;

std::shared_ptr<Singer> official(
    const QString &name, const QList<QString> &labels, Language language = Language::CHN)
{
    SingerMixInfo info;
    info.name = name;
    info.id = 1;
    return std::make_shared<OfficialSinger>(language, labels, info, QList<long long>(), false);
}

struct FilterCase
{
    const char *what;
    QString keyword;
    QList<QString> styles;
    QList<Language> languages;
    std::function<std::shared_ptr<Singer>()> singer;
    int expected;
};

TEST(SingerLibListSearchFilterTest, ScoresFollowTheThreeCriteria)
{
    const auto blank = [] { return std::shared_ptr<Singer>(std::make_shared<EmptySinger>()); };
    const std::vector<FilterCase> cases = {
        {"empty filter shows a singer", "", {}, {}, [] { return official("Aurora", {"Pop"}); }, 1},
        {"empty filter shows the blank voice", "", {}, {}, blank, 1},
        {"#Pop takes the label whole", "#Pop", {}, {}, [] { return official("A", {"Pop"}); }, 1},
        {"#Pop is case-sensitive", "#Pop", {}, {}, [] { return official("A", {"pop"}); }, 0},
        {"#Pop is no substring", "#Pop", {}, {}, [] { return official("A", {"Pop Rock"}); }, 0},
        {"#Pop never looks at the name", "#Pop", {}, {}, [] { return official("Pop", {}); }, 0},
        {"pop is a case-free substring", "pop", {}, {}, [] { return official("A", {"Pop Rock"}); },
            1},
        {"pop falls back on the name", "pop", {}, {}, [] { return official("Popcorn", {"Jazz"}); },
            1},
        {"##Pop wants the label #Pop", "##Pop", {}, {}, [] { return official("A", {"#Pop"}); }, 1},
        {"##Pop misses Pop", "##Pop", {}, {}, [] { return official("A", {"Pop"}); }, 0},
        {"one of two words", "soft rock", {}, {},
            [] {
                return official("A", {"Soft", "Jazz"});
            },
            1},
        {"both words", "soft rock", {}, {},
            [] {
                return official("A", {"Soft", "Rock"});
            },
            2},
        {"a repeated word counts again", "rock rock", {}, {},
            [] { return official("A", {"Rock"}); }, 2},
        {"a tab stays inside the word", "soft\trock", {}, {},
            [] {
                return official("A", {"Soft", "Rock"});
            },
            0},
        {"a full-width space stays inside the word", QString::fromUtf8("soft\u3000rock"), {}, {},
            [] {
                return official("A", {"Soft", "Rock"});
            },
            0},
        {"\"#\" alone is inactive", "#", {}, {}, [] { return official("A", {}); }, 1},
        {"\"#\" and blanks leave the styles to decide", " # # ", {"A"}, {},
            [] { return official("A", {"B"}); }, 0},
        {"style A of A, B", "", {"A", "B"}, {}, [] { return official("X", {"A"}); }, 1},
        {"styles A and B", "", {"A", "B"}, {},
            [] {
                return official("X", {"B", "A"});
            },
            2},
        {"neither style hides whatever the keyword says", "x", {"A", "B"}, {},
            [] { return official("x", {"C"}); }, 0},
        {"language -1 alone is inactive", "", {}, {Language::INVALID},
            [] { return official("A", {}, Language::ENG); }, 1},
        {"language -1 alone keeps the blank voice", "", {}, {Language::INVALID}, blank, 1},
        {"an active language hides the blank voice", "", {},
            {Language::CHN, Language::ENG, Language::JPN}, blank, 0},
        {"one language of two", "", {}, {Language::ENG, Language::JPN},
            [] { return official("A", {}, Language::JPN); }, 1},
        {"another language", "", {}, {Language::ENG, Language::INVALID},
            [] { return official("A", {}, Language::CHN); }, 0},
        {"weight 3", "lyric", {"Pop"}, {Language::CHN},
            [] {
                return official("A", {"Lyrical", "Pop"});
            },
            3},
        {"a failing language hides the other points", "lyric", {"Pop"}, {Language::JPN},
            [] {
                return official("A", {"Lyrical", "Pop"});
            },
            0},
    };
    for (const FilterCase &c : cases) {
        SingerLibListSearchFilter filter;
        filter.setKeywordFilter(c.keyword);
        filter.setStyleLabelFilter(c.styles);
        filter.setNativeLanguageFilter(c.languages);
        EXPECT_EQ(filter.matches(c.singer()), c.expected) << c.what;
    }
}

TEST(SingerLibListSearchFilterTest, SubScoresAreInactiveWhenNothingIsSet)
{
    SingerLibListSearchFilter filter;
    const auto singer = official("A", {"Pop"});
    EXPECT_TRUE(filter.isEmpty());
    EXPECT_EQ(filter.matchesKeywordFilter(singer), -1);
    EXPECT_EQ(filter.matchesStyleLabelFilter(singer), -1);
    EXPECT_EQ(filter.matchesNativeLanguageFilter(singer), -1);

    // "#" alone leaves the keyword inactive, but it is a filter all the same.
    filter.setKeywordFilter("#");
    EXPECT_EQ(filter.matchesKeywordFilter(singer), -1);
    EXPECT_FALSE(filter.isEmpty());
}

TEST(SingerLibListSearchFilterTest, OneSignalPairPerRealChange)
{
    SingerLibListSearchFilter filter;
    QSignalSpy any(&filter, &SingerLibListSearchFilter::filterChanged);
    QSignalSpy keyword(&filter, &SingerLibListSearchFilter::keywordFilterStrChanged);
    QSignalSpy styles(&filter, &SingerLibListSearchFilter::styleLabelFilterChanged);
    QSignalSpy languages(&filter, &SingerLibListSearchFilter::nativeLanguageFilterChanged);
    const auto counts = [&] {
        return std::vector<qsizetype> {any.size(), keyword.size(), styles.size(), languages.size()};
    };

    filter.resetKeywordFilter();
    filter.resetStyleLabelFilter();
    filter.resetNativeLanguageFilter();
    EXPECT_EQ(counts(), (std::vector<qsizetype> {0, 0, 0, 0})) << "resets of an empty filter";

    filter.setKeywordFilter("Pop");
    filter.setKeywordFilter("Pop");
    EXPECT_EQ(counts(), (std::vector<qsizetype> {1, 1, 0, 0})) << "the same keyword twice";
    filter.setKeywordFilter("pop");
    EXPECT_EQ(counts(), (std::vector<qsizetype> {2, 2, 0, 0})) << "the case is a change";

    filter.setStyleLabelFilter({"A", "B"});
    filter.setStyleLabelFilter({"A", "B"});
    filter.setStyleLabelFilter({"B", "A"});
    EXPECT_EQ(counts(), (std::vector<qsizetype> {4, 2, 2, 0})) << "another order is a change";

    filter.setNativeLanguageFilter({Language::CHN});
    filter.setNativeLanguageFilter({Language::CHN});
    EXPECT_EQ(counts(), (std::vector<qsizetype> {5, 2, 2, 1}));

    // The specific signal comes first: a listener of filterChanged sees the new value.
    QString seen;
    QObject::connect(&filter, &SingerLibListSearchFilter::filterChanged, &filter,
        [&] { seen = filter.keywordFilter(); });
    filter.resetKeywordFilter();
    filter.resetStyleLabelFilter();
    filter.resetNativeLanguageFilter();
    EXPECT_EQ(counts(), (std::vector<qsizetype> {8, 3, 3, 2}));
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(filter.isEmpty());
}

} // namespace
} // namespace singerlib_test
