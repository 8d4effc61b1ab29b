/*
 * Writes parameters into a URL's query and reads them back. Reading always starts by splitting the
 * query into decoded pairs; the typed look-ups take their text from findQueryStringValue and then
 * convert it. Nothing is cached, so each look-up parses the URL again, and getQueryKeyValuePairs
 * suits a caller that needs several values.
 */
#include "Base/Core/QUrl/QUrlHelper.h"

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QUrl>
#include <QVariant>

#include "Base/Core/Log/QOVLog.h"
#include "Component/AppInfo/AppInfo.h"

namespace {

using QueryPair = QPair<QString, QString>;

// The query's key/value pairs in order. Splitting the still-encoded query keeps an encoded
// "&" or "=" inside a value from cutting it; the value is all after the first "=".
QList<QueryPair> splitQuery(const QString &url)
{
    const QString query = QUrl(url, QUrl::TolerantMode).query(QUrl::FullyEncoded);
    QList<QueryPair> pairs;
    const QStringList parts = query.split(QLatin1Char('&'));
    for (const QString &part : parts) {
        // "k=a=b" gives the key "k" and the value "a=b". An empty query splits into one empty
        // part, which is skipped here as well.
        const int equals = part.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        // Percent decoding leaves a "+" as it is; it does not become a space.
        pairs.append({QUrl::fromPercentEncoding(part.left(equals).toUtf8()),
            QUrl::fromPercentEncoding(part.mid(equals + 1).toUtf8())});
    }
    return pairs;
}

} // namespace

QString QUrlHelper::makeQueryRequestUrl(const QString &url, const QJsonObject &params)
{
    // The URL may already carry a query with tokens.
    QOV_LOG_INFO << "GET path ="
                 << QUrl(url).toDisplayString(
                        QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);

    QString query;
    const QStringList keys = params.keys();
    for (const QString &key : keys) {
        // Numbers and booleans become their text through the variant. A null gives an empty
        // string, and its key is still written as "key=".
        const QString value = params.value(key).toVariant().toString();
        // Every pair starts with "&", which lets the same text continue an existing query.
        // Encoding the value keeps an "&" or "=" inside it from being read as a separator.
        query += QLatin1Char('&') + key + QLatin1Char('=')
            + QString::fromLatin1(value.toUtf8().toPercentEncoding());
    }

    // With b = 2, "/list?a=1" becomes "/list?a=1&b=2", while "/list" loses the leading "&" and
    // becomes "/list?b=2".
    if (url.contains(QLatin1Char('?')))
        return url + query;
    query.remove(0, 1);
    return query.isEmpty() ? url : url + QLatin1Char('?') + query;
}

QString QUrlHelper::appendUserSourceQuery(const QString &url)
{
    AppInfo *appInfo = AppInfo::instance();
    const QString channel = appInfo ? appInfo->channel() : QString();
    // A missing AppInfo counts as an empty channel.
    if (channel.isEmpty())
        return url;
    return makeQueryRequestUrl(url, QJsonObject {{QStringLiteral("cl"), channel}});
}

QHash<QString, QString> QUrlHelper::getQueryKeyValuePairs(const QString &url)
{
    QHash<QString, QString> result;
    const QList<QueryPair> pairs = splitQuery(url);
    // insert overwrites, so for "a=1&a=2" this table holds 2, while findQueryStringValue stops at
    // the first match and returns 1.
    for (const QueryPair &pair : pairs)
        result.insert(pair.first, pair.second);
    return result;
}

QString QUrlHelper::findQueryStringValue(
    const QString &url, const QString &key, const QString &defaultValue)
{
    const QList<QueryPair> pairs = splitQuery(url);
    for (const QueryPair &pair : pairs) {
        if (pair.first == key)
            return pair.second;
    }
    return defaultValue;
}

namespace {

// An empty or missing value gives the caller's default; text that does not convert gives 0.
template <typename T, typename Convert>
T findQueryNumber(const QString &url, const QString &key, T defaultValue, Convert convert)
{
    // The empty default makes a missing key and a key with an empty value look the same.
    const QString text = QUrlHelper::findQueryStringValue(url, key, QString());
    if (text.isEmpty())
        return defaultValue;
    bool ok = false;
    const T value = convert(text, &ok);
    // With a default of 7, an int look-up gives 7 for "n=", 12 for "n=12" and 0 for "n=12px".
    return ok ? value : T(0);
}

} // namespace

int QUrlHelper::findQueryIntValue(const QString &url, const QString &key, int defaultValue)
{
    // A number outside the range of int fails to convert and so gives 0, as does "1.5".
    return findQueryNumber(
        url, key, defaultValue, [](const QString &text, bool *ok) { return text.toInt(ok); });
}

float QUrlHelper::findQueryFloatValue(const QString &url, const QString &key, float defaultValue)
{
    return findQueryNumber(
        url, key, defaultValue, [](const QString &text, bool *ok) { return text.toFloat(ok); });
}

double QUrlHelper::findQueryDoubleValue(const QString &url, const QString &key, double defaultValue)
{
    return findQueryNumber(
        url, key, defaultValue, [](const QString &text, bool *ok) { return text.toDouble(ok); });
}

bool QUrlHelper::findQueryBoolValue(const QString &url, const QString &key, bool defaultValue)
{
    // Unlike the number look-ups, unknown text falls back to the default: "1" is not read as true.
    const QString text = findQueryStringValue(url, key, QString()).toLower();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return defaultValue;
}
