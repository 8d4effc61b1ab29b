#include "Component/Service/QOVBridge/QOVBridgeService.h"

#include <QTcpSocket>

#include <cmath>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/AudioModel/QOVBridgeWrapper.h"
#include "Component/DataManagement/FileManager.h"

QOVBridgeService *QOVBridgeService::instance()
{
    return singletonInstance<QOVBridgeService>();
}

QOVBridgeService::QOVBridgeService(QObject *parent)
    : QObject(parent)
    , m_socket(new QTcpSocket(this))
{
    connect(m_socket, &QTcpSocket::connected, this,
        [this] { QOV_LOG_INFO << "plugin connected on port" << m_socket->peerPort(); });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        QOV_LOG_WARN << "plugin connection failed:" << m_socket->errorString();
    });
    if (QOVBridgeWrapper *wrapper = QOVBridgeWrapper::instance()) {
        connect(wrapper, &QOVBridgeWrapper::pluginModeChanged, this,
            [this] { Q_EMIT bridgeActiveChanged(isBridgeActive()); });
    }
    // A position of the other side means nothing after the switch.
    connect(this, &QOVBridgeService::bridgeActiveChanged, this, [this] { m_playbackProgress = 0; });
}

int QOVBridgeService::readPortFromUserDefaults()
{
    return UserDefaults::getInt(settingsFilePath(), kSettingsGroup, kPortKey);
}

void QOVBridgeService::writePortToUserDefaults(int port)
{
    UserDefaults::setInt(settingsFilePath(), kSettingsGroup, kPortKey, port);
}

void QOVBridgeService::setupPluginConnectAction(quint16 port)
{
    if (port == 0 || isConnected())
        return;
    if (m_socket->state() != QAbstractSocket::UnconnectedState) {
        if (port == m_connectingPort)
            return; // already on its way there
        m_socket->abort();
    }
    QOV_LOG_INFO << "connecting to plugin on port" << port;
    m_connectingPort = port;
    m_socket->connectToHost(QStringLiteral("localhost"), port);
}

bool QOVBridgeService::isConnected() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

QString QOVBridgeService::settingsFilePath()
{
    return PathHelper::appendComponent(FileManager::getUserDefaultsFolderPath(), kSettingsFile);
}

bool QOVBridgeService::isBridgeActive() const
{
    const QOVBridgeWrapper *wrapper = QOVBridgeWrapper::instance();
    return wrapper && wrapper->isPluginMode();
}

void QOVBridgeService::registerOnPreConnect(const QObject *owner, std::function<void()> work)
{
    connect(this, &QOVBridgeService::requestPauseDuetoConnect, owner, [this, work] {
        if (work)
            work();
        Q_EMIT pauseDuetoConnectVstFinished();
    });
    m_hasPreConnect = true;
}

void QOVBridgeService::registerOnPreDisconnect(const QObject *owner, std::function<void()> work)
{
    connect(this, &QOVBridgeService::requestPauseDuetoDisconnect, owner, [this, work] {
        if (work)
            work();
        Q_EMIT pauseDuetoDisconnectVstFinished();
    });
    m_hasPreDisconnect = true;
}

void QOVBridgeService::studioAskPlay(std::optional<double> seconds)
{
    qint64 position = m_hostPosition;
    if (seconds && std::isfinite(*seconds) && *seconds >= 0)
        position = static_cast<qint64>(*seconds * double(m_hostSampleRate));
    recordStudioRequest(QStringLiteral("studio_call_play"), position);
    QOV_LOG_INFO << "studio call play";
}

void QOVBridgeService::studioAskPause()
{
    recordStudioRequest(QStringLiteral("studio_call_pause"), std::nullopt);
    QOV_LOG_INFO << "studio call pause";
}

void QOVBridgeService::studioAskSeek(double seconds)
{
    if (!std::isfinite(seconds)) {
        QOV_LOG_WARN << "studio call seek ignored, no position:" << seconds;
        return;
    }
    recordStudioRequest(QStringLiteral("studio_call_seek"),
        static_cast<qint64>(double(m_hostSampleRate) * seconds));
}

void QOVBridgeService::recordStudioRequest(const QString &topic, std::optional<qint64> position)
{
    // Nothing goes out until the link's messages exist; what would have gone stays here,
    // the latest few only.
    constexpr qsizetype kKeptRequests = 256;
    if (m_studioRequests.size() >= kKeptRequests)
        m_studioRequests.removeFirst();
    m_studioRequests.append({topic, position});
}

void QOVBridgeService::relayProgressUpdate(double seconds)
{
    if (qFuzzyCompare(seconds, m_playbackProgress))
        return;
    m_playbackProgress = seconds;
    Q_EMIT progressChanged(seconds);
}

void QOVBridgeService::relayPlayStateUpdate(PlayState state)
{
    if (state == m_playState)
        return;
    m_playState = state;
    Q_EMIT playStateChanged(state);
}
