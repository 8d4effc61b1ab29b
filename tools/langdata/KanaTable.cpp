/*
 * Derives romaji from Unicode character names instead of a hand-written kana list. makeKanaTable
 * walks the hiragana range, then the katakana range; in each it inserts the full-size letters
 * while collecting i-column kana and small y-kana, and afterwards joins the two collections into
 * contracted syllables. The joining has to wait for the end of the scan, because small ya, yu and
 * yo come after most of the i-column in code point order. Both scripts fill one table, but the
 * collections are per script, so hiragana is not joined to katakana.
 */
#include "KanaTable.h"

#include <QHash>

namespace langdata {
namespace {

struct Script
{
    // The range is inclusive at both ends. The prefix ends in a blank, so cutting it off a name
    // leaves the bare letter, such as "KA" or "SMALL YA".
    char32_t first;
    char32_t last;
    const char *namePrefix;
};
constexpr Script kScripts[] = {
    {0x3041, 0x3096, "HIRAGANA LETTER "},
    {0x30A1, 0x30FA, "KATAKANA LETTER "},
};

const QString kSmallPrefix = QStringLiteral("SMALL ");

// Unicode names kana by their Kunrei-like spelling; these are the Hepburn differences.
QString hepburnOf(const QString &letterName)
{
    // Keys are whole letter names. A name not listed is lowercased as it stands: "KA" gives "ka".
    static const QHash<QString, QString> exceptions = {
        {QStringLiteral("SI"), QStringLiteral("shi")},
        {QStringLiteral("TI"), QStringLiteral("chi")},
        {QStringLiteral("TU"), QStringLiteral("tsu")},
        {QStringLiteral("HU"), QStringLiteral("fu")},
        {QStringLiteral("ZI"), QStringLiteral("ji")},
        {QStringLiteral("DI"), QStringLiteral("ji")},
        {QStringLiteral("DU"), QStringLiteral("zu")},
        {QStringLiteral("WO"), QStringLiteral("o")},
    };
    return exceptions.value(letterName, letterName.toLower());
}

// An i-column kana that combines with a small ya, yu or yo: a consonant and "I".
bool combinesWithSmallY(const QString &letterName)
{
    // W and V are absent, so WI and VI get no contracted forms.
    static const QString consonants = QStringLiteral("KGSZTDNHBPMR");
    return letterName.size() == 2 && letterName[1] == QLatin1Char('I')
        && consonants.contains(letterName[0]);
}

// きゃ: "ki" → "kya"; しゃ: "shi" → "sha"; ちゃ "cha"; じゃ and ぢゃ "ja".
QString contractedRomaji(const QString &iColumnRomaji, QChar vowel)
{
    const QString stem = iColumnRomaji.chopped(1);
    if (stem.endsWith(QLatin1String("sh")) || stem.endsWith(QLatin1String("ch"))
        || stem == QLatin1String("j"))
        return stem + vowel;
    return stem + QLatin1Char('y') + vowel;
}

} // namespace

KanaTable makeKanaTable(const UnicodeCharacters &characters)
{
    KanaTable table;
    for (const Script &script : kScripts) {
        const QString prefix = QLatin1String(script.namePrefix);
        QList<QPair<QString, QString>> iColumn; // kana, romaji
        QHash<QChar, QString> smallY; // vowel → small ya/yu/yo
        for (char32_t codePoint = script.first; codePoint <= script.last; ++codePoint) {
            const QString name = characters.names.value(codePoint);
            // A code point without a name yields an empty string and is skipped here too.
            if (!name.startsWith(prefix))
                continue;
            const QString letter = name.mid(prefix.size());
            const QString kana = textOfCodePoint(codePoint);
            if (letter.startsWith(kSmallPrefix)) {
                const QString small = letter.mid(kSmallPrefix.size());
                // "SMALL YA" leaves "YA" and is stored under 'a'. Small tsu and the small vowels
                // fail this test and are just counted.
                if (small.size() == 2 && small[0] == QLatin1Char('Y'))
                    smallY.insert(small[1].toLower(), kana);
                ++table.smallLeftOut;
                continue;
            }
            const QString romaji = hepburnOf(letter);
            table.kanaToRomaji.insert(kana, romaji);
            ++table.letterCount;
            if (combinesWithSmallY(letter))
                iColumn.append({kana, romaji});
        }
        for (const auto &[kana, romaji] : iColumn) {
            for (const QChar vowel : {QLatin1Char('a'), QLatin1Char('u'), QLatin1Char('o')}) {
                if (!smallY.contains(vowel))
                    continue;
                table.kanaToRomaji.insert(
                    kana + smallY.value(vowel), contractedRomaji(romaji, vowel));
                ++table.contractedCount;
            }
        }
    }
    return table;
}

} // namespace langdata
