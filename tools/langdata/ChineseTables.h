#pragma once

#include <QJsonObject>
#include <QStringList>

#include "UnicodeSource.h"

namespace langdata {

// The pinyin table and the variant-character map, as the Chinese rules read them.
struct ChineseTables
{
    QJsonObject pinyin; // character → toneless pinyin, ü as v
    QJsonObject radicals; // "Radicial": radical or stroke → unified ideograph
    QJsonObject compatibility; // "Compatibility": compatibility ideograph → unified ideograph

    // For the build log.
    int mainBlockCount = 0;
    int extensionACount = 0;
    int symbolCount = 0;
    int beyondBmpCount = 0;
    int beyondBmpWithoutReading = 0;
    int variantsWithReading = 0;
    int unusableReadings = 0;
};

ChineseTables makeChineseTables(const QHash<char32_t, QString> &mandarin,
    const UnicodeCharacters &characters, const QHash<char32_t, char32_t> &equivalents);

// The reading without tone marks, lower case, ü as v; empty when anything but the letters
// a-z would remain.
QString tonelessPinyin(const QString &reading);

// Every distinct reading of the pinyin table except the "no reading" mark, sorted.
QStringList distinctReadings(const QJsonObject &pinyin);

} // namespace langdata
