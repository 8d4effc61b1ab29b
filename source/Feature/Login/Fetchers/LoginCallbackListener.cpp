#include "Feature/Login/Fetchers/LoginCallbackListener.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

#include "Base/Core/File/CappedRead.h"
#include "Base/Core/Log/QOVLog.h"

namespace {

const QByteArray kCallbackPath = QByteArrayLiteral("/callback");

bool isTargetByte(char c)
{
    return c > 0x20 && c < 0x7f;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return QByteArrayLiteral("OK");
    case 400:
        return QByteArrayLiteral("Bad Request");
    case 404:
        return QByteArrayLiteral("Not Found");
    case 405:
        return QByteArrayLiteral("Method Not Allowed");
    default:
        return QByteArrayLiteral("Request Header Fields Too Large");
    }
}

} // namespace

LoginCallbackListener::Head LoginCallbackListener::parseHead(const QByteArray &bytes)
{
    Head head;
    const QByteArray window = bytes.left(kMaxRequestBytes);
    const qsizetype end = window.indexOf("\r\n\r\n");
    if (end < 0) {
        head.status = bytes.size() >= kMaxRequestBytes ? Head::TooLarge : Head::Incomplete;
        return head;
    }
    head.status = Head::Malformed;
    const QList<QByteArray> lines = window.left(end).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).endsWith('\r') && i + 1 < lines.size())
            return head; // a bare LF
    }
    const QByteArray requestLine = lines.first().chopped(lines.size() > 1 ? 1 : 0);
    const QList<QByteArray> parts = requestLine.split(' ');
    if (parts.size() != 3)
        return head;
    const QByteArray &method = parts.at(0);
    const QByteArray &target = parts.at(1);
    if (method.isEmpty() || method.size() > 16 || target.isEmpty() || !target.startsWith('/')
        || (parts.at(2) != "HTTP/1.1" && parts.at(2) != "HTTP/1.0"))
        return head;
    for (char c : method) {
        if (c < 'A' || c > 'Z')
            return head;
    }
    for (char c : target) {
        if (!isTargetByte(c))
            return head;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines.at(i).contains(':'))
            return head;
    }
    head.status = Head::Complete;
    head.method = method;
    head.target = target;
    return head;
}

LoginCallbackListener::LoginCallbackListener(QObject *parent)
    : QObject(parent)
{
    m_server.setMaxPendingConnections(kMaxConnections);
    connect(&m_server, &QTcpServer::newConnection, this, &LoginCallbackListener::onNewConnection);
}

LoginCallbackListener::~LoginCallbackListener()
{
    close();
}

bool LoginCallbackListener::listen(Acceptor acceptor)
{
    close();
    if (!m_server.listen(QHostAddress::LocalHost, 0)) {
        QOV_LOG_WARN << "the sign-in callback cannot listen:" << m_server.errorString();
        return false;
    }
    m_acceptor = std::move(acceptor);
    m_redirectUri = QStringLiteral("http://127.0.0.1:%1/callback").arg(m_server.serverPort());
    return true;
}

void LoginCallbackListener::close()
{
    m_server.close();
    m_acceptor = {};
    m_redirectUri.clear();
    // Answered peers keep their connection until they have read the answer.
    const QList<QTcpSocket *> sockets = m_buffers.keys();
    for (QTcpSocket *socket : sockets)
        drop(socket);
}

bool LoginCallbackListener::isListening() const
{
    return m_server.isListening();
}

QString LoginCallbackListener::redirectUri() const
{
    return m_redirectUri;
}

void LoginCallbackListener::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        if (m_buffers.size() >= kMaxConnections || !m_server.isListening()) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_buffers.insert(socket, {});
        // Also bounds how long an answered peer may take to read its answer.
        auto *timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, socket] { drop(socket); });
        timer->start(kConnectionTimeoutMs);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void LoginCallbackListener::onReadyRead(QTcpSocket *socket)
{
    auto it = m_buffers.find(socket);
    if (it == m_buffers.end())
        return;
    it->append(CappedRead::readAtMost(*socket, kMaxRequestBytes - it->size()));
    const Head head = parseHead(*it);
    switch (head.status) {
    case Head::Incomplete:
        return;
    case Head::TooLarge:
        answer(socket, 431, tr("请求过大。"));
        return;
    case Head::Malformed:
        answer(socket, 400, tr("请求无效。"));
        return;
    case Head::Complete:
        break;
    }
    const qsizetype question = head.target.indexOf('?');
    const QByteArray path = question < 0 ? head.target : head.target.left(question);
    if (path != kCallbackPath) {
        answer(socket, 404, tr("页面不存在。"));
        return;
    }
    if (head.method != "GET") {
        answer(socket, 405, tr("请求无效。"));
        return;
    }
    const QUrl url(m_redirectUri + QString::fromLatin1(head.target.mid(kCallbackPath.size())),
        QUrl::StrictMode);
    if (!url.isValid() || !m_acceptor || !m_acceptor(url)) {
        answer(socket, 400, tr("登录链接无效，请回到程序重新登录。"));
        return;
    }
    answer(socket, 200, tr("登录完成，请回到程序。可以关闭此页面。"));
    // One shot: later callbacks find nobody listening.
    m_server.close();
    m_acceptor = {};
    Q_EMIT callbackReceived(url);
}

void LoginCallbackListener::answer(QTcpSocket *socket, int status, const QString &text)
{
    const QByteArray body = QByteArrayLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                                              "<title>QOV Studio</title></head><body><p>")
        + text.toHtmlEscaped().toUtf8() + QByteArrayLiteral("</p></body></html>\n");
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status)
        + "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
          "Referrer-Policy: no-referrer\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    // Out of the buffers: whatever else the peer sends is not read.
    m_buffers.remove(socket);
    socket->write(reply);
    socket->disconnectFromHost();
}

void LoginCallbackListener::drop(QTcpSocket *socket)
{
    m_buffers.remove(socket);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}
