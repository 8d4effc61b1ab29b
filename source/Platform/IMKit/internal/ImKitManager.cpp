#include "Platform/IMKit/internal/ImKitManager.h"

#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/NetworkPolicy.h"
#include "Base/Core/Network/ServerEndpoints.h"
#include "Platform/IMKit/internal/ImConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutexLocker>
#include <QThread>
#include <QUrl>

namespace {

// The network rule in WebSocket terms: wss always, ws only to this machine.
bool allowedChannelUrl(const QUrl &url)
{
    QUrl asHttp = url;
    if (url.scheme() == QLatin1String("wss"))
        asHttp.setScheme(QStringLiteral("https"));
    else if (url.scheme() == QLatin1String("ws"))
        asHttp.setScheme(QStringLiteral("http"));
    else
        return false;
    return NetworkPolicy::allowsUrl(asHttp);
}

bool makeKitFolder(const V2TIMString &path, const char *what)
{
    const QString folder = QString::fromUtf8(path.CString(), int(path.Size()));
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) {
        QOV_LOG_WARN << "IM kit: InitSDK needs an absolute" << what;
        return false;
    }
    if (!PrivateFolder::makePath(folder) || !PrivateFolder::secure(folder)) {
        QOV_LOG_WARN << "IM kit: cannot make the" << what << folder << "owner-only";
        return false;
    }
    return true;
}

void unInitAtExit()
{
    V2TIMManager::GetInstance()->UnInitSDK();
}

} // namespace

V2TIMManager *V2TIMManager::GetInstance()
{
    // Never destroyed: services that outlive static destruction (the singleton registry, torn
    // down after it in some processes) still call it. The connection is closed at application
    // exit instead (unInitAtExit).
    static ImKitManager *const manager = new ImKitManager;
    return manager;
}

ImKitManager::~ImKitManager()
{
    UnInitSDK();
}

void ImKitManager::AddSDKListener(V2TIMSDKListener *listener)
{
    QMutexLocker lock(&m_dispatch);
    if (listener && !m_sdkListeners.contains(listener))
        m_sdkListeners.append(listener);
}

void ImKitManager::RemoveSDKListener(V2TIMSDKListener *listener)
{
    QMutexLocker lock(&m_dispatch);
    m_sdkListeners.removeAll(listener);
}

void ImKitManager::AddAdvancedMsgListener(V2TIMAdvancedMsgListener *listener)
{
    QMutexLocker lock(&m_dispatch);
    if (listener && !m_msgListeners.contains(listener))
        m_msgListeners.append(listener);
}

void ImKitManager::RemoveAdvancedMsgListener(V2TIMAdvancedMsgListener *listener)
{
    QMutexLocker lock(&m_dispatch);
    m_msgListeners.removeAll(listener);
}

bool ImKitManager::InitSDK(uint32_t sdkAppID, const V2TIMSDKConfig &config)
{
    if (sdkAppID == 0) {
        QOV_LOG_WARN << "IM kit: InitSDK needs an application id";
        return false;
    }
    if (config.logLevel < V2TIM_LOG_NONE || config.logLevel > V2TIM_LOG_ERROR) {
        QOV_LOG_WARN << "IM kit: InitSDK got an unknown log level" << int(config.logLevel);
        return false;
    }
    const QUrl url(ServerEndpoints::imUrl(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !allowedChannelUrl(url)) {
        QOV_LOG_WARN << "IM kit: the channel URL is not wss (nor ws to this machine):"
                     << url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
        return false;
    }
    if (!makeKitFolder(config.initPath, "init folder")
        || !makeKitFolder(config.logPath, "log folder"))
        return false;

    QMutexLocker lock(&m_lifecycle);
    if (m_thread)
        return true;
    m_appId = sdkAppID;
    // The connection must close while the application's network globals still exist, not
    // at static destruction.
    if (!m_exitHookAdded && QCoreApplication::instance()) {
        qAddPostRoutine(unInitAtExit);
        m_exitHookAdded = true;
    }
    QOV_LOG_INFO << "IM kit: connecting to"
                 << url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("IM_SDK"));
    m_connection = new ImConnection(this, url);
    m_connection->moveToThread(m_thread);
    m_thread->start();
    QMetaObject::invokeMethod(m_connection, &ImConnection::start, Qt::QueuedConnection);
    return true;
}

