#include "Component/Plugin/Login/LoginInfoRegisterDataModel.h"

LoginInfoRegisterDataModel::LoginInfoRegisterDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

LoginInfoRegisterDataModel *LoginInfoRegisterDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObject<LoginInfoRegisterDataModel>(json);
}

LoginInfoRegisterDataModel *LoginInfoRegisterDataModel::fromJsonString(const QString &json)
{
    return createFromJsonString<LoginInfoRegisterDataModel>(json);
}

QHash<QString, QString> LoginInfoRegisterDataModel::metaPropertyAliasRegistry() const
{
    return {{QStringLiteral("isShow"), QStringLiteral("is_show")}};
}

bool LoginInfoRegisterDataModel::isShow() const
{
    return m_isShow;
}

void LoginInfoRegisterDataModel::setIsShow(bool isShow)
{
    if (m_isShow == isShow)
        return;
    m_isShow = isShow;
    Q_EMIT isShowChanged();
}

QString LoginInfoRegisterDataModel::address() const
{
    return m_address;
}

void LoginInfoRegisterDataModel::setAddress(const QString &address)
{
    if (m_address == address)
        return;
    m_address = address;
    Q_EMIT addressChanged();
}
