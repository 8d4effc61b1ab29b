/*
 * Turns Japanese text into syllables in up to two steps: kana becomes romaji through the shared
 * RomajiHelper, and romaji becomes a syllable through the aliases and dictionary of the language
 * plan. Kana words therefore need both tables loaded, romaji words only the plan.
 */
#include "Component/LanguageUtils/Japanese/JapaneseUtils.h"

#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/LanguageUtils/Japanese/RomajiHelper.h"

JapaneseUtils *JapaneseUtils::instance()
{
    return singletonInstance<JapaneseUtils>();
}

void JapaneseUtils::loadConfigPlan(const QJsonObject &plan)
{
    m_tables.load(plan, LanguageNS::Language::JPN, true);
}

bool JapaneseUtils::isSupportedPhone(const QString &phone) const
{
    return m_tables.isSupportedPhone(phone);
}

bool JapaneseUtils::isConsonant(const QString &phone) const
{
    return m_tables.isConsonant(phone);
}

bool JapaneseUtils::isVowel(const QString &phone) const
{
    return m_tables.isVowel(phone);
}

void JapaneseUtils::loadUnvoicedConsonants(QStringList phones)
{
    m_tables.loadUnvoicedConsonants(phones);
}

bool JapaneseUtils::isVoicedConsonant(const QString &phone) const
{
    return m_tables.isVoicedConsonant(phone);
}

void JapaneseUtils::loadRomajiHelper(const QJsonObject &table)
{
    // Without a helper instance the table is dropped silently.
    if (RomajiHelper *helper = RomajiHelper::instance())
        helper->loadConfigJson(table);
}

bool JapaneseUtils::isValidCharacter(const QChar &character) const
{
    const RomajiHelper *helper = RomajiHelper::instance();
    return helper && helper->isValidCharacter(character);
}

bool JapaneseUtils::isValidCharacter(const QString &text) const
{
    return text.size() == 1 && isValidCharacter(text.at(0));
}

bool JapaneseUtils::isKana(const QString &text) const
{
    const RomajiHelper *helper = RomajiHelper::instance();
    return helper && helper->isKana(text);
}

QString JapaneseUtils::toRomaji(const QString &text) const
{
    const RomajiHelper *helper = RomajiHelper::instance();
    return helper ? helper->toRomaji(text) : QString();
}

QString JapaneseUtils::getSearchKey(const QString &text) const
{
    const QString key = text.trimmed();
    // The key is its own fallback, so a spelling without an alias comes back trimmed but otherwise
    // unchanged.
    return m_tables.aliases().value(key, key);
}

bool JapaneseUtils::isRomaji(const QString &text) const
{
    // Each variant passes through the alias table separately, because that table is
    // case-sensitive: "Shi" is tried as "Shi", "shi" and "SHI".
    for (const QString &variant : {text, text.toLower(), text.toUpper()}) {
        if (m_tables.dictionary().contains(getSearchKey(variant)))
            return true;
    }
    return false;
}

Syllable JapaneseUtils::getSyllableOfRomaji(const QString &text) const
{
    for (const QString &variant : {text, text.toLower(), text.toUpper()}) {
        // The spelling as typed is tried first, so it wins where the dictionary has entries that
        // differ only in case.
        const auto it = m_tables.dictionary().constFind(getSearchKey(variant));
        if (it != m_tables.dictionary().constEnd())
            return it.value();
    }
    return {};
}

Syllable JapaneseUtils::getSyllableOfKana(const QString &text) const
{
    return getSyllableOfRomaji(toRomaji(text));
}

Syllable JapaneseUtils::getSyllableOfWord(const QString &word) const
{
    // A word found in the kana table is settled there: if its romaji has no syllable in the plan,
    // the result is empty and the romaji branch is not tried.
    if (isKana(word))
        return getSyllableOfKana(word);
    if (isRomaji(word))
        return getSyllableOfRomaji(word);
    return {};
}

Grapheme JapaneseUtils::getGraphemeOfWord(const QString &word) const
{
    Grapheme grapheme;
    // Only membership is asked, so a kana word gets a Japanese grapheme even when the plan has no
    // syllable for its romaji.
    if (isKana(word) || isRomaji(word)) {
        grapheme.kind = Grapheme::Japanese;
        grapheme.text = word;
    }
    return grapheme;
}

QString JapaneseUtils::getDefaultGrapheme() const
{
    return QStringLiteral("ra");
}

Syllable JapaneseUtils::getDefaultSyllable() const
{
    // Looked up on each call, so the answer follows the plan currently loaded.
    return getSyllableOfRomaji(getDefaultGrapheme());
}
