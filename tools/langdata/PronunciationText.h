#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace langdata {

// The 16 vowels and 26 consonants of the dictionary's text form.
const QStringList &dictionaryVowels();
const QStringList &dictionaryConsonants();

// The syllabified text form of the pronunciation dictionary ("WORD  PH0 PH - PH1" lines),
// converted from Festival's CMU lexicon. One line per entry; the entries of one word are
// its options in the lexicon's order.
struct PronunciationText
{
    QByteArray text;

    int words = 0;
    int options = 0;
    int mergedSyllables = 0; // vowel-less syllables joined to a neighbour
    int skippedLines = 0; // not a lexicon entry (the header)
    int skippedUncarriedWord = 0; // a word the text form would change or cannot hold
    int skippedUnknownPhone = 0;
    int skippedNoVowel = 0;
};

bool makePronunciationText(const QString &lexiconPath, PronunciationText *result, QString *error);

} // namespace langdata
