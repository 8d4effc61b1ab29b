/*
 * Checks two conversions of InterfaceLanguage: from a value to its server head string, and from a
 * BCP 47 tag to an optional value.
 */
#include <gtest/gtest.h>

#include "Component/Plugin/Localize/InterfaceLanguage.h"

using InterfaceLanguageNS::InterfaceLanguage;

TEST(InterfaceLanguageTest, ServerHeadStringNamesEachLanguageAndOtherForAnyOtherValue)
{
    using InterfaceLanguageNS::getServerHeadStringForInterfaceLanguage;
    EXPECT_EQ(getServerHeadStringForInterfaceLanguage(InterfaceLanguage::Chinese), "CHN");
    EXPECT_EQ(getServerHeadStringForInterfaceLanguage(InterfaceLanguage::English), "ENG");
    EXPECT_EQ(getServerHeadStringForInterfaceLanguage(InterfaceLanguage::Japanese), "JPN");
    // The casts make values that match none of the three languages, one above and one below, and
    // both must end in the fallback string.
    EXPECT_EQ(getServerHeadStringForInterfaceLanguage(static_cast<InterfaceLanguage>(3)), "OTHER");
    EXPECT_EQ(getServerHeadStringForInterfaceLanguage(static_cast<InterfaceLanguage>(-1)), "OTHER");
}

TEST(InterfaceLanguageTest, Bcp47TagsAreRecognisedByCaseSensitivePrefix)
{
    struct Case
    {
        const char *tag;
        std::optional<InterfaceLanguage> expected;
    };
    // An unrecognised tag gives nullopt, not a default language. The fallback to English comes
    // later, in LocalizePlugin::resolveFromPreferredLanguages(), when no tag of the list was
    // recognised.
    const Case cases[] = {
        {"zh-Hans-CN", InterfaceLanguage::Chinese},
        {"zh", InterfaceLanguage::Chinese},
        {"ja-JP", InterfaceLanguage::Japanese},
        {"en-GB", InterfaceLanguage::English},
        {"ZH-CN", std::nullopt},
        {"fr-FR", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(InterfaceLanguageNS::getInterfaceLanguageFromBcp47(QString::fromLatin1(c.tag)),
            c.expected)
            << c.tag;
    }
}
