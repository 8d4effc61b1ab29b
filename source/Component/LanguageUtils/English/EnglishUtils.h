#pragma once

#include <QJsonObject>
#include <QString>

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

    QString getDefaultGrapheme() const;
    Syllable getDefaultSyllable() const;

private:
    LanguagePlanTables m_tables;
};
