#pragma once

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include "Component/Project/Language.h"
#include "Component/Project/Syllable.h"

// The tables one language plan fills: phone ids, consonant and vowel classes and, for
// the languages that spell syllables, the alias table and the syllable dictionary.
// Filled on the GUI thread at launch, read-only afterwards.
class LanguagePlanTables
{
public:
    // Replaces every table the plan feeds; a missing member empties its table. The vowel
    // class is in place before the dictionary's syllables are parsed with it.
    void load(const QJsonObject &plan, LanguageNS::Language language, bool withSpellings);

    // Phones are compared as stored: a plan's phones are case-sensitive.
    bool isSupportedPhone(const QString &phone) const
    {
        return m_phoneIds.contains(phoneKey(phone));
    }
    bool isConsonant(const QString &phone) const { return m_consonants.contains(phoneKey(phone)); }
    bool isVowel(const QString &phone) const { return m_vowels.contains(phoneKey(phone)); }
    // The form a phone is looked up in, also in the language's unvoiced set.
    QString phoneKey(const QString &phone) const
    {
        return m_caseSensitive ? phone : phone.toLower();
    }

    const QHash<QString, QString> &aliases() const { return m_aliases; }
    const QHash<QString, Syllable> &dictionary() const { return m_dictionary; }

private:
    QHash<QString, QString> m_aliases;
    QHash<QString, Syllable> m_dictionary;
    QHash<QString, int> m_phoneIds;
    QSet<QString> m_consonants;
    QSet<QString> m_vowels;
    bool m_caseSensitive = true;
};
