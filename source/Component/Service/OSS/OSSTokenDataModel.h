#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// One temporary object-storage credential as the server hands it out, plus the user it was
// fetched for. The secret and the security token are secrets: never log them. GUI thread.
class OSSTokenDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(QString accessKey READ accessKey WRITE setAccessKey NOTIFY accessKeyChanged)
    Q_PROPERTY(
        QString accessSecret READ accessSecret WRITE setAccessSecret NOTIFY accessSecretChanged)
    Q_PROPERTY(
        QString securityToken READ securityToken WRITE setSecurityToken NOTIFY securityTokenChanged)
    Q_PROPERTY(QString endPoint READ endPoint WRITE setEndPoint NOTIFY endPointChanged)
    Q_PROPERTY(QString bucket READ bucket WRITE setBucket NOTIFY bucketChanged)
    Q_PROPERTY(QString expiration READ expiration WRITE setExpiration NOTIFY expirationChanged)
    Q_PROPERTY(QString uid READ uid WRITE setUid NOTIFY uidChanged)

public:
    // Given up this long before it expires, so an upload never starts on a dying credential.
    static constexpr qint64 kGiveUpBeforeExpirySecs = 180;

    Q_INVOKABLE explicit OSSTokenDataModel(QObject *parent = nullptr);

    // A new model owned by the caller; text that is no JSON object gives an empty model.
    static OSSTokenDataModel *fromJsonObject(const QJsonObject &object);
    static OSSTokenDataModel *fromJsonString(const QString &text);

    QHash<QString, QString> metaPropertyAliasRegistry() const override;

    QString accessKey() const;
    void setAccessKey(const QString &accessKey);
    QString accessSecret() const;
    void setAccessSecret(const QString &accessSecret);
    QString securityToken() const;
    void setSecurityToken(const QString &securityToken);
    QString endPoint() const;
    void setEndPoint(const QString &endPoint);
    QString bucket() const;
    void setBucket(const QString &bucket);
    QString expiration() const;
    void setExpiration(const QString &expiration);
    QString uid() const;
    void setUid(const QString &uid);

    // True while at least kGiveUpBeforeExpirySecs are left (UtcClock); false for an empty or
    // unreadable expiry.
    bool isValid() const;

Q_SIGNALS:
    void accessKeyChanged();
    void accessSecretChanged();
    void securityTokenChanged();
    void endPointChanged();
    void bucketChanged();
    void expirationChanged();
    void uidChanged();

private:
    QString m_accessKey;
    QString m_accessSecret;
    QString m_securityToken;
    QString m_endPoint;
    QString m_bucket;
    QString m_expiration;
    QString m_uid;
};
