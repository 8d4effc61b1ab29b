#include "Component/Plugin/Login/LoginPlugin.h"

#include <QJsonDocument>
#include <QVariant>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Plugin/Singer/SingerPlugin.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertService.h"
#include "Component/Service/IM/IMService.h"
#include "Component/Service/OSS/OSSService.h"
#include "Component/Service/TempoDetect/TempoDetectService.h"
#include "Platform/CredentialStore/CredentialStore.h"

namespace {

// The credential store when it can keep anything, else null.
CredentialStore *availableStore()
{
    CredentialStore *store = CredentialStore::instance();
    return store && store->available() ? store : nullptr;
}

} // namespace

LoginPlugin *LoginPlugin::instance()
{
    return singletonInstance<LoginPlugin>();
}

LoginPlugin::LoginPlugin(QObject *parent)
    : QObject(parent)
{
    const QString tokenJson = readTokenFromUserDefaults();
    if (!tokenJson.isEmpty())
        m_tokenDataModel = LoginTokenDataModel::fromJsonString(tokenJson);
    m_channel = readChannelFromUserDefaults();
    m_lastLoginAreaCode = readAreaCodeFromUserDefaults();
    m_lastLoginPhoneNumber = readPhoneNumberFromUserDefaults();
    m_lastLoginEmail = readEmailFromUserDefaults();
    QOV_LOG_DEBUG << "login token restored:" << (m_tokenDataModel ? "yes" : "no") << "expiration:"
                  << (m_tokenDataModel ? m_tokenDataModel->expiration() : QString());
}

LoginPlugin::~LoginPlugin()
{
    delete m_tokenDataModel;
    delete m_infoDataModel;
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
    if (m_tokenDataModel)
        writeTokenToUserDefaults(m_tokenDataModel->toJsonString(QJsonDocument::Compact));
    else
        removeTokenFromUserDefaults();
    Q_EMIT tokenDataModelChanged();
}

LoginInfoDataModel *LoginPlugin::infoDataModel() const
{
    return m_infoDataModel;
}

void LoginPlugin::setInfoDataModel(LoginInfoDataModel *model)
{
    if (model == m_infoDataModel)
        return;
    delete m_infoDataModel;
    m_infoDataModel = model;
    Q_EMIT infoDataModelChanged();
}

QString LoginPlugin::lastLoginPhoneNumber() const
{
    return m_lastLoginPhoneNumber;
}

QString LoginPlugin::lastLoginAreaCode() const
{
    return m_lastLoginAreaCode;
}

QString LoginPlugin::lastLoginEmail() const
{
    return m_lastLoginEmail;
}

LoginPlugin::Channel LoginPlugin::channel() const
{
    return m_channel;
}

void LoginPlugin::setLastLoginPhoneNumber(const QString &phoneNumber)
{
    if (m_lastLoginPhoneNumber == phoneNumber)
        return;
    m_lastLoginPhoneNumber = phoneNumber;
    writePhoneNumberToUserDefaults(phoneNumber);
    Q_EMIT lastLoginPhoneNumberChanged();
}

void LoginPlugin::setLastLoginAreaCode(const QString &areaCode)
{
    if (m_lastLoginAreaCode == areaCode)
        return;
    m_lastLoginAreaCode = areaCode;
    writeAreaCodeToUserDefaults(areaCode);
    Q_EMIT lastLoginAreaCodeChanged();
}

void LoginPlugin::setLastLoginEmail(const QString &email)
{
    if (m_lastLoginEmail == email)
        return;
    m_lastLoginEmail = email;
    writeEmailToUserDefaults(email);
    Q_EMIT lastLoginEmailChanged();
}

void LoginPlugin::setChannel(Channel channel)
{
    if (m_channel == channel)
        return;
    m_channel = channel;
    writeChannelToUserDefaults(channel);
    Q_EMIT channelChanged();
}

