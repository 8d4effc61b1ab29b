#pragma once

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include "Component/Project/Language.h"
#include "Component/Project/Syllable.h"

// The tables one language plan fills: phone ids, consonant and vowel classes and, for
// the languages that spell syllables, the alias table and the syllable dictionary; beside
// them the language's unvoiced set from the client configuration. Filled on the GUI thread
// at launch, read-only afterwards.
class LanguagePlanTables
{
public:
    // Replaces every table the plan feeds; a missing member empties its table. The vowel
    // class is in place before the dictionary's syllables are parsed with it.
    void load(const QJsonObject &plan, LanguageNS::Language language, bool withSpellings);

    // Replaces the unvoiced set, which no plan feeds. Until one is loaded every phone
    // counts as voiced.
    void loadUnvoicedConsonants(const QStringList &phones)
    {
        m_unvoicedConsonants = QSet<QString>(phones.cbegin(), phones.cend());
    }

    // Phones are compared as stored: a plan's phones are case-sensitive, and so is the
    // unvoiced set.
    bool isSupportedPhone(const QString &phone) const { return m_phoneIds.contains(phone); }
    bool isConsonant(const QString &phone) const { return m_consonants.contains(phone); }
    bool isVowel(const QString &phone) const { return m_vowels.contains(phone); }
    // Not in the unvoiced set (whether the phone is a consonant is not asked).
    bool isVoicedConsonant(const QString &phone) const
    {
        return !m_unvoicedConsonants.contains(phone);
    }

    const QHash<QString, QString> &aliases() const { return m_aliases; }
    const QHash<QString, Syllable> &dictionary() const { return m_dictionary; }

private:
    QHash<QString, QString> m_aliases;
    QHash<QString, Syllable> m_dictionary;
    QHash<QString, int> m_phoneIds;
    QSet<QString> m_consonants;
    QSet<QString> m_vowels;
    QSet<QString> m_unvoicedConsonants;
};
