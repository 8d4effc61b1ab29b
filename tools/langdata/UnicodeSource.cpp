/*
 * Reads Unicode data files into hashes keyed by code point. The three public readers share one
 * scheme: readLines loads the file, the target is cleared, and lines that do not have the expected
 * shape are passed over without an error. A reader therefore fails in two cases: the file cannot
 * be opened, or nothing usable was found in it. In the first case the caller's earlier contents
 * stay untouched.
 */
#include "UnicodeSource.h"

#include <QFile>
#include <QStringList>

namespace langdata {
namespace {

// A line break at the end of the file yields one more, empty line; the readers drop it through
// their field counts.
bool readLines(const QString &path, QList<QByteArray> *lines, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    *lines = file.readAll().split('\n');
    return true;
}

// Reads hexadecimal digits without "U+", up to the last Unicode code point. On failure *codePoint
// keeps its old value, so callers have to look at the result.
bool parseCodePoint(const QString &text, char32_t *codePoint)
{
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok, 16);
    if (!ok || value > 0x10FFFF)
        return false;
    *codePoint = value;
    return true;
}

// The data part of a line: without its "#" comment and surrounding blanks.
QString dataOf(const QByteArray &line)
{
    QString text = QString::fromUtf8(line);
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        text.truncate(hash);
    return text.trimmed();
}

} // namespace

QString textOfCodePoint(char32_t codePoint)
{
    // A code point above U+FFFF becomes a surrogate pair, so the string may be two QChars long.
    return QString::fromUcs4(&codePoint, 1);
}

bool readMandarinReadings(const QString &path, QHash<char32_t, QString> *readings, QString *error)
{
    QList<QByteArray> lines;
    if (!readLines(path, &lines, error))
        return false;
    readings->clear();
    for (const QByteArray &line : lines) {
        // U+5566<TAB>kMandarin<TAB>la
        const QList<QByteArray> fields = line.trimmed().split('\t');
        // Lines for other properties and "#" comment lines fail this test.
        if (fields.size() != 3 || fields[1] != "kMandarin" || !fields[0].startsWith("U+"))
            continue;
        char32_t codePoint = 0;
        if (!parseCodePoint(QString::fromLatin1(fields[0].mid(2)), &codePoint))
            continue;
        // Of several readings separated by blanks the first is kept; value(0) gives an empty
        // string when there is none.
        const QString first
            = QString::fromUtf8(fields[2]).split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
        if (!first.isEmpty())
            readings->insert(codePoint, first);
    }
    if (readings->isEmpty()) {
        *error = QStringLiteral("no kMandarin readings in %1").arg(path);
        return false;
    }
    return true;
}

bool readUnicodeData(const QString &path, UnicodeCharacters *characters, QString *error)
{
    QList<QByteArray> lines;
    if (!readLines(path, &lines, error))
        return false;
    characters->names.clear();
    characters->canonicalDecompositions.clear();
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(';');
        // Field 1 is the name and field 5 the decomposition, so at least six are needed.
        if (fields.size() < 6)
            continue;
        char32_t codePoint = 0;
        if (!parseCodePoint(QString::fromLatin1(fields[0]), &codePoint))
            continue;
        // UnicodeData.txt lists large blocks, such as the CJK ideographs, by their first and last
        // line, so the code points between get no name here.
        characters->names.insert(codePoint, QString::fromLatin1(fields[1]));
        const QString decomposition = QString::fromLatin1(fields[5]).trimmed();
        // A leading '<' is the tag of a compatibility decomposition. The name stored above stays.
        if (decomposition.isEmpty() || decomposition.startsWith(QLatin1Char('<')))
            continue;
        QString text;
        bool valid = true;
        // "304B 3099" becomes a two-character text. This is a single step as the file gives it;
        // the parts are not decomposed further. One bad part discards the whole decomposition.
        for (const QString &part : decomposition.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            char32_t target = 0;
            valid = valid && parseCodePoint(part, &target);
            text += textOfCodePoint(target);
        }
        if (valid)
            characters->canonicalDecompositions.insert(codePoint, text);
    }
    if (characters->names.isEmpty()) {
        *error = QStringLiteral("no characters in %1").arg(path);
        return false;
    }
    return true;
}

bool readEquivalentIdeographs(
    const QString &path, QHash<char32_t, char32_t> *equivalents, QString *error)
{
    QList<QByteArray> lines;
    if (!readLines(path, &lines, error))
        return false;
    equivalents->clear();
    for (const QByteArray &line : lines) {
        // 2E8C..2E8D ; 5C0F  # [2] CJK RADICAL SMALL ONE..CJK RADICAL SMALL TWO
        const QStringList fields = dataOf(line).split(QLatin1Char(';'));
        if (fields.size() != 2)
            continue;
        const QStringList range = fields[0].trimmed().split(QStringLiteral(".."));
        char32_t first = 0;
        char32_t last = 0;
        char32_t target = 0;
        // value(0) needs no size check, and an empty string then fails to parse.
        if (!parseCodePoint(range.value(0), &first) || !parseCodePoint(fields[1], &target))
            continue;
        // "2E8C..2E8D" gives two parts and a lone code point one. More parts, an unreadable end or
        // a reversed range drop the line.
        if (range.size() == 1)
            last = first;
        else if (range.size() != 2 || !parseCodePoint(range[1], &last) || last < first)
            continue;
        // Both ends are at most U+10FFFF, so the counter cannot wrap round.
        for (char32_t codePoint = first; codePoint <= last; ++codePoint)
            equivalents->insert(codePoint, target);
    }
    if (equivalents->isEmpty()) {
        *error = QStringLiteral("no equivalent ideographs in %1").arg(path);
        return false;
    }
    return true;
}

} // namespace langdata
