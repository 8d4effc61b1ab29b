#include "Component/LanguageUtils/LanguageUtils.h"

#include "Base/Core/QString/QStringHelper.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/LanguageUtils/Chinese/ChineseUtils.h"
#include "Component/LanguageUtils/English/EnglishUtils.h"
#include "Component/LanguageUtils/Japanese/JapaneseUtils.h"

namespace {

const QString kTenuto = QStringLiteral("-");
const QString kPlaceholder = QStringLiteral("?");

// Calls f on the language's rule object, or returns fallback for no language (and at
// teardown, when the registry hands out none).
template <typename R, typename F>
R forward(LanguageNS::Language language, R fallback, F f)
{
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

} // namespace

LanguageUtils *LanguageUtils::instance()
{
    return singletonInstance<LanguageUtils>();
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

Syllable LanguageUtils::getSyllableOfGrapheme(
    LanguageNS::Language language, const QString &grapheme) const
{
    if (grapheme == kTenuto)
        return {};
    if (grapheme == kPlaceholder)
        return getDefaultSyllable(language);
    switch (language) {
    case LanguageNS::Language::CHN:
        if (ChineseUtils *utils = ChineseUtils::instance())
            return utils->getSyllableOfWord(graphemeToWord(grapheme));
        break;
    case LanguageNS::Language::JPN:
        if (JapaneseUtils *utils = JapaneseUtils::instance())
            return utils->getSyllableOfWord(graphemeToWord(grapheme));
        break;
    case LanguageNS::Language::ENG:
        // English syllables come from the pronunciation dictionary, not loaded here yet.
        break;
    default:
        break;
    }
    return {};
}

QString LanguageUtils::graphemeToWord(const QString &grapheme)
{
    QString word = QStringHelper::stripNumber(grapheme);
    word.remove(QStringLiteral("#"));
    return word;
}
