#include <gtest/gtest.h>

#include "Base/Core/QString/QCharHelper.h"

namespace {

TEST(QCharHelperTest, OnlyAsciiDigitsAreNumbers)
{
    for (char c = '0'; c <= '9'; ++c)
        EXPECT_TRUE(QCharHelper::isCharNumber(QLatin1Char(c))) << c;
    for (QChar c :
        {QChar(u'a'), QChar(u' '), QChar(u'/'), QChar(u':'), QChar(0xFF10) /* full-width 0 */,
            QChar(0x0663) /* Arabic-Indic 3 */, QChar(0x00B2) /* superscript 2 */})
        EXPECT_FALSE(QCharHelper::isCharNumber(c)) << c.unicode();
}

} // namespace
