#pragma once

#include <QJsonObject>

#include "UnicodeSource.h"

namespace langdata {

// The kana table ("jp_word2romaji"): hiragana and katakana letters and the i-column kana
// followed by a small ya, yu or yo, each to its Hepburn romaji. Small kana on their own,
// the small tsu and the prolonged sound mark have no syllable of their own and are left out.
struct KanaTable
{
    QJsonObject kanaToRomaji;

    int letterCount = 0;
    int contractedCount = 0;
    int smallLeftOut = 0;
};

KanaTable makeKanaTable(const UnicodeCharacters &characters);

} // namespace langdata
