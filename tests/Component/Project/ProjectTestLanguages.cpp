#include "ProjectTestLanguages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Component/LanguageUtils/Chinese/ChineseUtils.h"
#include "Component/LanguageUtils/English/EnglishUtils.h"
#include "Component/LanguageUtils/Japanese/JapaneseUtils.h"

namespace {

QJsonObject plan(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

QJsonObject testChineseLanguagePlan()
{
    return plan(R"({
        "phon_id": {"a": 1, "i": 2, "ang": 3, "l": 4, "m": 5, "n": 6, "sh": 7},
        "phon_class": {"head": ["l", "m", "n", "sh", "k", "t"],
                       "tail": ["a", "i", "u", "e", "o", "ang"]},
        "dict": {"la": ["l", "a"], "ma": ["m", "a"], "ni": ["n", "i"],
                 "shang": ["sh", "ang"]}
    })");
}

void installTestLanguagePlans()
{
    static const bool installed = [] {
        JapaneseUtils::instance()->loadConfigPlan(plan(R"({
            "phon_id": {"a": 1, "i": 2, "u": 3, "e": 4, "o": 5, "k": 6, "t": 7, "s": 8,
                        "n": 9, "r": 10},
            "phon_class": {"head": ["k", "t", "s", "n", "r"], "tail": ["a", "i", "u", "e", "o"]},
            "syllable_alias": {"shi": "si"},
            "dict": {"ka": ["k", "a"], "ra": ["r", "a"], "sa": ["s", "a"], "ta": ["t", "a"],
                     "si": ["s", "i"], "kat": ["k", "a", "t"]}
        })"));
        ChineseUtils::instance()->loadConfigPlan(testChineseLanguagePlan());
        EnglishUtils::instance()->loadConfigPlan(plan(R"({
            "phon_id": {"aa": 1, "iy": 2, "d": 3, "k": 4, "t": 5},
            "phon_class": {"head": ["d", "k", "t", "s"], "tail": ["aa", "iy", "a"]}
        })"));
        return true;
    }();
    (void)installed;
}
