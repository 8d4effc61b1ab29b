#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include "Base/Utils/Json/BaseJsonPresenter.h"
#include "Component/Plugin/Login/LoginInfoEmailDataModel.h"
#include "Component/Plugin/Login/LoginInfoGoogleDataModel.h"
#include "Component/Plugin/Login/LoginInfoRegisterDataModel.h"

// The sign-in options the server offers ("api/vx/auth/conf"). Owns its parts; a part missing
// from the JSON stays null. GUI thread.
class LoginInfoDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(LoginInfoGoogleDataModel *google READ google WRITE setGoogle NOTIFY googleChanged)
    Q_PROPERTY(LoginInfoEmailDataModel *email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(LoginInfoRegisterDataModel *registerInfo READ registerInfo WRITE setRegisterInfo
            NOTIFY registerInfoChanged)

public:
    Q_INVOKABLE explicit LoginInfoDataModel(QObject *parent = nullptr);
    ~LoginInfoDataModel() override;

    // A new model owned by the caller, or null.
    static LoginInfoDataModel *fromJsonObject(const QJsonObject &json);
    static LoginInfoDataModel *fromJsonString(const QString &json);

    QHash<QString, QString> metaPropertyAliasRegistry() const override;

    // The setters take ownership (null allowed) and delete the part they replace; nothing when
    // the pointer is the one held.
    LoginInfoGoogleDataModel *google() const;
    void setGoogle(LoginInfoGoogleDataModel *google);
    LoginInfoEmailDataModel *email() const;
    void setEmail(LoginInfoEmailDataModel *email);
    LoginInfoRegisterDataModel *registerInfo() const;
    void setRegisterInfo(LoginInfoRegisterDataModel *registerInfo);

Q_SIGNALS:
    void googleChanged();
    void emailChanged();
    void registerInfoChanged();

private:
    LoginInfoGoogleDataModel *m_google = nullptr;
    LoginInfoEmailDataModel *m_email = nullptr;
    LoginInfoRegisterDataModel *m_registerInfo = nullptr;
};