bool LoginPlugin::shouldShowGoogleLogin() const
{
    return m_infoDataModel && m_infoDataModel->google() && m_infoDataModel->google()->isShow();
}

bool LoginPlugin::shouldShowEmailLogin() const
{
    return m_infoDataModel && m_infoDataModel->email() && m_infoDataModel->email()->isShow();
}

bool LoginPlugin::shouldShowRegister() const
{
    return m_infoDataModel && m_infoDataModel->registerInfo()
        && m_infoDataModel->registerInfo()->isShow();
}

void LoginPlugin::login()
{
    if (AcapellaConvertService *acapella = AcapellaConvertService::instance())
        acapella->setAvailable(true);
    if (TempoDetectService *tempo = TempoDetectService::instance())
        tempo->setAvailable(true);
    if (IMService *im = IMService::instance())
        im->startIMServer();
    AnalyticsPlugin::login();
    UserPlugin *users = UserPlugin::instance();
    const QVariantHash properties {
        {QStringLiteral("is_register"), users ? users->isNewbie() : false},
        {QStringLiteral("login_channel"), channelText(m_channel)},
        {QStringLiteral("platform"), QStringLiteral("PC")},
    };
    AnalyticsPlugin::event(QStringLiteral("LoginEnd"), properties);
}

void LoginPlugin::logout()
{
    // First, while token, user and storage credentials still exist: an unsaved voice-mix
    // library can still be uploaded.
    if (SingerPlugin *singers = SingerPlugin::instance())
        singers->clear();
    // The signal also makes the synthesis manager drop the AI token of this login; without
    // a login it holds none.
    if (m_tokenDataModel) {
        delete m_tokenDataModel;
        m_tokenDataModel = nullptr;
        removeTokenFromUserDefaults();
        Q_EMIT tokenDataModelChanged();
    }
    if (UserPlugin *users = UserPlugin::instance())
        users->setUserDataModel(nullptr);
    if (OSSService *oss = OSSService::instance())
        oss->setTokenDataModel(nullptr);
    if (AcapellaConvertService *acapella = AcapellaConvertService::instance())
        acapella->setAvailable(false);
    if (TempoDetectService *tempo = TempoDetectService::instance())
        tempo->setAvailable(false);
    if (IMService *im = IMService::instance())
        im->stopIMServer();
}

