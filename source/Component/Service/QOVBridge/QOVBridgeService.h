#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

class QTcpSocket;

// The program's side of the link to the bridge plug-in. So far: the port hand-over through
// the user-defaults file "vst_ini" and connecting to the plug-in's local port.
// The static functions: any thread. The rest: GUI thread only.
class QOVBridgeService : public QObject
{
    Q_OBJECT

public:
    static inline const QString kSettingsFile = QStringLiteral("vst_ini");
    static inline const QString kSettingsGroup = QStringLiteral("vst_group");
    static inline const QString kPortKey = QStringLiteral("vst_port_key");

    static QOVBridgeService *instance();

    explicit QOVBridgeService(QObject *parent = nullptr);

    // The handed-over port; 0 when none.
    static int readPortFromUserDefaults();
    static void writePortToUserDefaults(int port);

    // Connects to the plug-in on "localhost" at the port; nothing when already connected
    // or for port 0. A connection still being made to another port is given up.
    void setupPluginConnectAction(quint16 port);
    bool isConnected() const;

    static QString settingsFilePath();

private:
    QTcpSocket *m_socket = nullptr;
    quint16 m_connectingPort = 0;
};
