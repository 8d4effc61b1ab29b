#pragma once

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

class QObject;

// Asks a model for the hooks that tune its JSON mapping. An object that is not a
// BaseJsonPresenter has no aliases, no block list and no converter.
// Any thread; the objects handed in must belong to the calling thread.
class JsonMaker
{
public:
    // The model's conversion of a freshly read QList<QObject *> for the named property;
    // invalid when the model does not take that list.
    QVariant invokeMetaContainerPropertyConvert(
        QObject *object, const QString &propertyName, void *list) const;
    QHash<QString, QString> invokeMetaPropertyAliasRegistry(const QObject *object) const;
    QStringList invokeMetaPropertyBlocklist(const QObject *object) const;

    // The JSON key of the property: its alias, else its own name.
    QString getPropertyAliasName(const QObject *object, const QString &propertyName) const;
    // Blocked properties are neither written nor read; names compare case-sensitively.
    bool isPropertyBlocked(const QObject *object, const QString &propertyName) const;

protected:
    // int, bool, float, double or QString: the element types of plain-value lists.
    static bool isPlainType(QMetaType type);
    // A QObject class registered by value, so that create() makes an object of it.
    static bool isObjectClass(QMetaType type);
};
