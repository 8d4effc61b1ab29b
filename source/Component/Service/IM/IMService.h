#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>

#include "Component/Service/IM/IMSDKListener.h"
#include "Component/Service/IM/IMTokenDataModel.h"

class AdvancedMsgListener;
class IMMsgCallBack;
class IMTokenRefresher;
class QOVNetworkReply;

// The push channel of the signed-in user: fetches (or reuses) the IM signature, starts the
// IM kit with it and hands every received custom element to its listeners as JSON. The
// signature record is cached only in the credential store; without one it lives in memory
// only. Signatures never reach the log.
// GUI thread only; its signals are always emitted on the GUI thread.
class IMService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(IMTokenDataModel *tokenDataModel READ tokenDataModel WRITE setTokenDataModel NOTIFY
            tokenDataModelChanged)

public:
    // Where the cached record is kept (credential store group and key).
    static inline const QString kTokenGroup = QStringLiteral("im_group");
    static inline const QString kTokenKey = QStringLiteral("im_token_key");

    static IMService *instance();

    explicit IMService(QObject *parent = nullptr);
    ~IMService() override;

    // Starts, or starts again, for the signed-in user: signature, then the kit. The outcome
    // comes as notifyStartIMServerResult.
    void startIMServer();
    // Ends the use of the kit and forgets the record, in memory and in the store.
    void stopIMServer();
    // Logs out, removes both listeners, then shuts the kit down.
    void endIMSDK();
    // Starts the kit with the current record; nothing without one. Ends an earlier start
    // first, so that a push is delivered once however often the channel was started.
    void startIMSDK();
    bool isConnectSucceed() const;

    // Owned by the service; null when there is none.
    IMTokenDataModel *tokenDataModel() const;
    // Takes ownership of model (null clears), stores or removes the cached copy and emits
    // tokenDataModelChanged; nothing when model is the current one.
    void setTokenDataModel(IMTokenDataModel *model);

    // The cached record (owned by the caller), or null when there is none or no store.
    static IMTokenDataModel *readTokenFromUserDefaults();
    static void writeTokenToUserDefaults(const QString &json);
    static void removeTokenFromUserDefaults();

Q_SIGNALS:
    void notifyStartIMServerResult(bool result);
    // Once per received custom element: its top-level object, or null when it is not JSON.
    void notifyIMServerMsg(const QJsonValue &msgValue);
    void notifyKickedMsg(bool state);
    void tokenDataModelChanged();

public Q_SLOTS:
    void onSDKEventMsg(IMSDKListener::EventMsgType eventType);
    void onReceiveAdvancedMsg(const QString &msgText);

private:
    enum StartState {
        Idle = 0,
        FetchingSign = 1,
        SignReady = 2,
        SignFailed = 3,
        SdkStarting = 4,
        SdkConnected = 5,
        SdkConnectFailed = 6,
    };

    void onRefreshFinished(const QOVNetworkReply &reply);

    IMSDKListener *m_sdkListener = nullptr;
    AdvancedMsgListener *m_advancedMsgListener = nullptr;
    IMMsgCallBack *m_msgCallBack = nullptr;
    IMTokenDataModel *m_tokenDataModel = nullptr;
    IMTokenRefresher *m_tokenRefresher = nullptr;
    StartState m_startState = Idle;
    // The kit was initialised (or tried) since the last endIMSDK.
    bool m_sdkInUse = false;
};
