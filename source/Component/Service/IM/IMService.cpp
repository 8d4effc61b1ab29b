#include "Component/Service/IM/IMService.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <optional>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Service/IM/AdvancedMsgListener.h"
#include "Component/Service/IM/IMMsgCallBack.h"
#include "Component/Service/IM/IMTokenDataModel.h"
#include "Component/Service/IM/IMTokenRefresher.h"
#include "Platform/CredentialStore/CredentialStore.h"
#include "Platform/IMKit/V2TIMManager.h"
#include "Platform/IMKit/V2TIMMessageManager.h"
#include "Platform/IMKit/V2TIMSDKConfig.h"

namespace {
constexpr auto kSdkFolderName = "IM_SDK";

V2TIMString toKitString(const QString &text)
{
    return V2TIMString(text.toUtf8().toStdString());
}
} // namespace

IMService *IMService::instance()
{
    return singletonInstance<IMService>();
}

IMService::IMService(QObject *parent)
    : QObject(parent)
{
    m_tokenDataModel = readTokenFromUserDefaults();

    m_sdkListener = new IMSDKListener;
    connect(m_sdkListener, &IMSDKListener::notifyEventMsg, this, &IMService::onSDKEventMsg);
    m_msgCallBack = new IMMsgCallBack;
    m_advancedMsgListener = new AdvancedMsgListener;
    connect(m_advancedMsgListener, &AdvancedMsgListener::notifyAdvanceMsg, this,
        &IMService::onReceiveAdvancedMsg);

    connect(this, &IMService::notifyStartIMServerResult, this,
        [](bool result) { QOV_LOG_INFO << "start IM sdk" << (result ? "true" : "false"); });
}

IMService::~IMService()
{
    if (m_tokenRefresher)
        m_tokenRefresher->deleteLater();
    delete m_tokenDataModel; // the cached copy stays for the next launch
    m_tokenDataModel = nullptr;

    V2TIMManager *manager = V2TIMManager::GetInstance();
    manager->RemoveSDKListener(m_sdkListener);
    if (V2TIMMessageManager *messages = manager->GetMessageManager())
        messages->RemoveAdvancedMsgListener(m_advancedMsgListener);
    // A login still under way would call back into the callback deleted below.
    if (m_sdkInUse)
        manager->UnInitSDK();

    delete m_sdkListener;
    delete m_advancedMsgListener;
    delete m_msgCallBack;
}

void IMService::startIMServer()
{
    if (!m_tokenRefresher) {
        m_tokenRefresher = new IMTokenRefresher;
        connect(m_tokenRefresher, &IMTokenRefresher::refreshFinished, this,
            &IMService::onRefreshFinished);
    }
    m_startState = FetchingSign;
    m_tokenRefresher->refresh();
}

void IMService::onRefreshFinished(const QOVNetworkReply &reply)
{
    if (reply.code == QOVNetworkReply::Success) {
        m_startState = SignReady;
        startIMSDK();
        return;
    }
    m_startState = SignFailed;
    Q_EMIT notifyStartIMServerResult(false);
}

void IMService::stopIMServer()
{
    endIMSDK();
    if (m_tokenDataModel) {
        delete m_tokenDataModel;
        m_tokenDataModel = nullptr;
        removeTokenFromUserDefaults();
        Q_EMIT tokenDataModelChanged();
    }
}

void IMService::endIMSDK()
{
    QOV_LOG_INFO << "end imsdk";
    V2TIMManager *manager = V2TIMManager::GetInstance();
    // The logout goes first: once the kit is shut down it could no longer be sent.
    manager->Logout(m_msgCallBack);
    manager->RemoveSDKListener(m_sdkListener);
    if (V2TIMMessageManager *messages = manager->GetMessageManager())
        messages->RemoveAdvancedMsgListener(m_advancedMsgListener);
    manager->UnInitSDK();
    m_sdkInUse = false;
}

