#include "Component/Service/QOVBridge/QOVBridgeService.h"

#include <QTcpSocket>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/SingletonDefine/SingletonHelper.h"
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
