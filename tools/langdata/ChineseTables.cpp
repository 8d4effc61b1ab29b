/*
 * Turns Mandarin readings and Unicode character data into a JSON table from characters to toneless
 * pinyin, plus two maps from variant characters to standard ones. makeChineseTables fills the CJK
 * blocks and the symbols first, then the variant maps, and then walks those maps to find standard
 * characters beyond the BMP that still need a reading. Readings taken from the Mandarin data pass
 * through tonelessPinyin, which rejects what it cannot reduce to a-z. distinctReadings works on
 * the finished pinyin table.
 */
#include "ChineseTables.h"

#include <QSet>

namespace langdata {
namespace {

constexpr char32_t kMainBlockFirst = 0x4E00;
constexpr char32_t kMainBlockLast = 0x9FFF;
constexpr char32_t kExtensionAFirst = 0x3400;
constexpr char32_t kExtensionALast = 0x4DBF;
constexpr char32_t kCompatibilityFirst = 0xF900;
constexpr char32_t kCompatibilityLast = 0xFAD9;
constexpr char32_t kLastBmp = 0xFFFF;

// kSymbols spells the same mark as a plain literal, so the two must change together:
// distinctReadings removes only this spelling.
const QString kNoReading = QStringLiteral("xx");

// Characters of the CJK symbols block that lyrics use like Han characters. The iteration
// marks repeat the character before them and so have no reading of their own.
struct SymbolReading
{
    char32_t codePoint;
    const char *reading;
};
constexpr SymbolReading kSymbols[] = {
    {0x3005, "xx"},
    {0x303B, "xx"},
    {0x3007, "ling"},
    {0x3021, "yi"},
    {0x3022, "er"},
    {0x3023, "san"},
    {0x3024, "si"},
    {0x3025, "wu"},
    {0x3026, "liu"},
    {0x3027, "qi"},
    {0x3028, "ba"},
    {0x3029, "jiu"},
};

bool isLowerAsciiWord(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('a') || c > QLatin1Char('z'))
            return false;
    }
    return true;
}

} // namespace

QString tonelessPinyin(const QString &reading)
{
    // Decomposition splits ǜ into u, diaeresis and grave, so the loop can judge letter and marks
    // one by one.
    const QString decomposed = reading.normalized(QString::NormalizationForm_D).toLower();
    QString result;
    for (const QChar c : decomposed) {
        // The diaeresis is itself a non-spacing mark, so it must be caught before the test below;
        // otherwise "lǜ" would give "lu" instead of "lv".
        if (c == QChar(0x0308) && result.endsWith(QLatin1Char('u'))) {
            result.back() = QLatin1Char('v');
            continue;
        }
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        result += c;
    }
    return isLowerAsciiWord(result) ? result : QString();
}

ChineseTables makeChineseTables(const QHash<char32_t, QString> &mandarin,
    const UnicodeCharacters &characters, const QHash<char32_t, char32_t> &equivalents)
{
    ChineseTables tables;

    const auto readingOf = [&](char32_t codePoint) {
        const QString reading = tonelessPinyin(mandarin.value(codePoint));
        // A character without an entry also yields an empty reading; contains() keeps mere absence
        // out of the unusable count.
        if (reading.isEmpty() && mandarin.contains(codePoint))
            ++tables.unusableReadings;
        return reading;
    };
    const auto addBlock = [&](char32_t first, char32_t last, int *count) {
        for (char32_t codePoint = first; codePoint <= last; ++codePoint) {
            const QString reading = readingOf(codePoint);
            if (reading.isEmpty())
                continue;
            tables.pinyin.insert(textOfCodePoint(codePoint), reading);
            ++*count;
        }
    };
    addBlock(kMainBlockFirst, kMainBlockLast, &tables.mainBlockCount);
    addBlock(kExtensionAFirst, kExtensionALast, &tables.extensionACount);
    for (const SymbolReading &symbol : kSymbols) {
        tables.pinyin.insert(textOfCodePoint(symbol.codePoint), QLatin1String(symbol.reading));
        ++tables.symbolCount;
    }

    for (auto it = equivalents.cbegin(); it != equivalents.cend(); ++it)
        tables.radicals.insert(textOfCodePoint(it.key()), textOfCodePoint(it.value()));
    for (char32_t codePoint = kCompatibilityFirst; codePoint <= kCompatibilityLast; ++codePoint) {
        // toUcs4 below counts code points, so a standard character beyond the BMP, two UTF-16
        // units long, still passes as one.
        const QString standard = characters.canonicalDecompositions.value(codePoint);
        // Only singleton decompositions: one character standing for the variant.
        if (standard.isEmpty() || standard.toUcs4().size() != 1)
            continue;
        tables.compatibility.insert(textOfCodePoint(codePoint), standard);
    }

    // Standard characters beyond the BMP are reached only through the variant map, so the
    // table carries their readings too.
    QSet<QString> standardsBeyondBmp;
    for (const QJsonObject *map : {&tables.radicals, &tables.compatibility}) {
        for (auto it = map->begin(); it != map->end(); ++it) {
            const QString standard = it.value().toString();
            if (standard.toUcs4().value(0) > kLastBmp)
                standardsBeyondBmp.insert(standard);
        }
    }
    // The set gives a standard character shared by several variants one turn, so the counts are
    // per character. Its arbitrary order does not reach the output, because QJsonObject keeps its
    // keys sorted.
    for (const QString &standard : standardsBeyondBmp) {
        const QString reading = readingOf(standard.toUcs4().value(0));
        if (reading.isEmpty()) {
            ++tables.beyondBmpWithoutReading;
            continue;
        }
        tables.pinyin.insert(standard, reading);
        ++tables.beyondBmpCount;
    }

    // Has to follow the step above, so that readings beyond the BMP count too. A variant counts
    // once, whether the reading is its own or its standard character's.
    for (const QJsonObject *map : {&tables.radicals, &tables.compatibility}) {
        for (auto it = map->begin(); it != map->end(); ++it) {
            if (tables.pinyin.contains(it.key()) || tables.pinyin.contains(it.value().toString()))
                ++tables.variantsWithReading;
        }
    }
    return tables;
}

QStringList distinctReadings(const QJsonObject &pinyin)
{
    QSet<QString> readings;
    for (auto it = pinyin.begin(); it != pinyin.end(); ++it)
        readings.insert(it.value().toString());
    readings.remove(kNoReading);
    QStringList sorted(readings.cbegin(), readings.cend());
    // QSet order can differ between runs; sorting keeps the list the same for the same input.
    sorted.sort();
    return sorted;
}

} // namespace langdata
