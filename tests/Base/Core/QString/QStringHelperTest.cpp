#include <gtest/gtest.h>

#include "Base/Core/QString/QStringHelper.h"

namespace {

TEST(QStringHelperTest, NumberString)
{
    const struct
    {
        QString text;
        bool number;
    } cases[] = {
        {"", false}, {"0123", true}, {"12a", false}, {" 12", false}, {"-1", false},
        {QString::fromUtf8("\uFF11\uFF12"), false}, // full-width digits
    };
    for (const auto &c : cases)
        EXPECT_EQ(QStringHelper::isNumberString(c.text), c.number) << c.text.toStdString();
}

TEST(QStringHelperTest, SpaceString)
{
    const struct
    {
        QString text;
        bool space;
    } cases[] = {
        {"", false}, {"\t ", true}, {"\n\v\f\r", true},
        {QString(QChar(0x00A0)) + QChar(0x0085) + QChar(0x2028) + QChar(0x3000), true},
        {" a ", false}, {QString(QChar(0x200B)), false}, // zero-width space is not a separator
    };
    for (const auto &c : cases)
        EXPECT_EQ(QStringHelper::isSpaceString(c.text), c.space) << c.text.toStdString();
}

TEST(QStringHelperTest, ContainsAndStripsAsciiDigits)
{
    EXPECT_TRUE(QStringHelper::containsNumber("a1"));
    EXPECT_FALSE(QStringHelper::containsNumber(""));
    EXPECT_FALSE(QStringHelper::containsNumber(QString::fromUtf8("\uFF11")));
    EXPECT_EQ(QStringHelper::stripNumber("a1b22c"), "abc");
    EXPECT_EQ(QStringHelper::stripNumber("123"), "");
    EXPECT_EQ(QStringHelper::stripNumber(QString::fromUtf8("\u6B4C2\uFF11")),
        QString::fromUtf8("\u6B4C\uFF11"));
}

TEST(QStringHelperTest, EngineStringsAreUtf8BothWays)
{
    const QString text = QString::fromUtf8("caf\u00E9 \u6B4C \U0001F3B5");
    const std::string bytes = QStringHelper::toAudioBackendStr(text);
    EXPECT_EQ(bytes, std::string("caf\xC3\xA9 \xE6\xAD\x8C \xF0\x9F\x8E\xB5"));
    EXPECT_EQ(QStringHelper::fromAudioBackendStr(bytes), text);
    EXPECT_TRUE(QStringHelper::toAudioBackendStr(QString()).empty());

    const QList<QString> list {"b", text, ""};
    const std::vector<std::string> vector = QStringHelper::toAudioBackendStringVector(list);
    ASSERT_EQ(vector.size(), 3u);
    EXPECT_EQ(vector[0], "b");
    EXPECT_EQ(vector[1], bytes);
    EXPECT_EQ(QStringHelper::fromAudioBackendStringVector(vector), list);
    EXPECT_TRUE(QStringHelper::fromAudioBackendStringVector({}).isEmpty());
}

} // namespace
