#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// The e-mail sign-in option: whether to offer it and the password-reset address. GUI thread.
class LoginInfoEmailDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(bool isShow READ isShow WRITE setIsShow NOTIFY isShowChanged)
    Q_PROPERTY(QString passwordResetAddress READ passwordResetAddress WRITE setPasswordResetAddress
            NOTIFY passwordResetAddressChanged)

public:
    Q_INVOKABLE explicit LoginInfoEmailDataModel(QObject *parent = nullptr);

    // A new model owned by the caller, or null.
    static LoginInfoEmailDataModel *fromJsonObject(const QJsonObject &json);
    static LoginInfoEmailDataModel *fromJsonString(const QString &json);

    QHash<QString, QString> metaPropertyAliasRegistry() const override;

    bool isShow() const;
    void setIsShow(bool isShow);
    QString passwordResetAddress() const;
    void setPasswordResetAddress(const QString &passwordResetAddress);

Q_SIGNALS:
    void isShowChanged();
    void passwordResetAddressChanged();

private:
    bool m_isShow = false;
    QString m_passwordResetAddress;
};
