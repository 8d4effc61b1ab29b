#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <type_traits>

// Builds queries onto URLs and reads single values out of a URL's query. Keys are matched
// exactly; a value is everything after the first "=" of its part, decoded. Any thread,
// except appendUserSourceQuery (reads AppInfo): GUI thread only.
class QUrlHelper
{
public:
    QUrlHelper() = default;

    // Appends the parameters in key order, values percent-encoded, keys as they are. Logs the
    // URL without its query, user info or fragment, never the parameters (they carry login
    // tokens).
    static QString makeQueryRequestUrl(const QString &url, const QJsonObject &params);
    // Adds "cl" with the distribution channel; unchanged when there is no channel.
    static QString appendUserSourceQuery(const QString &url);

    // A key given twice keeps its last value; a part without "=" is skipped.
    static QHash<QString, QString> getQueryKeyValuePairs(const QString &url);
    // The value of the first part whose key is key, or defaultValue.
    static QString findQueryStringValue(
        const QString &url, const QString &key, const QString &defaultValue);
    // Missing or empty: defaultValue. Present but not a number: 0.
    static int findQueryIntValue(const QString &url, const QString &key, int defaultValue);
    static float findQueryFloatValue(const QString &url, const QString &key, float defaultValue);
    static double findQueryDoubleValue(const QString &url, const QString &key, double defaultValue);
    // "true" / "false" in any case; any other text gives defaultValue.
    static bool findQueryBoolValue(const QString &url, const QString &key, bool defaultValue);

    // The typed look-up chosen by T (int, bool, float, double; any other type reads the
    // text), with that look-up's zero default, in a variant of the value's type.
    template <typename T>
    static QVariant findQueryValue(const QString &url, const QString &key)
    {
        if constexpr (std::is_same_v<T, qint32>)
            return QVariant::fromValue(findQueryIntValue(url, key, 0));
        else if constexpr (std::is_same_v<T, bool>)
            return QVariant::fromValue(findQueryBoolValue(url, key, false));
        else if constexpr (std::is_same_v<T, float>)
            return QVariant::fromValue(findQueryFloatValue(url, key, 0.0f));
        else if constexpr (std::is_same_v<T, double>)
            return QVariant::fromValue(findQueryDoubleValue(url, key, 0.0));
        else
            return QVariant::fromValue(findQueryStringValue(url, key, QString()));
    }
};
