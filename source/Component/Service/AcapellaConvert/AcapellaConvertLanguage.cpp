#include "Component/Service/AcapellaConvert/AcapellaConvertLanguage.h"

namespace AcapellaConvert {

QString fromEnum(AcapellaConvertLanguage language)
{
    switch (language) {
    case EN:
        return QStringLiteral("en");
    case JP:
        return QStringLiteral("jp");
    case CH:
    default:
        return QStringLiteral("ch");
    }
}

AcapellaConvertLanguage getVtLangEnumfromStr(const QString &key, AcapellaConvertLanguage fallback)
{
    if (key == QLatin1String("ch"))
        return CH;
    if (key == QLatin1String("en"))
        return EN;
    if (key == QLatin1String("jp"))
        return JP;
    return fallback;
}

} // namespace AcapellaConvert
