#include "Component/Service/OSS/OSSTokenDataModel.h"

#include "Base/Core/QDateTime/QDateTimeHelper.h"

OSSTokenDataModel::OSSTokenDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

OSSTokenDataModel *OSSTokenDataModel::fromJsonObject(const QJsonObject &object)
{
    return createFromJsonObjectOrDefault<OSSTokenDataModel>(object);
}

OSSTokenDataModel *OSSTokenDataModel::fromJsonString(const QString &text)
{
    return createFromJsonStringOrDefault<OSSTokenDataModel>(text);
}

QHash<QString, QString> OSSTokenDataModel::metaPropertyAliasRegistry() const
{
    return {
        {QStringLiteral("accessKey"), QStringLiteral("access_key")},
        {QStringLiteral("accessSecret"), QStringLiteral("access_Secret")},
        {QStringLiteral("securityToken"), QStringLiteral("security_token")},
        {QStringLiteral("endPoint"), QStringLiteral("endpoint")},
    };
}

#define QOV_OSS_TOKEN_PROPERTY(getter, setter, member, signal)                                     \
    QString OSSTokenDataModel::getter() const                                                      \
    {                                                                                              \
        return member;                                                                             \
    }                                                                                              \
    void OSSTokenDataModel::setter(const QString &value)                                           \
    {                                                                                              \
        if (member == value)                                                                       \
            return;                                                                                \
        member = value;                                                                            \
        Q_EMIT signal();                                                                           \
    }

QOV_OSS_TOKEN_PROPERTY(accessKey, setAccessKey, m_accessKey, accessKeyChanged)
QOV_OSS_TOKEN_PROPERTY(accessSecret, setAccessSecret, m_accessSecret, accessSecretChanged)
QOV_OSS_TOKEN_PROPERTY(securityToken, setSecurityToken, m_securityToken, securityTokenChanged)
QOV_OSS_TOKEN_PROPERTY(endPoint, setEndPoint, m_endPoint, endPointChanged)
QOV_OSS_TOKEN_PROPERTY(bucket, setBucket, m_bucket, bucketChanged)
QOV_OSS_TOKEN_PROPERTY(expiration, setExpiration, m_expiration, expirationChanged)
QOV_OSS_TOKEN_PROPERTY(uid, setUid, m_uid, uidChanged)

#undef QOV_OSS_TOKEN_PROPERTY

bool OSSTokenDataModel::isValid() const
{
    return QDateTimeHelper::serverTimeIsSecsAhead(m_expiration, kGiveUpBeforeExpirySecs);
}
