#include "Base/Utils/Json/JsonMaker.h"

#include <QObject>

#include "Base/Utils/Json/BaseJsonPresenter.h"

QVariant JsonMaker::invokeMetaContainerPropertyConvert(
    QObject *object, const QString &propertyName, void *list) const
{
    // qobject_cast, not static_cast: a plain QObject in the walk must not be called as a
    // presenter.
    if (auto *presenter = qobject_cast<BaseJsonPresenter *>(object))
        return presenter->metaContainerPropertyConvert(propertyName, list);
    return {};
}

QHash<QString, QString> JsonMaker::invokeMetaPropertyAliasRegistry(const QObject *object) const
{
    if (auto *presenter = qobject_cast<const BaseJsonPresenter *>(object))
        return presenter->metaPropertyAliasRegistry();
    return {};
}

QStringList JsonMaker::invokeMetaPropertyBlocklist(const QObject *object) const
{
    if (auto *presenter = qobject_cast<const BaseJsonPresenter *>(object))
        return presenter->metaPropertyBlocklist();
    return {};
}

QString JsonMaker::getPropertyAliasName(const QObject *object, const QString &propertyName) const
{
    const QHash<QString, QString> aliases = invokeMetaPropertyAliasRegistry(object);
    const auto it = aliases.constFind(propertyName);
    return it != aliases.constEnd() ? it.value() : propertyName;
}

bool JsonMaker::isPropertyBlocked(const QObject *object, const QString &propertyName) const
{
    return invokeMetaPropertyBlocklist(object).contains(propertyName, Qt::CaseSensitive);
}

bool JsonMaker::isPlainType(QMetaType type)
{
    return type == QMetaType::fromType<int>() || type == QMetaType::fromType<bool>()
        || type == QMetaType::fromType<float>() || type == QMetaType::fromType<double>()
        || type == QMetaType::fromType<QString>();
}

bool JsonMaker::isObjectClass(QMetaType type)
{
    if (!type.isValid())
        return false;
    const QMetaType::TypeFlags flags = type.flags();
    for (const QMetaType::TypeFlag notAClass : {QMetaType::IsPointer, QMetaType::IsEnumeration,
             QMetaType::IsGadget, QMetaType::PointerToGadget, QMetaType::PointerToQObject,
             QMetaType::SharedPointerToQObject, QMetaType::WeakPointerToQObject,
             QMetaType::TrackingPointerToQObject}) {
        if (flags.testFlag(notAClass))
            return false;
    }
    // A QObject class registered by value carries no meta-object in its meta type, so it is
    // known by its shape: built and destroyed by code, default-constructible, neither
    // copyable nor movable, and at least as large as a QObject. Anything else would be
    // mistaken for a QObject once created, and crash the walk.
    const QtPrivate::QMetaTypeInterface *iface = type.iface();
    return flags.testFlag(QMetaType::NeedsConstruction)
        && flags.testFlag(QMetaType::NeedsDestruction) && iface->defaultCtr && !iface->copyCtr
        && !iface->moveCtr && iface->dtor && type.sizeOf() >= qsizetype(sizeof(QObject));
}
