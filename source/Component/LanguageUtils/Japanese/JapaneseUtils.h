#pragma once

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include "Component/LanguageUtils/internal/LanguagePlanTables.h"
#include "Component/Project/Syllable.h"

// The Japanese rules: phone classes and romaji spellings from the Japanese language plan.
// Kana words get no syllable until a kana table is loaded (none is yet).
// GUI thread for loading; any thread for reading once loaded.
class JapaneseUtils
{
public:
    static JapaneseUtils *instance();
    JapaneseUtils() = default;

    void loadConfigPlan(const QJsonObject &plan);

    bool isSupportedPhone(const QString &phone) const;
    bool isConsonant(const QString &phone) const;
    bool isVowel(const QString &phone) const;
    // Replaces the unvoiced set. Until one is loaded every phone counts as voiced.
    void loadUnvoicedConsonants(QStringList phones);
    // Not in the unvoiced set (whether the phone is a consonant is not asked).
    bool isVoicedConsonant(const QString &phone) const;

    // Trimmed, then through the alias table once; the letter case is kept.
    QString getSearchKey(const QString &text) const;
    // The text as it is, in lower case or in upper case is a dictionary spelling.
    bool isRomaji(const QString &text) const;
    Syllable getSyllableOfRomaji(const QString &text) const;
    Syllable getSyllableOfWord(const QString &word) const;

    QString getDefaultGrapheme() const;
    Syllable getDefaultSyllable() const;

private:
    LanguagePlanTables m_tables;
    QSet<QString> m_unvoicedConsonants;
};
