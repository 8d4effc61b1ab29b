#include "Component/Plugin/Login/LoginInfoGoogleDataModel.h"

LoginInfoGoogleDataModel::LoginInfoGoogleDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

LoginInfoGoogleDataModel *LoginInfoGoogleDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObject<LoginInfoGoogleDataModel>(json);
}

LoginInfoGoogleDataModel *LoginInfoGoogleDataModel::fromJsonString(const QString &json)
{
    return createFromJsonString<LoginInfoGoogleDataModel>(json);
}

QHash<QString, QString> LoginInfoGoogleDataModel::metaPropertyAliasRegistry() const
{
    return {{QStringLiteral("isShow"), QStringLiteral("is_show")}};
}

bool LoginInfoGoogleDataModel::isShow() const
{
    return m_isShow;
}

void LoginInfoGoogleDataModel::setIsShow(bool isShow)
{
    if (m_isShow == isShow)
        return;
    m_isShow = isShow;
    Q_EMIT isShowChanged();
}

QString LoginInfoGoogleDataModel::address() const
{
    return m_address;
}

void LoginInfoGoogleDataModel::setAddress(const QString &address)
{
    if (m_address == address)
        return;
    m_address = address;
    Q_EMIT addressChanged();
}
