#pragma once

#include <QJsonObject>
#include <QStringList>

namespace langdata {

// The language plans of the multi-language file: "phon_id", "phon_class" ("head" the
// consonants, "tail" the vowels), "syllable_alias" and "dict", tagged by "language".
struct PlanSummary
{
    int phones = 0;
    int heads = 0;
    int tails = 0;
    int dictEntries = 0;
    int aliases = 0;
    QStringList leftOut; // spellings no syllable could be made of
};

// Pinyin: initial (y and w included) + final; a zero-initial reading is its final alone.
QJsonObject makeChinesePlan(const QStringList &readings, PlanSummary *summary);
// Romaji of the kana table: consonant + vowel, with Kunrei spellings as aliases.
QJsonObject makeJapanesePlan(const QJsonObject &kanaToRomaji, PlanSummary *summary);
// The phones of the pronunciation dictionary.
QJsonObject makeEnglishPlan(PlanSummary *summary);

} // namespace langdata
