#include "Component/Plugin/User/UserDataModel.h"

UserDataModel::UserDataModel(QObject *parent)
    : QObject(parent)
{ }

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
