/*
 * Fills a word table and a character set in one pass over the JSON object, then answers whole-word
 * questions from the first and single-character questions from the second.
 */
#include "Component/LanguageUtils/Japanese/RomajiHelper.h"

#include "Base/SingletonDefine/SingletonHelper.h"

RomajiHelper *RomajiHelper::instance()
{
    return singletonInstance<RomajiHelper>();
}

void RomajiHelper::loadConfigJson(const QJsonObject &table)
{
    QHash<QString, QString> words;
    words.reserve(table.size());
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        const QString kana = it.key();
        // A value that is not a string is stored as empty romaji, yet its key still counts as
        // kana.
        words.insert(kana, it.value().toString());
        // Never cleared: a character once known as kana stays known.
        for (const QChar character : kana)
            m_characters.insert(character);
    }
    m_table = words;
}

bool RomajiHelper::isKana(const QString &text) const
{
    return !text.isEmpty() && m_table.contains(text);
}

QString RomajiHelper::toRomaji(const QString &text) const
{
    return m_table.value(text);
}

bool RomajiHelper::isValidCharacter(const QChar &character) const
{
    return m_characters.contains(character);
}
