/*
 * Routes the typed setters through one private set into a QJsonObject, which ToJson turns into
 * text.
 */
#include "Platform/Analytics/ObjectNode.h"

#include <QJsonDocument>

#include <cmath>

namespace sensors_analytics::utils {

void ObjectNode::SetBool(const QString &key, bool value)
{
    set(key, value);
}

void ObjectNode::SetNumber(const QString &key, int value)
{
    set(key, value);
}

void ObjectNode::SetNumber(const QString &key, qint64 value)
{
    set(key, value);
}

// For infinity or NaN the key is still stored, so Keys lists it.
void ObjectNode::SetNumber(const QString &key, double value)
{
    set(key, std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null));
}

void ObjectNode::SetString(const QString &key, const QString &value)
{
    set(key, value);
}

QStringList ObjectNode::Keys() const
{
    return m_values.keys(); // QJsonObject keeps its keys sorted
}

QString ObjectNode::ToJson(const ObjectNode &node)
{
    // toJson returns UTF-8 bytes, hence fromUtf8.
    return QString::fromUtf8(QJsonDocument(node.m_values).toJson(QJsonDocument::Compact));
}

void ObjectNode::set(const QString &key, const QJsonValue &value)
{
    // The setters return nothing, so the caller gets no sign that the value was skipped.
    if (key.isEmpty())
        return;
    m_values.insert(key, value);
}

} // namespace sensors_analytics::utils
