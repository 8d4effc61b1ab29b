#include "Base/Utils/Json/BaseJsonPresenter.h"

#include "Base/Utils/Json/JsonSerializer.h"

BaseJsonPresenter::BaseJsonPresenter(QObject *parent)
    : QObject(parent)
{ }

QVariant BaseJsonPresenter::metaContainerPropertyConvert(
    const QString &propertyName, void *list) const
{
    return {};
}

QHash<QString, QString> BaseJsonPresenter::metaPropertyAliasRegistry() const
{
    return {};
}

QStringList BaseJsonPresenter::metaPropertyBlocklist() const
{
    return {};
}

QJsonObject BaseJsonPresenter::toJsonObject() const
{
    return JsonSerializer::toJsonObject(this);
}

QString BaseJsonPresenter::toJsonString(QJsonDocument::JsonFormat format) const
{
    return JsonSerializer::toJsonObjectString(this, format);
}

BaseJsonPresenter *BaseJsonPresenter::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObject<BaseJsonPresenter>(json);
}

BaseJsonPresenter *BaseJsonPresenter::fromJsonString(const QString &json)
{
    return createFromJsonString<BaseJsonPresenter>(json);
}
