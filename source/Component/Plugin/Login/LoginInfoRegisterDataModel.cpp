#include "Component/Plugin/Login/LoginInfoRegisterDataModel.h"

LoginInfoRegisterDataModel::LoginInfoRegisterDataModel(QObject *parent)
    : LoginInfoOptionDataModel(parent)
{ }

LoginInfoRegisterDataModel *LoginInfoRegisterDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObject<LoginInfoRegisterDataModel>(json);
}

LoginInfoRegisterDataModel *LoginInfoRegisterDataModel::fromJsonString(const QString &json)
{
    return createFromJsonString<LoginInfoRegisterDataModel>(json);
}
