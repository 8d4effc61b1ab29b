#include "Component/LanguageUtils/Chinese/ChineseUtils.h"

#include "Base/SingletonDefine/SingletonHelper.h"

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
    m_unvoicedConsonants = QSet<QString>(phones.cbegin(), phones.cend());
}

bool ChineseUtils::isVoicedConsonant(const QString &phone) const
{
    return !m_unvoicedConsonants.contains(phone);
}

bool ChineseUtils::isValidCharacter(const QChar &character) const
{
    return character.script() == QChar::Script_Han;
}

bool ChineseUtils::isHan(const QString &text) const
{
    return !text.isEmpty() && isValidCharacter(text.at(0));
}

bool ChineseUtils::isPinyin(const QString &text) const
{
    const QString lower = text.toLower();
    return m_tables.aliases().contains(lower) || m_tables.dictionary().contains(lower);
}

QString ChineseUtils::getSearchKey(const QString &text) const
{
    const QString key = text.trimmed().toLower();
    return m_tables.aliases().value(key, key);
}

Syllable ChineseUtils::getSyllableOfPinyin(const QString &text) const
{
    if (text.isEmpty())
        return {};
    return m_tables.dictionary().value(getSearchKey(text));
}

Syllable ChineseUtils::getSyllableOfWord(const QString &word) const
{
    // Han characters are read through the pinyin table, which is not loaded here yet.
    if (isHan(word))
        return {};
    if (isPinyin(word))
        return getSyllableOfPinyin(word);
    return {};
}

QString ChineseUtils::getDefaultGrapheme() const
{
    return QStringLiteral("啦");
}

Syllable ChineseUtils::getDefaultSyllable() const
{
    // The syllable of the Han default lyric: empty until a pinyin table is loaded.
    return getSyllableOfWord(getDefaultGrapheme());
}
