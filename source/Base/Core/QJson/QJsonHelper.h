#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

// Any thread.
class QJsonHelper
{
public:
    // Members as a header table: strings as UTF-8, numbers in decimal, booleans as
    // "true"/"false"; null, arrays and objects as empty bytes.
    static QHash<QByteArray, QByteArray> toQHashByteArray(const QJsonObject &object);
    // Elements as numbers in order; an element that is not a number gives 0.
    static QList<double> toDouble(const QJsonArray &array);
};
