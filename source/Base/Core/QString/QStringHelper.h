#pragma once

#include <QList>
#include <QString>

#include <string>
#include <vector>

// The one conversion between the application's strings and the audio engine's standard
// strings (UTF-8 both ways), plus digit and white-space tests. Any thread.
class QStringHelper
{
public:
    // Not empty and ASCII digits only.
    static bool isNumberString(const QString &str);
    // Not empty and white space only, as QChar::isSpace defines it.
    static bool isSpaceString(const QString &str);
    static bool containsNumber(const QString &str);
    // The string without its ASCII digits.
    static QString stripNumber(const QString &str);

    static std::string toAudioBackendStr(const QString &str);
    static QString fromAudioBackendStr(const std::string &str);
    static std::vector<std::string> toAudioBackendStringVector(const QList<QString> &list);
    static QList<QString> fromAudioBackendStringVector(const std::vector<std::string> &list);
};
