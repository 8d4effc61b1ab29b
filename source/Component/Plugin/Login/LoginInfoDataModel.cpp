#include "Component/Plugin/Login/LoginInfoDataModel.h"

LoginInfoDataModel::LoginInfoDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

LoginInfoDataModel::~LoginInfoDataModel()
{
    delete m_google;
    delete m_email;
    delete m_registerInfo;
}

LoginInfoDataModel *LoginInfoDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObject<LoginInfoDataModel>(json);
}

LoginInfoDataModel *LoginInfoDataModel::fromJsonString(const QString &json)
{
    return createFromJsonString<LoginInfoDataModel>(json);
}

QHash<QString, QString> LoginInfoDataModel::metaPropertyAliasRegistry() const
{
    return {{QStringLiteral("registerInfo"), QStringLiteral("register")}};
}

LoginInfoGoogleDataModel *LoginInfoDataModel::google() const
{
    return m_google;
}

void LoginInfoDataModel::setGoogle(LoginInfoGoogleDataModel *google)
{
    if (m_google == google)
        return;
    delete m_google;
    m_google = google;
    Q_EMIT googleChanged();
}

LoginInfoEmailDataModel *LoginInfoDataModel::email() const
{
    return m_email;
}

void LoginInfoDataModel::setEmail(LoginInfoEmailDataModel *email)
{
    if (m_email == email)
        return;
    delete m_email;
    m_email = email;
    Q_EMIT emailChanged();
}

LoginInfoRegisterDataModel *LoginInfoDataModel::registerInfo() const
{
    return m_registerInfo;
}

void LoginInfoDataModel::setRegisterInfo(LoginInfoRegisterDataModel *registerInfo)
{
    if (m_registerInfo == registerInfo)
        return;
    delete m_registerInfo;
    m_registerInfo = registerInfo;
    Q_EMIT registerInfoChanged();
}