void ImKitManager::UnInitSDK()
{
    QMutexLocker lock(&m_lifecycle);
    if (!m_thread)
        return;
    if (QThread::currentThread() == m_thread) {
        QOV_LOG_WARN << "IM kit: UnInitSDK from a listener is ignored";
        return;
    }
    QMetaObject::invokeMethod(m_connection, &ImConnection::shutdown, Qt::QueuedConnection);
    m_thread->wait();
    delete m_connection; // its thread has ended: nothing runs on it any more
    delete m_thread;
    m_connection = nullptr;
    m_thread = nullptr;
    setLoginUser(QString());
}

void ImKitManager::Login(
    const V2TIMString &userID, const V2TIMString &userSig, V2TIMCallback *callback)
{
    const QString uid = QString::fromUtf8(userID.CString(), int(userID.Size()));
    const QString sign = QString::fromUtf8(userSig.CString(), int(userSig.Size()));
    QMutexLocker lock(&m_lifecycle);
    if (!m_connection) {
        if (callback)
            answer(callback, ImConnection::kCodeNotConnected, QStringLiteral("InitSDK first"));
        return;
    }
    if (uid.isEmpty() || sign.isEmpty()) {
        if (callback)
            answer(callback, ImConnection::kCodeNotConnected,
                QStringLiteral("a login needs a user id and a sign"));
        return;
    }
    ImConnection *connection = m_connection;
    const quint32 appId = m_appId;
    QMetaObject::invokeMethod(
        connection,
        [connection, appId, uid, sign, callback]() {
            connection->login(appId, uid, sign, callback);
        },
        Qt::QueuedConnection);
}

void ImKitManager::Logout(V2TIMCallback *callback)
{
    QMutexLocker lock(&m_lifecycle);
    if (!m_connection) {
        if (callback)
            answer(callback, ImConnection::kCodeNotConnected, QStringLiteral("InitSDK first"));
        return;
    }
    ImConnection *connection = m_connection;
    QMetaObject::invokeMethod(
        connection, [connection, callback]() { connection->logout(callback); },
        Qt::QueuedConnection);
}

V2TIMString ImKitManager::GetLoginUser()
{
    QMutexLocker lock(&m_userLock);
    return V2TIMString(m_loginUser.toStdString());
}

void ImKitManager::setLoginUser(const QString &uid)
{
    QMutexLocker lock(&m_userLock);
    m_loginUser = uid;
}

template <typename Call>
void ImKitManager::forEachSdkListener(Call call)
{
    QMutexLocker lock(&m_dispatch);
    // A listener may remove itself (same thread, recursive lock): walk a copy.
    const QList<V2TIMSDKListener *> listeners = m_sdkListeners;
    for (V2TIMSDKListener *listener : listeners) {
        if (m_sdkListeners.contains(listener))
            call(listener);
    }
}

void ImKitManager::notifyConnecting()
{
    forEachSdkListener([](V2TIMSDKListener *listener) { listener->OnConnecting(); });
}

void ImKitManager::notifyConnectSuccess()
{
    forEachSdkListener([](V2TIMSDKListener *listener) { listener->OnConnectSuccess(); });
}

void ImKitManager::notifyConnectFailed(int code, const QString &text)
{
    const V2TIMString message(text.toStdString());
    forEachSdkListener(
        [code, &message](V2TIMSDKListener *listener) { listener->OnConnectFailed(code, message); });
}

void ImKitManager::notifyKickedOffline()
{
    forEachSdkListener([](V2TIMSDKListener *listener) { listener->OnKickedOffline(); });
}

void ImKitManager::notifyUserSigExpired()
{
    forEachSdkListener([](V2TIMSDKListener *listener) { listener->OnUserSigExpired(); });
}

void ImKitManager::notifyMessage(const V2TIMMessage &message)
{
    QMutexLocker lock(&m_dispatch);
    const QList<V2TIMAdvancedMsgListener *> listeners = m_msgListeners;
    for (V2TIMAdvancedMsgListener *listener : listeners) {
        if (m_msgListeners.contains(listener))
            listener->OnRecvNewMessage(message);
    }
}

void ImKitManager::answer(V2TIMCallback *callback, int code, const QString &text)
{
    QMutexLocker lock(&m_dispatch);
    if (code == 0)
        callback->OnSuccess();
    else
        callback->OnError(code, V2TIMString(text.toStdString()));
}
