#pragma once

#include <QChar>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "Component/LanguageUtils/internal/LanguagePlanTables.h"
#include "Component/Project/Grapheme.h"
#include "Component/Project/Syllable.h"

// The Chinese rules: phone classes and pinyin spellings from the Chinese language plan,
// readings of characters from the pinyin table, variant characters through their standard
// ones. GUI thread for loading; any thread for reading once loaded.
class ChineseUtils
{
public:
    static ChineseUtils *instance();
    ChineseUtils() = default;

    void loadConfigPlan(const QJsonObject &plan);
    // Replaces the unvoiced set. Until one is loaded every phone counts as voiced.
    void loadUnvoicedConsonants(QStringList phones);
    // The compiled-in pinyin table and variant-character map; false when missing.
    bool loadPinyinHelper();
    bool loadMultiCodeHelper();

    bool isSupportedPhone(const QString &phone) const;
    bool isConsonant(const QString &phone) const;
    bool isVowel(const QString &phone) const;
    // Not in the unvoiced set (whether the phone is a consonant is not asked).
    bool isVoicedConsonant(const QString &phone) const;

    // A character of Han script, or a variant character of the map.
    bool isValidCharacter(const QChar &character) const;
    // Exactly one UTF-16 unit, and a valid character.
    bool isValidCharacter(const QString &text) const;
    // The first UTF-16 unit is a valid character.
    bool isHan(const QString &text) const;
    // The lower-cased text is an alias or dictionary spelling.
    bool isPinyin(const QString &text) const;
    // Trimmed and lower-cased, then through the alias table once.
    QString getSearchKey(const QString &text) const;
    QString toPinyin(const QString &text) const;
    Syllable getSyllableOfPinyin(const QString &text) const;
    Syllable getSyllableOfHan(const QString &text) const;
    Syllable getSyllableOfWord(const QString &word) const;
    // A Chinese grapheme of the word as it is, or an invalid one.
    Grapheme getGraphemeOfWord(const QString &word) const;

    QString getDefaultGrapheme() const;
    Syllable getDefaultSyllable() const;

private:
    LanguagePlanTables m_tables;
};
