#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include "Component/Plugin/Login/LoginInfoOptionDataModel.h"

// The registration option: whether to offer it and the registration address. GUI thread.
class LoginInfoRegisterDataModel : public LoginInfoOptionDataModel
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit LoginInfoRegisterDataModel(QObject *parent = nullptr);

    // A new model owned by the caller, or null.
    static LoginInfoRegisterDataModel *fromJsonObject(const QJsonObject &json);
    static LoginInfoRegisterDataModel *fromJsonString(const QString &json);
};
