#include "Platform/IMKit/internal/ImConnection.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/NetworkPolicy.h"
#include "Platform/IMKit/internal/ImFrame.h"
#include "Platform/IMKit/internal/ImKitManager.h"

#include <QDateTime>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QThread>
#include <QWebSocket>

#include <memory>

ImConnection::ImConnection(ImKitManager *manager, const QUrl &url)
    : m_manager(manager)
    , m_url(url)
    , m_retryTimer(this) // children, so that moveToThread takes them along
    , m_graceTimer(this)
{
    m_retryTimer.setSingleShot(true);
    m_graceTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &ImConnection::open);
    connect(&m_graceTimer, &QTimer::timeout, this, &ImConnection::finish);
}

ImConnection::~ImConnection() = default;

void ImConnection::start()
{
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_socket->setMaxAllowedIncomingMessageSize(ImFrame::kMaxFrameBytes);
    m_socket->setMaxAllowedIncomingFrameSize(ImFrame::kMaxFrameBytes);
    connect(m_socket, &QWebSocket::textMessageReceived, this, &ImConnection::onText);
    connect(m_socket, &QWebSocket::binaryMessageReceived, this,
        [](const QByteArray &) { QOV_LOG_WARN << "IM kit: dropped a binary frame"; });
    // Qt 6.4 names the signal error(); errorOccurred came later.
    connect(m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
        [this](QAbstractSocket::SocketError error) {
            onFailure(static_cast<int>(error), m_socket->errorString());
        });
    connect(m_socket, &QWebSocket::disconnected, this, [this]() {
        if (m_stopping)
            finish();
        else
            onFailure(kCodeConnectionClosed, QStringLiteral("connection closed"));
    });
    open();
}

void ImConnection::open()
{
    if (m_stopping)
        return;
    m_greeted = false;
    m_failureReported = false;
    m_manager->notifyConnecting();
    // Taken afresh for every attempt; the socket checks the certificate against the url's host.
    m_socket->setSslConfiguration(NetworkPolicy::tlsConfigurationFor(
        m_url.host(), QSslConfiguration::defaultConfiguration()));
    m_socket->open(QNetworkRequest(m_url));
}

void ImConnection::onFailure(int code, const QString &text)
{
    // A failure brings an error and a disconnect, or only one of them: report it once.
    if (m_stopping || m_failureReported)
        return;
    m_failureReported = true;
    m_greeted = false;
    m_loginSent = false; // sent again once greeted
    m_manager->setLoginUser(QString());
    QOV_LOG_INFO << "IM kit: connection failed (" << code << text << "); retrying in"
                 << m_retryDelayMs << "ms";
    m_manager->notifyConnectFailed(code, text);
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
    m_retryTimer.start(m_retryDelayMs);
    m_retryDelayMs = qMin(m_retryDelayMs * 2, kLastRetryMs);
}

