#pragma once

#include <QHashFunctions>
#include <QObject>

// The lyric languages, stored as 32-bit integers; the meta-object's keys tell whether a
// stored integer names a language. Any thread.
namespace LanguageNS {
Q_NAMESPACE

enum class Language : int {
    CHN = 0,
    JPN = 1,
    ENG = 2,
    INVALID = -1,
};
Q_ENUM_NS(Language)

// For QSet and QHash keys; found by argument-dependent lookup. Declared with the type, so
// that every file hashes a language alike.
inline size_t qHash(Language language, size_t seed = 0)
{
    return ::qHash(static_cast<int>(language), seed);
}

} // namespace LanguageNS
