#pragma once

#include <QHash>
#include <QString>

// Readers of the Unicode Character Database files the language tables are made from. Each
// returns false with a message in *error when its file cannot be read.
namespace langdata {

QString textOfCodePoint(char32_t codePoint);

// "kMandarin" of Unihan_Readings.txt (decompressed): code point → its first reading, as
// written there (with tone marks).
bool readMandarinReadings(const QString &path, QHash<char32_t, QString> *readings, QString *error);

// UnicodeData.txt: code point → name and code point → canonical decomposition (empty when
// the character has none or only a tagged compatibility one).
struct UnicodeCharacters
{
    QHash<char32_t, QString> names;
    QHash<char32_t, QString> canonicalDecompositions;
};
bool readUnicodeData(const QString &path, UnicodeCharacters *characters, QString *error);

// EquivalentUnifiedIdeograph.txt: radical or stroke → its unified ideograph, ranges expanded.
bool readEquivalentIdeographs(
    const QString &path, QHash<char32_t, char32_t> *equivalents, QString *error);

} // namespace langdata
