#include "Component/Plugin/User/UserDataModel.h"

UserDataModel::UserDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

UserDataModel *UserDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObject<UserDataModel>(json);
}

UserDataModel *UserDataModel::fromJsonString(const QString &json)
{
    return createFromJsonString<UserDataModel>(json);
}

int UserDataModel::uid() const
{
    return m_uid;
}

void UserDataModel::setUid(int uid)
{
    if (m_uid == uid)
        return;
    m_uid = uid;
    Q_EMIT uidChanged();
}
