#include "Base/Utils/Json/JsonDeserializer.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QMetaProperty>
#include <QObject>
#include <QVariant>

namespace {

// Elements that do not convert to T become T's zero value.
template <typename T>
QList<T> *readPlainList(const QJsonArray &array)
{
    if (array.isEmpty())
        return nullptr;
    const QMetaType target = QMetaType::fromType<T>();
    auto *list = new QList<T>;
    list->reserve(array.size());
    for (const QJsonValue &element : array) {
        const QVariant variant = element.toVariant();
        T value {};
        if (variant.metaType() == target)
            value = variant.value<T>();
        else if (!QMetaType::convert(variant.metaType(), variant.constData(), target, &value))
            value = T {};
        list->append(value);
    }
    return list;
}

// The property owns the list only once its setter has taken it.
template <typename T>
void readPlainListProperty(QObject *object, const char *name, const QJsonValue &value)
{
    QList<T> *list = readPlainList<T>(value.toArray());
    if (list && !object->setProperty(name, QVariant::fromValue(list)))
        delete list;
}

void deleteObjectList(QList<QObject *> *list)
{
    qDeleteAll(*list);
    delete list;
}

bool holdsPointer(const QVariant &value, const void *pointer)
{
    return value.metaType().flags().testFlag(QMetaType::IsPointer)
        && *static_cast<void *const *>(value.constData()) == pointer;
}

} // namespace

QObject *JsonDeserializer::fromJsonObject(QMetaType type, const QJsonObject &json)
{
    if (!type.isValid() || !type.isRegistered())
        return nullptr;
    const JsonDeserializer maker;
    return maker.toObjectFromJsonObject(type, json, nullptr);
}

QObject *JsonDeserializer::fromJsonObjectString(QMetaType type, const QString &json)
{
    return fromJsonObject(type, QJsonDocument::fromJson(json.toUtf8()).object());
}

void *JsonDeserializer::fromJsonArray(QMetaType elementType, const QJsonArray &json)
{
    if (!elementType.isValid() || !elementType.isRegistered())
        return nullptr;
    const JsonDeserializer maker;
    if (isPlainType(elementType))
        return maker.toArrayFromBasicTypeJson(elementType, json);
    if (!isObjectClass(elementType))
        return nullptr;
    return maker.toArrayFromObjectTypeJson(elementType, json, nullptr);
}

void *JsonDeserializer::fromJsonArrayString(QMetaType elementType, const QString &json)
{
    return fromJsonArray(elementType, QJsonDocument::fromJson(json.toUtf8()).array());
}

QObject *JsonDeserializer::toObjectFromJsonObject(
    QMetaType type, const QJsonObject &json, QObject *parent) const
{
    if (json.isEmpty() || !isObjectClass(type))
        return nullptr;
    void *instance = type.create();
    if (!instance)
        return nullptr;
    // QObject is the first base of every class moc accepts, so it starts the instance.
    auto *object = static_cast<QObject *>(instance);
    if (parent)
        object->setParent(parent);

    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isReadable() || !property.isWritable())
            continue;
        const QString name = QString::fromUtf8(property.name());
        if (isPropertyBlocked(object, name))
            continue;
        const auto member = json.constFind(getPropertyAliasName(object, name));
        if (member == json.constEnd())
            continue;
        readProperty(
            object, property.name(), QString::fromUtf8(property.typeName()), member.value());
    }
    return object;
}

void JsonDeserializer::readProperty(
    QObject *object, const char *name, const QString &typeName, const QJsonValue &value) const
{
    if (typeName == QLatin1String("int")) {
        object->setProperty(name, value.toInt(0));
    } else if (typeName == QLatin1String("bool")) {
        object->setProperty(name, value.toBool(false));
    } else if (typeName == QLatin1String("float")) {
        object->setProperty(name, static_cast<float>(value.toDouble(0)));
    } else if (typeName == QLatin1String("double")) {
        object->setProperty(name, value.toDouble(0));
    } else if (typeName == QLatin1String("QString")) {
        object->setProperty(name, value.toString());
    } else if (!typeName.contains(QLatin1String("QList"))) {
        if (!typeName.contains(QLatin1Char('*')))
            return;
        QString className = typeName;
        className.remove(QLatin1Char('*'));
        QObject *nested = toObjectFromJsonObject(
            QMetaType::fromName(className.toLocal8Bit()), value.toObject(), nullptr);
        // The property system converts QObject * to the declared pointer type; an object it
        // refuses is nobody's.
        if (nested && !object->setProperty(name, QVariant::fromValue(nested)))
            delete nested;
    } else {
        if (typeName.contains(QLatin1String("QList<int>*")))
            readPlainListProperty<int>(object, name, value);
        if (typeName.contains(QLatin1String("QList<bool>*")))
            readPlainListProperty<bool>(object, name, value);
        if (typeName.contains(QLatin1String("QList<float>*")))
            readPlainListProperty<float>(object, name, value);
        if (typeName.contains(QLatin1String("QList<double>*")))
            readPlainListProperty<double>(object, name, value);
        if (typeName.contains(QLatin1String("QList<QString>*")))
            readPlainListProperty<QString>(object, name, value);
        if (typeName.contains(QLatin1String("QList<")) && typeName.contains(QLatin1String("*>*")))
            readObjectListProperty(object, name, typeName, value);
    }
}

void JsonDeserializer::readObjectListProperty(
    QObject *object, const char *name, const QString &typeName, const QJsonValue &value) const
{
    QString className = typeName;
    className.remove(QLatin1String("QList<")).remove(QLatin1String("*>*"));
    QList<QObject *> *list = toArrayFromObjectTypeJson(
        QMetaType::fromName(className.toLocal8Bit()), value.toArray(), nullptr);
    if (!list)
        return;
    const QVariant converted
        = invokeMetaContainerPropertyConvert(object, QString::fromUtf8(name), list);
    // An invalid value resets the property (a null pointer for pointer types).
    const bool written = object->setProperty(name, converted);
    // A list the converter declined, or that the setter refused, is nobody's.
    if (!converted.isValid() || (!written && holdsPointer(converted, list)))
        deleteObjectList(list);
}

void *JsonDeserializer::toArrayFromBasicTypeJson(
    QMetaType elementType, const QJsonArray &json) const
{
    if (elementType == QMetaType::fromType<int>())
        return readPlainList<int>(json);
    if (elementType == QMetaType::fromType<bool>())
        return readPlainList<bool>(json);
    if (elementType == QMetaType::fromType<float>())
        return readPlainList<float>(json);
    if (elementType == QMetaType::fromType<double>())
        return readPlainList<double>(json);
    if (elementType == QMetaType::fromType<QString>())
        return readPlainList<QString>(json);
    return nullptr;
}

QList<QObject *> *JsonDeserializer::toArrayFromObjectTypeJson(
    QMetaType elementType, const QJsonArray &json, QObject *parent) const
{
    if (json.isEmpty())
        return nullptr;
    auto *list = new QList<QObject *>;
    // Elements that give no object (not an object, or an empty one) are left out.
    for (const QJsonValue &element : json) {
        if (QObject *object = toObjectFromJsonObject(elementType, element.toObject(), parent))
            list->append(object);
    }
    return list;
}
