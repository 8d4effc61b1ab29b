#pragma once

#include <QChar>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "Component/LanguageUtils/internal/LanguagePlanTables.h"
#include "Component/Project/Grapheme.h"
#include "Component/Project/Syllable.h"

// The English rules: phone classes from the English language plan, pronunciations from the
// pronunciation dictionary (CMUDictHelper). GUI thread for loading; any thread for reading
// once loaded.
class EnglishUtils
{
public:
    static EnglishUtils *instance();
    EnglishUtils() = default;

    void loadConfigPlan(const QJsonObject &plan);
    // Replaces the unvoiced set. Until one is loaded every phone counts as voiced.
    void loadUnvoicedConsonants(QStringList phones);
    // Loads the compiled-in pronunciation dictionary; false when it cannot.
    bool loadCMUDict();

    bool isSupportedPhone(const QString &phone) const;
    bool isConsonant(const QString &phone) const;
    bool isVowel(const QString &phone) const;
    // Not in the unvoiced set (whether the phone is a consonant is not asked).
    bool isVoicedConsonant(const QString &phone) const;

    // A-Z, a-z or the apostrophe.
    static bool isValidCharacter(const QChar &character);
    // Exactly one UTF-16 unit, and a valid character.
    static bool isValidCharacter(const QString &text);
    // Non-empty and every unit valid.
    static bool isEnglishText(const QString &text);
    // Trimmed, lower-cased, without digits and "#".
    static QString getSearchKey(const QString &text);
    bool isEnglishWord(const QString &text) const;
    // The first pronunciation of the text's search key; empty when unknown.
    QList<Syllable> getSyllablesOfWord(const QString &text) const;
    // The syllable at the index, clamped into the word's syllables.
    Syllable getSyllableOfGrapheme(const QString &text, int index) const;
    // One grapheme per syllable, each with the word as passed; empty when unknown.
    QList<Grapheme> getGraphemesOfWord(const QString &word) const;

    QString getDefaultGrapheme() const;
    Syllable getDefaultSyllable() const;

private:
    LanguagePlanTables m_tables;
};