void ImConnection::onText(const QString &text)
{
    ImFrame::ServerFrame frame;
    QString error;
    if (!ImFrame::read(text.toUtf8(), &frame, &error)) {
        QOV_LOG_WARN << "IM kit: dropped a frame:" << error;
        return;
    }
    switch (frame.kind) {
    case ImFrame::Kind::Hello:
        m_greeted = true;
        m_retryDelayMs = kFirstRetryMs;
        m_manager->notifyConnectSuccess();
        if (m_wantLogin)
            sendLogin();
        break;
    case ImFrame::Kind::Login: {
        if (!m_loginSent) {
            QOV_LOG_WARN << "IM kit: dropped a login answer nobody asked for";
            break;
        }
        m_loginSent = false;
        V2TIMCallback *callback = std::exchange(m_loginCallback, nullptr);
        if (frame.code == 0) {
            m_manager->setLoginUser(m_uid);
            if (callback)
                m_manager->answer(callback, 0, QString());
        } else {
            QOV_LOG_INFO << "IM kit: login refused, code" << frame.code;
            forgetLogin();
            if (callback)
                m_manager->answer(callback, frame.code, frame.message);
        }
        break;
    }
    case ImFrame::Kind::Message: {
        V2TIMMessage message;
        message.msgID = V2TIMString(frame.messageId.toStdString());
        message.sender = V2TIMString(frame.sender.toStdString());
        message.timestamp = QDateTime::currentSecsSinceEpoch();
        for (const ImFrame::Element &element : frame.elements) {
            const auto *bytes = reinterpret_cast<const uint8_t *>(element.data.constData());
            if (element.type == V2TIM_ELEM_TYPE_CUSTOM) {
                auto custom = std::make_shared<V2TIMCustomElem>();
                custom->data = V2TIMBuffer(bytes, static_cast<size_t>(element.data.size()));
                message.elemList.PushBack(custom);
            } else if (element.type == V2TIM_ELEM_TYPE_TEXT) {
                auto textElem = std::make_shared<V2TIMTextElem>();
                textElem->text = V2TIMString(element.data.constData(), element.data.size());
                message.elemList.PushBack(textElem);
            } else {
                message.elemList.PushBack(std::make_shared<V2TIMElem>(element.type));
            }
        }
        m_manager->notifyMessage(message);
        break;
    }
    case ImFrame::Kind::Kicked:
        forgetLogin();
        m_manager->notifyKickedOffline();
        break;
    case ImFrame::Kind::SigExpired:
        forgetLogin();
        m_manager->notifyUserSigExpired();
        break;
    }
}

void ImConnection::login(
    quint32 appId, const QString &uid, const QString &sign, V2TIMCallback *callback)
{
    if (V2TIMCallback *earlier = std::exchange(m_loginCallback, nullptr))
        m_manager->answer(earlier, kCodeSuperseded, QStringLiteral("replaced by a later login"));
    if (!NetworkPolicy::allowsSecrets(m_url)) {
        QOV_LOG_WARN << "IM kit: login refused: the sign is sent over wss only";
        if (callback)
            m_manager->answer(
                callback, kCodeInsecureChannel, QStringLiteral("the sign is sent over wss only"));
        return;
    }
    m_wantLogin = true;
    m_appId = appId;
    m_uid = uid;
    m_sign = sign;
    m_loginCallback = callback;
    if (m_greeted)
        sendLogin();
}

void ImConnection::sendLogin()
{
    m_socket->sendTextMessage(QString::fromUtf8(ImFrame::loginFrame(m_appId, m_uid, m_sign)));
    m_loginSent = true;
}

void ImConnection::forgetLogin()
{
    m_wantLogin = false;
    m_loginSent = false;
    m_uid.clear();
    m_sign.clear();
    m_manager->setLoginUser(QString());
}

void ImConnection::logout(V2TIMCallback *callback)
{
    if (V2TIMCallback *pending = std::exchange(m_loginCallback, nullptr))
        m_manager->answer(pending, kCodeSuperseded, QStringLiteral("logged out before the answer"));
    forgetLogin();
    if (!m_greeted) {
        if (callback)
            m_manager->answer(callback, kCodeNotConnected, QStringLiteral("not connected"));
        return;
    }
    m_socket->sendTextMessage(QString::fromUtf8(ImFrame::logoutFrame()));
    if (callback)
        m_manager->answer(callback, 0, QString());
}

void ImConnection::shutdown()
{
    m_stopping = true;
    m_loginCallback = nullptr; // dropped: its owner may be gone once UnInitSDK returns
    forgetLogin();
    m_retryTimer.stop();
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState) {
        m_graceTimer.start(kCloseGraceMs);
        m_socket->close(); // after what is queued; disconnected() comes back to finish
        return;
    }
    finish();
}

void ImConnection::finish()
{
    m_graceTimer.stop();
    m_retryTimer.stop();
    if (m_socket) {
        disconnect(m_socket, nullptr, this, nullptr);
        m_socket->abort();
        // Often called from the socket's own signal; the thread's end runs deferred deletes.
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    QThread::currentThread()->quit();
}
