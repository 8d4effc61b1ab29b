#pragma once

#include <QObject>

// Values of the general settings, stored as their integers; the meta-object's keys tell
// whether a stored integer is one. Any thread.
namespace SettingsGeneralDataDefine {
Q_NAMESPACE

// Holds a LanguageNS::Language (a fixed lyric language for new sing tracks) or one of
// TrackDefaultLanguageExtra.
using TrackDefaultLanguageT = int;

enum class TrackDefaultLanguageExtra : int {
    UseSingerNative = -1, // shares -1 with LanguageNS::Language::INVALID
    UseUILang = 2147483647,
};
Q_ENUM_NS(TrackDefaultLanguageExtra)

enum class PagingAnimationSpeed : int {
    Never = 0,
    Standard = 1,
    Slow = 2,
};
Q_ENUM_NS(PagingAnimationSpeed)

enum class PagingTriggerPosition : int {
    Percent70 = 0,
    Percent80 = 1,
    Percent90 = 2,
};
Q_ENUM_NS(PagingTriggerPosition)

enum class PagingBypassVision : int {
    LessThan5Seconds = 0,
    LessThanHalf5Seconds = 1,
    AlwaysOn = 2,
};
Q_ENUM_NS(PagingBypassVision)

} // namespace SettingsGeneralDataDefine
