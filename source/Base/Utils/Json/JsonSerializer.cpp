#include "Base/Utils/Json/JsonSerializer.h"

#include <QJsonValue>
#include <QMetaProperty>
#include <QObject>
#include <QVariant>

namespace {

// A failed conversion of a read value counts as a null pointer.
template <typename P>
P guardedPointer(const QVariant &value)
{
    try {
        return value.value<P>();
    } catch (...) {
        return nullptr;
    }
}

template <typename T>
QJsonArray plainListToArray(const void *list)
{
    QJsonArray array;
    for (const T &element : *static_cast<const QList<T> *>(list))
        array.append(QJsonValue::fromVariant(QVariant::fromValue(element)));
    return array;
}

} // namespace

QJsonObject JsonSerializer::toJsonObject(const QObject *object)
{
    const JsonSerializer maker;
    return maker.toJsonFromObject(object);
}

QString JsonSerializer::toJsonObjectString(const QObject *object, QJsonDocument::JsonFormat format)
{
    return QString::fromUtf8(QJsonDocument(toJsonObject(object)).toJson(format));
}

QJsonArray JsonSerializer::toJsonArray(QMetaType elementType, const void *list)
{
    if (!elementType.isValid() || !elementType.isRegistered())
        return {};
    const JsonSerializer maker;
    if (isPlainType(elementType))
        return maker.toJsonFromBasicTypeList(elementType, list);
    // The element type of a list of models may be named by the class or by its pointer.
    if (isObjectClass(elementType) || elementType.flags().testFlag(QMetaType::PointerToQObject))
        return maker.toJsonFromObjectTypeList(list);
    return {};
}

QString JsonSerializer::toJsonArrayString(
    QMetaType elementType, const void *list, QJsonDocument::JsonFormat format)
{
    return QString::fromUtf8(QJsonDocument(toJsonArray(elementType, list)).toJson(format));
}

QJsonObject JsonSerializer::toJsonFromObject(const QObject *object) const
{
    QJsonObject json;
    if (!object)
        return json;
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QString name = QString::fromUtf8(property.name());
        if (!property.isReadable() || name == QLatin1String("objectName")
            || isPropertyBlocked(object, name))
            continue;
        const QString key = getPropertyAliasName(object, name);
        const QVariant value = property.read(object);
        const QString typeName = QString::fromUtf8(value.typeName());
        if (typeName.contains(QLatin1String("QList"))) {
            writeListProperty(json, key, typeName, value);
        } else if (typeName.contains(QLatin1Char('*'))) {
            if (const QObject *nested = guardedPointer<QObject *>(value))
                json.insert(key, toJsonFromObject(nested));
        } else {
            json.insert(key, QJsonValue::fromVariant(value));
        }
    }
    return json;
}

template <typename T>
void JsonSerializer::writePlainListProperty(
    QJsonObject &json, const QString &key, const QVariant &value) const
{
    if (const QList<T> *list = guardedPointer<QList<T> *>(value))
        json.insert(key, toJsonFromBasicTypeList(QMetaType::fromType<T>(), list));
}

void JsonSerializer::writeListProperty(
    QJsonObject &json, const QString &key, const QString &typeName, const QVariant &value) const
{
    // Lists travel only as pointers; a list held by value converts to no pointer and is
    // left out.
    if (typeName.contains(QLatin1String("QList<int>")))
        writePlainListProperty<int>(json, key, value);
    if (typeName.contains(QLatin1String("QList<bool>")))
        writePlainListProperty<bool>(json, key, value);
    if (typeName.contains(QLatin1String("QList<float>")))
        writePlainListProperty<float>(json, key, value);
    if (typeName.contains(QLatin1String("QList<double>")))
        writePlainListProperty<double>(json, key, value);
    if (typeName.contains(QLatin1String("QList<QString>")))
        writePlainListProperty<QString>(json, key, value);
    if (typeName.contains(QLatin1String("QList<")) && typeName.contains(QLatin1String("*>*"))
        && value.metaType().flags().testFlag(QMetaType::IsPointer)) {
        // A list of pointers to model classes has the layout of a list of QObject pointers.
        const auto *list = *static_cast<const QList<QObject *> *const *>(value.constData());
        if (list)
            json.insert(key, toArrayWithObjectList(list));
    }
}

QJsonArray JsonSerializer::toJsonFromBasicTypeList(QMetaType elementType, const void *list) const
{
    if (!list)
        return {};
    if (elementType == QMetaType::fromType<int>())
        return plainListToArray<int>(list);
    if (elementType == QMetaType::fromType<bool>())
        return plainListToArray<bool>(list);
    if (elementType == QMetaType::fromType<float>())
        return plainListToArray<float>(list);
    if (elementType == QMetaType::fromType<double>())
        return plainListToArray<double>(list);
    if (elementType == QMetaType::fromType<QString>())
        return plainListToArray<QString>(list);
    return {};
}

QJsonArray JsonSerializer::toArrayWithObjectList(const QList<QObject *> *list) const
{
    QJsonArray array;
    if (!list)
        return array;
    for (const QObject *element : *list)
        array.append(toJsonFromObject(element));
    return array;
}

QJsonArray JsonSerializer::toJsonFromObjectTypeList(const void *list) const
{
    return toArrayWithObjectList(static_cast<const QList<QObject *> *>(list));
}
