/*
 * Checks by table how the kind of a grapheme decides its validity, language and printed text.
 */
#include <gtest/gtest.h>

#include "Component/Project/Grapheme.h"

namespace {

TEST(GraphemeTest, KindsPrintAndName)
{
    const struct
    {
        // The last two arguments are a syllable index counted from 0 and the syllable count: index
        // 2 of 3 prints as "hello#3", and without them no number is added.
        Grapheme grapheme;
        // Kinds 6 and -1 count as valid yet have no language and print nothing, so a valid
        // grapheme may still give empty text.
        bool valid;
        LanguageNS::Language language;
        QString text;
    } cases[] = {
        {Grapheme(), false, LanguageNS::Language::INVALID, ""},
        {Grapheme(1, "x"), true, LanguageNS::Language::INVALID, "-"},
        {Grapheme(2, "x"), true, LanguageNS::Language::INVALID, "?"},
        {Grapheme(3, "你"), true, LanguageNS::Language::CHN, "你"},
        {Grapheme(4, "hello", 0, 3), true, LanguageNS::Language::ENG, "hello#1"},
        {Grapheme(4, "hello", 2, 3), true, LanguageNS::Language::ENG, "hello#3"},
        {Grapheme(4, "hello"), true, LanguageNS::Language::ENG, "hello"},
        {Grapheme(5, "か"), true, LanguageNS::Language::JPN, "か"},
        {Grapheme(6, "x"), true, LanguageNS::Language::INVALID, ""},
        {Grapheme(-1, "x"), true, LanguageNS::Language::INVALID, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.grapheme.isValid(), c.valid) << c.grapheme.kind;
        EXPECT_EQ(c.grapheme.language(), c.language) << c.grapheme.kind;
        EXPECT_EQ(c.grapheme.toString(), c.text) << c.grapheme.kind;
    }
    EXPECT_EQ(Grapheme().syllableCount, 1);
}

} // namespace
