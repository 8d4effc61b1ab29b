#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Any thread; one object is not safe for concurrent use when one caller writes.
namespace sensors_analytics::utils {

// A typed set of named values, sent as a JSON object. Setting a key again replaces its
// value; an empty key is ignored.
class ObjectNode
{
public:
    ObjectNode() = default;
    virtual ~ObjectNode() = default;

    void SetBool(const QString &key, bool value);
    void SetNumber(const QString &key, int value);
    // Kept exactly, also beyond 2^53.
    void SetNumber(const QString &key, qint64 value);
    // A value that is not finite has no JSON form and is sent as null.
    void SetNumber(const QString &key, double value);
    void SetString(const QString &key, const QString &value);

    // The names set so far, in ascending order.
    QStringList Keys() const;
    bool IsEmpty() const { return m_values.isEmpty(); }
    const QJsonObject &Values() const { return m_values; }

    // The node as compact JSON text.
    static QString ToJson(const ObjectNode &node);

private:
    void set(const QString &key, const QJsonValue &value);

    QJsonObject m_values;
};

} // namespace sensors_analytics::utils
