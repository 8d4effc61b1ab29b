#include "Component/Service/IM/IMTokenDataModel.h"

#include "Base/Core/QDateTime/QDateTimeHelper.h"

IMTokenDataModel::IMTokenDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

IMTokenDataModel *IMTokenDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObjectOrDefault<IMTokenDataModel>(json);
}

IMTokenDataModel *IMTokenDataModel::fromJsonString(const QString &json)
{
    return createFromJsonStringOrDefault<IMTokenDataModel>(json);
}

QVariant IMTokenDataModel::metaContainerPropertyConvert(const QString &, void *) const
{
    return {};
}

QHash<QString, QString> IMTokenDataModel::metaPropertyAliasRegistry() const
{
    return {{QStringLiteral("appId"), QStringLiteral("app_id")}};
}

QStringList IMTokenDataModel::metaPropertyBlocklist() const
{
    return {};
}

int IMTokenDataModel::appId() const
{
    return m_appId;
}

void IMTokenDataModel::setAppId(int appId)
{
    if (m_appId == appId)
        return;
    m_appId = appId;
    Q_EMIT appIdChanged();
}

QString IMTokenDataModel::sign() const
{
    return m_sign;
}

void IMTokenDataModel::setSign(const QString &sign)
{
    if (m_sign == sign)
        return;
    m_sign = sign;
    Q_EMIT signChanged();
}

QString IMTokenDataModel::expiration() const
{
    return m_expiration;
}

void IMTokenDataModel::setExpiration(const QString &expiration)
{
    if (m_expiration == expiration)
        return;
    m_expiration = expiration;
    Q_EMIT expirationChanged();
}

QString IMTokenDataModel::uid() const
{
    return m_uid;
}

void IMTokenDataModel::setUid(const QString &uid)
{
    if (m_uid == uid)
        return;
    m_uid = uid;
    Q_EMIT uidChanged();
}

bool IMTokenDataModel::isValid() const
{
    return QDateTimeHelper::serverTimeIsSecsAhead(m_expiration, kRenewBeforeExpirySecs);
}
