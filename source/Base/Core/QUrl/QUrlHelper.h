#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>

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
};
