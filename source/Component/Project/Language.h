#pragma once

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

} // namespace LanguageNS
