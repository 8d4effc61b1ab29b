#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "Base/Core/QUrl/QUrlHelper.h"
#include "Component/AppInfo/AppInfo.h"
#include "support/LogCapture.h"

namespace {

// ---- building a query ----

struct MakeCase
{
    const char *url;
    QJsonObject params;
    const char *expected;
};

class MakeQueryRequestUrlTest : public ::testing::TestWithParam<MakeCase>
{
};

TEST_P(MakeQueryRequestUrlTest, AppendsSortedEncodedParameters)
{
    const MakeCase &c = GetParam();
    EXPECT_EQ(QUrlHelper::makeQueryRequestUrl(c.url, c.params), QString::fromUtf8(c.expected));
}

const QJsonObject kAB {{"b", "x y"}, {"a", 1}};

INSTANTIATE_TEST_SUITE_P(Table, MakeQueryRequestUrlTest,
    ::testing::Values(MakeCase {"x://h/p", kAB, "x://h/p?a=1&b=x%20y"},
        MakeCase {"x://h/p?z=0", kAB, "x://h/p?z=0&a=1&b=x%20y"},
        MakeCase {"x://h/p?", kAB, "x://h/p?&a=1&b=x%20y"},
        MakeCase {"x://h/p", QJsonObject {}, "x://h/p"},
        MakeCase {"x://h/p?z=0", QJsonObject {}, "x://h/p?z=0"},
        MakeCase {"x://h/p", QJsonObject {{"a", QJsonArray {1}}, {"o", QJsonObject {{"k", 1}}}},
            "x://h/p?a=&o="},
        MakeCase {"x://h/p", QJsonObject {{"t", true}, {"n", QJsonValue::Null}, {"d", 0.5}},
            "x://h/p?d=0.5&n=&t=true"},
        // Everything outside letters, digits and "-._~" is encoded, from UTF-8.
        MakeCase {"x://h/p", QJsonObject {{"q", QString::fromUtf8("ä&=/+~-._")}},
            "x://h/p?q=%C3%A4%26%3D%2F%2B~-._"},
        // Keys go in as they are.
        MakeCase {"x://h/p", QJsonObject {{"a b", "1"}}, "x://h/p?a b=1"}));

TEST(QUrlHelperTest, BuildingLogsTheUrlButNeverTheParameterValues)
{
    LogCapture log;
    QUrlHelper::makeQueryRequestUrl("x://h/p", QJsonObject {{"token", "s3cr3t"}});
    const QStringList lines = log.messages(QtInfoMsg);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().endsWith("] GET path = x://h/p")) << lines.first().toStdString();
    EXPECT_FALSE(log.contains("s3cr3t"));
}

TEST(QUrlHelperTest, BuildingLogsNoQueryTheUrlAlreadyCarries)
{
    LogCapture log;
    const QString url = QUrlHelper::makeQueryRequestUrl(
        "https://name:s3cr3t@h.test/p?sig=s3cr3t", QJsonObject {{"a", "1"}});
    EXPECT_EQ(url, "https://name:s3cr3t@h.test/p?sig=s3cr3t&a=1") << "only the log is cut";
    const QStringList lines = log.messages(QtInfoMsg);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().endsWith("] GET path = https://h.test/p"))
        << lines.first().toStdString();
    EXPECT_FALSE(log.contains("s3cr3t"));
}

class AppendUserSourceQueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(AppInfo::instance(), nullptr);
        m_savedChannel = AppInfo::instance()->channel();
    }
    void TearDown() override { AppInfo::instance()->setChannel(m_savedChannel); }

    QString m_savedChannel;
};

TEST_F(AppendUserSourceQueryTest, AddsTheChannelAsCl)
{
    AppInfo::instance()->setChannel("general");
    EXPECT_EQ(QUrlHelper::appendUserSourceQuery("x://h/p"), "x://h/p?cl=general");
    EXPECT_EQ(QUrlHelper::appendUserSourceQuery("x://h/p?a=1"), "x://h/p?a=1&cl=general");
    AppInfo::instance()->setChannel("web shop");
    EXPECT_EQ(QUrlHelper::appendUserSourceQuery("x://h/p"), "x://h/p?cl=web%20shop");
}

TEST_F(AppendUserSourceQueryTest, NoChannelLeavesTheUrlUnchanged)
{
    AppInfo::instance()->setChannel(QString());
    EXPECT_EQ(QUrlHelper::appendUserSourceQuery("x://h/p"), "x://h/p");
}

// ---- reading a query ----

struct FindCase
{
    const char *url;
    const char *key;
    const char *expected; // the default is always "dflt"
};

class FindQueryStringValueTest : public ::testing::TestWithParam<FindCase>
{
};

