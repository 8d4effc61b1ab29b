/*
 * Reads the exceptions into a list, then answers for each path and literal whether an entry covers
 * it. A successful lookup marks the entry it hit, so the list of unused entries means something
 * only after all lookups are done.
 */
#include "AllowList.h"

namespace i18nscan {

namespace {
const QLatin1String kSeparator(" | ");
} // namespace

bool AllowList::parse(const QString &text, QString *error)
{
    // A new parse drops the old entries and their used marks. On a malformed line, the entries
    // read before it stay in the list.
    m_entries.clear();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int k = 0; k < lines.size(); ++k) {
        const QString line = lines.at(k).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The literal sits between the first and the last separator, so it may hold one itself.
        const qsizetype first = line.indexOf(kSeparator);
        const qsizetype last = line.lastIndexOf(kSeparator);
        AllowEntry entry;
        entry.line = k + 1;
        if (first >= 0 && last > first) {
            entry.path = line.left(first).trimmed();
            // In "a.cpp | x | y | why" the separators found are at 5 and 13, so the literal is the
            // 5 characters from 8, "x | y". It is not trimmed, unlike path and reason.
            entry.literal = line.mid(first + kSeparator.size(), last - first - kSeparator.size());
            entry.reason = line.mid(last + kSeparator.size()).trimmed();
        }
        if (entry.path.isEmpty() || entry.literal.isEmpty() || entry.reason.isEmpty()) {
            if (error)
                *error = QStringLiteral("allow-list line %1: expected \"<path> | <literal> | <reason>\": %2")
                             .arg(entry.line)
                             .arg(line);
            return false;
        }
        m_entries.append(entry);
    }
    return true;
}

bool AllowList::allows(const QString &path, const QString &literal) const
{
    for (const AllowEntry &entry : m_entries) {
        const bool pathMatches = entry.path.endsWith(QLatin1Char('/')) ? path.startsWith(entry.path)
                                                                        : path == entry.path;
        if (pathMatches && (entry.literal == QLatin1String("*") || entry.literal == literal)) {
            // The search stops at the first match, so a later entry covering the same literal is
            // not marked by this call.
            entry.used = true;
            return true;
        }
    }
    return false;
}

QList<AllowEntry> AllowList::unused() const
{
    QList<AllowEntry> result;
    for (const AllowEntry &entry : m_entries) {
        if (!entry.used)
            result.append(entry);
    }
    return result;
}

} // namespace i18nscan
