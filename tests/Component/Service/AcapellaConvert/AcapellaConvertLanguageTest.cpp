/*
 * Pins the number, code, label and short name of each language and checks that codes convert back,
 * with unknown input giving an empty text or the caller's fallback.
 */
#include <gtest/gtest.h>

#include "Component/Service/AcapellaConvert/AcapellaConvertLanguage.h"

using namespace AcapellaConvert;

TEST(AcapellaConvertLanguageTest, EachLanguageHasItsCodeAndLabelInBothSpellings)
{
    struct Case
    {
        AcapellaConvertLanguage language;
        AcapellaConvertLanguage shortName;
        int value;
        const char *code;
        const char *label;
    };
    const Case cases[] = {
        {Chinese, CH, 0, "ch", "中文"},
        {English, EN, 1, "en", "英语"},
        {Japanese, JP, 2, "jp", "日语"},
    };
    // Each row goes from enumerator to text and back again, so a change to one direction only is
    // noticed.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.language, c.shortName);
        EXPECT_EQ(int(c.language), c.value);
        EXPECT_EQ(fromEnum(c.language), QString::fromUtf8(c.code));
        EXPECT_EQ(fromEnumForSensors(c.language), QString::fromUtf8(c.label));
        EXPECT_EQ(getVtLangEnumfromStr(QString::fromUtf8(c.code), Chinese), c.language);
    }
}

TEST(AcapellaConvertLanguageTest, UnknownValuesAndCodesGiveNothingOrTheFallback)
{
    // Just below the range, just above it, and further out.
    for (int value : {-1, 3, 7}) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(fromEnum(AcapellaConvertLanguage(value)).isEmpty());
        EXPECT_TRUE(fromEnumForSensors(AcapellaConvertLanguage(value)).isEmpty());
    }
    // The lookup is exact: other letter case, an empty text or a trailing space all lead to the
    // fallback. Two different fallbacks show that the argument is returned and not a fixed
    // language.
    for (const char *code : {"JP", "Ch", "", "jp ", "fr"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(getVtLangEnumfromStr(QString::fromUtf8(code), English), English);
        EXPECT_EQ(getVtLangEnumfromStr(QString::fromUtf8(code), Japanese), Japanese);
    }
}
