#pragma once

#include "Platform/IMKit/V2TIMManager.h"
#include "Platform/IMKit/V2TIMMessage.h"

#include <QList>
#include <QMutex>
#include <QRecursiveMutex>
#include <QString>

class QThread;
class ImConnection;

// The kit's one manager: listener lists, the kit thread and its connection. Listeners and
// callbacks are called with the dispatch lock held, so removing a listener waits for a call
// under way and nothing is called after removal.
class ImKitManager final : public V2TIMManager, public V2TIMMessageManager
{
public:
    ImKitManager() = default;
    ~ImKitManager() override;

    void AddSDKListener(V2TIMSDKListener *listener) override;
    void RemoveSDKListener(V2TIMSDKListener *listener) override;
    bool InitSDK(uint32_t sdkAppID, const V2TIMSDKConfig &config) override;
    void UnInitSDK() override;
    void Login(
        const V2TIMString &userID, const V2TIMString &userSig, V2TIMCallback *callback) override;
    void Logout(V2TIMCallback *callback) override;
    V2TIMString GetLoginUser() override;
    V2TIMMessageManager *GetMessageManager() override { return this; }

    void AddAdvancedMsgListener(V2TIMAdvancedMsgListener *listener) override;
    void RemoveAdvancedMsgListener(V2TIMAdvancedMsgListener *listener) override;

    // From the connection, on the kit thread.
    void notifyConnecting();
    void notifyConnectSuccess();
    void notifyConnectFailed(int code, const QString &text);
    void notifyKickedOffline();
    void notifyUserSigExpired();
    void notifyMessage(const V2TIMMessage &message);
    void answer(V2TIMCallback *callback, int code, const QString &text); // code 0: success
    void setLoginUser(const QString &uid);

private:
    template <typename Call>
    void forEachSdkListener(Call call);

    QRecursiveMutex m_dispatch;
    QList<V2TIMSDKListener *> m_sdkListeners;
    QList<V2TIMAdvancedMsgListener *> m_msgListeners;

    QMutex m_lifecycle;
    QThread *m_thread = nullptr;
    ImConnection *m_connection = nullptr;
    quint32 m_appId = 0;
    bool m_exitHookAdded = false;

    QMutex m_userLock;
    QString m_loginUser;
};
