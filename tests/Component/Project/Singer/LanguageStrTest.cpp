/*
 * Checks the conversion between language codes and the language enum, from text and from JSON,
 * including which inputs log a warning.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonValue>

#include "Component/Project/LanguageStr.h"
#include "support/LogCapture.h"

namespace {

using LanguageNS::Language;

TEST(LanguageStrTest, CodesReadCaseInsensitivelyAndWarnOnlyForText)
{
    // Case is ignored but spaces are not trimmed. Empty text counts as no language given and stays
    // silent, while unknown text is reported.
    const struct
    {
        const char *text;
        Language expected;
        bool warns;
    } cases[] = {
        {"CHN", Language::CHN, false},
        {"jpn", Language::JPN, false},
        {"Eng", Language::ENG, false},
        {"", Language::INVALID, false},
        {"KOR", Language::INVALID, true},
        {" CHN", Language::INVALID, true},
    };
    for (const auto &c : cases) {
        // A new capture for each row keeps one row's warning from counting for the next.
        LogCapture log;
        EXPECT_EQ(parseLanguageStr(c.text), c.expected) << c.text;
        EXPECT_EQ(log.contains("Unsupported language field"), c.warns) << c.text;
    }

    EXPECT_EQ(getLanguageStr(Language::JPN), "JPN");
    LogCapture log;
    EXPECT_TRUE(getLanguageStr(Language::INVALID).isEmpty());
    EXPECT_TRUE(log.contains("Invalid language enum value used."));
    EXPECT_EQ(getAllLanguages(), (QSet<Language> {Language::CHN, Language::JPN, Language::ENG}));
}

TEST(LanguageStrTest, JsonGivesStringsInOrder)
{
    const struct
    {
        // A lone string gives one language. In an array an unknown code or a non-string becomes
        // INVALID in its place, so positions still match; other values give an empty list.
        QJsonValue value;
        QList<Language> expected;
    } cases[] = {
        {QJsonValue("eng"), {Language::ENG}},
        {QJsonArray {"JPN", "CHN", "XX", 3},
            {Language::JPN, Language::CHN, Language::INVALID, Language::INVALID}},
        {QJsonValue(2), {}},
        {QJsonValue(), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(getLanguageFromJson(c.value), c.expected);
}

} // namespace
