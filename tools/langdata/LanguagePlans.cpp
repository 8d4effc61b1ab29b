/*
 * Builds one JSON plan per language: numbered phones, their head and tail classes, and, where
 * there are any, a syllable dictionary and spelling aliases. The Chinese and Japanese builders cut
 * each spelling into phones and record in the summary what they could not cut; the English one
 * supplies just the dictionary's phone lists. All three end in makePlan, which numbers the phones
 * and fills in the summary's counts. Each resets the summary first, because makePlan leaves
 * leftOut as it finds it.
 */
#include "LanguagePlans.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include "PronunciationText.h"

namespace langdata {
namespace {

const QStringList &chineseInitials()
{
    // Two-letter initials first: "zhang" is zh + ang, not z + hang.
    static const QStringList initials
        = QStringLiteral("zh ch sh b p m f d t n l g k h j q x r z c s y w")
              .split(QLatin1Char(' '));
    return initials;
}

// Finals as spelled after an initial (after j, q, x and y "u" stands for ü).
const QStringList &chineseFinals()
{
    static const QStringList finals
        = QStringLiteral("a o e ai ei ao ou an en ang eng ong er i ia ie iao iu ian in iang ing "
                         "iong u ua uo uai ui uan un uang ue v ve")
              .split(QLatin1Char(' '));
    return finals;
}

// The whole reading must be used up, so an initial counts just when the rest is a listed final:
// "xian" gives x + ian. "hng" fails as h + ng, since ng is no final, and reaches the nasal
// pattern, giving h, e, ng. The lists hold plain letters, so a reading that still has tone marks
// matches nothing and returns an empty list.
QStringList splitPinyin(const QString &reading)
{
    static const QSet<QString> finals(chineseFinals().cbegin(), chineseFinals().cend());
    for (const QString &initial : chineseInitials()) {
        if (reading.startsWith(initial) && finals.contains(reading.mid(initial.size())))
            return {initial, reading.mid(initial.size())};
    }
    if (finals.contains(reading))
        return {reading};
    // The syllabic nasals (呣 m, 嗯 n, 噷 hm) have no vowel letter; they are sung on the
    // neutral final e, closed by the nasal.
    static const QRegularExpression nasal(QStringLiteral("^(h?)(m|n|ng)$"));
    const QRegularExpressionMatch match = nasal.match(reading);
    if (match.hasMatch()) {
        QStringList phones;
        if (!match.captured(1).isEmpty())
            phones.append(match.captured(1));
        phones << QStringLiteral("e") << match.captured(2);
        return phones;
    }
    return {};
}

// Ids in order: consonants, vowels, then any other phone the dictionary uses.
QJsonObject phoneIds(const QStringList &heads, const QStringList &tails, const QJsonObject &dict)
{
    // A phone's id is its position in this list, so changing the order of heads or tails renumbers
    // the plan. For Chinese the 23 initials take 0 to 22 and the 34 finals 23 to 56; "ng", when a
    // syllabic nasal brings it in, comes after them as 57.
    QStringList phones = heads + tails;
    QStringList others;
    for (auto it = dict.begin(); it != dict.end(); ++it) {
        for (const QJsonValue &phone : it.value().toArray()) {
            if (!phones.contains(phone.toString()) && !others.contains(phone.toString()))
                others.append(phone.toString());
        }
    }
    // Sorting orders the extra phones by name, not by the syllable in which they first turned up.
    others.sort();
    phones += others;
    QJsonObject ids;
    for (qsizetype i = 0; i < phones.size(); ++i)
        ids.insert(phones[i], static_cast<int>(i));
    return ids;
}

QJsonObject makePlan(const char *language, const QStringList &heads, const QStringList &tails,
    const QJsonObject &aliases, const QJsonObject &dict, PlanSummary *summary)
{
    QJsonObject plan;
    plan.insert(QStringLiteral("language"), QLatin1String(language));
    const QJsonObject ids = phoneIds(heads, tails, dict);
    plan.insert(QStringLiteral("phon_id"), ids);
    plan.insert(QStringLiteral("phon_class"),
        QJsonObject {{QStringLiteral("head"), QJsonArray::fromStringList(heads)},
            {QStringLiteral("tail"), QJsonArray::fromStringList(tails)}});
    // Aliases and dictionary are left out of the plan when empty, so a reader has to accept their
    // absence.
    if (!aliases.isEmpty())
        plan.insert(QStringLiteral("syllable_alias"), aliases);
    if (!dict.isEmpty())
        plan.insert(QStringLiteral("dict"), dict);
    summary->phones = static_cast<int>(ids.size());
    summary->heads = static_cast<int>(heads.size());
    summary->tails = static_cast<int>(tails.size());
    summary->dictEntries = static_cast<int>(dict.size());
    summary->aliases = static_cast<int>(aliases.size());
    return plan;
}

} // namespace

QJsonObject makeChinesePlan(const QStringList &readings, PlanSummary *summary)
{
    *summary = PlanSummary();
    // Keyed by reading, so a repeated reading is stored and counted once.
    QJsonObject dict;
    for (const QString &reading : readings) {
        const QStringList phones = splitPinyin(reading);
        if (phones.isEmpty())
            summary->leftOut.append(reading);
        else
            dict.insert(reading, QJsonArray::fromStringList(phones));
    }
    return makePlan("zh", chineseInitials(), chineseFinals(), {}, dict, summary);
}

QJsonObject makeJapanesePlan(const QJsonObject &kanaToRomaji, PlanSummary *summary)
{
    *summary = PlanSummary();
    static const QString vowels = QStringLiteral("aiueo");
    // ん is a mora of its own: its syllable is the single vowel-class phone "N", so that
    // the "n" of な, に... stays a consonant.
    const QString moraicNasal = QStringLiteral("N");

    QJsonObject dict;
    QSet<QString> consonants;
    for (auto it = kanaToRomaji.begin(); it != kanaToRomaji.end(); ++it) {
        const QString romaji = it.value().toString();
        // Must come before the vowel test, which would otherwise put "n" among the left-out
        // spellings.
        if (romaji == QLatin1String("n")) {
            dict.insert(romaji, QJsonArray {moraicNasal});
            continue;
        }
        if (romaji.isEmpty() || !vowels.contains(romaji.back())) {
            // Hiragana and katakana share their romaji, so the same spelling can come by more than
            // once; it is reported once.
            if (!summary->leftOut.contains(romaji))
                summary->leftOut.append(romaji);
            continue;
        }
        // All but the last letter is one consonant phone: "kya" gives ky + a, "tsu" gives ts + u,
        // and "a" has no consonant at all.
        const QString consonant = romaji.chopped(1);
        QJsonArray phones;
        if (!consonant.isEmpty()) {
            phones.append(consonant);
            consonants.insert(consonant);
        }
        phones.append(QString(romaji.back()));
        dict.insert(romaji, phones);
    }

    QJsonObject aliases;
    const QList<QPair<const char *, const char *>> kunrei = {
        {"si", "shi"},
        {"ti", "chi"},
        {"tu", "tsu"},
        {"hu", "fu"},
        {"zi", "ji"},
        {"sya", "sha"},
        {"syu", "shu"},
        {"syo", "sho"},
        {"tya", "cha"},
        {"tyu", "chu"},
        {"tyo", "cho"},
        {"zya", "ja"},
        {"zyu", "ju"},
        {"zyo", "jo"},
    };
    for (const auto &[spelling, key] : kunrei) {
        // An alias needs an existing target and must not hide a spelling that has its own
        // dictionary entry.
        if (dict.contains(QLatin1String(key)) && !dict.contains(QLatin1String(spelling)))
            aliases.insert(QLatin1String(spelling), QLatin1String(key));
    }

    // QSet has no fixed order; without the sort the phone ids could change from run to run.
    QStringList heads(consonants.cbegin(), consonants.cend());
    heads.sort();
    QStringList tails;
    for (const QChar vowel : vowels)
        tails.append(QString(vowel));
    tails.append(moraicNasal);
    return makePlan("jp", heads, tails, aliases, dict, summary);
}

QJsonObject makeEnglishPlan(PlanSummary *summary)
{
    *summary = PlanSummary();
    // With no dictionary there are no extra phones: the 26 consonants get ids 0 to 25 and the 16
    // vowels 26 to 41.
    return makePlan("eng", dictionaryConsonants(), dictionaryVowels(), {}, {}, summary);
}

} // namespace langdata
