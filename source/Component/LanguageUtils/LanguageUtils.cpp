/*
 * Answers questions about lyrics and phones by picking the rule object of the given language.
 * Simple questions go through the forward template; those that treat the languages differently
 * have their own switch. Lyric lookups first deal with the marks or strip digits and "#", then ask
 * the rules, and results that hold nothing usable are turned into empty lists. No state is kept
 * here apart from the three constant marks, so the answers depend on the arguments and the rule
 * objects.
 */
#include "Component/LanguageUtils/LanguageUtils.h"

#include <QStringList>

#include "Base/Core/QString/QStringHelper.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/LanguageUtils/Chinese/ChineseUtils.h"
#include "Component/LanguageUtils/English/EnglishUtils.h"
#include "Component/LanguageUtils/Japanese/JapaneseUtils.h"

namespace {

const QString kTenuto = QStringLiteral("-");
const QString kPlaceholder = QStringLiteral("?");
const QString kSlash = QStringLiteral("#");

// Calls f on the language's rule object, or returns fallback for no language (and at
// teardown, when the registry hands out none).
template <typename R, typename F>
R forward(LanguageNS::Language language, R fallback, F f)
{
    // R is deduced from the fallback, so the answer of all three rule classes must convert to the
    // fallback's type. The object is fetched anew on each call, and a null one leaves the switch
    // to reach the fallback.
    switch (language) {
    case LanguageNS::Language::CHN:
        if (ChineseUtils *utils = ChineseUtils::instance())
            return f(*utils);
        break;
    case LanguageNS::Language::JPN:
        if (JapaneseUtils *utils = JapaneseUtils::instance())
            return f(*utils);
        break;
    case LanguageNS::Language::ENG:
        if (EnglishUtils *utils = EnglishUtils::instance())
            return f(*utils);
        break;
    default:
        break;
    }
    return fallback;
}

// "word#N" names the N-th syllable of the word; anything but exactly one "#" names none.
// A number that does not fit an int asks for index -1, which the English rules clamp.
Syllable englishSyllableOfGrapheme(const EnglishUtils &utils, const QString &grapheme)
{
    // Without a "#" the first syllable stands for the whole word, and a word without syllables
    // gives the empty one, since constFirst needs a non-empty list.
    if (!grapheme.contains(kSlash)) {
        const QList<Syllable> syllables
            = utils.getSyllablesOfWord(LanguageUtils::graphemeToWord(grapheme));
        return syllables.isEmpty() ? Syllable() : syllables.constFirst();
    }
    const QStringList parts = grapheme.split(kSlash, Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() != 2)
        return {};
    // The number is 1-based and the index 0-based: "word#3" gives 2 and "word#0" gives -1. Text
    // that is no number, as in "word#x", leaves the index at 0, the first syllable.
    int index = 0;
    if (QStringHelper::isNumberString(parts.at(1))) {
        bool fits = false;
        const int number = parts.at(1).toInt(&fits);
        index = fits ? number - 1 : -1;
    }
    return utils.getSyllableOfGrapheme(parts.at(0), index);
}

} // namespace

LanguageUtils *LanguageUtils::instance()
{
    return singletonInstance<LanguageUtils>();
}

bool LanguageUtils::isSupportedPhone(LanguageNS::Language language, const QString &phone) const
{
    // The generic lambda is compiled once for each rule class, so a question forwarded this way
    // must exist under the same name in all three.
    return forward(
        language, false, [&](const auto &utils) { return utils.isSupportedPhone(phone); });
}

bool LanguageUtils::isConsonant(LanguageNS::Language language, const QString &phone) const
{
    return forward(language, false, [&](const auto &utils) { return utils.isConsonant(phone); });
}

bool LanguageUtils::isVowel(LanguageNS::Language language, const QString &phone) const
{
    return forward(language, false, [&](const auto &utils) { return utils.isVowel(phone); });
}

bool LanguageUtils::isVoicedConsonant(LanguageNS::Language language, const QString &phone) const
{
    return forward(
        language, false, [&](const auto &utils) { return utils.isVoicedConsonant(phone); });
}

QString LanguageUtils::getDefaultGrapheme(LanguageNS::Language language) const
{
    return forward(language, QStringLiteral("la"),
        [](const auto &utils) { return utils.getDefaultGrapheme(); });
}

Syllable LanguageUtils::getDefaultSyllable(LanguageNS::Language language) const
{
    return forward(
        language, Syllable(), [](const auto &utils) { return utils.getDefaultSyllable(); });
}

bool LanguageUtils::isTenuto(const QString &text)
{
    return text == kTenuto;
}