TEST_P(FindQueryStringValueTest, FindsTheExactKey)
{
    const FindCase &c = GetParam();
    EXPECT_EQ(QUrlHelper::findQueryStringValue(c.url, c.key, "dflt"), QString::fromUtf8(c.expected))
        << c.url << " key " << c.key;
}

INSTANTIATE_TEST_SUITE_P(Table, FindQueryStringValueTest,
    ::testing::Values(FindCase {"x://h?uid=5&id=7", "id", "7"}, // not the uid part
        FindCase {"x://h?uid=5", "id", "dflt"},
        FindCase {"x://h?a=b=c", "a", "b=c"}, // the value is all after the first "="
        FindCase {"x://h?a=", "a", ""}, // present but empty is not missing
        FindCase {"x://h?a=1&a=2", "a", "1"}, // the first part wins
        FindCase {"x://h?A=1", "a", "dflt"}, // keys are case-sensitive
        FindCase {"x://h?flag&a=1", "flag", "dflt"}, // a part without "=" has no value
        FindCase {"x://h?a%20b=x%26y%3Dz", "a b", "x&y=z"}, // encoded "&" and "=" stay inside
        FindCase {"x://h?q=%C3%A4", "q", "ä"},
        FindCase {"x://h?t=ab+c/d=", "t", "ab+c/d="}, // base64 tokens survive intact
        FindCase {"x://h?q=a b", "q", "a b"}, FindCase {"x://h#a=1", "a", "dflt"},
        FindCase {"x://h", "a", "dflt"}, FindCase {"", "a", "dflt"}));

TEST(QUrlHelperTest, KeyValuePairsKeepTheLastValueAndSkipPartsWithoutEquals)
{
    using Hash = QHash<QString, QString>;
    EXPECT_EQ(
        QUrlHelper::getQueryKeyValuePairs("x://h?a=1&a=2&b="), (Hash {{"a", "2"}, {"b", ""}}));
    EXPECT_EQ(QUrlHelper::getQueryKeyValuePairs("x://h?a=b=c&&x&k=v%3D1%26"),
        (Hash {{"a", "b=c"}, {"k", "v=1&"}}));
    EXPECT_TRUE(QUrlHelper::getQueryKeyValuePairs("x://h/p").isEmpty());
}

struct IntCase
{
    const char *url;
    int expected; // the default is always 9
};

class FindQueryIntValueTest : public ::testing::TestWithParam<IntCase>
{
};

TEST_P(FindQueryIntValueTest, ConvertsOrFallsBack)
{
    EXPECT_EQ(QUrlHelper::findQueryIntValue(GetParam().url, "n", 9), GetParam().expected)
        << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(Table, FindQueryIntValueTest,
    ::testing::Values(IntCase {"x://h?n=42", 42}, IntCase {"x://h?n=-7", -7},
        IntCase {"x://h?n=abc", 0}, // present but not a number: 0, not the default
        IntCase {"x://h?n=1.5", 0}, IntCase {"x://h?n=2147483648", 0}, IntCase {"x://h?n=", 9},
        IntCase {"x://h?m=1", 9}));

TEST(QUrlHelperTest, FloatAndDoubleConvertOrFallBack)
{
    EXPECT_FLOAT_EQ(QUrlHelper::findQueryFloatValue("x://h?x=1.5", "x", 7.f), 1.5f);
    EXPECT_FLOAT_EQ(QUrlHelper::findQueryFloatValue("x://h?x=abc", "x", 7.f), 0.f);
    EXPECT_FLOAT_EQ(QUrlHelper::findQueryFloatValue("x://h?x=", "x", 7.f), 7.f);
    EXPECT_DOUBLE_EQ(QUrlHelper::findQueryDoubleValue("x://h?x=-2.25e3", "x", 7.0), -2250.0);
    EXPECT_DOUBLE_EQ(QUrlHelper::findQueryDoubleValue("x://h?x=1,5", "x", 7.0), 0.0);
    EXPECT_DOUBLE_EQ(QUrlHelper::findQueryDoubleValue("x://h", "x", 7.0), 7.0);
}

TEST(QUrlHelperTest, BoolAcceptsTrueAndFalseInAnyCaseOnly)
{
    EXPECT_TRUE(QUrlHelper::findQueryBoolValue("x://h?f=TRUE", "f", false));
    EXPECT_FALSE(QUrlHelper::findQueryBoolValue("x://h?f=False", "f", true));
    EXPECT_TRUE(QUrlHelper::findQueryBoolValue("x://h?f=yes", "f", true));
    EXPECT_FALSE(QUrlHelper::findQueryBoolValue("x://h?f=yes", "f", false));
    EXPECT_TRUE(QUrlHelper::findQueryBoolValue("x://h?f=", "f", true));
}

} // namespace
