// The pinyin table and the variant map: readings of characters, variants read through
// their standard characters and back, and what the loaders make of damaged files.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "Component/LanguageUtils/Chinese/AbnormalHanHelper.h"
#include "Component/LanguageUtils/Chinese/PinyinHelper.h"
#include "Component/LanguageUtils/RuleFixtures.h"
#include "support/LogCapture.h"

using rulefixtures::ch;

namespace {

using HanTablesTest = RuleTablesTest;

// The two singletons work together: when a text has no reading of its own, toPinyin() tries the
// character that the variant map pairs it with. Tests therefore load both tables, in either order.
PinyinHelper &pinyin()
{
    return *PinyinHelper::instance();
}

AbnormalHanHelper &variants()
{
    return *AbnormalHanHelper::instance();
}

} // namespace

TEST_F(HanTablesTest, ReadingsOfCharactersAndVariants)
{
    pinyin().loadConfigData(rulefixtures::pinyinTable());
    variants().loadConfigData(rulefixtures::variantMap());

    struct Case
    {
        const char *name;
        QString text;
        QString reading;
    };
    // U+2F08 has no reading here and is read through 人 as "ren". The map also serves the other
    // way: U+25AD7 takes "zhu" from its variant U+2EAE. U+25AD7 fills two UTF-16 units and is
    // still found, while "啦啦" is not, because the text is looked up whole and never split into
    // characters.
    const Case cases[] = {
        {"plain character", QStringLiteral("啦"), QStringLiteral("la")},
        {"Kangxi radical, through its standard", ch(0x2F08), QStringLiteral("ren")},
        {"compatibility ideograph", ch(0xF900), QStringLiteral("qi")},
        {"stroke of no Han script", ch(0x31D0), QStringLiteral("yi")},
        {"iteration mark", QStringLiteral("々"), QStringLiteral("xx")},
        {"variant with a reading of its own", ch(0x2EAE), QStringLiteral("zhu")},
        {"standard read through its variant", ch(0x25AD7), QStringLiteral("zhu")},
        {"two characters, a whole-text look-up", QStringLiteral("啦啦"), QString()},
        {"Han without a reading", QStringLiteral("好"), QString()},
        {"Latin", QStringLiteral("ab"), QString()},
        {"empty", QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pinyin().toPinyin(c.text), c.reading);
    }
}

// Both a variant and its standard character have readings: each reads as itself, in
// either direction of the map.
TEST_F(HanTablesTest, AReadingOfItsOwnComesBeforeTheMappedOne)
{
    variants().loadConfigData(rulefixtures::variantMap());
    // The two ends of one mapping get different readings. If the map were asked first, the radical
    // would read "ren" and 人 would read "own".
    QJsonObject table;
    table.insert(ch(0x2F08), QStringLiteral("own"));
    table.insert(QStringLiteral("人"), QStringLiteral("ren"));
    pinyin().loadConfigData(QJsonDocument(table).toJson());

    EXPECT_EQ(pinyin().toPinyin(ch(0x2F08)), QStringLiteral("own"));
    EXPECT_EQ(pinyin().toPinyin(QStringLiteral("人")), QStringLiteral("ren"));
}

TEST_F(HanTablesTest, VariantMapWorksBothWays)
{
    variants().loadConfigData(rulefixtures::variantMap());

    EXPECT_TRUE(variants().isAbnormalHan(ch(0x2F08)));
    EXPECT_EQ(variants().toStandard(ch(0x2F08)), QStringLiteral("人"));
    EXPECT_TRUE(variants().isAbnormalHan(ch(0xF900)));
    // Code points are used here because U+F900 and U+8C48 look the same when printed.
    EXPECT_EQ(variants().toStandard(ch(0xF900)), ch(0x8C48));
    // A standard character that has a variant counts too, and maps back to it.
    EXPECT_TRUE(variants().isAbnormalHan(QStringLiteral("人")));
    EXPECT_EQ(variants().toStandard(QStringLiteral("人")), ch(0x2F08));
    EXPECT_FALSE(variants().isAbnormalHan(QStringLiteral("啦")));
    // An unmapped character gives an empty string and not itself, so a caller must keep the
    // original text for that case.
    EXPECT_EQ(variants().toStandard(QStringLiteral("啦")), QString());
}

