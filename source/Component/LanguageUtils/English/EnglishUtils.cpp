/*
 * Answers phone questions from the plan tables held by the object and word questions from the
 * shared CMUDictHelper. Word look-ups first reduce their text to a search key, so letter case and
 * a syllable suffix do not change the entry found. A missing dictionary instance or an empty key
 * gives an empty or false answer.
 */
#include "Component/LanguageUtils/English/EnglishUtils.h"

#include <algorithm>

#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/LanguageUtils/English/CMUDictHelper.h"
#include "Component/LanguageUtils/LanguageUtils.h"

namespace {

// The dictionary counts an empty word as a caller error; an empty key is simply unknown.
QList<Syllable> syllablesOfKey(const QString &key)
{
    CMUDictHelper *dict = CMUDictHelper::instance();
    if (key.isEmpty() || !dict)
        return {};
    return dict->getSyllablesOfWord(key);
}

} // namespace

EnglishUtils *EnglishUtils::instance()
{
    return singletonInstance<EnglishUtils>();
}

void EnglishUtils::loadConfigPlan(const QJsonObject &plan)
{
    m_tables.load(plan, LanguageNS::Language::ENG, false);
}

bool EnglishUtils::isSupportedPhone(const QString &phone) const
{
    return m_tables.isSupportedPhone(phone);
}

bool EnglishUtils::isConsonant(const QString &phone) const
{
    return m_tables.isConsonant(phone);
}

bool EnglishUtils::isVowel(const QString &phone) const
{
    return m_tables.isVowel(phone);
}

void EnglishUtils::loadUnvoicedConsonants(QStringList phones)
{
    m_tables.loadUnvoicedConsonants(phones);
}

bool EnglishUtils::isVoicedConsonant(const QString &phone) const
{
    return m_tables.isVoicedConsonant(phone);
}

QString EnglishUtils::getDefaultGrapheme() const
{
    return QStringLiteral("da");
}

Syllable EnglishUtils::getDefaultSyllable() const
{
    // Asked anew each time: the dictionary may be loaded after this object exists.
    const QList<Syllable> syllables = getSyllablesOfWord(getDefaultGrapheme());
    // The first syllable of the first pronunciation; while the word is unknown the caller gets a
    // default-constructed Syllable.
    return syllables.isEmpty() ? Syllable {} : syllables.constFirst();
}

bool EnglishUtils::loadCMUDict()
{
    CMUDictHelper *dict = CMUDictHelper::instance();
    return dict && dict->loadCMUDict();
}

bool EnglishUtils::isValidCharacter(const QChar &character)
{
    const char16_t unit = character.unicode();
    // Plain ASCII ranges on purpose: QChar::isLetter would also accept accented letters and other
    // scripts.
    return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') || unit == u'\'';
}

bool EnglishUtils::isValidCharacter(const QString &text)
{
    return text.size() == 1 && isValidCharacter(text.front());
}

bool EnglishUtils::isEnglishText(const QString &text)
{
    if (text.isEmpty())
        return false;
    // The lambda selects the QChar overload; the bare name of an overloaded function could not be
    // deduced by std::all_of.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return isValidCharacter(c); });
}

QString EnglishUtils::getSearchKey(const QString &text)
{
    // " Hello#2 " becomes "hello". Text made of digits alone leaves an empty key, which callers
    // have to expect.
    return LanguageUtils::graphemeToWord(text.trimmed().toLower());
}

bool EnglishUtils::isEnglishWord(const QString &text) const
{
    const QString key = getSearchKey(text);
    CMUDictHelper *dict = CMUDictHelper::instance();
    // The empty test must come before exist(), since a text such as "#1" has nothing left to look
    // up.
    return !key.isEmpty() && dict && dict->exist(key);
}

QList<Syllable> EnglishUtils::getSyllablesOfWord(const QString &text) const
{
    return syllablesOfKey(getSearchKey(text));
}

Syllable EnglishUtils::getSyllableOfGrapheme(const QString &text, int index) const
{
    const QList<Syllable> syllables = getSyllablesOfWord(text);
    if (syllables.isEmpty())
        return {};
    // With two syllables, index -1 gives the first and 5 the second. The empty check above has to
    // stay, because an upper bound of -1 leaves no valid index.
    return syllables.at(qBound(0, index, int(syllables.size()) - 1));
}

QList<Grapheme> EnglishUtils::getGraphemesOfWord(const QString &word) const
{
    if (!isEnglishWord(word))
        return {};
    const QList<Syllable> syllables = getSyllablesOfWord(word);
    QList<Grapheme> graphemes;
    graphemes.reserve(syllables.size());
    for (qsizetype i = 0; i < syllables.size(); ++i) {
        Grapheme grapheme;
        grapheme.kind = Grapheme::English;
        // Each grapheme carries the whole word and differs only in its index: a word of three
        // syllables gives indices 0, 1 and 2, each with a count of 3.
        grapheme.text = word;
        grapheme.syllableIndex = int(i);
        grapheme.syllableCount = int(syllables.size());
        graphemes.append(grapheme);
    }
    return graphemes;
}
