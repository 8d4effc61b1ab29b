#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include "Component/Plugin/Login/LoginInfoOptionDataModel.h"

// The Google sign-in option: whether to offer it and the sign-in address. GUI thread.
class LoginInfoGoogleDataModel : public LoginInfoOptionDataModel
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit LoginInfoGoogleDataModel(QObject *parent = nullptr);

    // A new model owned by the caller, or null.
    static LoginInfoGoogleDataModel *fromJsonObject(const QJsonObject &json);
    static LoginInfoGoogleDataModel *fromJsonString(const QString &json);
};