TEST_F(HanTablesTest, VariantMapReplacesAndToleratesWrongTypes)
{
    variants().loadConfigData(rulefixtures::variantMap());
    // Started after the first load, so the counts found in the log can only come from the second
    // one.
    LogCapture log;
    // Three kinds of damage: a number where a standard character belongs, a list where an object
    // belongs, and an unknown group. The group name "Radicial" is matched as spelled here, and the
    // log repeats it.
    variants().loadConfigData(
        QByteArray(R"({"Radicial": {"⼀": 5}, "Compatibility": ["豈"], "Other": {"x": "y"}})"));

    EXPECT_FALSE(variants().isAbnormalHan(ch(0x2F08))); // the old maps are gone
    EXPECT_TRUE(variants().isAbnormalHan(QStringLiteral("⼀")));
    // The entry with the number is kept and counted, but its standard is empty. isAbnormalHan()
    // being true is thus no promise that toStandard() gives a character.
    EXPECT_EQ(variants().toStandard(QStringLiteral("⼀")), QString());
    EXPECT_FALSE(variants().isAbnormalHan(QStringLiteral("x")));
    EXPECT_TRUE(log.contains(QStringLiteral("Radicial count 1")));
    EXPECT_TRUE(log.contains(QStringLiteral("Compatibility count 0")));

    // Bytes that do not parse empty the maps as well; the earlier content is not kept.
    variants().loadConfigData(QByteArray("not json"));
    EXPECT_FALSE(variants().isAbnormalHan(QStringLiteral("⼀")));
}

TEST_F(HanTablesTest, PinyinTableReplacesAndReportsAnEmptyFile)
{
    pinyin().loadConfigData(rulefixtures::pinyinTable());
    // The new table replaces the old one whole, so 啦 is gone. The number given for 啊 counts as no
    // reading and does not spoil the entry beside it.
    pinyin().loadConfigData(QByteArray(R"({"好": "hao", "啊": 3})"));
    EXPECT_EQ(pinyin().toPinyin(QStringLiteral("好")), QStringLiteral("hao"));
    EXPECT_EQ(pinyin().toPinyin(QStringLiteral("啦")), QString());
    EXPECT_EQ(pinyin().toPinyin(QStringLiteral("啊")), QString());

    // An empty object, a list and a text cut short all end as an empty table with the same
    // message.
    for (const QByteArray &bytes : {QByteArray("{}"), QByteArray("[1]"), QByteArray("{\"a")}) {
        SCOPED_TRACE(bytes.constData());
        // Loaded anew for each input, so that each one has a reading to lose.
        pinyin().loadConfigData(QByteArray(R"({"好": "hao"})"));
        LogCapture log;
        pinyin().loadConfigData(bytes);
        EXPECT_EQ(pinyin().toPinyin(QStringLiteral("好")), QString());
        EXPECT_TRUE(log.contains(QStringLiteral("!jsonObj.isEmpty()")));
    }
}

// The compiled-in files: absent, the loaders keep what they had and say so; present, they
// give the shipped readings.
TEST_F(HanTablesTest, LoadingTheCompiledInFiles)
{
    // No shipped table would give the reading "fixture", so it tells below whether the old table
    // or the file's is in force.
    pinyin().loadConfigData(QByteArray(R"({"啦": "fixture"})"));
    variants().loadConfigData(rulefixtures::variantMap());
    LogCapture log;

    // Whether the resource is built in varies, so the return value is compared with its presence
    // and both outcomes are tested.
    const bool havePinyin
        = QFile::exists(QStringLiteral(":/res/Component/LanguageUtils/pinyin_dict.json"));
    EXPECT_EQ(pinyin().loadConfigFile(), havePinyin);
    if (havePinyin) {
        EXPECT_EQ(pinyin().toPinyin(QStringLiteral("啦")), QStringLiteral("la"));
        // Read ahead on a worker, the table is the same.
        pinyin().loadConfigData(QByteArray(R"({"啦": "fixture"})"));
        // The fixture reading was put back just before, so the "la" below must come from this
        // second load and cannot be left over from the first.
        PinyinHelper::prefetchConfigFile();
        EXPECT_TRUE(pinyin().loadConfigFile());
        EXPECT_EQ(pinyin().toPinyin(QStringLiteral("啦")), QStringLiteral("la"));
    } else {
        EXPECT_EQ(pinyin().toPinyin(QStringLiteral("啦")), QStringLiteral("fixture"));
        EXPECT_TRUE(log.contains(QStringLiteral("Failed to load pinyin_dict.json")));
    }

    const bool haveMap = QFile::exists(
        QStringLiteral(":/res/Component/LanguageUtils/zh_code_compability_map.json"));
    EXPECT_EQ(variants().loadConfigFile(), haveMap);
    if (haveMap) {
        EXPECT_EQ(variants().toStandard(ch(0x2F08)), QStringLiteral("人"));
        EXPECT_TRUE(variants().isAbnormalHan(ch(0x31D0)));
    } else {
        // U+2EAE is still known from the fixture map: a missing file leaves the maps alone,
        // whereas unparsable bytes given to loadConfigData() empty them.
        EXPECT_TRUE(variants().isAbnormalHan(ch(0x2EAE)));
        EXPECT_TRUE(log.contains(QStringLiteral("Failed to load zh_code_compability_map.json")));
    }
}
