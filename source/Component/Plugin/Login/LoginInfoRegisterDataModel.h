#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// The registration option: whether to offer it and the registration address. GUI thread.
class LoginInfoRegisterDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(bool isShow READ isShow WRITE setIsShow NOTIFY isShowChanged)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)

public:
    Q_INVOKABLE explicit LoginInfoRegisterDataModel(QObject *parent = nullptr);

    // A new model owned by the caller, or null.
    static LoginInfoRegisterDataModel *fromJsonObject(const QJsonObject &json);
    static LoginInfoRegisterDataModel *fromJsonString(const QString &json);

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
