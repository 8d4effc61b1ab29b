#pragma once

#include <QObject>
#include <QString>

namespace AcapellaConvert {
Q_NAMESPACE

// The lyric language a dry vocal is converted into. The order differs from the note and
// track languages of project files; results map their languages by code, never by number.
// Both spellings name the same values.
enum AcapellaConvertLanguage {
    Chinese = 0,
    English = 1,
    Japanese = 2,
    CH = Chinese,
    EN = English,
    JP = Japanese,
};
Q_ENUM_NS(AcapellaConvertLanguage)

// "ch", "en" or "jp"; empty for any other value. Any thread.
QString fromEnum(AcapellaConvertLanguage language);
// The analytics label: "中文", "英语" or "日语"; empty for any other value. Any thread.
QString fromEnumForSensors(AcapellaConvertLanguage language);
// The language of a code (exact, case-sensitive); fallback for any other text. Any thread.
AcapellaConvertLanguage getVtLangEnumfromStr(const QString &key, AcapellaConvertLanguage fallback);

} // namespace AcapellaConvert
