#pragma once

#include <QString>

#include "Component/Project/Language.h"
#include "Component/Project/Syllable.h"

// Language questions about lyrics and phones, forwarded by language to the rule objects
// (ChineseUtils, JapaneseUtils, EnglishUtils). A value that is no language gets the fixed
// empty answers. Any thread once the language tables are loaded.
class LanguageUtils
{
public:
    static LanguageUtils *instance();
    LanguageUtils() = default;

    bool isConsonant(LanguageNS::Language language, const QString &phone) const;
    bool isVowel(LanguageNS::Language language, const QString &phone) const;
    // Voiced unless the language's unvoiced list holds the phone; false for no language.
    bool isVoicedConsonant(LanguageNS::Language language, const QString &phone) const;
    // The default lyric; "la" for no language.
    QString getDefaultGrapheme(LanguageNS::Language language) const;
    // The empty syllable for no language.
    Syllable getDefaultSyllable(LanguageNS::Language language) const;
    // The syllable of one lyric grapheme: none for the tenuto "-", the default syllable
    // for the placeholder "?", else the language's rules on the grapheme's word.
    Syllable getSyllableOfGrapheme(LanguageNS::Language language, const QString &grapheme) const;

    // The grapheme without the digits 0-9 and without "#".
    static QString graphemeToWord(const QString &grapheme);
};
