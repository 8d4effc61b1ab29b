#pragma once

#include <QList>
#include <QStringList>

#include "Component/Project/Grapheme.h"

// Loads small tables into the process-wide rule objects, on every call (the tables may have
// been replaced by another test):
// - Chinese plan spelling la, ma, ni, hao (pinyin);
// - Japanese plan spelling ka, ku, ra, sa, ma, kya (romaji), kana table か き きゃ く さ ら;
// - pronunciation dictionary: hello (2 syllables), love (1), amazing (3), street (1).
// "ma" is both pinyin and romaji; nothing else is in two tables.
void loadLyricFixtureTables();

// The graphemes as a note shows them ("hello#2" for one syllable of a longer word).
QStringList shownGraphemes(const QList<Grapheme> &graphemes);
