/*
 * Turns one cut piece of lyric into the graphemes it fills, chosen by its kind. Marks become fixed
 * text, Chinese and Japanese clips become one grapheme each, and a Latin word is looked up first
 * as pinyin, then as romaji, then as English. Digits and "#" are stripped before these lookups;
 * only the English step goes back to the raw text, to see whether one syllable was chosen.
 */
#include "Component/LanguageUtils/LRCHelper/LRCWordClip.h"

#include <QStringList>

#include <algorithm>

#include "Base/Core/QString/QStringHelper.h"
#include "Component/LanguageUtils/Chinese/ChineseUtils.h"
#include "Component/LanguageUtils/English/EnglishUtils.h"
#include "Component/LanguageUtils/Japanese/JapaneseUtils.h"
#include "Component/LanguageUtils/LanguageUtils.h"

namespace {

// The 1-based syllable number after the first "#": 0 when it is missing, not a number or
// too large for an int.
int chosenSyllableNumber(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('#'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    // Empty parts are kept, so the number stays at index 1 even with nothing before the mark: "#2"
    // splits into "" and "2".
    if (parts.size() < 2 || !QStringHelper::isNumberString(parts.at(1)))
        return 0;
    bool fits = false;
    const int number = parts.at(1).toInt(&fits);
    return fits ? number : 0;
}

} // namespace

QList<Grapheme> LRCWordClip::toGramphemeClips() const
{
    if (text.isEmpty())
        return {};
    switch (kind) {
    case Grapheme::Tenuto:
        return {Grapheme(Grapheme::Tenuto, QStringLiteral("-"))};
    case Grapheme::Placeholder:
        return {Grapheme(Grapheme::Placeholder, QStringLiteral("?"))};
    case Grapheme::Chinese:
    case Grapheme::Japanese:
        return {Grapheme(kind, LanguageUtils::graphemeToWord(text))};
    case Grapheme::English:
        return latinWordGraphemes();
    default:
        return {};
    }
}

QList<Grapheme> LRCWordClip::latinWordGraphemes() const
{
    const QString word = LanguageUtils::graphemeToWord(text);
    // Pinyin and romaji win over English, so "la" or "ka" typed in Latin letters is sung
    // in the language that spells it.
    if (const ChineseUtils *chinese = ChineseUtils::instance(); chinese && chinese->isPinyin(word))
        return {Grapheme(Grapheme::Chinese, word)};
    if (const JapaneseUtils *japanese = JapaneseUtils::instance();
        japanese && japanese->isRomaji(word))
        return {Grapheme(Grapheme::Japanese, word)};

    const EnglishUtils *english = EnglishUtils::instance();
    const int count = english ? int(english->getSyllablesOfWord(word).size()) : 0;
    // A word without known syllables still fills one grapheme, so it keeps its place in the lyric.
    if (count == 0)
        return {Grapheme(Grapheme::English, word)};
    if (text.contains(QLatin1Char('#'))) {
        // The 1-based choice becomes an index inside the word. With three syllables "#2" gives 1,
        // "#9" is held at 2, and an unusable number, reported as 0, gives 0.
        const int index = std::min(std::max(chosenSyllableNumber(text), 1) - 1, count - 1);
        return {Grapheme(Grapheme::English, word, index, count)};
    }
    QList<Grapheme> graphemes;
    graphemes.reserve(count);
    for (int index = 0; index < count; ++index)
        graphemes.append(Grapheme(Grapheme::English, word, index, count));
    return graphemes;
}
