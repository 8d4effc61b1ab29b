#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// The login token: the text sent in the "token" header and its expiry, server time in UTC
// ("yyyy-MM-ddThh:mm:ss"). JSON keys are the property names. The token is a secret: never
// log it. GUI thread.
class LoginTokenDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(QString token READ token WRITE setToken NOTIFY tokenChanged)
    Q_PROPERTY(QString expiration READ expiration WRITE setExpiration NOTIFY expirationChanged)

public:
    // A token is renewed in its last ten minutes.
    static constexpr qint64 kRenewBeforeExpirySecs = 600;

    Q_INVOKABLE explicit LoginTokenDataModel(QObject *parent = nullptr);

    // A new model owned by the caller; null for an empty object or unreadable text.
    static LoginTokenDataModel *fromJsonObject(const QJsonObject &json);
    static LoginTokenDataModel *fromJsonString(const QString &json);

    QString token() const;
    void setToken(const QString &token);
    QString expiration() const;
    void setExpiration(const QString &expiration);

    // True while the expiry lies at least kRenewBeforeExpirySecs after now (UtcClock); false
    // for an empty or unreadable expiry.
    bool isValid() const;

Q_SIGNALS:
    void tokenChanged();
    void expirationChanged();

private:
    QString m_token;
    QString m_expiration;
};
