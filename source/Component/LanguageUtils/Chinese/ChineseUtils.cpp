/*
 * Answers questions about Chinese lyric text by combining three sources: the plan tables held
 * here, the pinyin table and the variant-character map. A word goes from character to pinyin, from
 * pinyin through the alias table to a search key, and from that key to a dictionary syllable. The
 * plan and both helpers have to be loaded first, since a gap at any step gives an empty result and
 * no error. The two helpers are shared singletons, so loading them through one object serves the
 * others too.
 */
#include "Component/LanguageUtils/Chinese/ChineseUtils.h"

#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/LanguageUtils/Chinese/AbnormalHanHelper.h"
#include "Component/LanguageUtils/Chinese/PinyinHelper.h"

ChineseUtils *ChineseUtils::instance()
{
    return singletonInstance<ChineseUtils>();
}

void ChineseUtils::loadConfigPlan(const QJsonObject &plan)
{
    m_tables.load(plan, LanguageNS::Language::CHN, true);
}

bool ChineseUtils::isSupportedPhone(const QString &phone) const
{
    return m_tables.isSupportedPhone(phone);
}

bool ChineseUtils::isConsonant(const QString &phone) const
{
    return m_tables.isConsonant(phone);
}

bool ChineseUtils::isVowel(const QString &phone) const
{
    return m_tables.isVowel(phone);
}

void ChineseUtils::loadUnvoicedConsonants(QStringList phones)
{
    m_tables.loadUnvoicedConsonants(phones);
}

bool ChineseUtils::isVoicedConsonant(const QString &phone) const
{
    return m_tables.isVoicedConsonant(phone);
}

bool ChineseUtils::loadPinyinHelper()
{
    PinyinHelper *helper = PinyinHelper::instance();
    return helper && helper->loadConfigFile();
}

bool ChineseUtils::loadMultiCodeHelper()
{
    AbnormalHanHelper *helper = AbnormalHanHelper::instance();
    return helper && helper->loadConfigFile();
}

bool ChineseUtils::isValidCharacter(const QChar &character) const
{
    if (character.script() == QChar::Script_Han)
        return true;
    // Strokes and other variants outside Han script count through the variant map.
    const AbnormalHanHelper *variants = AbnormalHanHelper::instance();
    return variants && variants->isAbnormalHan(QString(character));
}

bool ChineseUtils::isValidCharacter(const QString &text) const
{
    // A character outside the basic plane takes two UTF-16 units, so it fails the size test.
    return text.size() == 1 && isValidCharacter(text.at(0));
}

bool ChineseUtils::isHan(const QString &text) const
{
    return !text.isEmpty() && isValidCharacter(text.at(0));
}

bool ChineseUtils::isPinyin(const QString &text) const
{
    // Not trimmed here, unlike in getSearchKey: " la " is not pinyin by this test, though
    // getSyllableOfPinyin would look it up as "la".
    const QString lower = text.toLower();
    return m_tables.aliases().contains(lower) || m_tables.dictionary().contains(lower);
}

QString ChineseUtils::getSearchKey(const QString &text) const
{
    const QString key = text.trimmed().toLower();
    // The second argument is the fallback, so a spelling without an alias is its own key.
    return m_tables.aliases().value(key, key);
}

Syllable ChineseUtils::getSyllableOfPinyin(const QString &text) const
{
    if (text.isEmpty())
        return {};
    return m_tables.dictionary().value(getSearchKey(text));
}

QString ChineseUtils::toPinyin(const QString &text) const
{
    const PinyinHelper *helper = PinyinHelper::instance();
    return helper ? helper->toPinyin(text) : QString();
}

Syllable ChineseUtils::getSyllableOfHan(const QString &text) const
{
    return getSyllableOfPinyin(toPinyin(text));
}

Syllable ChineseUtils::getSyllableOfWord(const QString &word) const
{
    // The pinyin table is keyed by single characters: a longer Han word has no reading.
    if (isHan(word))
        return getSyllableOfHan(word);
    // Reached when the first unit is no valid Chinese character, so a Han word without a reading
    // is not retried as pinyin.
    if (isPinyin(word))
        return getSyllableOfPinyin(word);
    return {};
}

Grapheme ChineseUtils::getGraphemeOfWord(const QString &word) const
{
    Grapheme grapheme;
    if (isHan(word) || isPinyin(word)) {
        grapheme.kind = Grapheme::Chinese;
        grapheme.text = word;
    }
    return grapheme;
}

QString ChineseUtils::getDefaultGrapheme() const
{
    return QStringLiteral("啦");
}

Syllable ChineseUtils::getDefaultSyllable() const
{
    // Empty until both the plan and the pinyin table are loaded.
    return getSyllableOfHan(getDefaultGrapheme());
}
