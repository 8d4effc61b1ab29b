#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

class ImKitManager;
class QWebSocket;
class V2TIMCallback;

// The kit's one WebSocket, living on the kit thread with everything it touches: connects,
// reconnects after a drop (1 s, doubling to 30 s), logs in again once greeted, reads the
// server's frames and reports through the manager. Every method: kit thread only.
class ImConnection : public QObject
{
    Q_OBJECT

public:
    static constexpr int kFirstRetryMs = 1000;
    static constexpr int kLastRetryMs = 30000;
    // Bound on the close handshake at UnInitSDK.
    static constexpr int kCloseGraceMs = 3000;
    // Codes of failures the kit finds itself (server codes are its own).
    static constexpr int kCodeNotConnected = 6014;
    static constexpr int kCodeSuperseded = 6015;
    static constexpr int kCodeConnectionClosed = 6016;
    // A login over plain ws: the sign travels over TLS only.
    static constexpr int kCodeInsecureChannel = 6017;

    ImConnection(ImKitManager *manager, const QUrl &url);
    ~ImConnection() override;

    void start();
    void login(quint32 appId, const QString &uid, const QString &sign, V2TIMCallback *callback);
    void logout(V2TIMCallback *callback);
    // Sends what is queued, closes and quits the thread once closed (or after the grace).
    void shutdown();

private:
    void open();
    void sendLogin();
    void forgetLogin();
    void onText(const QString &text);
    void onFailure(int code, const QString &text);
    void finish();

    ImKitManager *m_manager = nullptr;
    QUrl m_url;
    QWebSocket *m_socket = nullptr;
    QTimer m_retryTimer;
    QTimer m_graceTimer;
    int m_retryDelayMs = kFirstRetryMs;
    bool m_greeted = false;
    bool m_failureReported = false;
    bool m_stopping = false;

    // The wanted login; the sign stays in memory only.
    bool m_wantLogin = false;
    bool m_loginSent = false; // awaiting the server's answer
    quint32 m_appId = 0;
    QString m_uid;
    QString m_sign;
    V2TIMCallback *m_loginCallback = nullptr;
};
