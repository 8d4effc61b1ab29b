/*
 * Turns JSON containers into plain Qt ones through the conversions of QJsonValue. An entry that
 * does not convert is kept as empty bytes or 0 instead of being dropped, so array positions still
 * match.
 */
#include "Base/Core/QJson/QJsonHelper.h"

#include <QVariant>

QHash<QByteArray, QByteArray> QJsonHelper::toQHashByteArray(const QJsonObject &object)
{
    QHash<QByteArray, QByteArray> result;
    result.reserve(object.size());
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        result.insert(it.key().toUtf8(), it.value().toVariant().toByteArray());
    return result;
}

QList<double> QJsonHelper::toDouble(const QJsonArray &array)
{
    QList<double> result;
    result.reserve(array.size());
    for (const QJsonValue &value : array)
        result.append(value.toDouble());
    return result;
}
