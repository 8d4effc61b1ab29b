/*
 * Classifies and filters strings one character at a time, and converts strings and lists of them
 * to and from their standard library forms. The list conversions go through the single-string
 * ones, so the encoding is decided in one place.
 */
#include "Base/Core/QString/QStringHelper.h"

#include <algorithm>

#include "Base/Core/QString/QCharHelper.h"

bool QStringHelper::isNumberString(const QString &str)
{
    // all_of is true for an empty range, so emptiness has to be ruled out first. Signs and decimal
    // points are not digits: "-5" and "1.5" both fail.
    return !str.isEmpty() && std::all_of(str.begin(), str.end(), QCharHelper::isCharNumber);
}

bool QStringHelper::isSpaceString(const QString &str)
{
    return !str.isEmpty()
        && std::all_of(str.begin(), str.end(), [](QChar c) { return c.isSpace(); });
}

bool QStringHelper::containsNumber(const QString &str)
{
    // An empty string gives false without a check of its own.
    return std::any_of(str.begin(), str.end(), QCharHelper::isCharNumber);
}

QString QStringHelper::stripNumber(const QString &str)
{
    QString result;
    result.reserve(str.size());
    // The other characters keep their order, so "a1b2" becomes "ab".
    for (QChar c : str) {
        if (!QCharHelper::isCharNumber(c))
            result.append(c);
    }
    return result;
}

std::string QStringHelper::toAudioBackendStr(const QString &str)
{
    return str.toStdString();
}

QString QStringHelper::fromAudioBackendStr(const std::string &str)
{
    // Reads the bytes as UTF-8; invalid sequences become replacement characters, so such text does
    // not survive a round trip.
    return QString::fromStdString(str);
}

std::vector<std::string> QStringHelper::toAudioBackendStringVector(const QList<QString> &list)
{
    std::vector<std::string> result;
    result.reserve(static_cast<size_t>(list.size()));
    for (const QString &str : list)
        result.push_back(toAudioBackendStr(str));
    return result;
}

QList<QString> QStringHelper::fromAudioBackendStringVector(const std::vector<std::string> &list)
{
    QList<QString> result;
    result.reserve(static_cast<qsizetype>(list.size()));
    for (const std::string &str : list)
        result.append(fromAudioBackendStr(str));
    return result;
}
