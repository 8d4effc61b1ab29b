#pragma once

#include <QObject>
#include <QString>

// What the application is and where it runs. The properties, getUserAgent and
// printSystemInfo: GUI thread only. The static operations keep no state: any thread.
class AppInfo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString appName READ appName WRITE setAppName NOTIFY appNameChanged)
    Q_PROPERTY(QString appIcon READ appIcon WRITE setAppIcon NOTIFY appIconChanged)
    Q_PROPERTY(QString platform READ platform WRITE setPlatform NOTIFY platformChanged)
    Q_PROPERTY(QString device READ device WRITE setDevice NOTIFY deviceChanged)
    Q_PROPERTY(QString channel READ channel WRITE setChannel NOTIFY channelChanged)
    Q_PROPERTY(QString version READ version WRITE setVersion NOTIFY versionChanged)
    Q_PROPERTY(
        QString buildVersion READ buildVersion WRITE setBuildVersion NOTIFY buildVersionChanged)
    Q_PROPERTY(QString vstCurrentVersion READ vstCurrentVersion WRITE setVstCurrentVersion NOTIFY
            vstCurrentVersionChanged)
    Q_PROPERTY(
        QString vstMinVersion READ vstMinVersion WRITE setVstMinVersion NOTIFY vstMinVersionChanged)
    Q_PROPERTY(bool crashlyticsEnabled READ crashlyticsEnabled WRITE setCrashlyticsEnabled NOTIFY
            crashlyticsEnabledChanged)

public:
    static AppInfo *instance();

    explicit AppInfo(QObject *parent = nullptr);

    // Every setter emits its signal, also when the value did not change.
    QString appName() const;
    void setAppName(const QString &appName);
    QString appIcon() const;
    void setAppIcon(const QString &appIcon);
    // Fixed by the server protocol.
    QString platform() const;
    void setPlatform(const QString &platform);
    QString device() const;
    void setDevice(const QString &device);
    QString channel() const;
    void setChannel(const QString &channel);
    QString version() const;
    void setVersion(const QString &version);
    QString buildVersion() const;
    void setBuildVersion(const QString &buildVersion);
    // The bridge plug-in version shipped with this build.
    QString vstCurrentVersion() const;
    void setVstCurrentVersion(const QString &vstCurrentVersion);
    // The oldest bridge plug-in version accepted.
    QString vstMinVersion() const;
    void setVstMinVersion(const QString &vstMinVersion);
    bool crashlyticsEnabled() const;
    void setCrashlyticsEnabled(bool crashlyticsEnabled);

    // "platform;version;device;uid"; ends with ";" when nobody is signed in.
    QString getUserAgent() const;
    // Ten info lines describing the machine; start-up writes them first into every log.
    void printSystemInfo() const;

    // These read the system anew on every call.
    static QString getDeviceID();
    // "productType-productVersion".
    static QString getOSVersion();
    static QString getOSName();
    static QString getKernelVersion();
    static QString getLocalHostName();
    static QString getNetIpAddress();
    // "arm64" for an x86-64 build translated on an Arm Mac, else the reported architecture.
    static QString getCurrentCpuArchitecture();
    // "<os name> <version> <32bit|64bit|unknown>(<kernel version>)".
    static QString getSysInfo();
    // 1 translated, 0 native or unknown to the system, -1 the query failed.
    static int isRosettaTranslated();
    // False on every system other than macOS.
    static bool isMacOSOlderThanBigSur();
    static bool isMacOSOlderThanMontery();

Q_SIGNALS:
    void platformChanged();
    void deviceChanged();
    void versionChanged();
    void channelChanged();
    void buildVersionChanged();
    void appNameChanged();
    void appIconChanged();
    void vstCurrentVersionChanged();
    void vstMinVersionChanged();
    void crashlyticsEnabledChanged();

private:
    QString m_appName;
    QString m_appIcon;
    QString m_platform;
    QString m_device;
    QString m_channel;
    QString m_version;
    QString m_buildVersion;
    QString m_vstCurrentVersion;
    QString m_vstMinVersion;
    bool m_crashlyticsEnabled = true;
};