bool LanguageUtils::isPlaceholder(const QString &text)
{
    return text == kPlaceholder;
}

bool LanguageUtils::isSlash(const QString &text)
{
    return text == kSlash;
}

bool LanguageUtils::isValidWord(LanguageNS::Language language, const QString &text) const
{
    // The text is judged as given, without graphemeToWord, so digits or a "#" count as part of the
    // word. Callers that hold a raw grapheme and mean only its word have to strip it first.
    switch (language) {
    case LanguageNS::Language::CHN:
        if (const ChineseUtils *utils = ChineseUtils::instance())
            return utils->isHan(text) || utils->isPinyin(text);
        break;
    case LanguageNS::Language::JPN:
        if (const JapaneseUtils *utils = JapaneseUtils::instance())
            return utils->isKana(text) || utils->isRomaji(text);
        break;
    case LanguageNS::Language::ENG:
        if (const EnglishUtils *utils = EnglishUtils::instance())
            return utils->isEnglishWord(text);
        break;
    default:
        break;
    }
    return false;
}

Syllable LanguageUtils::getSyllableOfGrapheme(
    LanguageNS::Language language, const QString &grapheme) const
{
    // Both marks are settled before the language is looked at, so they never reach a dictionary.
    // They match only as the whole text: a "-" inside a longer grapheme is left to the rules.
    if (grapheme == kTenuto)
        return {};
    if (grapheme == kPlaceholder)
        return getDefaultSyllable(language);
    switch (language) {
    case LanguageNS::Language::CHN:
        if (const ChineseUtils *utils = ChineseUtils::instance())
            return utils->getSyllableOfWord(graphemeToWord(grapheme));
        break;
    case LanguageNS::Language::JPN:
        if (const JapaneseUtils *utils = JapaneseUtils::instance())
            return utils->getSyllableOfWord(graphemeToWord(grapheme));
        break;
    case LanguageNS::Language::ENG:
        // English gets the raw grapheme, because stripping it here would lose the "#N" that picks
        // the syllable.
        if (const EnglishUtils *utils = EnglishUtils::instance())
            return englishSyllableOfGrapheme(*utils, grapheme);
        break;
    default:
        break;
    }
    return {};
}

QList<Syllable> LanguageUtils::getSyllablesOfWord(
    LanguageNS::Language language, const QString &text) const
{
    // A syllable choice has no effect here: "word#2" is reduced to "word", and English returns all
    // of its syllables.
    const QString word = graphemeToWord(text);
    Syllable syllable;
    switch (language) {
    case LanguageNS::Language::CHN:
        if (const ChineseUtils *utils = ChineseUtils::instance())
            syllable = utils->getSyllableOfWord(word);
        break;
    case LanguageNS::Language::JPN:
        if (const JapaneseUtils *utils = JapaneseUtils::instance())
            syllable = utils->getSyllableOfWord(word);
        break;
    case LanguageNS::Language::ENG:
        if (const EnglishUtils *utils = EnglishUtils::instance())
            return utils->getSyllablesOfWord(word);
        break;
    default:
        break;
    }
    // The vowel decides whether a lookup counts as found: a syllable without one gives an empty
    // list, so callers need not check for a blank entry.
    if (syllable.vowel().isEmpty())
        return {};
    return {syllable};
}

QList<Grapheme> LanguageUtils::getGraphemesOfWord(
    const LanguageNS::Language &language, const QString &word) const
{
    Grapheme grapheme;
    switch (language) {
    case LanguageNS::Language::CHN:
        if (const ChineseUtils *utils = ChineseUtils::instance())
            grapheme = utils->getGraphemeOfWord(word);
        break;
    case LanguageNS::Language::JPN:
        if (const JapaneseUtils *utils = JapaneseUtils::instance())
            grapheme = utils->getGraphemeOfWord(word);
        break;
    case LanguageNS::Language::ENG:
        if (const EnglishUtils *utils = EnglishUtils::instance())
            return utils->getGraphemesOfWord(word);
        break;
    default:
        break;
    }
    // Chinese and Japanese fill at most one grapheme. An invalid one counts as no answer and gives
    // an empty list, while English has already returned its own list above.
    if (!grapheme.isValid())
        return {};
    return {grapheme};
}

QString LanguageUtils::graphemeToWord(const QString &grapheme)
{
    // For example "la#2" first becomes "la#" and then "la". Text made only of digits and "#" ends
    // up empty, so callers must be ready for an empty word.
    QString word = QStringHelper::stripNumber(grapheme);
    word.remove(kSlash);
    return word;
}
