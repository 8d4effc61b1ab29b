#include "Component/Plugin/Login/LoginInfoOptionDataModel.h"

LoginInfoOptionDataModel::LoginInfoOptionDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

QHash<QString, QString> LoginInfoOptionDataModel::metaPropertyAliasRegistry() const
{
    return {{QStringLiteral("isShow"), QStringLiteral("is_show")}};
}

bool LoginInfoOptionDataModel::isShow() const
{
    return m_isShow;
}

void LoginInfoOptionDataModel::setIsShow(bool isShow)
{
    if (m_isShow == isShow)
        return;
    m_isShow = isShow;
    Q_EMIT isShowChanged();
}

QString LoginInfoOptionDataModel::address() const
{
    return m_address;
}

void LoginInfoOptionDataModel::setAddress(const QString &address)
{
    if (m_address == address)
        return;
    m_address = address;
    Q_EMIT addressChanged();
}