QString LoginPlugin::channelText(Channel channel)
{
    switch (channel) {
    case Google:
        return QStringLiteral("Google");
    case Email:
        return QStringLiteral("Email");
    case PhoneNumber:
        break;
    }
    return QStringLiteral("PhoneNumber");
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

QString LoginPlugin::settingsFilePath()
{
    return PathHelper::appendComponent(FileManager::getUserDefaultsFolderPath(), kSettingsFile);
}

QString LoginPlugin::readTokenFromUserDefaults()
{
    const QString path = settingsFilePath();
    const bool hasPlainRecord = UserDefaults::exist(path, kTokenGroup, kTokenKey);
    CredentialStore *store = availableStore();
    if (!store)
        return hasPlainRecord ? UserDefaults::getString(path, kTokenGroup, kTokenKey) : QString();

    const std::optional<QByteArray> stored = store->get(kTokenGroup, kTokenKey);
    if (!hasPlainRecord)
        return stored ? QString::fromUtf8(*stored) : QString();

    if (stored) {
        // The store's record is the newer one; the plain copy is only a secret in the clear.
        UserDefaults::remove(path, kTokenGroup, kTokenKey);
        return QString::fromUtf8(*stored);
    }
    const QString plain = UserDefaults::getString(path, kTokenGroup, kTokenKey);
    if (plain.isEmpty() || store->put(kTokenGroup, kTokenKey, plain.toUtf8())) {
        UserDefaults::remove(path, kTokenGroup, kTokenKey);
        QOV_LOG_INFO << "login token moved from login_ini into the credential store";
    } else {
        // Keep the plain record rather than lose the sign-in; the next start tries again.
        QOV_LOG_WARN << "login token could not be moved into the credential store";
    }
    return plain;
}

LoginPlugin::Channel LoginPlugin::readChannelFromUserDefaults()
{
    const QString path = settingsFilePath();
    if (!UserDefaults::exist(path, kTokenGroup, kChannelKey))
        return PhoneNumber;
    bool ok = false;
    const int value
        = UserDefaults::getVariant(path, kTokenGroup, kChannelKey).toString().toInt(&ok);
    if (!ok)
        return PhoneNumber;
    switch (value) {
    case Google:
        return Google;
    case Email:
        return Email;
    default:
        return PhoneNumber;
    }
}

QString LoginPlugin::readPhoneNumberFromUserDefaults()
{
    return UserDefaults::getString(settingsFilePath(), kRecordGroup, kPhoneNumberKey);
}

QString LoginPlugin::readAreaCodeFromUserDefaults()
{
    return UserDefaults::getString(settingsFilePath(), kRecordGroup, kAreaCodeKey);
}

QString LoginPlugin::readEmailFromUserDefaults()
{
    return UserDefaults::getString(settingsFilePath(), kRecordGroup, kEmailKey);
}

void LoginPlugin::writeTokenToUserDefaults(const QString &json)
{
    if (json.isEmpty())
        return;
    const QString path = settingsFilePath();
    CredentialStore *store = CredentialStore::instance();
    if (!store || !store->available()) {
        // No credential store on this system: the file is created owner-only.
        UserDefaults::setString(path, kTokenGroup, kTokenKey, json);
        return;
    }
    if (store->put(kTokenGroup, kTokenKey, json.toUtf8())) {
        UserDefaults::remove(path, kTokenGroup, kTokenKey);
        return;
    }
    // A store that refuses this time must not push the secret into the clear; the sign-in
    // then lasts for this run only.
    QOV_LOG_WARN << "login token kept in memory only: the credential store refused it";
    store->remove(kTokenGroup, kTokenKey);
    UserDefaults::remove(path, kTokenGroup, kTokenKey);
}

void LoginPlugin::writeChannelToUserDefaults(Channel channel)
{
    UserDefaults::setInt(settingsFilePath(), kTokenGroup, kChannelKey, int(channel));
}

void LoginPlugin::writePhoneNumberToUserDefaults(const QString &phoneNumber)
{
    if (!phoneNumber.isEmpty())
        UserDefaults::setString(settingsFilePath(), kRecordGroup, kPhoneNumberKey, phoneNumber);
}

void LoginPlugin::writeAreaCodeToUserDefaults(const QString &areaCode)
{
    if (!areaCode.isEmpty())
        UserDefaults::setString(settingsFilePath(), kRecordGroup, kAreaCodeKey, areaCode);
}

void LoginPlugin::writeEmailToUserDefaults(const QString &email)
{
    if (!email.isEmpty())
        UserDefaults::setString(settingsFilePath(), kRecordGroup, kEmailKey, email);
}

void LoginPlugin::removeTokenFromUserDefaults()
{
    if (CredentialStore *store = CredentialStore::instance())
        store->remove(kTokenGroup, kTokenKey);
    UserDefaults::remove(settingsFilePath(), kTokenGroup, kTokenKey);
}

void LoginPlugin::removeChannelFromUserDefaults()
{
    UserDefaults::remove(settingsFilePath(), kTokenGroup, kChannelKey);
}

void LoginPlugin::removePhoneNumberFromUserDefaults()
{
    UserDefaults::remove(settingsFilePath(), kRecordGroup, kPhoneNumberKey);
}

void LoginPlugin::removeAreaCodeFromUserDefaults()
{
    UserDefaults::remove(settingsFilePath(), kRecordGroup, kAreaCodeKey);
}

void LoginPlugin::removeEmailFromUserDefaults()
{
    UserDefaults::remove(settingsFilePath(), kRecordGroup, kEmailKey);
}
