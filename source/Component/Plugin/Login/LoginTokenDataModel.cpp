#include "Component/Plugin/Login/LoginTokenDataModel.h"

#include <QDateTime>

#include "Base/Core/QDateTime/QDateTimeHelper.h"

LoginTokenDataModel::LoginTokenDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

LoginTokenDataModel *LoginTokenDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObject<LoginTokenDataModel>(json);
}

LoginTokenDataModel *LoginTokenDataModel::fromJsonString(const QString &json)
{
    return createFromJsonString<LoginTokenDataModel>(json);
}

QString LoginTokenDataModel::token() const
{
    return m_token;
}

void LoginTokenDataModel::setToken(const QString &token)
{
    if (m_token == token)
        return;
    m_token = token;
    Q_EMIT tokenChanged();
}

QString LoginTokenDataModel::expiration() const
{
    return m_expiration;
}

void LoginTokenDataModel::setExpiration(const QString &expiration)
{
    if (m_expiration == expiration)
        return;
    m_expiration = expiration;
    Q_EMIT expirationChanged();
}

bool LoginTokenDataModel::isValid() const
{
    return !m_expiration.isEmpty()
        && QDateTimeHelper::serverTimeIsSecsAhead(m_expiration, kRenewBeforeExpirySecs);
}
