#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// The IM signature record: the SDK application id, the user's signature, its expiry (server
// time "yyyy-MM-ddThh:mm:ss", UTC) and the user it belongs to. JSON keys "app_id", "sign",
// "expiration", "uid". The signature is a credential: never log it. GUI thread.
class IMTokenDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(int appId READ appId WRITE setAppId NOTIFY appIdChanged)
    Q_PROPERTY(QString sign READ sign WRITE setSign NOTIFY signChanged)
    Q_PROPERTY(QString expiration READ expiration WRITE setExpiration NOTIFY expirationChanged)
    Q_PROPERTY(QString uid READ uid WRITE setUid NOTIFY uidChanged)

public:
    // A signature is renewed in its last ten minutes.
    static constexpr qint64 kRenewBeforeExpirySecs = 600;

    Q_INVOKABLE explicit IMTokenDataModel(QObject *parent = nullptr);

    // A new record owned by the caller, never null: missing keys, an empty object or text
    // that is not a JSON object leave the defaults (0, empty texts).
    static IMTokenDataModel *fromJsonObject(const QJsonObject &json);
    static IMTokenDataModel *fromJsonString(const QString &json);

    QVariant metaContainerPropertyConvert(const QString &propertyName, void *list) const override;
    QHash<QString, QString> metaPropertyAliasRegistry() const override;
    QStringList metaPropertyBlocklist() const override;

    int appId() const;
    void setAppId(int appId);
    QString sign() const;
    void setSign(const QString &sign);
    QString expiration() const;
    void setExpiration(const QString &expiration);
    QString uid() const;
    void setUid(const QString &uid);

    // True while the expiry lies at least kRenewBeforeExpirySecs after now (UtcClock); false
    // for an empty or unreadable expiry.
    bool isValid() const;

Q_SIGNALS:
    void appIdChanged();
    void signChanged();
    void expirationChanged();
    void uidChanged();

private:
    int m_appId = 0;
    QString m_sign;
    QString m_expiration;
    QString m_uid;
};
