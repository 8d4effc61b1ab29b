#include <gtest/gtest.h>

#include "Component/Project/Grapheme.h"

namespace {

Grapheme make(int kind, const QString &text, int index = 0, int count = 1)
{
    Grapheme grapheme;
    grapheme.kind = kind;
    grapheme.text = text;
    grapheme.syllableIndex = index;
    grapheme.syllableCount = count;
    return grapheme;
}

TEST(GraphemeTest, KindsPrintAndName)
{
    const struct
    {
        Grapheme grapheme;
        bool valid;
        LanguageNS::Language language;
        QString text;
    } cases[] = {
        {Grapheme(), false, LanguageNS::Language::INVALID, ""},
        {make(1, "x"), true, LanguageNS::Language::INVALID, "-"},
        {make(2, "x"), true, LanguageNS::Language::INVALID, "?"},
        {make(3, "你"), true, LanguageNS::Language::CHN, "你"},
        {make(4, "hello", 0, 3), true, LanguageNS::Language::ENG, "hello#1"},
        {make(4, "hello", 2, 3), true, LanguageNS::Language::ENG, "hello#3"},
        {make(4, "hello"), true, LanguageNS::Language::ENG, "hello"},
        {make(5, "か"), true, LanguageNS::Language::JPN, "か"},
        {make(6, "x"), true, LanguageNS::Language::INVALID, ""},
        {make(-1, "x"), true, LanguageNS::Language::INVALID, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.grapheme.isValid(), c.valid) << c.grapheme.kind;
        EXPECT_EQ(c.grapheme.language(), c.language) << c.grapheme.kind;
        EXPECT_EQ(c.grapheme.toString(), c.text) << c.grapheme.kind;
    }
    EXPECT_EQ(Grapheme().syllableCount, 1);
}

} // namespace
