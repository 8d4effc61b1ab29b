#pragma once

#include <QObject>
#include <QString>

namespace AcapellaConvert {
Q_NAMESPACE

// The language sung in a dry vocal to convert.
enum AcapellaConvertLanguage {
    CH = 0,
    EN = 1,
    JP = 2,
};
Q_ENUM_NS(AcapellaConvertLanguage)

// "ch", "en" or "jp".
QString fromEnum(AcapellaConvertLanguage language);
// The language of a key (case-sensitive); fallback for any other text.
AcapellaConvertLanguage getVtLangEnumfromStr(const QString &key, AcapellaConvertLanguage fallback);

} // namespace AcapellaConvert
