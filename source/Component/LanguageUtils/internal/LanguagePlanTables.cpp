/*
 * Reads a language's JSON plan into hash tables and sets for quick lookup. Each table is built in
 * a local container and then assigned, so nothing from an earlier plan is mixed in. Missing
 * members read as empty objects or arrays, so an incomplete plan gives smaller tables and no
 * error.
 */
#include "Component/LanguageUtils/internal/LanguagePlanTables.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

QSet<QString> phoneSet(const QJsonArray &array)
{
    // Duplicates collapse into one entry, and a value that is not a string goes in as the empty
    // string.
    QSet<QString> result;
    for (const QJsonValue &value : array)
        result.insert(value.toString());
    return result;
}

} // namespace

void LanguagePlanTables::load(
    const QJsonObject &plan, LanguageNS::Language language, bool withSpellings)
{
    QHash<QString, int> ids;
    const QJsonObject idObject = plan.value(QStringLiteral("phon_id")).toObject();
    for (auto it = idObject.constBegin(); it != idObject.constEnd(); ++it)
        ids.insert(it.key(), it.value().toInt());
    m_phoneIds = ids;

    const QJsonObject classes = plan.value(QStringLiteral("phon_class")).toObject();
    m_consonants = phoneSet(classes.value(QStringLiteral("head")).toArray());
    m_vowels = phoneSet(classes.value(QStringLiteral("tail")).toArray());

    // Leaving here keeps the alias table and the dictionary as they were; they are not emptied.
    if (!withSpellings)
        return;

    QHash<QString, QString> aliases;
    const QJsonObject aliasObject = plan.value(QStringLiteral("syllable_alias")).toObject();
    for (auto it = aliasObject.constBegin(); it != aliasObject.constEnd(); ++it)
        aliases.insert(it.key(), it.value().toString());
    m_aliases = aliases;

    QHash<QString, Syllable> dictionary;
    const QJsonObject dictObject = plan.value(QStringLiteral("dict")).toObject();
    for (auto it = dictObject.constBegin(); it != dictObject.constEnd(); ++it) {
        QList<QString> phones;
        for (const QJsonValue &phone : it.value().toArray())
            phones.append(phone.toString());
        dictionary.insert(it.key(), Syllable::fromPhonemes(language, phones));
    }
    m_dictionary = dictionary;
}
