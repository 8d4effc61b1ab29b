#include "Feature/UserProfile/UserProfileManager.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"

UserProfileManager *UserProfileManager::instance()
{
    return singletonInstance<UserProfileManager>();
}

UserProfileManager::UserProfileManager(QObject *parent)
    : QObject(parent)
{ }

UserProfileManager::~UserProfileManager() = default;

void UserProfileManager::openUserProfileWebLink()
{
    ++m_openWebLinkCount;
    QOV_LOG_INFO << "user profile web link requested.";
    Q_EMIT userProfileWebLinkRequested();
}
