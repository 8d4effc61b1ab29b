/*
 * Cuts and joins "/"-separated paths by searching the text alone, and turns arbitrary names into
 * file names. The path methods first drop trailing slashes through standardlizePath, so "a/b/" and
 * "a/b" give the same result, and they build on each other: baseName is lastComponent followed by
 * deleteExtension.
 */
#include "Base/Core/Path/PathHelper.h"

#include <QRegularExpression>

namespace {

QString chopTrailing(QString text, QChar c)
{
    while (text.endsWith(c))
        text.chop(1);
    return text;
}

QString chopLeading(QString text, QChar c)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(n) == c)
        ++n;
    return text.mid(n);
}

struct SanitizePatterns
{
    QRegularExpression trailingSpace {QStringLiteral("[\\s\\p{Z}]+$")};
    QRegularExpression onlyDots {QStringLiteral("^\\.+$")};
    QRegularExpression illegalChars {QStringLiteral("[/?<>\\\\:*|\"]")};
    QRegularExpression reservedNames {QStringLiteral("^(con|prn|aux|nul|com[0-9]|lpt[0-9])(\\.*)$"),
        QRegularExpression::CaseInsensitiveOption};
};

} // namespace

QString PathHelper::standardlizePath(const QString &path)
{
    return chopTrailing(path, QLatin1Char('/'));
}

QString PathHelper::standardlizeComponent(const QString &component)
{
    return chopLeading(chopTrailing(component, QLatin1Char('/')), QLatin1Char('/'));
}

QString PathHelper::standardlizeExtention(const QString &extension)
{
    return chopLeading(chopTrailing(extension, QLatin1Char('.')), QLatin1Char('.'));
}

QString PathHelper::lastComponent(const QString &path)
{
    const QString std = standardlizePath(path);
    const qsizetype slash = std.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? std : std.mid(slash + 1);
}

QString PathHelper::deleteLastComponent(const QString &path)
{
    const QString std = standardlizePath(path);
    const qsizetype slash = std.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    // The cut keeps the slash and standardlizePath then drops it: "a/b/" becomes "a/" and then
    // "a". "/a" ends as an empty text, because its leading slash is a trailing one once the name
    // is gone.
    return standardlizePath(std.left(slash + 1));
}

QString PathHelper::appendComponent(const QString &path, const QString &component)
{
    // Slashes at the joint go first, so "a/" and "/b/" give "a/b"; an empty path gives "/b".
    return standardlizePath(path) + QLatin1Char('/') + standardlizeComponent(component);
}

QString PathHelper::appendExtension(const QString &path, const QString &extension)
{
    return standardlizePath(path) + QLatin1Char('.') + standardlizeExtention(extension);
}

QString PathHelper::pathExtension(const QString &path)
{
    const QString last = lastComponent(path);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    // The last dot counts: "a.tar.gz" gives "gz", ".rc" gives "rc" and "a." an empty text.
    return dot < 0 ? QString() : last.mid(dot + 1);
}

QString PathHelper::deleteExtension(const QString &path)
{
    const QString std = standardlizePath(path);
    // The dot must lie in the last component: in "v1.2/file" the last dot belongs to the
    // directory, and cutting there would leave "v1".
    if (!lastComponent(std).contains(QLatin1Char('.')))
        return std;
    return std.left(std.lastIndexOf(QLatin1Char('.')));
}

QString PathHelper::baseName(const QString &path)
{
    return deleteExtension(lastComponent(path));
}

QString PathHelper::logBaseName(const QString &sourceFilePath)
{
    QString path = sourceFilePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return baseName(path);
}

QString PathHelper::sanitizeFileName(const QString &name, const QString &replacement)
{
    static const SanitizePatterns patterns; // compiled once, read-only afterwards
    QString result = name;
    // Trailing space goes first, or ".. " and "con " would slip past the two patterns that match a
    // whole name.
    result.remove(patterns.trailingSpace);
    if (patterns.onlyDots.match(result).hasMatch())
        result = replacement;
    result.replace(patterns.illegalChars, replacement);
    // Matches the whole name with optional dots after it, in any letter case: "CON.." is replaced,
    // "console" is kept.
    if (patterns.reservedNames.match(result).hasMatch())
        result = replacement;
    return result;
}
