#pragma once

#include <QChar>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "Component/LanguageUtils/internal/LanguagePlanTables.h"
#include "Component/Project/Grapheme.h"
#include "Component/Project/Syllable.h"

// The Japanese rules: phone classes and romaji spellings from the Japanese language plan,
// kana words through the kana table (RomajiHelper). No kana, romaji or Unicode range is
// built in: the tables decide. GUI thread for loading; any thread for reading once loaded.
class JapaneseUtils
{
public:
    static JapaneseUtils *instance();
    JapaneseUtils() = default;

    void loadConfigPlan(const QJsonObject &plan);
    // Replaces the unvoiced set. Until one is loaded every phone counts as voiced.
    void loadUnvoicedConsonants(QStringList phones);
    // Hands the kana table ("jp_word2romaji") to RomajiHelper.
    void loadRomajiHelper(const QJsonObject &table);

    bool isSupportedPhone(const QString &phone) const;
    bool isConsonant(const QString &phone) const;
    bool isVowel(const QString &phone) const;
    // Not in the unvoiced set (whether the phone is a consonant is not asked).
    bool isVoicedConsonant(const QString &phone) const;

    // The character occurs in some kana word of the table.
    bool isValidCharacter(const QChar &character) const;
    // Exactly one UTF-16 unit, and a valid character.
    bool isValidCharacter(const QString &text) const;
    // The whole text is a kana word of the table.
    bool isKana(const QString &text) const;
    // The text as it is, in lower case or in upper case is a dictionary spelling.
    bool isRomaji(const QString &text) const;
    // Trimmed, then through the alias table once; the letter case is kept.
    QString getSearchKey(const QString &text) const;
    QString toRomaji(const QString &text) const;
    Syllable getSyllableOfKana(const QString &text) const;
    Syllable getSyllableOfRomaji(const QString &text) const;
    Syllable getSyllableOfWord(const QString &word) const;
    // A Japanese grapheme of the word as it is, or an invalid one.
    Grapheme getGraphemeOfWord(const QString &word) const;

    QString getDefaultGrapheme() const;
    Syllable getDefaultSyllable() const;

private:
    LanguagePlanTables m_tables;
};
