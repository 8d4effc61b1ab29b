#pragma once

#include <QString>

#include "Component/Project/Language.h"

// One unit of lyric that goes onto one note, as the lyric splitter makes it from text.
// An English word of several syllables gives one grapheme per syllable. Any thread.
struct Grapheme
{
    enum GraphemeKind : int {
        Invalid = 0,
        Tenuto = 1,
        Placeholder = 2,
        Chinese = 3,
        English = 4,
        Japanese = 5,
    };

    Grapheme() = default;
    Grapheme(int kind, const QString &text, int syllableIndex = 0, int syllableCount = 1)
        : kind(kind), text(text), syllableIndex(syllableIndex), syllableCount(syllableCount)
    { }

    // Any kind but Invalid (0), also values outside the list.
    bool isValid() const { return kind != Invalid; }
    // The language of a Chinese, English or Japanese grapheme; INVALID otherwise.
    LanguageNS::Language language() const;
    // "-" and "?" for the marks, the text for a character or kana, "word#N" (N from 1)
    // for one syllable of a longer English word; empty otherwise.
    QString toString() const;

    int kind = Invalid;
    QString text;
    int syllableIndex = 0;
    int syllableCount = 1;
};
