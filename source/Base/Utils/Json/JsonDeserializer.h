#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include "Base/Utils/Json/JsonMaker.h"

class QJsonValue;
class QObject;

// Creates models of a registered class and fills their readable and writable properties
// from JSON. What it creates has no parent and belongs to the caller; nested objects and
// lists belong to the model whose setter received them.
// Any thread; the created objects belong to the calling thread.
class JsonDeserializer : public JsonMaker
{
public:
    // A new object of the model class, or null for an empty object or a type that is not a
    // registered QObject class. Missing members leave properties at their constructor values.
    static QObject *fromJsonObject(QMetaType type, const QJsonObject &json);
    // As fromJsonObject on the text's top-level object; unparsable text gives null.
    static QObject *fromJsonObjectString(QMetaType type, const QString &json);
    // A new QList<T> (T one of int, bool, float, double, QString) or, for a model class, a new
    // QList<QObject *> of new parentless objects; the caller deletes them. Null for an empty
    // array or an element type that is none of these or not registered.
    static void *fromJsonArray(QMetaType elementType, const QJsonArray &json);
    static void *fromJsonArrayString(QMetaType elementType, const QString &json);

private:
    QObject *toObjectFromJsonObject(QMetaType type, const QJsonObject &json, QObject *parent) const;
    void *toArrayFromBasicTypeJson(QMetaType elementType, const QJsonArray &json) const;
    QList<QObject *> *toArrayFromObjectTypeJson(
        QMetaType elementType, const QJsonArray &json, QObject *parent) const;

    void readProperty(
        QObject *object, const char *name, const QString &typeName, const QJsonValue &value) const;
    void readObjectListProperty(
        QObject *object, const char *name, const QString &typeName, const QJsonValue &value) const;
};
