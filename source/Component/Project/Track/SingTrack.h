#pragma once

#include <QString>

#include "Component/Project/Language.h"

class SingerMix;

// The live sing track. So far only its two static rules: the lyric language of a new
// sing track and the default name for a singer mix. GUI thread only.
class SingTrack
{
public:
    // From the track default language of the general settings: the given language (the
    // singer's own), the interface language's, or the language the setting names (a value
    // that names none is logged and returned all the same).
    static LanguageNS::Language determineNewTrackLanguage(LanguageNS::Language fallback);
    // The singer mix's final name.
    static QString defaultNameProvider(const SingerMix &singer);
};
