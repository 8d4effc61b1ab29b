#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include "Base/Utils/Json/JsonMaker.h"

class QObject;
class QVariant;

// Writes models, and lists of models or plain values, as JSON by walking their properties.
// Writing never takes ownership of anything.
// Any thread; the objects must belong to the calling thread.
class JsonSerializer : public JsonMaker
{
public:
    // Every readable property except objectName and blocked ones, under its key (keys come out
    // sorted); a null nested object or list pointer gives no key. Null gives an empty object.
    static QJsonObject toJsonObject(const QObject *object);
    static QString toJsonObjectString(const QObject *object, QJsonDocument::JsonFormat format);
    // list points to a QList of the element type: int, bool, float, double, QString, or a
    // model class (then the list holds pointers to it). Empty for a null list or an element
    // type that is none of these or not registered.
    static QJsonArray toJsonArray(QMetaType elementType, const void *list);
    static QString toJsonArrayString(
        QMetaType elementType, const void *list, QJsonDocument::JsonFormat format);

private:
    QJsonObject toJsonFromObject(const QObject *object) const;
    QJsonArray toJsonFromBasicTypeList(QMetaType elementType, const void *list) const;
    QJsonArray toArrayWithObjectList(const QList<QObject *> *list) const;
    QJsonArray toJsonFromObjectTypeList(const void *list) const;

    void writeListProperty(QJsonObject &json, const QString &key, const QString &typeName,
        const QVariant &value) const;
    template <typename T>
    void writePlainListProperty(QJsonObject &json, const QString &key, const QVariant &value) const;
};
