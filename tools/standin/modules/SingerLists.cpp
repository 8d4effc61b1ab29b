#include "modules/SingerLists.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace standin {

namespace {

QJsonArray withBase(const QJsonArray &objects, const QString &base)
{
    QJsonArray result;
    for (const QJsonValue &value : objects) {
        QJsonObject object = value.toObject();
        for (const QString &key : {QStringLiteral("thumbnail"), QStringLiteral("router")}) {
            if (object.value(key).isString())
                object.insert(key, base + QLatin1Char('/') + object.value(key).toString());
        }
        result.append(object);
    }
    return result;
}

} // namespace

QJsonObject SingerLists::read(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

QJsonObject SingerLists::withBase(const QJsonObject &data, const QString &base)
{
    QJsonObject result = data;
    for (auto it = result.begin(); it != result.end(); ++it) {
        if (it.value().isArray() && it.key() != QStringLiteral("labels"))
            it.value() = standin::withBase(it.value().toArray(), base);
        else if (it.value().isObject())
            it.value() = withBase(it.value().toObject(), base);
    }
    return result;
}

} // namespace standin
