/*
 * Tests the conversions between Language values and their codes, full names, indicators and JSON
 * form. Each table row gives an input, the expected result and often the number of warnings, which
 * a LogCapture collects while the call runs. The Chinese names come from tables built on first
 * use, so the expected texts hold only if that first use happens under the Chinese interface. For
 * this reason the English translator is installed only after the tables have been used.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonValue>
#include <QTranslator>

#include "Component/Project/LanguageStr.h"
#include "support/LogCapture.h"

namespace {

using LanguageNS::Language;

// Counts only warnings with this text, so an unrelated warning does not disturb the result.
int warningsContaining(const LogCapture &log, const QString &text)
{
    int n = 0;
    for (const QString &message : log.messages(QtWarningMsg))
        n += message.contains(text) ? 1 : 0;
    return n;
}

TEST(LanguageCodesTest, CodesParseUpperCasedAndExactOtherwise)
{
    // Case is folded but spaces are not trimmed: "eNg" parses, "JPN " does not. Unknown text logs
    // one warning, while the empty string is invalid without one.
    const struct
    {
        const char *text;
        Language expected;
        int warnings;
    } cases[] = {
        {"CHN", Language::CHN, 0},
        {"jpn", Language::JPN, 0},
        {"eNg", Language::ENG, 0},
        {"JPN ", Language::INVALID, 1},
        {" CHN", Language::INVALID, 1},
        {"ZH", Language::INVALID, 1},
        {"汉语", Language::INVALID, 1},
        {"", Language::INVALID, 0},
    };
    for (const auto &c : cases) {
        // A new capture for each case starts its count at zero.
        LogCapture log;
        EXPECT_EQ(parseLanguageStr(QString::fromUtf8(c.text)), c.expected) << c.text;
        EXPECT_EQ(warningsContaining(log, "Unsupported language field"), c.warnings) << c.text;
    }
}

TEST(LanguageCodesTest, CodeOfALanguageAndOfValuesOutsideTheTable)
{
    // INVALID and a value outside the enum both give an empty code, but only INVALID is logged.
    const struct
    {
        Language language;
        const char *expected;
        int warnings;
    } cases[] = {
        {Language::CHN, "CHN", 0},
        {Language::JPN, "JPN", 0},
        {Language::ENG, "ENG", 0},
        {Language::INVALID, "", 1},
        {static_cast<Language>(7), "", 0},
    };
    for (const auto &c : cases) {
        LogCapture log;
        EXPECT_EQ(getLanguageStr(c.language), QString::fromUtf8(c.expected)) << c.expected;
        // Counts warnings of whatever text, so an unexpected extra one fails the case too.
        EXPECT_EQ(log.count(QtWarningMsg), c.warnings) << c.expected;
        if (c.warnings) {
            EXPECT_TRUE(log.contains("Invalid language enum value used."));
        }
    }
}

TEST(LanguageCodesTest, NamesAndIndicatorsOfTheChineseInterface)
{
    const struct
    {
        Language language;
        const char *fullName;
        const char *indicator;
    } cases[] = {
        {Language::CHN, "汉语", "中"},
        {Language::JPN, "日语", "日"},
        {Language::ENG, "英语", "英"},
        {Language::INVALID, "", ""},
        {static_cast<Language>(7), "", ""},
    };
    LogCapture log;
    for (const auto &c : cases) {
        const QString fullName = QString::fromUtf8(c.fullName);
        EXPECT_EQ(getLanguageFullName(c.language), fullName) << c.fullName;
        EXPECT_EQ(getLanguageIndicatorStr(c.language), QString::fromUtf8(c.indicator))
            << c.fullName;
        // The way back is tried only for real names: the empty name of value 7 parses to INVALID,
        // which would not equal 7.
        if (!fullName.isEmpty()) {
            EXPECT_EQ(parseLanguageFromFullName(fullName), c.language) << c.fullName;
        }
    }
    // Only whole full names count; indicators, codes and near spellings do not.
    for (const char *text : {"中", "CHN", "汉语 ", "", "Chinese"})
        EXPECT_EQ(parseLanguageFromFullName(QString::fromUtf8(text)), Language::INVALID) << text;
    EXPECT_EQ(log.count(QtWarningMsg), 0);
}

// An English interface file for the language names, installed while it lives.
class EnglishLanguageNames : public QTranslator
{
public:
    // Tied to the object's lifetime, so the translator is removed even when a failed ASSERT leaves
    // the test early.
    EnglishLanguageNames() { QCoreApplication::installTranslator(this); }
    ~EnglishLanguageNames() override { QCoreApplication::removeTranslator(this); }
    // With no file loaded the base class reports empty, and Qt announces no language change for an
    // empty translator.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // A null string means no entry here, and Qt goes on to the next translator or the source
        // text.
        if (qstrcmp(context, "Language") != 0)
            return {};
        const QString text = QString::fromUtf8(source);
        if (text == QString::fromUtf8("汉语"))
            return QStringLiteral("Chinese");
        if (text == QString::fromUtf8("中"))
            return QStringLiteral("Zh");
        return {};
    }
};

TEST(LanguageCodesTest, TablesKeepTheInterfaceLanguageOfTheirFirstUse)
{
    // Builds the tables under the Chinese interface, unless an earlier test already has.
    ASSERT_EQ(getLanguageFullName(Language::CHN), QString::fromUtf8("汉语"));
    EnglishLanguageNames english;
    // Proves that the translator is in force. Otherwise the unchanged names below could simply
    // come from a failed installation.
    ASSERT_EQ(QCoreApplication::translate("Language", "汉语"), "Chinese");

    EXPECT_EQ(getLanguageFullName(Language::CHN), QString::fromUtf8("汉语"));
    EXPECT_EQ(getLanguageIndicatorStr(Language::CHN), QString::fromUtf8("中"));
    EXPECT_EQ(parseLanguageFromFullName(QString::fromUtf8("汉语")), Language::CHN);
    // The table for the way back is kept as well, so the English name is unknown to it.
    EXPECT_EQ(parseLanguageFromFullName("Chinese"), Language::INVALID);
}

TEST(LanguageCodesTest, AllLanguagesInMenuOrderOnEveryCall)
{
    const QList<Language> menuOrder {Language::CHN, Language::ENG, Language::JPN};
    EXPECT_EQ(getAllLanguageList(), menuOrder);
    // The second call would show a list that the first one had changed or added to.
    EXPECT_EQ(getAllLanguageList(), menuOrder);
    // The set has no order, so only its members are compared.
    EXPECT_EQ(getAllLanguages(), QSet<Language>(menuOrder.cbegin(), menuOrder.cend()));
}

TEST(LanguageCodesTest, JsonCodesKeepOrderInvalidEntriesAndDuplicates)
{
    // An unknown code keeps its place as INVALID, so positions still match the JSON array: CHN,
    // KOR, ENG gives three entries with the middle one invalid. A lone string is read as a list of
    // one, and null gives an empty list without a warning.
    const struct
    {
        const char *name;
        QJsonValue value;
        QList<Language> expected;
        int warnings;
    } cases[] = {
        {"array with a stranger", QJsonArray {"CHN", "KOR", "ENG"},
            {Language::CHN, Language::INVALID, Language::ENG}, 1},
        {"duplicates", QJsonArray {"jpn", "JPN"}, {Language::JPN, Language::JPN}, 0},
        {"one string", QJsonValue("JPN"), {Language::JPN}, 0},
        {"null", QJsonValue(QJsonValue::Null), {}, 0},
        {"empty array", QJsonArray {}, {}, 0},
    };
    for (const auto &c : cases) {
        LogCapture log;
        EXPECT_EQ(getLanguageFromJson(c.value), c.expected) << c.name;
        EXPECT_EQ(warningsContaining(log, "Unsupported language field"), c.warnings) << c.name;
    }
}

} // namespace
