#include "Component/Plugin/Login/LoginInfoEmailDataModel.h"

LoginInfoEmailDataModel::LoginInfoEmailDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

LoginInfoEmailDataModel *LoginInfoEmailDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObject<LoginInfoEmailDataModel>(json);
}

LoginInfoEmailDataModel *LoginInfoEmailDataModel::fromJsonString(const QString &json)
{
    return createFromJsonString<LoginInfoEmailDataModel>(json);
}

QHash<QString, QString> LoginInfoEmailDataModel::metaPropertyAliasRegistry() const
{
    return {{QStringLiteral("isShow"), QStringLiteral("is_show")},
        {QStringLiteral("passwordResetAddress"), QStringLiteral("password_reset_address")}};
}

bool LoginInfoEmailDataModel::isShow() const
{
    return m_isShow;
}

void LoginInfoEmailDataModel::setIsShow(bool isShow)
{
    if (m_isShow == isShow)
        return;
    m_isShow = isShow;
    Q_EMIT isShowChanged();
}

QString LoginInfoEmailDataModel::passwordResetAddress() const
{
    return m_passwordResetAddress;
}

void LoginInfoEmailDataModel::setPasswordResetAddress(const QString &passwordResetAddress)
{
    if (m_passwordResetAddress == passwordResetAddress)
        return;
    m_passwordResetAddress = passwordResetAddress;
    Q_EMIT passwordResetAddressChanged();
}
