#pragma once

#include <QString>

#include "Component/Project/Language.h"
#include "Component/Project/Singer/Singer.h"
#include "Component/Project/Singer/SingerMixInfo.h"

// The voiceless placeholder singer of a new sing track. GUI thread only.
class EmptySinger : public Singer
{
public:
    EmptySinger();

    const QImage &head() const override;
    // The empty image stretched to the size.
    QImage head(const QSize &size) const override;
    QString group() const override;
    // As defaultLanguage().
    LanguageNS::Language language() const override;
    // The first registered router, or the default router when there is none.
    Router defaultRouter() const override;

    // The translated "空白声线".
    static QString defaultName();
    // Empty texts, ids -1, no composition.
    static SingerMixInfo defaultInfo();
    // The lyric language matching the interface language (English for any other).
    static LanguageNS::Language defaultLanguage();
};
