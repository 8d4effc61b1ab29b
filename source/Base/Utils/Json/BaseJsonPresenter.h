#pragma once

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "Base/Utils/Json/JsonDeserializer.h"

// Base of the models that travel as JSON: every readable property is written under its key,
// every readable and writable one is read back. A model class derives from it, has an
// invokable constructor taking an optional parent, is registered with the meta-type system
// under its class name, and declares its own static fromJsonObject / fromJsonString.
// Thread of the object; the models are used on the GUI thread.
class BaseJsonPresenter : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit BaseJsonPresenter(QObject *parent = nullptr);

    // Turns a freshly read QList<QObject *> * for the named property into a value its setter
    // accepts (usually the same list as a pointer to a list of the element class). The
    // property takes ownership of what it accepts. Invalid for a name the model does not
    // convert; the reader then frees the list.
    virtual QVariant metaContainerPropertyConvert(const QString &propertyName, void *list) const;
    // Property name -> JSON key, for properties whose key is not their name.
    virtual QHash<QString, QString> metaPropertyAliasRegistry() const;
    // Property names that are neither written nor read.
    virtual QStringList metaPropertyBlocklist() const;

    QJsonObject toJsonObject() const;
    QString toJsonString(QJsonDocument::JsonFormat format) const;

    // New object owned by the caller, or null. Model classes hide these with their own pair.
    static BaseJsonPresenter *fromJsonObject(const QJsonObject &json);
    static BaseJsonPresenter *fromJsonString(const QString &json);

protected:
    // The body of a model class's own static pair: a new T owned by the caller, or null.
    template <typename T>
    static T *createFromJsonObject(const QJsonObject &json)
    {
        return castOrDelete<T>(JsonDeserializer::fromJsonObject(QMetaType::fromType<T>(), json));
    }
    template <typename T>
    static T *createFromJsonString(const QString &json)
    {
        return castOrDelete<T>(
            JsonDeserializer::fromJsonObjectString(QMetaType::fromType<T>(), json));
    }
    // The same, never null: what cannot be read (an empty object included, which the reader
    // gives as null) leaves a model with its default values.
    template <typename T>
    static T *createFromJsonObjectOrDefault(const QJsonObject &json)
    {
        T *model = createFromJsonObject<T>(json);
        return model ? model : new T;
    }
    template <typename T>
    static T *createFromJsonStringOrDefault(const QString &json)
    {
        T *model = createFromJsonString<T>(json);
        return model ? model : new T;
    }

private:
    template <typename T>
    static T *castOrDelete(QObject *object)
    {
        T *model = qobject_cast<T *>(object);
        if (!model)
            delete object;
        return model;
    }
};
