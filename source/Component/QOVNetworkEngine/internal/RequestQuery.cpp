/*
 * Builds the text of a REST query from a flat JSON object, one pair per key.
 */
#include "Component/QOVNetworkEngine/internal/RequestQuery.h"

#include <QJsonValue>
#include <QStringList>
#include <QVariant>

QString restQueryText(const QJsonObject &params)
{
    QStringList pairs;
    const QStringList keys = params.keys();
    for (const QString &key : keys) {
        const QJsonValue value = params.value(key);
        // A nested value keeps its key but loses its content: {"a": [1]} gives "a=".
        const QString text
            = value.isArray() || value.isObject() ? QString() : value.toVariant().toString();
        pairs.append(
            key + QLatin1Char('=') + QString::fromLatin1(text.toUtf8().toPercentEncoding()));
    }
    return pairs.join(QLatin1Char('&'));
}
