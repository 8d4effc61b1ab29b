/*
 * Fills the process-wide Chinese, Japanese and English rule objects with very small tables, so
 * that a test can tell in advance how each word is read. The tables are shared state: they have to
 * be loaded before a test cuts words or kana, and they stay in force after the test ends. The
 * second function turns a result into strings, which lets a test compare a whole list at once.
 */
#include "LRCFixtureLanguages.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "Component/LanguageUtils/Chinese/ChineseUtils.h"
#include "Component/LanguageUtils/English/CMUDictHelper.h"
#include "Component/LanguageUtils/English/EnglishUtils.h"
#include "Component/LanguageUtils/Japanese/JapaneseUtils.h"

namespace {

// Text that does not parse gives an empty object and no error, so a typo in a table shows up later
// as failing look-ups.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

void loadLyricFixtureTables()
{
    ChineseUtils::instance()->loadConfigPlan(json(R"({
        "phon_id": {"l": 1, "m": 2, "n": 3, "h": 4, "a": 5, "i": 6, "ao": 7},
        "phon_class": {"head": ["l", "m", "n", "h"], "tail": ["a", "i", "ao"]},
        "dict": {"la": ["l", "a"], "ma": ["m", "a"], "ni": ["n", "i"], "hao": ["h", "ao"]}
    })"));
    JapaneseUtils::instance()->loadConfigPlan(json(R"({
        "phon_id": {"k": 1, "r": 2, "s": 3, "m": 4, "ky": 5, "a": 6, "u": 7},
        "phon_class": {"head": ["k", "r", "s", "m", "ky"], "tail": ["a", "u"]},
        "dict": {"ka": ["k", "a"], "ku": ["k", "u"], "ra": ["r", "a"], "sa": ["s", "a"],
                 "ma": ["m", "a"], "kya": ["ky", "a"]}
    })"));
    JapaneseUtils::instance()->loadRomajiHelper(json(R"({
        "か": "ka", "き": "ki", "きゃ": "kya", "く": "ku", "さ": "sa", "ら": "ra"
    })"));
    EnglishUtils::instance()->loadConfigPlan(json(R"({
        "phon_id": {"hh": 1, "l": 2, "m": 3, "z": 4, "ng": 5, "v": 6, "s": 7, "dr": 8, "t": 9,
                    "ah": 10, "ow": 11, "ey": 12, "ih": 13, "iy": 14},
        "phon_class": {"head": ["hh", "l", "m", "z", "ng", "v", "s", "dr", "t"],
                       "tail": ["ah", "ow", "ey", "ih", "iy"]}
    })"));
    // Each " - " separates two syllables: HELLO has one and counts 2, AMAZING has two and counts
    // 3, LOVE has none and counts 1. ASSERT_TRUE needs a function that returns void, and a failure
    // leaves just this function: called from SetUp it also skips the test body, called from a test
    // body it does not.
    ASSERT_TRUE(
        CMUDictHelper::instance()->loadDictFromRaw(QByteArray("HELLO  HH AH0 - L OW1\n"
                                                              "LOVE  L AH1 V\n"
                                                              "AMAZING  AH0 - M EY1 - Z IH0 NG\n"
                                                              "STREET  S DR IY1 T\n")));
}

QStringList shownGraphemes(const QList<Grapheme> &graphemes)
{
    QStringList texts;
    for (const Grapheme &grapheme : graphemes)
        texts.append(grapheme.toString());
    return texts;
}
