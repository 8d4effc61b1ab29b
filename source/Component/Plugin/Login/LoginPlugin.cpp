#include "Component/Plugin/Login/LoginPlugin.h"

#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Login/LoginTokenDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Service/IM/IMService.h"
#include "Component/Service/OSS/OSSService.h"

LoginPlugin *LoginPlugin::instance()
{
    return singletonInstance<LoginPlugin>();
}

LoginPlugin::LoginPlugin(QObject *parent)
    : QObject(parent)
{ }

LoginPlugin::~LoginPlugin()
{
    delete m_tokenDataModel;
}

bool LoginPlugin::hasLogin() const
{
    return m_tokenDataModel != nullptr;
}

QString LoginPlugin::getToken() const
{
    return m_tokenDataModel ? m_tokenDataModel->token() : QString();
}

LoginTokenDataModel *LoginPlugin::tokenDataModel() const
{
    return m_tokenDataModel;
}

void LoginPlugin::setTokenDataModel(LoginTokenDataModel *model)
{
    if (model == m_tokenDataModel)
        return;
    delete m_tokenDataModel;
    m_tokenDataModel = model;
    Q_EMIT tokenDataModelChanged();
}

QString LoginPlugin::readGoogleUrlFromUserDefaults()
{
    return UserDefaults::getString(settingsFilePath(), kGoogleGroup, kGoogleUrlKey);
}

QString LoginPlugin::readEmailUrlFromUserDefaults()
{
    return UserDefaults::getString(settingsFilePath(), kEmailGroup, kEmailUrlKey);
}

void LoginPlugin::writeGoogleUrlToUserDefaults(const QString &url)
{
    UserDefaults::setString(settingsFilePath(), kGoogleGroup, kGoogleUrlKey, url);
}

void LoginPlugin::writeEmailUrlToUserDefaults(const QString &url)
{
    UserDefaults::setString(settingsFilePath(), kEmailGroup, kEmailUrlKey, url);
}

void LoginPlugin::removeGoogleUrlFromUserDefaults()
{
    UserDefaults::remove(settingsFilePath(), kGoogleGroup, kGoogleUrlKey);
}

void LoginPlugin::removeEmailUrlFromUserDefaults()
{
    UserDefaults::remove(settingsFilePath(), kEmailGroup, kEmailUrlKey);
}

void LoginPlugin::login()
{
    if (IMService *im = IMService::instance())
        im->startIMServer();
}

void LoginPlugin::logout()
{
    if (m_tokenDataModel) {
        delete m_tokenDataModel;
        m_tokenDataModel = nullptr;
        Q_EMIT tokenDataModelChanged();
    }
    if (UserPlugin *users = UserPlugin::instance())
        users->setUserDataModel(nullptr);
    if (OSSService *oss = OSSService::instance())
        oss->setTokenDataModel(nullptr);
    if (IMService *im = IMService::instance())
        im->stopIMServer();
}

QString LoginPlugin::settingsFilePath()
{
    return PathHelper::appendComponent(FileManager::getUserDefaultsFolderPath(), kSettingsFile);
}
