#include "Component/Plugin/User/UserPlugin.h"

#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Plugin/User/UserDataModel.h"

UserPlugin *UserPlugin::instance()
{
    return singletonInstance<UserPlugin>();
}

UserPlugin::UserPlugin(QObject *parent)
    : QObject(parent)
{ }

UserPlugin::~UserPlugin()
{
    delete m_userDataModel;
}

UserDataModel *UserPlugin::userDataModel() const
{
    return m_userDataModel;
}

void UserPlugin::setUserDataModel(UserDataModel *model)
{
    if (model == m_userDataModel)
        return;
    delete m_userDataModel;
    m_userDataModel = model;
    Q_EMIT userDataModelChanged();
}

QString UserPlugin::getUid() const
{
    return m_userDataModel ? QString::number(m_userDataModel->uid()) : QString();
}
