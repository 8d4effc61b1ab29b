#pragma once

#include <QString>

#include "Component/Project/Language.h"
#include "Component/Project/Singer/SingerMixInfo.h"

// The voiceless placeholder singer of a new sing track. GUI thread only.
class EmptySinger
{
public:
    // The translated "空白声线".
    static QString defaultName();
    // Empty texts, ids -1, no composition.
    static SingerMixInfo defaultInfo();
    // The lyric language matching the interface language (English for any other).
    static LanguageNS::Language defaultLanguage();
};
