#pragma once

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include "Component/LanguageUtils/internal/LanguagePlanTables.h"
#include "Component/Project/Syllable.h"

// The English rules: phone classes from the English language plan. Pronunciations come
// from the pronunciation dictionary, which is not loaded here yet, so words have no
// syllables for now. GUI thread for loading; any thread for reading once loaded.
class EnglishUtils
{
public:
    static EnglishUtils *instance();
    EnglishUtils() = default;

    void loadConfigPlan(const QJsonObject &plan);

    bool isSupportedPhone(const QString &phone) const;
    bool isConsonant(const QString &phone) const;
    bool isVowel(const QString &phone) const;
    // Replaces the unvoiced set. Until one is loaded every phone counts as voiced.
    void loadUnvoicedConsonants(QStringList phones);
    // Not in the unvoiced set (whether the phone is a consonant is not asked).
    bool isVoicedConsonant(const QString &phone) const;

    QString getDefaultGrapheme() const;
    Syllable getDefaultSyllable() const;

private:
    LanguagePlanTables m_tables;
    QSet<QString> m_unvoicedConsonants;
};
