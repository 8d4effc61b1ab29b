#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// The Google sign-in option: whether to offer it and the sign-in address. GUI thread.
class LoginInfoGoogleDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(bool isShow READ isShow WRITE setIsShow NOTIFY isShowChanged)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)

public:
    Q_INVOKABLE explicit LoginInfoGoogleDataModel(QObject *parent = nullptr);

    // A new model owned by the caller, or null.
    static LoginInfoGoogleDataModel *fromJsonObject(const QJsonObject &json);
    static LoginInfoGoogleDataModel *fromJsonString(const QString &json);

    QHash<QString, QString> metaPropertyAliasRegistry() const override;

    bool isShow() const;
    void setIsShow(bool isShow);
    QString address() const;
    void setAddress(const QString &address);

Q_SIGNALS:
    void addressChanged();
    void isShowChanged();

private:
    bool m_isShow = false;
    QString m_address;
};
