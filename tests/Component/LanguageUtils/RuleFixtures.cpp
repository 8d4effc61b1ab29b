/*
 * Builds tiny rule tables in memory and feeds them to the shared rule objects, which keep them
 * until the next load. The builders return plain values; the two load functions pass them on, and
 * resetRuleTables puts empty ones in their place. Because the objects are shared, a test that
 * loads must reset afterwards, or later tests see its tables.
 */
#include "Component/LanguageUtils/RuleFixtures.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "Component/LanguageUtils/Chinese/AbnormalHanHelper.h"
#include "Component/LanguageUtils/Chinese/ChineseUtils.h"
#include "Component/LanguageUtils/Chinese/PinyinHelper.h"
#include "Component/LanguageUtils/English/EnglishUtils.h"
#include "Component/LanguageUtils/Japanese/JapaneseUtils.h"
#include "support/LogCapture.h"

namespace rulefixtures {

QJsonObject json(const char *text)
{
    // Text that does not parse gives a null document, whose object is empty, so a typo in a plan
    // shows up as an empty plan and not as an error.
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

QString ch(char32_t codePoint)
{
    // Above U+FFFF the result is two UTF-16 units, as for 0x25AD7.
    return QString::fromUcs4(&codePoint, 1);
}

Syllable syllable(const QList<QString> &head, const QString &vowel, const QList<QString> &tail)
{
    Syllable result;
    result.setHeadConsonants(head);
    result.setVowel(vowel);
    result.setTailConsonants(tail);
    return result;
}

QJsonObject chinesePlan()
{
    // The aliases form a chain: nve leads to lue, lue leads to lv, and only lv has a dict entry,
    // with the phones l and v.
    return json(R"({
        "phon_id": {"l": 1, "m": 2, "n": 3, "r": 4, "q": 5, "zh": 6, "ng": 7,
                    "a": 10, "i": 11, "u": 12, "en": 13, "v": 14, "o": 15},
        "phon_class": {"head": ["l", "m", "n", "r", "q", "zh", "ng"],
                       "tail": ["a", "i", "u", "en", "v", "o"]},
        "syllable_alias": {"lue": "lv", "nve": "lue"},
        "dict": {"la": ["l", "a"], "ma": ["m", "a"], "ni": ["n", "i"], "ren": ["r", "en"],
                 "qi": ["q", "i"], "yi": ["i"], "zhu": ["zh", "u"], "lv": ["l", "v"],
                 "ai": ["a", "i"], "ong": ["o", "n", "ng"]}
    })");
}

QByteArray pinyinTable()
{
    QJsonObject table;
    table.insert(QStringLiteral("啦"), QStringLiteral("la"));
    table.insert(QStringLiteral("人"), QStringLiteral("ren"));
    table.insert(ch(0x8C48), QStringLiteral("qi"));
    table.insert(QStringLiteral("一"), QStringLiteral("yi"));
    table.insert(QStringLiteral("々"), QStringLiteral("xx"));
    // This radical needs its own reading, since U+25AD7, to which variantMap sends it, has no
    // entry in this table.
    table.insert(ch(0x2EAE), QStringLiteral("zhu"));
    return QJsonDocument(table).toJson();
}

QByteArray variantMap()
{
    QJsonObject radicals;
    radicals.insert(ch(0x2F08), QStringLiteral("人"));
    radicals.insert(ch(0x31D0), QStringLiteral("一"));
    radicals.insert(ch(0x2EAE), ch(0x25AD7));
    QJsonObject compatibility;
    compatibility.insert(ch(0xF900), ch(0x8C48));
    QJsonObject root;
    root.insert(QStringLiteral("Radicial"), radicals);
    root.insert(QStringLiteral("Compatibility"), compatibility);
    return QJsonDocument(root).toJson();
}

QJsonObject japanesePlan()
{
    // し becomes shi in kanaTable, shi becomes si by the alias, and si gives s and i; shi has no
    // dict entry itself.
    return json(R"({
        "phon_id": {"k": 1, "s": 2, "r": 3, "ky": 4, "a": 5, "i": 6, "u": 7, "e": 8, "o": 9},
        "phon_class": {"head": ["k", "s", "r", "ky"], "tail": ["a", "i", "u", "e", "o"]},
        "syllable_alias": {"shi": "si"},
        "dict": {"ka": ["k", "a"], "si": ["s", "i"], "ra": ["r", "a"], "kya": ["ky", "a"],
                 "KO": ["k", "o"]}
    })");
}

QJsonObject kanaTable()
{
    QJsonObject table;
    table.insert(QStringLiteral("か"), QStringLiteral("ka"));
    table.insert(QStringLiteral("ら"), QStringLiteral("ra"));
    table.insert(QStringLiteral("し"), QStringLiteral("shi"));
    table.insert(QStringLiteral("きゃ"), QStringLiteral("kya"));
    return table;
}

void loadChinese()
{
    ChineseUtils::instance()->loadConfigPlan(chinesePlan());
    PinyinHelper::instance()->loadConfigData(pinyinTable());
    AbnormalHanHelper::instance()->loadConfigData(variantMap());
}

void loadJapanese()
{
    JapaneseUtils::instance()->loadConfigPlan(japanesePlan());
    JapaneseUtils::instance()->loadRomajiHelper(kanaTable());
}

// The dictionary in CMUDictHelper is not reset here; a test that fills it must empty it too.
void resetRuleTables()
{
    ChineseUtils::instance()->loadConfigPlan({});
    ChineseUtils::instance()->loadUnvoicedConsonants({});
    JapaneseUtils::instance()->loadConfigPlan({});
    JapaneseUtils::instance()->loadUnvoicedConsonants({});
    JapaneseUtils::instance()->loadRomajiHelper({});
    EnglishUtils::instance()->loadConfigPlan({});
    EnglishUtils::instance()->loadUnvoicedConsonants({});
    // An empty object is still valid JSON, unlike an empty byte array.
    AbnormalHanHelper::instance()->loadConfigData(QByteArray("{}"));
    // An empty pinyin table is reported as a packaging fault; here it is the point.
    LogCapture quiet;
    PinyinHelper::instance()->loadConfigData(QByteArray("{}"));
}

} // namespace rulefixtures
