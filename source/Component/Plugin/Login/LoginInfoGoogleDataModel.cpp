#include "Component/Plugin/Login/LoginInfoGoogleDataModel.h"

LoginInfoGoogleDataModel::LoginInfoGoogleDataModel(QObject *parent)
    : LoginInfoOptionDataModel(parent)
{ }

LoginInfoGoogleDataModel *LoginInfoGoogleDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObject<LoginInfoGoogleDataModel>(json);
}

LoginInfoGoogleDataModel *LoginInfoGoogleDataModel::fromJsonString(const QString &json)
{
    return createFromJsonString<LoginInfoGoogleDataModel>(json);
}
