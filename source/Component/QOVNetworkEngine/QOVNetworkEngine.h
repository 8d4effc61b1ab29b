#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QOVNetworkClient;

// What every call to the product's REST server shares: the server type and its base URL,
// the common headers, the paths sent without the login-token check, the reply codes that
// raise no toast, and the clients whose request still runs. Every start begins on Online
// (the stored name records the last choice only). GUI thread only.
class QOVNetworkEngine : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ServerType serverType READ serverType WRITE setServerType NOTIFY serverTypeChanged)

public:
    enum ServerType : int { Online = 0, Test = 1, Develop = 2 };
    Q_ENUM(ServerType)

    static inline const QString kSettingsFile = QStringLiteral("network_ini");
    static inline const QString kSettingsGroup = QStringLiteral("network_group");
    static inline const QString kSettingsKey = QStringLiteral("network_key");

    static QOVNetworkEngine *instance();

    explicit QOVNetworkEngine(QObject *parent = nullptr);
    // Registered clients are left alone.
    ~QOVNetworkEngine() override;

    ServerType serverType() const;
    // Emits and stores the name also when the type does not change.
    void setServerType(ServerType type);
    void configServerURL();

    static void writeServerTypeToUserDefault(ServerType type);
    // Online for a missing or unknown name.
    static ServerType readServerTypeFromUserDefault();
    // Case-sensitive; Online for anything but "Test" and "Develop".
    static ServerType toServerType(const QString &name);
    static QString toServerName(ServerType type);
    static QString settingsFilePath();

    // Scheme and host (and port) of the current server, no trailing "/".
    QString getCurrentServerURL() const;
    // Built anew on every call; "token" only while a user is signed in. Never log it.
    QJsonObject getCommonHeaders() const;
    static QStringList getNoTokenRequiredApis();
    // The paths whose request or reply carries a secret: a password, a sign-in code or
    // verifier, the login token, a one-time ticket, a storage, push or AI credential. They go
    // to an https base URL only: another local user may own a plain http loopback port.
    static QStringList getSecretApis();
    static QList<int> getNoToastRequiredCodes();

    // Called by every client's constructor; the client leaves the registry at its
    // clientDidFinish and is deleted later.
    void registerClient(QOVNetworkClient *client);
    bool isRegistered(QOVNetworkClient *client) const;
    int registeredClientCount() const;

Q_SIGNALS:
    void serverTypeChanged(ServerType serverType);

public Q_SLOTS:
    void onClientDidFinish(QOVNetworkClient *client);

private:
    ServerType m_serverType = Online;
    QHash<QOVNetworkClient *, QOVNetworkClient *> m_clients;
};
