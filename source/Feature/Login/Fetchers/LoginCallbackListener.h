#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <functional>

class QTcpSocket;
class QTimer;

// The one-shot loopback end of a browser sign-in: listens on 127.0.0.1 on a free port for
// "GET /callback?..." and stops listening after the first callback its acceptor takes.
// Requests are read up to kMaxRequestBytes of head (no body is read), each connection gets one
// answer and is closed; a connection that sends no whole head in time is dropped. The
// callback's query carries secrets: nothing of a request is logged. GUI thread only.
class LoginCallbackListener : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype kMaxRequestBytes = 8 * 1024;
    static constexpr int kMaxConnections = 8;
    static constexpr int kConnectionTimeoutMs = 10000;

    // What the bytes received so far hold.
    struct Head
    {
        enum Status { Incomplete, Complete, Malformed, TooLarge };
        Status status = Incomplete;
        QByteArray method;
        QByteArray target; // as sent: "/callback?code=..."
    };
    // Reads the request line of an HTTP/1.x head ended by an empty line; header lines must
    // hold a ":". Anything past the head is ignored.
    static Head parseHead(const QByteArray &bytes);

    // Says whether a callback URL ("http://127.0.0.1:<port>/callback?...") is the awaited one.
    using Acceptor = std::function<bool(const QUrl &url)>;

    explicit LoginCallbackListener(QObject *parent = nullptr);
    ~LoginCallbackListener() override;

    // Starts listening (ending an earlier run); false when no port could be had.
    bool listen(Acceptor acceptor);
    // Stops listening and drops open connections.
    void close();
    bool isListening() const;
    // "http://127.0.0.1:<port>/callback"; empty while not listening.
    QString redirectUri() const;

Q_SIGNALS:
    // Once per run, after the answer went out; the listener has stopped by then.
    void callbackReceived(const QUrl &url);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, int status, const QString &text);
    void drop(QTcpSocket *socket);

    QTcpServer m_server;
    Acceptor m_acceptor;
    QString m_redirectUri;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
