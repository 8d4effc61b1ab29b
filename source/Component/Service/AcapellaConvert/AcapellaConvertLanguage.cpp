/*
 * Maps the lyric languages to service codes and back, and to analytics labels.
 */
#include "Component/Service/AcapellaConvert/AcapellaConvertLanguage.h"

namespace AcapellaConvert {

QString fromEnum(AcapellaConvertLanguage language)
{
    switch (language) {
    // CH, EN and JP equal these values; cases for them would be duplicates and not compile.
    case Chinese:
        return QStringLiteral("ch");
    case English:
        return QStringLiteral("en");
    case Japanese:
        return QStringLiteral("jp");
    }
    return {};
}

QString fromEnumForSensors(AcapellaConvertLanguage language)
{
    // Analytics reports compare these texts; they are never translated.
    switch (language) {
    case Chinese:
        return QStringLiteral("中文");
    case English:
        return QStringLiteral("英语");
    case Japanese:
        return QStringLiteral("日语");
    }
    return {};
}

// Undoes fromEnum() for the three codes. "CH" or an empty key gives the fallback, so the caller
// decides what an unknown language means.
AcapellaConvertLanguage getVtLangEnumfromStr(const QString &key, AcapellaConvertLanguage fallback)
{
    if (key == QLatin1String("ch"))
        return Chinese;
    if (key == QLatin1String("en"))
        return English;
    if (key == QLatin1String("jp"))
        return Japanese;
    return fallback;
}

} // namespace AcapellaConvert
