#pragma once

#include <QList>
#include <QString>

#include "Component/Project/Grapheme.h"
#include "Component/Project/Language.h"
#include "Component/Project/Syllable.h"

// Language questions about lyrics and phones, forwarded by language to the rule objects
// (ChineseUtils, JapaneseUtils, EnglishUtils). A value that is no language gets the fixed
// empty answers, and so does every question asked while the registry tears the rule objects
// down. Any thread once the language tables are loaded.
class LanguageUtils
{
public:
    static LanguageUtils *instance();
    LanguageUtils() = default;

    bool isSupportedPhone(LanguageNS::Language language, const QString &phone) const;
    bool isConsonant(LanguageNS::Language language, const QString &phone) const;
    bool isVowel(LanguageNS::Language language, const QString &phone) const;
    // Voiced unless the language's unvoiced list holds the phone; false for no language.
    bool isVoicedConsonant(LanguageNS::Language language, const QString &phone) const;

    // The lyric marks, each compared with the whole text.
    static bool isTenuto(const QString &text);     // "-"
    static bool isPlaceholder(const QString &text); // "?"
    static bool isSlash(const QString &text);       // "#"

    // Chinese: a Han character or else pinyin; Japanese: kana or else romaji; English: a
    // dictionary word.
    bool isValidWord(LanguageNS::Language language, const QString &text) const;

    // The default lyric; "la" for no language.
    QString getDefaultGrapheme(LanguageNS::Language language) const;
    // The empty syllable for no language.
    Syllable getDefaultSyllable(LanguageNS::Language language) const;
    // The syllable of one lyric grapheme: none for the tenuto "-", the default syllable
    // for the placeholder "?", else the language's rules on the grapheme's word; for
    // English "word#N" the N-th syllable of the word.
    Syllable getSyllableOfGrapheme(LanguageNS::Language language, const QString &grapheme) const;
    // The word's syllables (at most one in Chinese and Japanese); digits and "#" dropped.
    QList<Syllable> getSyllablesOfWord(LanguageNS::Language language, const QString &text) const;
    // The graphemes the word fills in the language (the word as it is, digits kept).
    QList<Grapheme> getGraphemesOfWord(const LanguageNS::Language &language, const QString &word) const;

    // The grapheme without the digits 0-9 and without "#".
    static QString graphemeToWord(const QString &grapheme);
};