void IMService::startIMSDK()
{
    if (!m_tokenDataModel)
        return;
    if (m_sdkInUse)
        endIMSDK();

    UserPlugin *users = UserPlugin::instance();
    const QString uid = users ? users->getUid() : QString();
    const int appId = m_tokenDataModel->appId();
    const QString sign = m_tokenDataModel->sign();
    QOV_LOG_DEBUG << "uid = " << uid;
    QOV_LOG_DEBUG << "appId = " << appId;

    m_startState = SdkStarting;
    m_sdkInUse = true;
    V2TIMManager *manager = V2TIMManager::GetInstance();
    manager->AddSDKListener(m_sdkListener);

    V2TIMSDKConfig config;
    config.initPath = toKitString(PathHelper::appendComponent(
        FileManager::getEngineerFolderPath(), QString::fromLatin1(kSdkFolderName)));
    config.logPath = toKitString(PathHelper::appendComponent(
        FileManager::getLogFolderPath(), QString::fromLatin1(kSdkFolderName)));
    config.logLevel = static_cast<V2TIMLogLevel>(6);

    const bool initSuccess = manager->InitSDK(static_cast<uint32_t>(appId), config);
    if (!initSuccess) {
        A_ASSERT(initSuccess);
        QOV_LOG_CRITICAL << "init im sdk failed";
        // Waiting checks should hear of it now rather than at their time-out.
        m_startState = SdkConnectFailed;
        Q_EMIT notifyStartIMServerResult(false);
        return;
    }
    QOV_LOG_CRITICAL << "init im sdk success";
    manager->Login(toKitString(uid), toKitString(sign), m_msgCallBack);
    if (V2TIMMessageManager *messages = manager->GetMessageManager())
        messages->AddAdvancedMsgListener(m_advancedMsgListener);
}

bool IMService::isConnectSucceed() const
{
    return m_startState == SdkConnected;
}

IMTokenDataModel *IMService::tokenDataModel() const
{
    return m_tokenDataModel;
}

void IMService::setTokenDataModel(IMTokenDataModel *model)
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

IMTokenDataModel *IMService::readTokenFromUserDefaults()
{
    CredentialStore *store = CredentialStore::instance();
    if (!store)
        return nullptr;
    const std::optional<QByteArray> bytes = store->get(kTokenGroup, kTokenKey);
    if (!bytes)
        return nullptr;
    return IMTokenDataModel::fromJsonString(QString::fromUtf8(*bytes));
}

void IMService::writeTokenToUserDefaults(const QString &json)
{
    // Without a credential store the record stays in memory only: no clear-text copy.
    CredentialStore *store = CredentialStore::instance();
    if (!store || !store->put(kTokenGroup, kTokenKey, json.toUtf8()))
        QOV_LOG_INFO << "IM signature kept in memory only: no credential store";
}

void IMService::removeTokenFromUserDefaults()
{
    if (CredentialStore *store = CredentialStore::instance())
        store->remove(kTokenGroup, kTokenKey);
}

void IMService::onSDKEventMsg(IMSDKListener::EventMsgType eventType)
{
    switch (eventType) {
    case IMSDKListener::ConnectSuccess:
        m_startState = SdkConnected;
        Q_EMIT notifyStartIMServerResult(true);
        break;
    case IMSDKListener::ConnectFailed:
        m_startState = SdkConnectFailed;
        Q_EMIT notifyStartIMServerResult(false);
        break;
    case IMSDKListener::KickedOffline:
        Q_EMIT notifyKickedMsg(true);
        break;
    case IMSDKListener::UserSigExpired:
    default:
        break;
    }
}

void IMService::onReceiveAdvancedMsg(const QString &msgText)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(msgText.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        QOV_LOG_INFO << "QString to QJsonValue error!";
        Q_EMIT notifyIMServerMsg(QJsonValue());
        return;
    }
    const QJsonObject object = document.object(); // an array gives an empty object
    QOV_LOG_INFO << object;
    QOV_LOG_INFO << "curLocalTimeStamp:" << QDateTime::currentMSecsSinceEpoch();
    Q_EMIT notifyIMServerMsg(object);
}
