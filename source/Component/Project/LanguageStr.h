#pragma once

#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>

#include "Component/Project/Language.h"

// The language codes of files and server replies: "CHN", "JPN", "ENG". Any thread.

// The language of a code, compared upper-cased; INVALID for any other text (with a warning
// unless the text is empty).
LanguageNS::Language parseLanguageStr(const QString &text);
// The code of a language; empty for any other value (INVALID also logs a warning).
QString getLanguageStr(LanguageNS::Language language);
// Chinese, Japanese and English.
const QSet<LanguageNS::Language> &getAllLanguages();
// A single string or an array of strings, each through parseLanguageStr, in order; any
// other value gives no entries.
QList<LanguageNS::Language> getLanguageFromJson(const QJsonValue &value);

namespace LanguageNS {
// For QSet and QHash keys; found by argument-dependent lookup.
inline size_t qHash(Language language, size_t seed = 0)
{
    return ::qHash(static_cast<int>(language), seed);
}
} // namespace LanguageNS
